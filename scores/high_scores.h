// The two best-results tables and the "results.dat" file that keeps them between runs.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of a name field, terminator included (at most 255 characters in use).
constexpr int kHighScoreNameSize = 256;
// Rows of each table; row 0 is the best.
constexpr int kHighScoreRows = 20;
// Bytes of one rank's record in the file: the classic entry, then the colour entry.
constexpr int kResultsRecordSize = 2 * (kHighScoreNameSize + 2);
// Length of a complete results file.
constexpr int kResultsFileSize = kHighScoreRows * kResultsRecordSize;
// Offset added to every name byte in the file (mod 256) and taken off again when reading.
constexpr uint8_t kResultsNameOffset = 0x5A;
// Highest score the file can hold.
constexpr int32_t kMaxStoredScore = 65535;
// The file the tables live in, in the working directory.
constexpr const char* kResultsFileName = "results.dat";

// One row of a table.
struct HighScoreEntry {
    char name[kHighScoreNameSize]; // NUL-terminated; bytes after the terminator are kept as read
    int32_t score;
};

// One table, best first; scores never increase from a row to the next.
struct HighScoreTable {
    HighScoreEntry entries[kHighScoreRows];

    // Row r (0 = best).
    HighScoreEntry& operator[](int r) { return entries[r]; }
    // Row r (0 = best).
    const HighScoreEntry& operator[](int r) const { return entries[r]; }
};

// The table of the classic game (game type 0).
extern HighScoreTable classicHighScores;
// The table of the colour game (game type 1).
extern HighScoreTable colourHighScores;

// The score as the file keeps it: 0 .. kMaxStoredScore, higher scores held at the top.
uint16_t storedScore(int32_t score);

// The table of a game type (0 classic, 1 colour); null for any other value.
HighScoreTable* highScoreTableOf(int gameType);

// Installs the default rows in both tables: "Anonymous" with 20..1 (classic) and 200..10
// (colour).
void resetHighScores();

// Reads both tables from the file (links followed as a save follows them). False, with the tables
// untouched, when it cannot be opened. Rows a short file does not hold are "Anonymous" with their
// default score, lowered to the score of the row above where that is lower; bytes past a complete
// file are ignored. From then on saves to the same path merge: see saveHighScores.
bool loadHighScores(const char* path = kResultsFileName);

// Writes both tables to the file as writeFileSafely does, while no other game saves it, and first
// removes what killed saves of it left. Once the tables were loaded from the same path, the save
// reads the file as it is now: when another game or the player changed it since this run last
// read or wrote it, the tables become the file's, this run's recorded results not yet saved are
// added to them in the order they were recorded, and only then is the file written; with none to
// add that enter a table, the file is left as it is. A file gone or unreadable by then gets the
// tables as they are. False, with one line on standard error saying why, when nothing reached the
// disk.
bool saveHighScores(const char* path = kResultsFileName);

// Puts a finished game's result into the table of its game type (0 classic, 1 colour) as
// insertResult does, and keeps it for the saves to add to the file as it is then, until one
// reaches the disk. True when it went in.
bool recordResult(int gameType, const char* name, int32_t score);

// Fills both tables from the bytes of a results file (size may be short or long), as
// loadHighScores does after reading.
void decodeHighScores(const uint8_t* data, size_t size);

// Writes the file image of both tables into out (kResultsFileSize bytes).
void encodeHighScores(uint8_t* out);
