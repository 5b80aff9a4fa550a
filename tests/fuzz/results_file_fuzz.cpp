// Fuzz target for the results-file loader: any bytes give tables whose names end inside their
// fields and whose scores fit the file, and saving what was loaded reloads to the same tables.
#include "scores/high_scores.h"
#include "scores/name_entry.h"

#include "tests/fuzz/results_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "results file fuzz: %s\n", what);
    std::abort();
}

bool sameTable(const HighScoreTable& a, const HighScoreTable& b) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        if (a[row].score != b[row].score ||
            std::memcmp(a[row].name, b[row].name, kHighScoreNameSize) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decodeHighScores(data, size);
    checkResultsTable(classicHighScores, fail);
    checkResultsTable(colourHighScores, fail);

    static uint8_t image[kResultsFileSize];
    encodeHighScores(image);
    HighScoreTable classic = classicHighScores;
    HighScoreTable colour = colourHighScores;
    decodeHighScores(image, sizeof image);
    if (!sameTable(classic, classicHighScores) || !sameTable(colour, colourHighScores)) {
        fail("saving and reloading changed the tables");
    }

    // A loaded table need not be in order; recording into it must still stay inside it.
    insertResult(classicHighScores, classicHighScores[0].name, 40000);
    insertResult(colourHighScores, colourHighScores[19].name, 1);
    checkResultsTable(classicHighScores, fail);
    checkResultsTable(colourHighScores, fail);
    return 0;
}
