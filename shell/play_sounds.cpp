#include "shell/play_sounds.h"

#include "game/game_record.h"
#include "game/sound_cues.h"
#include "sound/game_sounds.h"
#include "state/app_state.h"

#include <utility>

namespace {

// Each cue's sound, the most notable first.
constexpr std::pair<uint16_t, GameSound> kSoundOfCue[] = {
    {kCueGameOver, GameSound::GameOver}, {kCueCascade, GameSound::Cascade},
    {kCueRows4, GameSound::Rows4},       {kCueRun4, GameSound::Run4},
    {kCueRows3, GameSound::Rows3},       {kCueRun3, GameSound::Run3},
    {kCueRows2, GameSound::Rows2},       {kCueRows1, GameSound::Rows1},
    {kCueLanding, GameSound::Landing},
};

} // namespace

void playCuesOfTheGame() {
    // A replay's game keeps its cues in its own record: only the player's game sounds.
    if (appState != kAppGame || gameRecord == nullptr) {
        return;
    }
    const uint16_t cues = takeSoundCues(*gameRecord);
    for (const auto& [cue, sound] : kSoundOfCue) {
        if ((cues & cue) != 0) {
            playGameSound(sound);
            return;
        }
    }
}

void playResultEnteredSound() {
    playGameSound(GameSound::ResultEntered);
}
