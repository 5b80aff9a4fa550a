// Build-time generator: synthesises the two menu sounds as 16-bit mono PCM WAV files.
//
// Usage: make_sounds MENU1.wav MENU2.wav
// menu1 is the move sound, a soft falling blip; menu2 the enter sound, a brighter two-note chime.
// Every note starts and ends on a short envelope so that no sample jumps from or to silence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MENU1.wav MENU2.wav\n", argv[0]);
        return 2;
    }
    if (!writeWave(argv[1], moveSound()) || !writeWave(argv[2], enterSound())) {
        std::fprintf(stderr, "make_sounds: cannot write the sounds\n");
        return 1;
    }
    return 0;
}
