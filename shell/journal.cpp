/*
 * Records what the main loop takes in, feeds it back in the same order, and stores it as text.
 * Both sides work through hooks the loop calls: recording appends events to a Journal, and
 * replaying walks one cursor through them, shared by the message hook and the clock hook. The
 * order of events is what keeps a replay in step, since each clock reading belongs to the message
 * or idle step before it. A text description of the final state lets two runs be compared.
 */
#include "shell/journal.h"

#include "game/game_record.h"
#include "menu/menu_tree.h"
#include "scores/high_scores.h"
#include "state/app_state.h"
#include "state/menu_state.h"

#include <climits>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

constexpr const char* kJournalHeader = "brikavela-journal 1";

// These letters are the file format and must match kindOfLetter. The '?' fallback is a letter the
// reader refuses.
char kindLetter(MessageKind kind) {
    switch (kind) {
    case MessageKind::KeyDown:
        return 'D';
    case MessageKind::KeyUp:
        return 'U';
    case MessageKind::Activate:
        return 'A';
    case MessageKind::Paint:
        return 'P';
    case MessageKind::Close:
        return 'C';
    case MessageKind::Pointer:
        return 'O';
    }
    return '?';
}

// Leaves kind as it was when the letter is unknown.
bool kindOfLetter(char letter, MessageKind& kind) {
    switch (letter) {
    case 'D':
        kind = MessageKind::KeyDown;
        return true;
    case 'U':
        kind = MessageKind::KeyUp;
        return true;
    case 'A':
        kind = MessageKind::Activate;
        return true;
    case 'P':
        kind = MessageKind::Paint;
        return true;
    case 'C':
        kind = MessageKind::Close;
        return true;
    case 'O':
        kind = MessageKind::Pointer;
        return true;
    default:
        return false;
    }
}

// Where a replay stands in its journal.
struct ReplayCursor {
    const Journal* journal = nullptr;
    size_t next = 0;
    // Repeated when a step asks for the time and the journal has no reading at this place.
    int32_t lastClock = 0;
    int32_t runTaken = 0;          // update steps taken of the IdleRun at `next`
    bool idleClockPending = false; // an idle update step of a run is to read idleClock
    int32_t idleClock = 0;

    // The next event, when it is of this kind; skips nothing.
    const JournalEvent* take(JournalEvent::Kind kind) {
        if (next < journal->events.size() && journal->events[next].kind == kind) {
            // The pointer leads into the journal's own vector, so it holds only while the events
            // are not changed.
            return &journal->events[next++];
        }
        return nullptr;
    }
};

void describeTable(std::ostringstream& out, const char* label, const HighScoreTable& table) {
    out << label << "\n";
    for (const HighScoreEntry& entry : table.entries) {
        out << "  " << entry.score << " " << entry.name << "\n";
    }
}

// A piece slot as its board position and the colour of each filled grid cell, column by column.
void describePiece(std::ostringstream& out, const char* label, const PieceSlot& piece) {
    out << label << " column " << int(piece.column) << " row " << int(piece.row) << " cells";
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            // Empty cells are left out; a cell of colour 4 at i 2, j 1 prints as " 2,1=4".
            if (int v = piece.cells[gridIndex(i, j)]; v != 0) {
                out << " " << i << "," << j << "=" << v;
            }
        }
    }
    out << "\n";
}

// Adds one idle update step reading clock: to the run just before it when the reading follows on.
void recordIdleUpdate(Journal& journal, int32_t clock) {
    if (!journal.events.empty()) {
        JournalEvent& last = journal.events.back();
        // The count stops short of overflowing, and the sum is made in 64 bits for the same
        // reason.
        if (last.kind == JournalEvent::IdleRun && last.count < INT32_MAX &&
            static_cast<int64_t>(last.clock) + last.count == clock) {
            ++last.count;
            return;
        }
    }
    journal.events.push_back({JournalEvent::IdleRun, {}, clock, 1});
}

} // namespace

