// A small player for tests and tools that reads the board and plays through key messages only.
#pragma once

#include "game/game_record.h"
#include "platform/messages.h"

#include <vector>

// Plays the falling pieces of the running game: for each new piece it picks the rotation and
// column that leave the flattest board with the fewest holes, turns, moves, then holds the down
// key until the piece locks.
class BotPlayer {
  public:
    // The messages to post before the next frame for this state of the game. With `careless`
    // set the bot drops every piece where it enters, which soon ends the game.
    std::vector<Message> step(const GameRecord& record, bool careless);

  private:
    struct Plan {
        int rotations = 0;
        int column = 0;
    };

    Plan choosePlan(const GameRecord& record) const;

    bool holdingDown_ = false;
    bool planned_ = false;
    Plan plan_;
    int lastColumn_ = -1000;
    int stalls_ = 0;
};
