#include "title/wave_phase.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Steps are counted in units of 2^-21, the spacing of floats in [4, 8) where kPhaseWrap lies:
// every float from 4 up and every difference of two of them is a whole number of these.
constexpr double kUnitsPerOne = 2097152.0; // 2^21
constexpr double kOnePerUnit = 1.0 / kUnitsPerOne;

int64_t inUnits(double value) {
    return static_cast<int64_t>(value * kUnitsPerOne);
}

// The power of two at the bottom of the binade of a positive finite float.
float binadeFloor(float value) {
    constexpr uint32_t kSignAndExponent = 0xFF800000u;
    return std::bit_cast<float>(std::bit_cast<uint32_t>(value) & kSignAndExponent);
}

} // namespace

float wrapWavePhase(float phase) {
    // An infinite phase never comes down; nothing the clock gives comes near one.
    if (!std::isfinite(phase)) {
        return phase;
    }
    while (phase > kPhaseWrap) {
        // Within the binade [low, 2 low) of the phase all floats are u apart, and phase - 2 pi
        // rounds to a multiple of u. The first step may round a half-way case either way (for
        // this 2 pi only in [8, 16), which one step leaves), but it leaves a result whose later
        // steps all round alike: from there every step subtracts the same amount, for as long as
        // the exact difference stays in the binade.
        const float low = binadeFloor(phase);
        phase -= kPhaseWrap;
        if (phase < low || phase <= kPhaseWrap) {
            continue;
        }
        const float next = phase - kPhaseWrap;
        const int64_t step = inUnits(static_cast<double>(phase) - next);
        if (step <= 0) {
            return phase; // floats this far apart swallow the subtraction: it would never end
        }
        const int64_t room = inUnits(static_cast<double>(phase) - kPhaseWrap - low);
        if (room < 0) {
            phase = next; // the next step leaves the binade
            continue;
        }
        // Steps from phase whose exact result is still at least low: room / step + 1 of them.
        const int64_t steps = room / step + 1;
        phase = static_cast<float>(static_cast<double>(phase) -
                                   static_cast<double>(steps * step) * kOnePerUnit);
    }
    return phase;
}
