// Fuzz target for start-up sound loading, the path every start takes: any bytes as "menu1.wav" in
// the working directory are loaded as the move sound, played, mixed, lost and refilled, played
// and mixed again and released, on SDL's dummy audio driver with the mixing done here. A sound
// that loads must hold no more than its file and the mixer's bound.
#include "platform/mixer.h"
#include "sound/menu_sound.h"
#include "sound/sound_buffer.h"
#include "sound/sound_device.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Output frames mixed after each play: more than a short sound lasts.
constexpr int kMixedFrames = 4096;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "menu sound fuzz: %s\n", what);
    std::abort();
}

// The scratch directory each input runs in, as the game runs in its working directory.
const std::filesystem::path& scratch() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("brikavela-menu-sound-fuzz-" + std::to_string(getpid()));
    return path;
}

// Works in the scratch directory for its lifetime; the fuzzer's own relative paths (its corpus)
// hold outside it.
class InScratch {
  public:
    InScratch() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(scratch());
    }
    ~InScratch() { std::filesystem::current_path(previous_); }
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;

  private:
    std::filesystem::path previous_;
};

// Once per process: the scratch directory, the dummy driver, the audio thread held, and a device
// of our own so the output stays open from one input to the next.
void prepare() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(scratch());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    });
    holdMixerOutputForTests(true);
    static SoundDevice keeper;
    if (keeper.initialize(nullptr, DSSCL_PRIORITY) != S_OK) {
        fail("no dummy audio output");
    }
}

void mix() {
    static std::vector<int32_t> out(static_cast<size_t>(kMixedFrames) * kPrimaryChannels);
    mixMixerOutputForTests(out.data(), kMixedFrames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    InScratch inScratch;
    if (std::FILE* out = std::fopen(kMoveSoundFile, "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }

    HRESULT loaded = loadMenuSound(moveSound, kMoveSoundFile);
    if (SUCCEEDED(loaded) != (moveSound.sound != nullptr)) {
        fail("the result and the sound disagree");
    }
    if (moveSound.sound != nullptr) {
        const SoundBuffer& sound = *moveSound.sound;
        if (sound.bufferBytes == 0 || sound.bufferBytes > sound.reader->dataSize ||
            sound.bufferBytes > size || sound.bufferBytes > kMaxMixerBufferBytes) {
            fail("the buffer holds more than the file or the bound");
        }
    }
    playMenuSound(moveSound);
    mix();
    if (moveSound.sound != nullptr) {
        loseMixerBufferForTests(moveSound.sound->buffer, 1);
    }
    playMenuSound(moveSound);
    mix();
    releaseMenuSound(moveSound);
    if (moveSound.sound != nullptr || moveSound.device != nullptr) {
        fail("release left the sound behind");
    }
    return 0;
}
