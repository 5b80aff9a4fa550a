// Results files written and read by hand for tests: tables as rows of names and scores, and the
// bytes a file holding them has, spelled out here apart from the game's own encoder.
#pragma once

#include "scores/high_scores.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// One row of a table: its name as text and its score.
struct ResultRow {
    std::string name;
    int32_t score;

    bool operator==(const ResultRow&) const = default;
};
using ResultRows = std::vector<ResultRow>;

inline std::ostream& operator<<(std::ostream& out, const ResultRow& row) {
    return out << '"' << row.name << "\" " << row.score;
}

// The twenty default rows of a game type: "Anonymous" with 20..1 or 200..10.
inline ResultRows defaultRows(int gameType) {
    ResultRows rows;
    for (int row = 0; row < 20; ++row) {
        rows.push_back({"Anonymous", gameType == 0 ? 20 - row : 200 - 10 * row});
    }
    return rows;
}

// The bytes of a results file holding these rows (twenty each): per rank 516 bytes, the classic
// name field of 256 bytes, every byte plus 0x5A (the unused ones zero before that), the score
// low byte first, then the colour entry alike.
inline std::vector<uint8_t> resultsImage(const ResultRows& classic, const ResultRows& colour) {
    std::vector<uint8_t> bytes(10320, 0x5A);
    for (size_t row = 0; row < 20; ++row) {
        for (int type = 0; type < 2; ++type) {
            const ResultRow& entry = (type == 0 ? classic : colour).at(row);
            uint8_t* at = bytes.data() + row * 516 + static_cast<size_t>(type) * 258;
            for (size_t b = 0; b < entry.name.size() && b < 255; ++b) {
                at[b] = static_cast<uint8_t>(static_cast<uint8_t>(entry.name[b]) + 0x5A);
            }
            at[256] = static_cast<uint8_t>(entry.score & 0xFF);
            at[257] = static_cast<uint8_t>((entry.score >> 8) & 0xFF);
        }
    }
    return bytes;
}

// The rows of one table (0 classic, 1 colour) of a complete results file; empty when the file
// is not 10,320 bytes long.
inline ResultRows rowsInImage(const std::vector<uint8_t>& bytes, int gameType) {
    ResultRows rows;
    if (bytes.size() != 10320) {
        return rows;
    }
    for (size_t row = 0; row < 20; ++row) {
        const uint8_t* at = bytes.data() + row * 516 + static_cast<size_t>(gameType) * 258;
        std::string name;
        for (size_t b = 0; b < 255 && static_cast<uint8_t>(at[b] - 0x5A) != 0; ++b) {
            name.push_back(static_cast<char>(static_cast<uint8_t>(at[b] - 0x5A)));
        }
        rows.push_back({name, at[256] + 256 * at[257]});
    }
    return rows;
}

// The rows of a table in memory.
inline ResultRows rowsOf(const HighScoreTable& table) {
    ResultRows rows;
    for (const HighScoreEntry& entry : table.entries) {
        rows.push_back(
            {std::string(entry.name, strnlen(entry.name, sizeof entry.name)), entry.score});
    }
    return rows;
}

// Rows with one more put in at an index, the last dropping out: how a table reads after a result
// enters it there.
inline ResultRows withRowAt(ResultRows rows, size_t index, const ResultRow& row) {
    rows.insert(rows.begin() + static_cast<long>(index), row);
    rows.pop_back();
    return rows;
}
