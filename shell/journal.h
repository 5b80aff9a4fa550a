// Journals of play: every message taken, with the clock and the seed, recorded and replayed.
#pragma once

#include "platform/messages.h"
#include "shell/main_loop.h"

#include <cstdint>
#include <string>
#include <vector>

// One recorded happening of the loop, in order.
struct JournalEvent {
    enum Kind : uint8_t {
        TakeMessage, // the loop took `message`
        ReadClock,   // an update step read the clock: `clock`
        IdleUpdate,  // the idle branch ran an update step, whose reading follows as ReadClock
        IdleRun,     // the idle branch ran `count` update steps in a row, with nothing between
                     // them, reading `clock`, `clock` + 1, ... one millisecond apart
    };
    Kind kind = TakeMessage;
    Message message;
    int32_t clock = 0;
    int32_t count = 0; // IdleRun: 1 or more
};

// A whole run: the seed of the random generator and what happened.
struct Journal {
    uint32_t seed = 0;
    std::vector<JournalEvent> events;
};

// Hooks that record a run into journal. With finalState given, it receives describeFinalState()
// when the loop ends, however it ends, before the shutdown releases the game. Update steps of the
// idle branch go in as runs (a paced loop runs one a millisecond between frames), so a journal
// grows by a few events a frame.
LoopHooks recordingHooks(Journal& journal, std::string* finalState = nullptr);

// Hooks that replay journal: its seed, its messages and clock readings in their order; once it is
// used up, a close message ends the run through the normal shutdown. The journal must outlive the
// run. With finalState given, it receives describeFinalState() when the loop ends.
LoopHooks replayHooks(const Journal& journal, std::string* finalState = nullptr);

// Writes a journal as text: a header line, "seed N", then one line per event ("M KIND KEY
// MINIMISED", for the mouse "M O ACTION X Y", "T CLOCK", "I", "R FIRST-CLOCK COUNT"). False on
// failure.
bool writeJournal(const std::string& path, const Journal& journal);

// Reads a journal written by writeJournal. False for a missing or malformed file.
bool readJournal(const std::string& path, Journal& journal);

// The state a replay ends in, as text: the screen, the menu's place and title options, the game
// record's score, times, pieces and board, and both best-results tables; what replay tests
// compare.
std::string describeFinalState();
