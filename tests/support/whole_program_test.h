// A fixture for tests that run the whole program through its real loop.
#pragma once

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Runs each test in a fresh working directory with no test messages queued and every message box
// answered No; the real clock comes back afterwards.
class WholeProgramTest : public ::testing::Test {
  protected:
    explicit WholeProgramTest(std::string directoryPrefix) : prefix_(std::move(directoryPrefix)) {}

    void SetUp() override {
        scratch_ = std::make_unique<ScratchDirectory>(prefix_);
        resetMessagesForTests();
        answerMessageBoxesWith([](const MessageBoxCall&) { return BoxAnswer::No; });
    }
    void TearDown() override {
        answerMessageBoxesWith(nullptr);
        clearFakeClock();
        scratch_.reset();
    }

  private:
    std::string prefix_;
    std::unique_ptr<ScratchDirectory> scratch_;
};
