// What a game's steps gave the player to hear: a bit per happening, gathered in the game's record
// until the program takes them (the sounds of play are the program's choice; the rules only say
// what happened).
#pragma once

#include "game/game_record.h"

#include <cstdint>

// The happenings, least notable first.
enum SoundCue : uint16_t {
    kCueLanding = 1u << 0,  // a piece came to rest
    kCueRows1 = 1u << 1,    // a block of one full row cleared
    kCueRows2 = 1u << 2,    // ... of two
    kCueRows3 = 1u << 3,    // ... of three
    kCueRows4 = 1u << 4,    // ... of four or more
    kCueRun3 = 1u << 5,     // a run of three cells of one colour cleared
    kCueRun4 = 1u << 6,     // a run of four or more
    kCueCascade = 1u << 7,  // what was left fell and cleared again
    kCueGameOver = 1u << 8, // the game ended
};

// The cue of a block of full rows of this size (one to four; more count as four).
uint16_t rowBlockCue(int rows);

// The cue of a one-colour run of this length.
uint16_t runCue(int length);

// Takes the cues gathered in the record since they were last taken: they read 0 afterwards.
uint16_t takeSoundCues(GameRecord& record);
