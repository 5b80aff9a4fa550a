#include "scores/high_scores.h"

#include "resources/texts.h"
#include "scores/name_entry.h"
#include "scores/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

HighScoreTable classicHighScores;
HighScoreTable colourHighScores;

namespace {

// Bytes of one table's entry in a record: the name, then the score's two bytes.
constexpr int kEntryFileSize = kHighScoreNameSize + 2;

// The default score of row r of a game type's table.
int32_t defaultScore(int gameType, int row) {
    return gameType == 0 ? 20 - row : 200 - 10 * row;
}

// Only the name's letters and terminator are written: the rest of the field keeps its bytes.
void installDefaultEntry(HighScoreEntry& entry, int gameType, int row) {
    std::memcpy(entry.name, texts::kDefaultName.c_str(), texts::kDefaultName.length + 1);
    entry.score = defaultScore(gameType, row);
}

// A row a short file does not hold: a default row, but never above the row before it, so the
// table stays best first and a new result still lands where its score belongs.
void installFillEntry(HighScoreTable& table, int gameType, int row) {
    installDefaultEntry(table[row], gameType, row);
    if (row > 0 && table[row - 1].score < table[row].score) {
        table[row].score = table[row - 1].score;
    }
}

void encodeEntry(const HighScoreEntry& entry, uint8_t* out) {
    for (int b = 0; b < kHighScoreNameSize; ++b) {
        out[b] = static_cast<uint8_t>(static_cast<uint8_t>(entry.name[b]) + kResultsNameOffset);
    }
    uint16_t score = storedScore(entry.score);
    out[kHighScoreNameSize] = static_cast<uint8_t>(score & 0xFF);
    out[kHighScoreNameSize + 1] = static_cast<uint8_t>(score >> 8);
}

// A field without a terminator would let every text routine run past the name: it is cut
// at 255 characters, and any field that has one keeps all its bytes.
void decodeEntry(const uint8_t* in, HighScoreEntry& entry) {
    for (int b = 0; b < kHighScoreNameSize; ++b) {
        entry.name[b] = static_cast<char>(static_cast<uint8_t>(in[b] - kResultsNameOffset));
    }
    if (std::memchr(entry.name, 0, kHighScoreNameSize) == nullptr) {
        entry.name[kHighScoreNameSize - 1] = '\0';
    }
    entry.score = in[kHighScoreNameSize] + 256 * in[kHighScoreNameSize + 1];
}

// The entry of a table at a rank: where it starts in the file.
size_t entryOffset(int gameType, int row) {
    return static_cast<size_t>(row) * kResultsRecordSize +
           static_cast<size_t>(gameType) * kEntryFileSize;
}

// Times a save reads the file again and merges anew when another program changed it between the
// reading and the writing; more than a few means something rewrites it without pause.
constexpr int kSaveAttempts = 8;

// What a results file held when it was read or written.
struct FileState {
    enum Kind { Missing, Unreadable, Held } kind = Missing;
    std::vector<uint8_t> bytes; // the first kResultsFileSize bytes, when held

    bool operator==(const FileState&) const = default;

    // A file cut short is no longer the tables anyone saved: a copy that stopped, a disk that
    // filled, a program that emptied it.
    bool whole() const { return kind == Held && bytes.size() == kResultsFileSize; }
};

// The file as it is now, and which file that is (for a save to write only over that one).
FileState readFileState(const char* path, FileIdentity* identity = nullptr) {
    int fd = openFileSafely(path);
    if (fd < 0) {
        const bool missing = errno == ENOENT;
        if (identity != nullptr) {
            *identity = FileIdentity{};
        }
        return {missing ? FileState::Missing : FileState::Unreadable, {}};
    }
    FileState state{FileState::Held, std::vector<uint8_t>(kResultsFileSize)};
    state.bytes.resize(readUpTo(fd, state.bytes.data(), state.bytes.size()));
    if (identity != nullptr) {
        *identity = identityOfOpenFile(fd);
    }
    ::close(fd);
    return state;
}

// A result this run recorded that no save has brought to the disk yet.
struct RecordedResult {
    int gameType;
    std::string name;
    int32_t score;
};

// The file the tables were loaded from, what it held when the tables last matched it (before the
// results recorded since), and those results.
struct TablesSource {
    bool loaded = false;
    std::string path;
    FileState seen;
    std::vector<RecordedResult> unsaved;
};

TablesSource source;

// The tables a file holds as a fresh start loads them: rows a short file lacks are filled in
// over zeroed fields, whatever this run's tables held there.
void takeTablesOf(const FileState& state) {
    std::memset(&classicHighScores, 0, sizeof classicHighScores);
    std::memset(&colourHighScores, 0, sizeof colourHighScores);
    decodeHighScores(state.bytes.data(), state.bytes.size());
}

// Adds the unsaved results to the tables in the order they were recorded; true when any entered.
bool addUnsavedResults() {
    bool entered = false;
    for (const RecordedResult& result : source.unsaved) {
        entered |=
            insertResult(*highScoreTableOf(result.gameType), result.name.c_str(), result.score);
    }
    return entered;
}

enum class Merge { WriteTables, LeaveFile };

// What a save writes over: the file it merged with, when it read one.
struct MergedWith {
    bool checked = false;  // whether the save may write only over that file
    FileIdentity identity; // the file as it was read (or none there)
};

// Makes the tables the file's as it is now with this run's unsaved results added, when the file
// changed since the tables last matched it; says whether they still need writing. A file that
// is gone, cannot be read or is no longer whole gives nothing to merge with: the tables are
// written as they are, so that what this run knows is never lost.
Merge mergeWithTheFile(const char* path, MergedWith& mergedWith) {
    mergedWith = {};
    if (!source.loaded || source.path != path) {
        return Merge::WriteTables;
    }
    FileState now = readFileState(path, &mergedWith.identity);
    mergedWith.checked = now.kind != FileState::Unreadable;
    if (!now.whole() || now == source.seen) {
        return Merge::WriteTables;
    }
    takeTablesOf(now);
    source.seen = std::move(now);
    if (!addUnsavedResults()) {
        source.unsaved.clear();
        return Merge::LeaveFile;
    }
    return Merge::WriteTables;
}

} // namespace

