#include "game/score_messages.h"

#include "game/game_record.h"
#include "state/app_state.h"

#include <algorithm>

namespace {

// The last 500 ms fade to black: the factor falls by this much for each millisecond less. Taken
// as a product, as the rule is written: 350 ms left make exactly 0.7 of a colour of 170, 119.
constexpr double kFadeFactorPerMs = 0.002;

// End of a message's life, computed wide so that no duration can overflow it.
int64_t endOf(const ScoreMessage& message) {
    return static_cast<int64_t>(message.addedAt) + message.duration;
}

uint8_t scaled(uint8_t component, double factor) {
    return static_cast<uint8_t>(component * factor);
}

} // namespace

void addMessage(int8_t player, const char* text, int32_t duration, Colour3 colour) {
    if (gameRecord == nullptr || text == nullptr) {
        return;
    }
    ScoreMessageLog& log = playerRecord(player).messages;
    if (static_cast<int>(log.size()) >= kMaxScoreMessages) {
        return;
    }
    log.push_back(ScoreMessage{text, frameClock, duration, colour});
}

void expireMessages(int8_t player) {
    if (gameRecord == nullptr) {
        return;
    }
    const int64_t now = frameClock;
    std::erase_if(playerRecord(player).messages,
                  [now](const ScoreMessage& message) { return endOf(message) < now; });
}

void clearMessages(int8_t player) {
    if (gameRecord == nullptr) {
        return;
    }
    playerRecord(player).messages.clear();
}

Colour3 messageColourAt(const ScoreMessage& message, int32_t now) {
    const int64_t remaining = endOf(message) - now;
    double factor = 0.0;
    if (remaining >= kMessageFadeMs) {
        // Half brightness when added, rising linearly to full when the fade begins.
        const double span = 2.0 * message.duration - 2.0 * kMessageFadeMs;
        factor = span > 0.0 ? 1.0 - (remaining - kMessageFadeMs) / span : 1.0;
    } else if (remaining >= 0) {
        factor = static_cast<double>(remaining) * kFadeFactorPerMs;
    }
    factor = std::clamp(factor, 0.0, 1.0);
    return Colour3{scaled(message.colour.red, factor), scaled(message.colour.green, factor),
                   scaled(message.colour.blue, factor)};
}

std::string intToText(int32_t value) {
    return std::to_string(value);
}
