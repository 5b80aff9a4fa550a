// Feeding the real loop one frame at a time: a beforeMessage hook for scripted or played input.
#pragma once

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A LoopHooks::beforeMessage that, once for each frame drawn, moves the fake clock on by stepMs
// and posts the messages messagesForFrame() gives for the next frame.
inline std::function<void(int)>
postEachFrame(int32_t stepMs, std::function<std::vector<Message>()> messagesForFrame) {
    auto posted = std::make_shared<int>(-1);
    return [=](int framesDrawn) {
        if (framesDrawn == *posted) {
            return;
        }
        *posted = framesDrawn;
        advanceFakeClock(stepMs);
        for (const Message& m : messagesForFrame()) {
            postMessageForTests(m);
        }
    };
}
