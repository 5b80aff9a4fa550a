// A fresh working directory for a test that runs the whole program (it keeps results.dat there).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Makes an empty directory named after the running test and works in it until destroyed; then
// goes back and removes it.
class ScratchDirectory {
  public:
    explicit ScratchDirectory(const std::string& prefix)
        : previous_(std::filesystem::current_path()),
          path_(std::filesystem::temp_directory_path() /
                (prefix + "_" + std::to_string(::getpid()) + "_" + testName())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  private:
    // The running test's name, usable in a file name.
    static std::string testName() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info != nullptr ? info->name() : "outside_a_test";
        for (char& c : name) {
            c = c == '/' ? '_' : c;
        }
        return name;
    }

    std::filesystem::path previous_;
    std::filesystem::path path_;
};
