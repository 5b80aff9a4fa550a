/*
 * Turns the size of a clear into its cue bit, and zeroes a record's gathered bits on taking them.
 */
#include "game/sound_cues.h"

#include <algorithm>

uint16_t rowBlockCue(int rows) {
    constexpr uint16_t kByRows[] = {kCueRows1, kCueRows2, kCueRows3, kCueRows4};
    // Clamping keeps the index within 0 to 3.
    return kByRows[std::clamp(rows, 1, 4) - 1];
}

uint16_t runCue(int length) {
    return length >= 4 ? kCueRun4 : kCueRun3;
}

uint16_t takeSoundCues(GameRecord& record) {
    const uint16_t cues = record.soundCues;
    record.soundCues = 0;
    return cues;
}
