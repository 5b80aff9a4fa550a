// Fuzz target for the way a result travels through "results.dat" in a real run: the file is
// loaded, a result recorded, the tables saved and loaded again. Whatever the file held, the saved
// file is exactly 10,320 bytes, the image of the tables that were saved, loads back to them, keeps
// an ordered table ordered (a short file's included), and no temporary is left beside it. Odd-sized
// inputs reach the file through a symbolic link, which must stay one. Then another game puts the
// input's bytes reversed in the file's place and this run records a second result, or none, and
// saves again: the file is the other game's tables with that result added, or, when nothing of
// this run's enters them, the other game's bytes untouched; a file put there short is no table
// to merge with and gets this run's tables with the result.
#include "scores/high_scores.h"
#include "scores/name_entry.h"

#include "tests/fuzz/results_checks.h"
#include "tests/support/file_bytes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The longest name the round trip records: about what the name box holds.
constexpr size_t kMaxRecordedName = 24;
// Characters the name entry can type.
constexpr char kTypable[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "results round trip fuzz: %s\n", what);
    std::abort();
}

// Every save flushes the file and its directory: memory-backed storage keeps runs fast.
std::string makeScratchDirectory() {
    std::error_code error;
    std::string base = fs::is_directory("/dev/shm", error) ? std::string("/dev/shm")
                                                           : fs::temp_directory_path().string();
    std::string pattern = base + "/brik-round-trip-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("no scratch directory");
    }
    fs::create_directory(pattern + "/store");
    return pattern;
}

void removeScratchDirectory();

// Made on first use and removed at exit: the removal is registered after the path itself, so it
// runs while the path still exists.
const std::string& scratchDirectory() {
    static const std::string directory = makeScratchDirectory();
    static const bool removedAtExit = std::atexit(removeScratchDirectory) == 0;
    (void)removedAtExit;
    return directory;
}

void removeScratchDirectory() {
    std::error_code error;
    fs::remove_all(scratchDirectory(), error);
}

// Whether the first `rows` rows are best first.
bool ordered(const HighScoreTable& table, int rows = kHighScoreRows) {
    for (int row = 1; row < rows; ++row) {
        if (table[row].score > table[row - 1].score) {
            return false;
        }
    }
    return true;
}

// The recorded result comes from the input's last bytes: the score from four, the name from up
// to 24 before them, mapped onto what the name entry types.
struct Result {
    int type;
    char name[kMaxRecordedName + 1];
    int32_t score;
};

Result resultFrom(const uint8_t* data, size_t size) {
    Result result{};
    uint32_t score = 0;
    for (size_t i = 0; i < 4 && i < size; ++i) {
        score = score << 8 | data[size - 1 - i];
    }
    result.score = static_cast<int32_t>(score);
    result.type = static_cast<int>(size / 2 % 2);
    size_t length = size > 4 ? std::min(kMaxRecordedName, size - 4) : 0;
    for (size_t i = 0; i < length; ++i) {
        result.name[i] = kTypable[data[size - 5 - i] % (sizeof kTypable - 1)];
    }
    return result;
}

// The tables a fresh start loads from these bytes: static storage is zero before the load.
void loadAsAFreshStart(const std::vector<uint8_t>& bytes) {
    std::memset(&classicHighScores, 0, sizeof classicHighScores);
    std::memset(&colourHighScores, 0, sizeof colourHighScores);
    decodeHighScores(bytes.data(), bytes.size());
}

// The tables' file image.
std::vector<uint8_t> tablesImage() {
    std::vector<uint8_t> bytes(kResultsFileSize);
    encodeHighScores(bytes.data());
    return bytes;
}

