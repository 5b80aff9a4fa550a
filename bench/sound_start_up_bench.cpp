// Start-up to the first frame, and the peak memory of the run, with menu sound files of every kind
// in the working directory: none (the built-in sounds), ordinary ones, and the longest, largest
// and strangest a directory may hold. Each run is a fresh process.
//
// Usage: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy brik_bench_sound_start_up [RUNS]
//        (prints a Markdown table)
#include "bench/first_frame.h"
#include "tests/sound/wav_fixture.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wavfixture::Bytes;
using wavfixture::TempDir;

// A PCM file of dataBytes bytes of value fill.
void writePcm(const TempDir& dir, const char* name, uint16_t channels, uint32_t rate, uint16_t bits,
              uint32_t dataBytes, uint8_t fill) {
    dir.write(name, wavfixture::pcmWave(channels, rate, bits, Bytes(dataBytes, fill)));
}

// 3 GB of 8 channels of 32-bit samples at 384 kHz, almost all of it a hole in the file.
void writeSparseGigabytes(const TempDir& dir, const char* name) {
    constexpr uint32_t kDataBytes = 3000000000u;
    const Bytes header = wavfixture::riffWave({wavfixture::pcmFormatChunk(8, 384000, 32),
                                               wavfixture::chunkClaiming("data", kDataBytes, {})});
    // The RIFF size counts all that follows its own 8 bytes, the data's hole included.
    const std::string path =
        dir.write(name, wavfixture::withRiffSize(header, static_cast<uint32_t>(header.size() - 8) +
                                                             kDataBytes));
    fs::resize_file(path, header.size() + uint64_t{kDataBytes});
}

struct Case {
    const char* label;
    void (*setUp)(const TempDir& dir);
};

const Case kCases[] = {
    {"none (the built-in sounds)", [](const TempDir&) {}},
    {"0.1 s, 16-bit mono, 44.1 kHz",
     [](const TempDir& d) {
         writePcm(d, "menu1.wav", 1, 44100, 16, 8820, 0x11);
         writePcm(d, "menu2.wav", 1, 44100, 16, 8820, 0x11);
     }},
    {"10 s, 16-bit stereo, 44.1 kHz (1.8 MB)",
     [](const TempDir& d) {
         writePcm(d, "menu1.wav", 2, 44100, 16, 1764000, 0x11);
         writePcm(d, "menu2.wav", 2, 44100, 16, 1764000, 0x11);
     }},
    {"700 s, 8-bit mono, 1 kHz (700 KB)",
     [](const TempDir& d) {
         writePcm(d, "menu1.wav", 1, 1000, 8, 700000, 192);
         writePcm(d, "menu2.wav", 1, 1000, 8, 700000, 192);
     }},
    {"10 s, 8-bit mono, 384 kHz (3.8 MB)",
     [](const TempDir& d) {
         writePcm(d, "menu1.wav", 1, 384000, 8, 3840000, 192);
         writePcm(d, "menu2.wav", 1, 384000, 8, 3840000, 192);
     }},
    {"3 GB sparse, 8 channels, 32-bit, 384 kHz",
     [](const TempDir& d) {
         writeSparseGigabytes(d, "menu1.wav");
         writeSparseGigabytes(d, "menu2.wav");
     }},
    {"a FIFO and a directory",
     [](const TempDir& d) {
         ::mkfifo(d.path("menu1.wav").c_str(), 0600);
         fs::create_directory(d.path("menu2.wav"));
     }},
};

struct Run {
    double firstFrameMs = -1;
    double peakMb = 0;
};

// One start of the whole program in dir, in a child process, up to its first frame.
Run runOnce(const fs::path& dir) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return {};
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        fs::current_path(dir);
        const double ms = startUpToFirstFrameMs(FirstFrameEnd::Presented);
        ssize_t written = ::write(ends[1], &ms, sizeof ms);
        _exit(written == sizeof ms ? 0 : 1);
    }
    ::close(ends[1]);
    Run run;
    if (::read(ends[0], &run.firstFrameMs, sizeof run.firstFrameMs) != sizeof run.firstFrameMs) {
        run.firstFrameMs = -1;
    }
    ::close(ends[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    run.peakMb = usage.ru_maxrss / 1024.0;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::printf(
        "| menu1.wav and menu2.wav | first frame, median ms | slowest ms | peak resident MB |\n"
        "|---|---|---|---|\n");
    for (const Case& c : kCases) {
        const TempDir dir;
        c.setUp(dir);
        std::vector<double> times;
        double peak = 0;
        for (int i = 0; i < runs; ++i) {
            Run r = runOnce(dir.path("."));
            times.push_back(r.firstFrameMs);
            peak = std::max(peak, r.peakMb);
        }
        std::sort(times.begin(), times.end());
        std::printf("| %s | %.1f | %.1f | %.1f |\n", c.label, times[times.size() / 2], times.back(),
                    peak);
    }
    return 0;
}
