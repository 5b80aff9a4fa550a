// The fixture the results-file tests share: a fresh directory per test and the file named in it.
#pragma once

#include "scores/high_scores.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A fresh directory per test, removed afterwards, so no test sees another's file; the tables start
// at their defaults.
class ResultsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brik_results_XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir + "/results.dat";
        resetHighScores();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes, reads or lists what the test's directory holds.
    void writeFile(const std::vector<uint8_t>& bytes) const { writeFileBytes(file, bytes); }
    std::vector<uint8_t> readFile() const { return readFileBytes(file); }
    std::vector<std::string> directoryEntries() const { return directoryNames(dir); }

    std::string dir;  // the test's own directory
    std::string file; // results.dat in it
};