// The hooks keep references to journal and finalState, so both must outlive the run.
LoopHooks recordingHooks(Journal& journal, std::string* finalState) {
    // Set by the idle branch for the clock reading of its update step, which comes next.
    auto idlePending = std::make_shared<bool>(false);
    // The flag is shared by pointer because two hooks use it after this function has returned.
    LoopHooks hooks;
    hooks.onSeed = [&journal](uint32_t seed) { journal.seed = seed; };
    hooks.onMessage = [&journal](const Message& m) {
        journal.events.push_back({JournalEvent::TakeMessage, m, 0});
    };
    if (finalState != nullptr) {
        hooks.onRunEnd = [finalState]() { *finalState = describeFinalState(); };
    }
    hooks.onClock = [&journal, idlePending](int32_t clock) {
        if (*idlePending) {
            *idlePending = false;
            recordIdleUpdate(journal, clock);
            return;
        }
        // A reading with no idle step announced comes from a step run while a message was handled,
        // and stays an event of its own.
        journal.events.push_back({JournalEvent::ReadClock, {}, clock});
    };
    // Nothing is stored yet: the event needs the clock value, which arrives with the next onClock
    // call.
    hooks.onIdleUpdate = [idlePending]() { *idlePending = true; };
    return hooks;
}

LoopHooks replayHooks(const Journal& journal, std::string* finalState) {
    // One cursor serves both hooks, so a message and a clock reading can never be taken out of
    // their recorded order.
    auto cursor = std::make_shared<ReplayCursor>();
    cursor->journal = &journal;
    LoopHooks hooks;
    hooks.seed = journal.seed;
    if (finalState != nullptr) {
        hooks.onRunEnd = [finalState]() { *finalState = describeFinalState(); };
    }
    // True hands the loop a message; false sends an active window's loop into its idle branch,
    // which runs one update step.
    hooks.takeMessage = [cursor](Message& out) {
        if (const JournalEvent* e = cursor->take(JournalEvent::TakeMessage)) {
            out = e->message;
            return true;
        }
        // The reading of this step is the ReadClock event that follows, left for readClock to
        // take.
        if (cursor->take(JournalEvent::IdleUpdate) != nullptr) {
            return false;
        }
        if (cursor->next < cursor->journal->events.size()) {
            const JournalEvent& e = cursor->journal->events[cursor->next];
            if (e.kind == JournalEvent::IdleRun) {
                // A run with clock 100 and count 3 answers false three times, with readings 100,
                // 101 and 102. The third answer sets runTaken back to 0 and moves on to the next
                // event.
                cursor->idleClock = e.clock + cursor->runTaken;
                cursor->idleClockPending = true;
                if (++cursor->runTaken >= e.count) {
                    cursor->runTaken = 0;
                    ++cursor->next;
                }
                return false;
            }
        }
        // Used up, or out of step with this build: end the run in order.
        out = {MessageKind::Close, 0, false};
        return true;
    };
    hooks.readClock = [cursor]() {
        // This comes before the look at the events: after a run's last step the cursor already
        // stands on the next event, which may be a reading meant for a later step.
        if (cursor->idleClockPending) {
            cursor->idleClockPending = false;
            cursor->lastClock = cursor->idleClock;
            return cursor->lastClock;
        }
        if (const JournalEvent* e = cursor->take(JournalEvent::ReadClock)) {
            cursor->lastClock = e->clock;
        }
        return cursor->lastClock;
    };
    return hooks;
}

bool writeJournal(const std::string& path, const Journal& journal) {
    std::ofstream out(path);
    out << kJournalHeader << "\nseed " << journal.seed << "\n";
    for (const JournalEvent& e : journal.events) {
        switch (e.kind) {
        case JournalEvent::TakeMessage:
            if (e.message.kind == MessageKind::Pointer) {
                // The mouse: what it did, and where on the frame.
                out << "M O " << int(e.message.pointer) << " " << e.message.x << " " << e.message.y
                    << "\n";
                break;
            }
            // The casts to int make the byte-sized fields print as numbers and not as characters.
            out << "M " << kindLetter(e.message.kind) << " " << int(e.message.key) << " "
                << int(e.message.minimised);
            // A layout's letter follows only the key-downs that carry one.
            if (e.message.letter != 0) {
                // The space goes out only together with a letter, because readJournal takes a
                // space at this place as the sign that one follows.
                out << " " << int(e.message.letter);
            }
            out << "\n";
            break;
        case JournalEvent::ReadClock:
            out << "T " << e.clock << "\n";
            break;
        case JournalEvent::IdleUpdate:
            out << "I\n";
            break;
        case JournalEvent::IdleRun:
            out << "R " << e.clock << " " << e.count << "\n";
            break;
        }
    }
    return static_cast<bool>(out);
}

