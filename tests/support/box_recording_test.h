// A fixture for whole-program tests that look at the message boxes the game shows.
#pragma once

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "tests/support/whole_program_test.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Where the fake clock of a BoxRecordingTest stands as each test starts.
inline constexpr int32_t kBoxRecordingStartMs = 10000;

// A whole-program test on a fake clock at kBoxRecordingStartMs with full-screen allowed. Every box
// shown is recorded in boxes_; a Yes/No question is answered with answer_, every other box with Ok.
class BoxRecordingTest : public WholeProgramTest {
  protected:
    explicit BoxRecordingTest(std::string directoryPrefix)
        : WholeProgramTest(std::move(directoryPrefix)) {}

    void SetUp() override {
        WholeProgramTest::SetUp();
        refuseFullScreenForTests(false);
        setFakeClock(kBoxRecordingStartMs);
        answerMessageBoxesWith([this](const MessageBoxCall& call) {
            boxes_.push_back(call);
            return call.buttons == BoxButtons::YesNo ? answer_ : BoxAnswer::Ok;
        });
    }

    void TearDown() override {
        refuseFullScreenForTests(false);
        WholeProgramTest::TearDown();
    }

    // Every box shown so far, in order.
    std::vector<MessageBoxCall> boxes_;
    // The answer to a Yes/No question.
    BoxAnswer answer_ = BoxAnswer::Yes;
};
