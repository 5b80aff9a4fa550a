// The fading score messages beside the well: the log, its expiry, its brightness and number texts.
#pragma once

#include "state/colour.h"

#include <cstdint>
#include <string>
#include <vector>

// Most messages the log holds; further messages are dropped (their points still count).
constexpr int kMaxScoreMessages = 50;
// Over its last this many milliseconds a message fades from full colour to black.
constexpr int32_t kMessageFadeMs = 500;

// One message of the log.
struct ScoreMessage {
    std::string text;     // the message's own copy of its Windows-1251 text
    int32_t addedAt = 0;  // frameClock when the message was added
    int32_t duration = 0; // milliseconds the message lives
    Colour3 colour;       // full colour, reached 500 ms before the end

    bool operator==(const ScoreMessage&) const = default;
};

// The log of one game, oldest first, without gaps, at most kMaxScoreMessages entries.
using ScoreMessageLog = std::vector<ScoreMessage>;

// Appends a message added now (frameClock) to the player's log, unless the log is full.
void addMessage(int8_t player, const char* text, int32_t duration, Colour3 colour);

// Removes every message of the player's log whose addedAt + duration lies before now
// (frameClock), keeping the others in order. The game screen calls it after drawing the log.
void expireMessages(int8_t player);

// Empties the player's log.
void clearMessages(int8_t player);

// The colour a message is drawn in at time now: half brightness when added, full brightness
// 500 ms before its end, then fading to black; black once its time is over.
Colour3 messageColourAt(const ScoreMessage& message, int32_t now);

// Decimal text of a value, "-" first when negative, no padding ("0" for 0).
std::string intToText(int32_t value);
