// The checks both results fuzz targets make of every table, whatever file it was loaded from.
#pragma once

#include "scores/high_scores.h"

#include <cstring>

// Calls fail (which ends the run) with what is wrong unless every name ends inside its field and
// every score fits the file.
inline void checkResultsTable(const HighScoreTable& table, void (*fail)(const char* what)) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        if (std::memchr(table[row].name, 0, kHighScoreNameSize) == nullptr) {
            fail("a name runs past its field");
        }
        if (table[row].score < 0 || table[row].score > kMaxStoredScore) {
            fail("a score outside 0..65535");
        }
    }
}