// This run holds the tables of `image`, loaded from path, whose real file is real; another game's
// save puts the input's bytes reversed there, and this run records a second result (for two
// inputs in three) and saves.
void mergeWithAnotherGame(const uint8_t* data, size_t size, const std::string& path,
                          const std::string& real, const std::vector<uint8_t>& image) {
    const std::vector<uint8_t> other(std::make_reverse_iterator(data + size),
                                     std::make_reverse_iterator(data));
    const Result second = resultFrom(other.data(), other.size());
    const bool recording = size % 3 != 0;
    // What the save must leave, worked out on copies of the tables. A file no longer whole is
    // not merged with: this run's tables are written, the result added.
    const bool otherWhole = other.size() >= size_t{kResultsFileSize};
    HighScoreTable mine = *highScoreTableOf(second.type);
    const bool entersMine = recording && insertResult(mine, second.name, second.score);
    std::vector<uint8_t> theirs;
    std::vector<uint8_t> merged;
    bool entersTheirs = true;
    if (otherWhole) {
        loadAsAFreshStart(other);
        theirs = tablesImage();
        entersTheirs =
            entersMine && insertResult(*highScoreTableOf(second.type), second.name, second.score);
        merged = tablesImage();
    } else {
        *highScoreTableOf(second.type) = mine;
        merged = tablesImage();
    }
    decodeHighScores(image.data(), image.size());

    const std::string incoming = real + ".incoming";
    writeFileBytes(incoming, other);
    if (::rename(incoming.c_str(), real.c_str()) != 0) {
        fail("the other game's file could not be put in place");
    }
    if (recording && recordResult(second.type, second.name, second.score) != entersMine) {
        fail("recording a result disagrees with inserting it");
    }
    if (!saveHighScores(path.c_str())) {
        fail("the merging save failed");
    }
    const std::vector<uint8_t> now = readFileBytes(real);
    if (entersTheirs ? now != merged : now != other) {
        fail(!otherWhole    ? "a file no longer whole did not get this run's tables"
             : entersTheirs ? "the merged file is not the other game's tables with the result"
                            : "a file this run had nothing to add to was written");
    }
    if (tablesImage() != (entersTheirs ? merged : theirs)) {
        fail("the tables after the merge are not the file's");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& directory = scratchDirectory();
    const std::string path = directory + "/results.dat";
    const bool throughLink = size % 2 == 1;
    const std::string real = throughLink ? directory + "/store/real.dat" : path;
    std::error_code error;
    fs::remove(path, error);
    fs::remove(directory + "/store/real.dat", error);
    writeFileBytes(real, std::vector<uint8_t>(data, data + size));
    if (throughLink) {
        fs::create_symlink("store/real.dat", path);
    }

    if (!loadHighScores(path.c_str())) {
        fail("an existing file did not load");
    }
    // The rows a short file holds whole; the loader fills the rest. Rows held in order must give
    // a whole table in order.
    for (int type = 0; type < 2; ++type) {
        int held = 0;
        while (held < kHighScoreRows && size >= size_t(held) * kResultsRecordSize +
                                                    size_t(type + 1) * kResultsRecordSize / 2) {
            ++held;
        }
        const HighScoreTable& loaded = *highScoreTableOf(type);
        if (ordered(loaded, held) && !ordered(loaded)) {
            fail("the rows filled in after a short file's are out of order");
        }
    }
    const Result result = resultFrom(data, size);
    HighScoreTable& table = *highScoreTableOf(result.type);
    checkResultsTable(table, fail);
    const bool wasOrdered = ordered(table);
    insertResult(table, result.name, result.score);
    if (wasOrdered && !ordered(table)) {
        fail("recording a result put an ordered table out of order");
    }

    std::vector<uint8_t> image(kResultsFileSize);
    encodeHighScores(image.data());
    if (!saveHighScores(path.c_str())) {
        fail("the save failed");
    }
    const std::vector<uint8_t> saved = readFileBytes(real);
    if (saved.size() != size_t(kResultsFileSize)) {
        fail("the saved file is not 10,320 bytes");
    }
    if (saved != image) {
        fail("the saved file is not the tables that were saved");
    }
    if (throughLink != fs::is_symlink(path)) {
        fail("the link was not kept");
    }
    const std::vector<std::string> top = directoryNames(directory);
    const std::vector<std::string> store = directoryNames(directory + "/store");
    if (top.size() != 2 || store.size() != (throughLink ? 1u : 0u)) {
        fail("a temporary was left beside the file");
    }

    resetHighScores();
    if (!loadHighScores(path.c_str())) {
        fail("the saved file did not load");
    }
    std::vector<uint8_t> reloaded(kResultsFileSize);
    encodeHighScores(reloaded.data());
    if (reloaded != image) {
        fail("the saved file loads to other tables");
    }
    mergeWithAnotherGame(data, size, path, real, image);
    if (directoryNames(directory).size() != 2 ||
        directoryNames(directory + "/store").size() != (throughLink ? 1u : 0u)) {
        fail("a temporary was left beside the merged file");
    }
    return 0;
}
