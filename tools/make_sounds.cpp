// Build-time generator: synthesises the game's sounds as 16-bit mono PCM WAV files.
//
// Usage: make_sounds DIRECTORY
// Writes the two menu sounds, menu1.wav (the move sound, a soft falling blip) and menu2.wav (the
// enter sound, a brighter two-note chime), and the sounds of play named in kPlaySounds: a dull
// landing, clears rising with their size, a descending game over and a fanfare for a result.
// Every note starts and ends on a short envelope so that no sample jumps from or to silence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kMoveSeconds = 0.050;
constexpr double kEnterSeconds = 0.170;
// Loudest sample as a fraction of full scale: clear but well below the enter chime's peak.
constexpr double kMovePeak = 0.30;
constexpr double kEnterPeak = 0.40;

// One note: a pitch (gliding linearly to endHz), a start, a length and a decay rate, shaped by a
// raised-cosine attack and release.
struct Note {
    double startHz;
    double endHz;
    double startSeconds;
    double seconds;
    double decayPerSecond;
    double attackSeconds;
    double releaseSeconds;
    double brightness; // weight of the second and third harmonics
};

double raisedCosine(double t) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t);
}

double envelope(const Note& note, double t) {
    if (t < 0 || t >= note.seconds) {
        return 0;
    }
    double level = std::exp(-note.decayPerSecond * t);
    if (t < note.attackSeconds) {
        level *= raisedCosine(t / note.attackSeconds);
    }
    double left = note.seconds - t;
    if (left < note.releaseSeconds) {
        level *= raisedCosine(left / note.releaseSeconds);
    }
    return level;
}

// Adds the note into samples (as values around 0, full scale 1).
void addNote(std::vector<double>& samples, const Note& note) {
    double phase = 0;
    auto first = static_cast<size_t>(note.startSeconds * kSampleRate);
    auto count = static_cast<size_t>(note.seconds * kSampleRate);
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double hz = note.startHz + (note.endHz - note.startHz) * (t / note.seconds);
        phase += 2 * std::numbers::pi * hz / kSampleRate;
        double tone = std::sin(phase) +
                      note.brightness * (0.5 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase));
        samples[first + i] += envelope(note, t) * tone;
    }
}

