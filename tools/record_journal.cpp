// Developer tool: plays a scripted visit through the real loop on the offscreen display, records
// its journal and writes the state it ends in, the pair the replay tests compare.
//
// Usage: record_journal SCENARIO OUT-DIR   (SCENARIO: classic, colour or tour)
// Writes OUT-DIR/SCENARIO.journal and OUT-DIR/SCENARIO.expected, and OUT-DIR/SCENARIO.replay when
// the visit kept the replay of a result.
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"
#include "shell/journal.h"
#include "shell/main_loop.h"
#include "tools/bot_session.h"
#include "tools/frame_script.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFrameMs = 30;
constexpr int kFrameLimit = 60000;

// Through the options, a table, a game paused and resumed, and out through the exit question.
std::deque<std::vector<Message>> tourScript() {
    std::deque<std::vector<Message>> frames;
    auto tap = [&frames](uint8_t key, int idleFrames = 1) {
        frames.push_back({{MessageKind::KeyDown, key, false}});
        frames.push_back({{MessageKind::KeyUp, key, false}});
        for (int i = 0; i < idleFrames; ++i) {
            frames.push_back({});
        }
    };
    tap(kVkDown);   // "Опции"
    tap(kVkReturn); // open it
    tap(kVkRight);  // quality: "Простой Blur"
    tap(kVkDown);
    tap(kVkRight); // wave: "Быстрая"
    tap(kVkDown);
    tap(kVkLeft); // refresh: "10 Гц"
    for (int entry = 3; entry < 9; ++entry) {
        tap(kVkDown); // past the player's own options, the level scrolling at the last
    }
    tap(kVkReturn); // "Возврат"
    tap(kVkDown);   // "Лучшие результаты"
    tap(kVkReturn);
    tap(kVkDown);
    tap(kVkReturn, 30); // the colour table, looked at for a while
    tap(kVkEscape);     // back to the menu root
    tap(kVkUp);
    tap(kVkUp); // "Новая игра"
    tap(kVkReturn);
    tap(kVkReturn, 60); // a classic game
    tap(kVkLeft);
    tap(kVkLeft, 20);
    tap(kVkUp, 20);
    tap(kVkEscape, 100); // paused in the menu for three seconds
    tap(kVkEscape, 40);  // resumed
    tap(kVkRight);
    tap(kVkEscape); // paused again
    tap(kVkDown);
    tap(kVkDown);
    tap(kVkDown); // "Выход"
    tap(kVkReturn);
    tap(kVkUp); // "Да"
    tap(kVkReturn);
    return frames;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s classic|colour|tour OUT-DIR\n", argv[0]);
        return 2;
    }
    const std::string scenario = argv[1];
    const fs::path out = fs::absolute(argv[2]);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    answerMessageBoxesWith([](const MessageBoxCall&) { return BoxAnswer::No; });

    std::unique_ptr<BotSession> bot;
    std::deque<std::vector<Message>> script;
    if (scenario == "classic") {
        bot = std::make_unique<BotSession>(0, 4, "Journal Classic");
    } else if (scenario == "colour") {
        bot = std::make_unique<BotSession>(1, 60, "Journal Colour");
    } else if (scenario == "tour") {
        script = tourScript();
    } else {
        std::fprintf(stderr, "record_journal: unknown scenario %s\n", scenario.c_str());
        return 2;
    }

    // A fresh directory: no "results.dat" from before, so the tables start at their defaults.
    const fs::path work = fs::temp_directory_path() / ("brik_record_" + scenario);
    fs::remove_all(work);
    fs::create_directories(work);
    fs::current_path(work);

    Journal journal;
    std::string finalState;
    LoopHooks hooks = recordingHooks(journal, &finalState);
    hooks.frameLimit = kFrameLimit;
    setFakeClock(50000);
    hooks.beforeMessage = postEachFrame(kFrameMs, [&]() -> std::vector<Message> {
        if (bot) {
            return bot->next();
        }
        if (script.empty()) {
            return {};
        }
        auto messages = script.front();
        script.pop_front();
        return messages;
    });
    int status = runBrikavela(hooks);
    fs::create_directories(out);
    if (status != 0 || !writeJournal((out / (scenario + ".journal")).string(), journal)) {
        std::fprintf(stderr, "record_journal: the run failed\n");
        return 1;
    }
    std::ofstream((out / (scenario + ".expected")).string()) << finalState;
    std::error_code none;
    for (const auto& kept : fs::directory_iterator(work / "results.dat.replays", none)) {
        fs::copy_file(kept.path(), out / (scenario + ".replay"),
                      fs::copy_options::overwrite_existing);
    }
    std::printf("%s: %zu events\n%s", scenario.c_str(), journal.events.size(), finalState.c_str());
    fs::remove_all(work);
    return 0;
}
