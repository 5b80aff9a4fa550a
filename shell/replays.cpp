/*
 * Passes the update and frame steps to one shared recorder and, when a result has entered its
 * table, saves a copy of the finished tape under the player's name. The order keeps tables and
 * replay files in step: the replay is saved first, then the tables, and unclaimed replays are
 * removed only once that save has succeeded. Separately, showReplayFile loads a tape from a given
 * file and runs the program on it alone.
 */
#include "shell/replays.h"

#include "game/game_record.h"
#include "game/replay_recorder.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "scores/name_entry.h"
#include "scores/replay_files.h"
#include "shell/command_line.h"
#include "state/app_state.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

ReplayRecorder recorder;

int64_t millisecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The row a result went to: below every row with its score or more, so the last with its score.
int8_t rowOfResult(int gameType, const char* name, int32_t score) {
    // Searching upwards from the last row finds the newest of equal results: with the same name
    // and score in rows 3 and 4, it gives 4.
    const HighScoreTable* table = highScoreTableOf(gameType);
    if (table == nullptr) {
        return kNoMarkedRow;
    }
    for (int row = kHighScoreRows - 1; row >= 0; --row) {
        if ((*table)[row].score == score && std::strcmp((*table)[row].name, name) == 0) {
            return static_cast<int8_t>(row);
        }
    }
    return kNoMarkedRow;
}

} // namespace

const ReplayRecorder& gameRecorder() {
    return recorder;
}

void startRecording() {
    recorder.reset();
}

void recordBeforeUpdate() {
    recorder.beforeUpdate();
}

void recordAfterUpdate() {
    recorder.afterUpdate();
}

void recordAfterFrame() {
    recorder.afterFrame();
}

namespace {

// Saves the replay of the game that has just entered a table under the record's name, when the
// recorder has the game whole.
void saveReplayOfResult(const GameRecord& record) {
    const ReplayTape* tape = recorder.finishedTape();
    // A tape of another mode or score does not belong to this result, so nothing is saved.
    if (tape != nullptr && tape->gameType == record.modeIndex && tape->end.score == record.score) {
        ReplayTape kept = *tape;
        kept.playerName = record.playerName;
        kept.recordedAt = millisecondsSince1970();
        saveReplay(kept);
    }
}

} // namespace

bool recordPendingResultAndReplay() {
    GameRecord* record = gameRecord;
    // The record is dereferenced only after this returns true. The tables are not written here;
    // saveResultsAndTidyReplays does that.
    if (!recordPendingResult(record)) {
        return false;
    }
    saveReplayOfResult(*record);
    return true;
}

void keepRecordedResult() {
    const GameRecord& record = *gameRecord;
    saveReplayOfResult(record);
    // After a failed save the file may still hold older tables, whose rows can claim replays that
    // the tables in memory have dropped, so nothing is removed.
    if (saveHighScores()) {
        tidyReplays();
    }
    const int8_t row = rowOfResult(record.modeIndex, record.playerName, record.score);
    resultsFirstMarkedRow = row != kNoMarkedRow ? row : 0;
}

void tidyReplays() {
    removeUnclaimedReplays();
}

void saveResultsAndTidyReplays() {
    if (saveHighScores()) {
        tidyReplays();
    }
}

namespace {

// The line that says why the file is not shown, in the interface's language.
std::string refusalLine(const std::string& path, const ReplayFileLoad& load) {
    // The refusal covers getting at the file; only Read goes on to the problem found in its
    // contents. NotAReplay and None share the last line as the general answer.
    switch (load.refusal) {
    case ReplayFileLoad::CannotOpen:
        return terminalText(texts::kReplayFileUnreadable,
                            {{"file", path}, {"reason", std::strerror(load.error)}});
    case ReplayFileLoad::Directory:
        return terminalText(texts::kReplayFileIsADirectory, {{"file", path}});
    case ReplayFileLoad::NotRegular:
        return terminalText(texts::kReplayFileNotRegular, {{"file", path}});
    case ReplayFileLoad::Read:
        break;
    }
    switch (load.problem) {
    case ReplayProblem::TooLarge:
        return terminalText(texts::kReplayFileTooLarge, {{"file", path}});
    case ReplayProblem::NewerVersion:
        return terminalText(texts::kReplayFileNewer, {{"file", path}});
    case ReplayProblem::Damaged:
        return terminalText(texts::kReplayFileDamaged, {{"file", path}});
    case ReplayProblem::NotAReplay:
    case ReplayProblem::None:
        break;
    }
    return terminalText(texts::kReplayFileNotAReplay, {{"file", path}});
}

} // namespace

int showReplayFile(const std::string& path, DisplayStart display, SettingsFile& settings) {
    constexpr int kExitNotAReplay = 2;
    ReplayTape tape;
    const ReplayFileLoad load = loadReplayFile(path, tape);
    if (!load.loaded) {
        std::fputs(refusalLine(path, load).c_str(), stderr);
        return kExitNotAReplay;
    }
    // The run gets a pointer to this local tape, which stays valid because the call returns only
    // when the run is over.
    return runBrikavela({}, display, &tape, &settings);
}
