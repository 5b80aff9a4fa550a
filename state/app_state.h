// The process-wide state every subsystem shares: the screen shown, the frame clock and the flags.
#pragma once

#include <cstdint>

// Which screen the program is in.
enum AppState : uint8_t {
    kAppMenu = 0,
    kAppGame = 1,
    kAppResults = 2,
    kAppReplay = 3, // a recorded game played again, opened from the results screen
};

// The current screen; starts at the menu.
extern uint8_t appState;
// Milliseconds of the process clock, taken at the start of every update step.
extern int32_t frameClock;
// 1 ends the main loop.
extern int32_t quitRequested;
// 0 while the window is minimised.
extern uint8_t windowActive;
// 1 while the display is full-screen.
extern uint8_t fullScreen;
// Which best-results table the results screen shows: 0 classic, 1 colour.
extern uint8_t resultsTableType;
// The row of that table the player marked on the results screen, or kNoMarkedRow.
extern int8_t resultsMarkedRow;
constexpr int8_t kNoMarkedRow = -1;
// The row the first up or down press on the results screen marks: the result just recorded when
// the screen opened after one, else the top row.
extern int8_t resultsFirstMarkedRow;
