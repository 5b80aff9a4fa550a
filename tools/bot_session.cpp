/*
 * Drives a visit as a queue of scripted key batches plus a phase that watches the application
 * state. next hands out one batch per call and looks at the phase only once the queue is empty, so
 * queued keys are delivered before the next transition is tested. While playing, the messages come
 * from the bot instead.
 */
#include "tools/bot_session.h"

#include "game/game_record.h"
#include "menu/navigation.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"

namespace {

// Time the name box takes to open after the game ends, with a little to spare.
constexpr int32_t kNameBoxDelayMs = 5200;

} // namespace

BotSession::BotSession(int8_t gameType, int32_t targetScore, std::string name)
    : gameType_(gameType), targetScore_(targetScore), name_(std::move(name)) {
    tap(kVkReturn); // "Новая игра"
    if (gameType_ == 1) {
        tap(kVkDown);
    }
    tap(kVkReturn); // the game type
}

// A key pressed in one frame and released in the next.
void BotSession::tap(uint8_t key) {
    scripted_.push_back({{MessageKind::KeyDown, key, false}});
    scripted_.push_back({{MessageKind::KeyUp, key, false}});
}

// Letters are sent by their capital's code, 'a' (97) as 65, and Shift alone marks a capital. It
// goes down before its letter and up after it, so "Ab" holds Shift for the first letter only.
void BotSession::typeName() {
    for (char c : name_) {
        bool capital = c >= 'A' && c <= 'Z';
        uint8_t key = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
        std::vector<Message> down;
        std::vector<Message> up = {{MessageKind::KeyUp, key, false}};
        if (capital) {
            down.push_back({MessageKind::KeyDown, kVkShift, false});
            up.push_back({MessageKind::KeyUp, kVkShift, false});
        }
        down.push_back({MessageKind::KeyDown, key, false});
        scripted_.push_back(down);
        scripted_.push_back(up);
    }
    tap(kVkReturn);
}

std::vector<Message> BotSession::next() {
    if (!scripted_.empty()) {
        auto messages = scripted_.front();
        scripted_.pop_front();
        return messages;
    }
    switch (phase_) {
    case Menu:
        if (appState == kAppGame) {
            phase_ = Playing;
            enteredGame_ = true;
        }
        return {};
    case Playing: {
        const GameRecord& record = *gameRecord;
        if (record.gameOver != 0) {
            finalScore_ = record.score;
            // After the game ends the bot is still asked, because it may have to release a held
            // down key.
            auto messages = bot_.step(record, true);
            if (frameClock - record.gameOverTime > kNameBoxDelayMs) {
                phase_ = Naming;
                typeName();
            }
            return messages;
        }
        // Reaching the target makes the bot careless, but a piece already planned is still played
        // as planned.
        return bot_.step(record, record.score >= targetScore_);
    }
    case Naming:
        if (appState == kAppResults) {
            phase_ = Results;
            shownTable_ = static_cast<int8_t>(resultsTableType);
            tap(kVkReturn);
        }
        return {};
    case Results:
        if (appState == kAppMenu) {
            // Moving to Done makes the Close message go out once.
            phase_ = Done;
            return {{MessageKind::Close, 0, false}};
        }
        return {};
    case Done:
        return {};
    }
    return {};
}
