// The replays kept with the best results: one file per row that has one, in a folder beside the
// results file.
#pragma once

#include "game/replay_format.h"
#include "game/replay_tape.h"
#include "scores/high_scores.h"

#include <optional>
#include <string>

// What the name of the folder adds to the name of the results file.
constexpr const char* kReplayFolderSuffix = ".replays";
// What the name of every replay file in it ends with.
constexpr const char* kReplayFileSuffix = ".replay";
// An unclaimed replay younger than this that another game saved is left alone: its result may
// be on its way into the results file.
constexpr int kUnclaimedReplayGraceSeconds = 60;

// The folder of the replays of a results file: beside the real file the path leads to (links
// followed as a save follows them), named after it with kReplayFolderSuffix. Nothing when the
// path leads nowhere.
std::optional<std::string> replayFolderOf(const char* resultsPath = kResultsFileName);

// Saves the tape of a result just recorded into the folder, made when missing, as safely as the
// results file is saved (a temporary, flushed, renamed into place). The file's name is new: no
// replay is ever replaced. True once the whole file is on disk.
bool saveReplay(const ReplayTape& tape, const char* resultsPath = kResultsFileName);

// Removes from the folder every replay that belongs to no row of the two tables as they are in
// memory (see rowReplayFile), and what killed saves of replays left. Call it only while the
// tables are those of the file: right after loading or saving them.
void removeUnclaimedReplays(const char* resultsPath = kResultsFileName);

// The replay file of a row, when one belongs to it. A replay belongs to a row while the row's
// game type, name and score (as the results file keeps it) are the replay's. Rows alike take the
// replays alike in the order both were recorded: the first such row the oldest replay. The
// folder is read again only when something in it has changed since, so this can be asked every
// frame.
std::optional<std::string> rowReplayFile(int gameType, int row,
                                         const char* resultsPath = kResultsFileName);

// What reading a replay file came to.
struct ReplayFileLoad {
    bool loaded = false;
    // Why it was not read: it could not be opened, is a directory, or is no regular file.
    enum Refusal { Read, CannotOpen, Directory, NotRegular } refusal = Read;
    // For CannotOpen: errno.
    int error = 0;
    // When the bytes were read but are not a replay this build plays: why (None otherwise).
    ReplayProblem problem = ReplayProblem::None;
};

// A number that changes whenever this program saves or removes a replay file.
int replayFilesGeneration();

// Reads a whole replay file (at most kMaxReplayFileSize bytes of it) and checks it whole; the
// tape is left as it was unless it loaded.
ReplayFileLoad loadReplayFile(const std::string& path, ReplayTape& tape);