// Scales samples so the loudest reaches peak, and rounds them to 16 bits.
std::vector<int16_t> toPcm16(const std::vector<double>& samples, double peak) {
    double loudest = 0;
    for (double s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    double gain = loudest > 0 ? peak / loudest : 0;
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (double s : samples) {
        pcm.push_back(static_cast<int16_t>(std::lround(s * gain * 32767)));
    }
    return pcm;
}

std::vector<int16_t> moveSound() {
    std::vector<double> samples(static_cast<size_t>(kMoveSeconds * kSampleRate));
    addNote(samples, {1250, 950, 0, kMoveSeconds, 60, 0.003, 0.015, 0.15});
    return toPcm16(samples, kMovePeak);
}

std::vector<int16_t> enterSound() {
    std::vector<double> samples(static_cast<size_t>(kEnterSeconds * kSampleRate));
    addNote(samples, {987.77, 987.77, 0, 0.080, 18, 0.004, 0.020, 0.35});       // B5
    addNote(samples, {1318.51, 1318.51, 0.060, 0.110, 16, 0.004, 0.040, 0.35}); // E6
    return toPcm16(samples, kEnterPeak);
}

// Sounds of play stay below the menu's loudest and well under full scale, so several at once
// (a landing, a clear and a menu sound) seldom reach it.
constexpr double kPlayPeak = 0.32;
constexpr double kLandingPeak = 0.22;

// Notes of the scale the clears climb: E5, G5, B5, D6, E6 and their octave steps.
constexpr double kE5 = 659.26;
constexpr double kG5 = 783.99;
constexpr double kB5 = 987.77;
constexpr double kD6 = 1174.66;
constexpr double kE6 = 1318.51;
constexpr double kA5 = 880.00;
constexpr double kCs6 = 1108.73;
constexpr double kC5 = 523.25;
constexpr double kG4 = 392.00;
constexpr double kE4 = 329.63;
constexpr double kC4 = 261.63;

std::vector<double> silence(double seconds) {
    return std::vector<double>(static_cast<size_t>(seconds * kSampleRate));
}

// A piece coming to rest: a short, dull knock.
std::vector<int16_t> landingSound() {
    std::vector<double> samples = silence(0.060);
    addNote(samples, {190, 110, 0, 0.060, 55, 0.002, 0.020, 0.05});
    return toPcm16(samples, kLandingPeak);
}

// Full rows: one rising note for each row of the block, 45 ms apart, the last ringing longer.
std::vector<int16_t> rowsSound(int rows) {
    constexpr double kSteps[] = {kE5, kG5, kB5, kE6};
    constexpr double kApart = 0.045;
    const double length = kApart * (rows - 1) + 0.160;
    std::vector<double> samples = silence(length);
    for (int i = 0; i < rows; ++i) {
        const double start = kApart * i;
        addNote(samples, {kSteps[i], kSteps[i], start, length - start, 14, 0.004, 0.040, 0.30});
    }
    return toPcm16(samples, kPlayPeak);
}

// A run of one colour: a bright chord sweeping up, with a third note for a run of four or more.
std::vector<int16_t> runSound(bool long_) {
    const double length = long_ ? 0.220 : 0.170;
    std::vector<double> samples = silence(length);
    addNote(samples, {kA5 * 0.94, kA5, 0, length, 12, 0.004, 0.050, 0.45});
    addNote(samples, {kCs6 * 0.94, kCs6, 0.020, length - 0.020, 12, 0.004, 0.050, 0.45});
    if (long_) {
        addNote(samples, {kE6 * 0.94, kE6, 0.050, length - 0.050, 12, 0.004, 0.050, 0.45});
    }
    return toPcm16(samples, kPlayPeak);
}

// What fell cleared again: a glide up over an octave with a sparkle on top.
std::vector<int16_t> cascadeSound() {
    std::vector<double> samples = silence(0.300);
    addNote(samples, {kE5, kE6, 0, 0.300, 6, 0.006, 0.060, 0.30});
    addNote(samples, {kD6, kE6 * 2, 0.120, 0.180, 10, 0.004, 0.050, 0.10});
    return toPcm16(samples, kPlayPeak);
}

// The game over: three notes falling, the last held.
std::vector<int16_t> gameOverSound() {
    std::vector<double> samples = silence(0.640);
    addNote(samples, {kG4, kG4, 0, 0.180, 6, 0.006, 0.040, 0.25});
    addNote(samples, {kE4, kE4, 0.160, 0.180, 6, 0.006, 0.040, 0.25});
    addNote(samples, {kC4, kC4 * 0.98, 0.320, 0.320, 4, 0.006, 0.120, 0.25});
    return toPcm16(samples, kPlayPeak);
}

// A result that enters the table: a rising fanfare ending on a held chord.
std::vector<int16_t> resultSound() {
    std::vector<double> samples = silence(0.560);
    addNote(samples, {kC5, kC5, 0, 0.110, 8, 0.004, 0.030, 0.35});
    addNote(samples, {kE5, kE5, 0.090, 0.110, 8, 0.004, 0.030, 0.35});
    addNote(samples, {kG5, kG5, 0.180, 0.380, 5, 0.004, 0.120, 0.35});
    addNote(samples, {kC5 * 2, kC5 * 2, 0.180, 0.380, 5, 0.004, 0.120, 0.35});
    return toPcm16(samples, kPlayPeak);
}

void put16(std::ofstream& out, uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

bool writeWave(const char* path, const std::vector<int16_t>& pcm) {
    constexpr uint16_t kChannels = 1;
    constexpr uint16_t kBits = 16;
    constexpr uint16_t kBlock = kChannels * kBits / 8;
    auto dataBytes = static_cast<uint32_t>(pcm.size() * kBlock);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 4 + (8 + 16) + (8 + dataBytes));
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, kChannels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * kBlock);
    put16(out, kBlock);
    put16(out, kBits);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t s : pcm) {
        put16(out, static_cast<uint16_t>(s));
    }
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    const std::pair<const char*, std::vector<int16_t>> sounds[] = {
        {"menu1.wav", moveSound()},        {"menu2.wav", enterSound()},
        {"landing.wav", landingSound()},   {"rows1.wav", rowsSound(1)},
        {"rows2.wav", rowsSound(2)},       {"rows3.wav", rowsSound(3)},
        {"rows4.wav", rowsSound(4)},       {"run3.wav", runSound(false)},
        {"run4.wav", runSound(true)},      {"cascade.wav", cascadeSound()},
        {"gameover.wav", gameOverSound()}, {"result.wav", resultSound()},
    };
    for (const auto& [name, pcm] : sounds) {
        if (!writeWave((directory + "/" + name).c_str(), pcm)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