// On failure the journal may be partly filled: the seed and the events read up to the bad line
// stay in it.
bool readJournal(const std::string& path, Journal& journal) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != kJournalHeader) {
        return false;
    }
    std::string word;
    if (!(in >> word >> journal.seed) || word != "seed") {
        return false;
    }
    journal.events.clear();
    while (in >> word) {
        JournalEvent e;
        if (word == "M") {
            char letter = 0;
            // Read as int because extracting into a uint8_t would take a single character; the
            // range is checked before the value is narrowed.
            int key = 0;
            int minimised = 0;
            if (!(in >> letter >> key >> minimised) || !kindOfLetter(letter, e.message.kind) ||
                key < 0 || key > 255) {
                return false;
            }
            e.kind = JournalEvent::TakeMessage;
            // A mouse line uses the same places for other values: "M O 1 320 240" puts action 1 in
            // key, x 320 in minimised, and y 240 is read here.
            if (e.message.kind == MessageKind::Pointer) {
                int y = 0;
                // WheelDown is the highest action accepted, so an action numbered above it would
                // be refused until this bound is raised.
                if (key > static_cast<int>(PointerAction::WheelDown) || !(in >> y) ||
                    minimised < INT16_MIN || minimised > INT16_MAX || y < INT16_MIN ||
                    y > INT16_MAX) {
                    return false;
                }
                e.message.pointer = static_cast<PointerAction>(key);
                e.message.x = static_cast<int16_t>(minimised);
                e.message.y = static_cast<int16_t>(y);
                journal.events.push_back(e);
                continue;
            }
            e.message.key = static_cast<uint8_t>(key);
            e.message.minimised = minimised != 0;
            // Looking at the next character keeps to this line; a plain >> would skip the line
            // break and try to read the next event's word as a number.
            if (in.peek() == ' ') {
                int letter = 0;
                if (!(in >> letter) || letter < 1 || letter > 255) {
                    return false;
                }
                e.message.letter = static_cast<uint8_t>(letter);
            }
        } else if (word == "T") {
            e.kind = JournalEvent::ReadClock;
            if (!(in >> e.clock)) {
                return false;
            }
        } else if (word == "I") {
            e.kind = JournalEvent::IdleUpdate;
        } else if (word == "R") {
            // The limit keeps a replay's clock + runTaken from overflowing: a first reading of
            // INT32_MAX may have count 1 but not 2.
            e.kind = JournalEvent::IdleRun;
            // The run's last reading must be a clock value too.
            if (!(in >> e.clock >> e.count) || e.count < 1 ||
                static_cast<int64_t>(e.clock) + e.count - 1 > INT32_MAX) {
                return false;
            }
        } else {
            return false;
        }
        journal.events.push_back(e);
    }
    return true;
}

std::string describeFinalState() {
    std::ostringstream out;
    out << "appState " << int(appState) << " gameResumable " << int(gameResumable)
        << " resultsTable " << int(resultsTableType) << "\n";
    out << "menu depth " << int(menuDepth) << " selection";
    // The depth itself is included, so depth 2 prints three selections; the second bound keeps the
    // index inside the stack.
    for (int depth = 0; depth <= menuDepth && depth < kMenuStackSize; ++depth) {
        out << " " << int(menuSelection[depth]);
    }
    out << " options";
    for (int option = kTitleQualityOption; option <= kTitleRefreshOption; ++option) {
        const MenuItem* entry = titleOptionEntry(option);
        // An option without a menu entry prints as -1, so the number of columns stays the same.
        out << " " << (entry != nullptr ? int(entry->value) : -1);
    }
    out << "\n";
    // Without a game record the score, piece and board lines are left out, and the tables follow
    // directly.
    if (gameRecord != nullptr) {
        const GameRecord& record = *gameRecord;
        const LevelRecord& level = currentLevel(record);
        out << "mode " << int(record.modeIndex) << " score " << record.score << " gameOver "
            << int(record.gameOver) << " startTime " << record.startTime << " lastStepTime "
            << record.lastStepTime << " messages " << record.messages.size() << "\n";
        describePiece(out, "piece", record.current);
        describePiece(out, "next", record.next);
        out << "board (top row first)\n";
        // Starts at level.height itself, so height + 1 rows are printed.
        for (int row = level.height; row >= 0; --row) {
            out << "  ";
            for (int column = 0; column < level.width; ++column) {
                int v = record.board.cells[boardIndex(column, row)];
                // One character per cell keeps the columns aligned: 0 prints as '.', 3 as '3', and
                // 12 as '2'.
                out << (v == 0 ? '.' : static_cast<char>('0' + v % 10));
            }
            out << "\n";
        }
    }
    describeTable(out, "classic", classicHighScores);
    describeTable(out, "colour", colourHighScores);
    return out.str();
}
