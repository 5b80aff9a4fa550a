// Typing the player's name after a game and recording the result in the best-results table.
#pragma once

#include <cstdint>

struct GameRecord;
struct HighScoreTable;

// Widest name in font pixels: what fits the name box at size 4.
constexpr int32_t kMaxNameWidth = 72;

// One step of the name entry: types the one held character key (small letters unless Shift is
// held; a letter of the keyboard layout that is not Latin as the layout typed it, when the font
// draws it), Backspace removes the last character, Enter records the result in the table of the
// record's game type and opens the results screen.
void updateNameEntry(GameRecord& record);

// Records a finished game whose name was never confirmed, as Enter would have, with the name typed
// so far (empty before the name box opens): the run is ending, and a result the player earned is
// kept however it ends. The game then counts as recorded, so a second call adds nothing. Needs
// nothing of the display, so it may run once the display is gone. Null (no game built, or
// released already) records nothing. True when the result went into its table.
bool recordPendingResult(GameRecord* record);

// What is called right after Enter has put a result into its table (not when the result fell
// short of row 19), so that it can be kept at once (and its row marked first on the results
// screen).
using ResultRecordedHook = void (*)();

// Sets the call made after a result enters a table; null (the default) for none.
void setResultRecordedHook(ResultRecordedHook hook);

// Puts a result into a table when its score beats row 19's: below every row with an equal or
// higher score, the old row 19 dropping out. True when it went in.
bool insertResult(HighScoreTable& table, const char* name, int32_t score);
