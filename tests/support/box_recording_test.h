// A fixture for whole-program tests that look at the message boxes the game shows.
#pragma once

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Runs each test in a fresh working directory on a fake clock at 10 s, with no test messages
// queued and full-screen allowed. Every box shown is recorded in boxes_; a Yes/No question is
// answered with answer_, every other box with Ok.
class BoxRecordingTest : public ::testing::Test {
  protected:
    explicit BoxRecordingTest(std::string directoryPrefix) : prefix_(std::move(directoryPrefix)) {}

    void SetUp() override {
        scratch_ = std::make_unique<ScratchDirectory>(prefix_);
        resetMessagesForTests();
        refuseFullScreenForTests(false);
        setFakeClock(10000);
        answerMessageBoxesWith([this](const MessageBoxCall& call) {
            boxes_.push_back(call);
            return call.buttons == BoxButtons::YesNo ? answer_ : BoxAnswer::Ok;
        });
    }

    void TearDown() override {
        answerMessageBoxesWith(nullptr);
        refuseFullScreenForTests(false);
        clearFakeClock();
        scratch_.reset();
    }

    // Every box shown so far, in order.
    std::vector<MessageBoxCall> boxes_;
    // The answer to a Yes/No question.
    BoxAnswer answer_ = BoxAnswer::Yes;

  private:
    std::string prefix_;
    std::unique_ptr<ScratchDirectory> scratch_;
};
