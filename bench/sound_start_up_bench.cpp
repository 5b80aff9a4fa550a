// Start-up to the first frame, and the peak memory of the run, with menu sound files of every kind
// in the working directory: none (the built-in sounds), ordinary ones, and the longest, largest
// and strangest a directory may hold. Each run is a fresh process.
//
// Usage: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy brik_bench_sound_start_up [RUNS]
//        (prints a Markdown table)
#include "shell/main_loop.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The 44-byte header of a PCM file whose data chunk claims dataBytes.
Bytes pcmHeader(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes) {
    uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    Bytes h{'R', 'I', 'F', 'F'};
    put32(h, 36 + dataBytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(h, 16);
    put16(h, 1);
    put16(h, channels);
    put32(h, rate);
    put32(h, rate * block);
    put16(h, block);
    put16(h, bits);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    put32(h, dataBytes);
    return h;
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// A PCM file of dataBytes bytes of value fill.
void writePcm(const fs::path& path, uint16_t channels, uint32_t rate, uint16_t bits,
              uint32_t dataBytes, uint8_t fill) {
    Bytes file = pcmHeader(channels, rate, bits, dataBytes);
    file.resize(file.size() + dataBytes, fill);
    writeFile(path, file);
}

// 3 GB of 8 channels of 32-bit samples at 384 kHz, almost all of it a hole in the file.
void writeSparseGigabytes(const fs::path& path) {
    constexpr uint32_t kDataBytes = 3000000000u;
    writeFile(path, pcmHeader(8, 384000, 32, kDataBytes));
    fs::resize_file(path, 44 + uint64_t{kDataBytes});
}

struct Case {
    const char* label;
    void (*setUp)(const fs::path& dir);
};

const Case kCases[] = {
    {"none (the built-in sounds)", [](const fs::path&) {}},
    {"0.1 s, 16-bit mono, 44.1 kHz",
     [](const fs::path& d) {
         writePcm(d / "menu1.wav", 1, 44100, 16, 8820, 0x11);
         writePcm(d / "menu2.wav", 1, 44100, 16, 8820, 0x11);
     }},
    {"10 s, 16-bit stereo, 44.1 kHz (1.8 MB)",
     [](const fs::path& d) {
         writePcm(d / "menu1.wav", 2, 44100, 16, 1764000, 0x11);
         writePcm(d / "menu2.wav", 2, 44100, 16, 1764000, 0x11);
     }},
    {"700 s, 8-bit mono, 1 kHz (700 KB)",
     [](const fs::path& d) {
         writePcm(d / "menu1.wav", 1, 1000, 8, 700000, 192);
         writePcm(d / "menu2.wav", 1, 1000, 8, 700000, 192);
     }},
    {"3 GB sparse, 8 channels, 32-bit, 384 kHz",
     [](const fs::path& d) {
         writeSparseGigabytes(d / "menu1.wav");
         writeSparseGigabytes(d / "menu2.wav");
     }},
    {"a FIFO and a directory",
     [](const fs::path& d) {
         ::mkfifo((d / "menu1.wav").c_str(), 0600);
         fs::create_directory(d / "menu2.wav");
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
        auto start = Clock::now();
        double ms = -1;
        LoopHooks hooks;
        hooks.frameLimit = 1;
        hooks.afterFrame = [&](int) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        runBrikavela(hooks);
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
    fs::path root = fs::temp_directory_path() / ("brik_bench_sound_" + std::to_string(getpid()));

    std::printf(
        "| menu1.wav and menu2.wav | first frame, median ms | slowest ms | peak resident MB |\n"
        "|---|---|---|---|\n");
    for (const Case& c : kCases) {
        fs::path dir = root / std::to_string(&c - kCases);
        fs::create_directories(dir);
        c.setUp(dir);
        std::vector<double> times;
        double peak = 0;
        for (int i = 0; i < runs; ++i) {
            Run r = runOnce(dir);
            times.push_back(r.firstFrameMs);
            peak = std::max(peak, r.peakMb);
        }
        std::sort(times.begin(), times.end());
        std::printf("| %s | %.1f | %.1f | %.1f |\n", c.label, times[times.size() / 2], times.back(),
                    peak);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
