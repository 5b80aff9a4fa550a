// The animation state shared by the menu highlight and every marching-ants frame.
#include "state/highlight_state.h"

HighlightRing highlightRing;
float highlightAngle = 0.0f;
int8_t antsPhase = 0;
int32_t antsLastStep = 0;

namespace {

constexpr Colour3 kRingCentre{0, 0, 48};
constexpr int kRingRedStep = 48;
constexpr uint8_t kRingBlue = 204;

} // namespace

void resetHighlightState() {
    highlightRing.colours[0] = kRingCentre;
    for (int e = 1; e < kHighlightRingSize; ++e) {
        highlightRing.colours[e] =
            Colour3{static_cast<uint8_t>(kRingRedStep * e % 256), 0, kRingBlue};
    }
    highlightAngle = 0.0f;
    antsPhase = 0;
    antsLastStep = 0;
}
