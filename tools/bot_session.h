// One whole visit of the bot: menu, a game played to enough points, its end, the name, results.
#pragma once

#include "platform/messages.h"
#include "tools/bot_player.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Feeds the real loop with the bot's key messages, one frame at a time.
class BotSession {
  public:
    // Phases of the visit.
    enum Phase { Menu, Playing, Naming, Results, Done };

    // gameType 0 classic, 1 colour; the bot plays well until it has targetScore points.
    BotSession(int8_t gameType, int32_t targetScore, std::string name);

    // The messages to post before the next frame; a Close message once the visit is over.
    std::vector<Message> next();

    Phase phase() const { return phase_; }
    // The score of the finished game, or -1 before it ends.
    int32_t finalScore() const { return finalScore_; }
    // The table the results screen showed, or -1.
    int8_t shownTable() const { return shownTable_; }
    // True once the game screen was reached.
    bool enteredGame() const { return enteredGame_; }

  private:
    void tap(uint8_t key);
    void typeName();

    int8_t gameType_;
    int32_t targetScore_;
    std::string name_;
    std::deque<std::vector<Message>> scripted_;
    BotPlayer bot_;
    Phase phase_ = Menu;
    int32_t finalScore_ = -1;
    int8_t shownTable_ = -1;
    bool enteredGame_ = false;
};
