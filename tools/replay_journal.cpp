// Developer tool: replays a journal headless on the offscreen display and prints the state the
// run ends in; with OUT.replay, also keeps there the replay of the result the run recorded.
//
// Usage: replay_journal FILE.journal [OUT.replay]
#include "platform/message_box.h"
#include "shell/journal.h"
#include "shell/main_loop.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.journal [OUT.replay]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path keep =
        argc == 3 ? std::filesystem::absolute(argv[2]) : std::filesystem::path();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Journal journal;
    if (!readJournal(argv[1], journal)) {
        std::fprintf(stderr, "replay_journal: %s is not a journal\n", argv[1]);
        return 1;
    }
    answerMessageBoxesWith([](const MessageBoxCall&) { return BoxAnswer::No; });
    // Replays start from the default tables and leave no "results.dat" behind.
    auto work = std::filesystem::temp_directory_path() / "brik_replay";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    std::string finalState;
    int status = runBrikavela(replayHooks(journal, &finalState));
    std::fputs(finalState.c_str(), stdout);
    std::error_code none;
    for (const auto& kept :
         std::filesystem::directory_iterator(work / "results.dat.replays", none)) {
        if (!keep.empty()) {
            std::filesystem::copy_file(kept.path(), keep,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    std::filesystem::remove_all(work);
    return status;
}