// The file holds 16 bits: a score beyond them is kept at the top rather than wrapped, so a
// great result never comes back as a small one.
uint16_t storedScore(int32_t score) {
    if (score < 0) {
        return 0;
    }
    if (score > kMaxStoredScore) {
        return kMaxStoredScore;
    }
    return static_cast<uint16_t>(score);
}

HighScoreTable* highScoreTableOf(int gameType) {
    if (gameType == 0) {
        return &classicHighScores;
    }
    if (gameType == 1) {
        return &colourHighScores;
    }
    return nullptr;
}

void resetHighScores() {
    for (int row = 0; row < kHighScoreRows; ++row) {
        installDefaultEntry(classicHighScores[row], 0, row);
        installDefaultEntry(colourHighScores[row], 1, row);
    }
}

void decodeHighScores(const uint8_t* data, size_t size) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        for (int type = 0; type < 2; ++type) {
            HighScoreTable& table = *highScoreTableOf(type);
            size_t offset = entryOffset(type, row);
            if (data != nullptr && offset + kEntryFileSize <= size) {
                decodeEntry(data + offset, table[row]);
            } else {
                installFillEntry(table, type, row);
            }
        }
    }
}

void encodeHighScores(uint8_t* out) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        for (int type = 0; type < 2; ++type) {
            encodeEntry((*highScoreTableOf(type))[row], out + entryOffset(type, row));
        }
    }
}

bool loadHighScores(const char* path) {
    FileState state = readFileState(path);
    const bool held = state.kind == FileState::Held;
    if (held) {
        decodeHighScores(state.bytes.data(), state.bytes.size());
    }
    source = {true, path, std::move(state), {}};
    return held;
}

bool saveHighScores(const char* path) {
    SaveTurn turn(path);
    removeStaleSaveFiles(path, kResultsFileSize);
    std::vector<uint8_t> bytes(kResultsFileSize);
    SafeWriteResult result;
    // Another game that saves without the turn (it waited longer than it may) can change the file
    // between the reading and the writing: the save then reads and merges again.
    for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
        MergedWith mergedWith;
        if (mergeWithTheFile(path, mergedWith) == Merge::LeaveFile) {
            return true;
        }
        encodeHighScores(bytes.data());
        result = writeFileSafely(path, bytes.data(), bytes.size(),
                                 mergedWith.checked ? &mergedWith.identity : nullptr);
        if (!result.changed) {
            break;
        }
    }
    if (!result.written) {
        std::fprintf(stderr, "brikavela: %s was not saved: %s\n", path, result.failure.c_str());
        return false;
    }
    if (source.loaded && source.path == path) {
        source.seen = {FileState::Held, std::move(bytes)};
        source.unsaved.clear();
    }
    return true;
}

bool recordResult(int gameType, const char* name, int32_t score) {
    HighScoreTable* table = highScoreTableOf(gameType);
    if (table == nullptr || !insertResult(*table, name, score)) {
        return false;
    }
    if (source.loaded) {
        source.unsaved.push_back(
            {gameType, std::string(name, strnlen(name, kHighScoreNameSize - 1)), score});
    }
    return true;
}
