// Every game recorded, each result's replay kept with it, and the replay screen's update step.
#pragma once

#include "game/replay_recorder.h"
#include "shell/main_loop.h"

#include <string>

// Starts a run with no game recorded.
void startRecording();

// The recorder's watch around every update step and after every frame.
void recordBeforeUpdate();
void recordAfterUpdate();
void recordAfterFrame();

// The recorder of the running program's games.
const ReplayRecorder& gameRecorder();

// A result has entered its table: saves the finished game's replay (when the game was recorded
// whole), then the tables, then removes the replays of rows no longer in them; the first up or
// down press on the results screen then marks the result's row.
void keepRecordedResult();

// A finished game whose name was never confirmed goes into its table (recordPendingResult), and
// its replay is saved when it entered; for a run that is ending. True when the result entered.
bool recordPendingResultAndReplay();

// Removes the replays of rows not in the tables and the leftovers of killed replay saves; for
// when the tables are those of the file (just loaded or saved).
void tidyReplays();

// Saves the tables at the end of a run, then tidies the replays when the save reached the disk.
void saveResultsAndTidyReplays();

// Shows the replay file alone (brikavela --replay FILE) and returns the exit status: the run's,
// or 2, with one line on standard error, when the file cannot be read or is not a replay. The
// player's settings give the picture and the sounds; the run changes none of them.
int showReplayFile(const std::string& path, DisplayStart display, SettingsFile& settings);
