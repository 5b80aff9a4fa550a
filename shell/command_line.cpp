#include "shell/command_line.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kReplayOption = "--replay";
constexpr std::string_view kReplayOptionWithFile = "--replay=";
constexpr int kExitUsage = 2;
// A text that could not be written is a failure, not a success (a full disk, a closed pipe).
constexpr int kExitUnwritten = 1;

int printed(std::FILE* stream, const std::string& text, int status) {
    if (std::fputs(text.c_str(), stream) == EOF || std::fflush(stream) != 0) {
        std::fputs("brikavela: cannot write the text\n", stderr);
        return kExitUnwritten;
    }
    return status;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool help = false;
    bool version = false;
    bool replay = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool replayWithFile = argument.rfind(kReplayOptionWithFile, 0) == 0;
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--windowed") {
            line.windowed = true;
        } else if (!replay && argument == kReplayOption && i + 1 < arguments.size() &&
                   !arguments[i + 1].empty()) {
            replay = true;
            line.replayFile = arguments[++i];
        } else if (!replay && replayWithFile && argument.size() > kReplayOptionWithFile.size()) {
            replay = true;
            line.replayFile = argument.substr(kReplayOptionWithFile.size());
        } else {
            line.action = CommandAction::UsageError;
            line.rejected = argument;
            return line;
        }
    }
    if (help) {
        line.action = CommandAction::PrintHelp;
    } else if (version) {
        line.action = CommandAction::PrintVersion;
    } else if (replay) {
        line.action = CommandAction::Replay;
    }
    return line;
}

std::string usageText() {
    return "Usage: brikavela [--windowed]\n"
           "       brikavela [--windowed] --replay FILE\n"
           "       brikavela --help | --version\n"
           "A falling-block puzzle with a classic and a colour well.\n"
           "\n"
           "  --windowed     start in a 640 x 480 window instead of full-screen\n"
           "  --replay FILE  watch the game a replay file holds, then end (Space pauses,\n"
           "                 the right arrow held plays 8 times faster, Escape ends)\n"
           "  -h, --help     print this text and exit\n"
           "  --version      print the version and exit\n"
           "\n"
           "F1 switches between full-screen and a window while playing. The best results\n"
           "are kept in results.dat in the directory the game is started from, and the\n"
           "replay of each of them in results.dat.replays beside it: on the best-results\n"
           "screen, the up and down arrows mark a row and Space plays its game again.\n"
           "Exit status: 0 after a normal end, 1 when the display cannot be started,\n"
           "2 for a command line that is not understood or a replay file that cannot be\n"
           "read or is not a replay.\n";
}

std::string versionText() {
    return "brikavela " BRIK_VERSION "\n";
}

int answerCommandLine(const CommandLine& line) {
    switch (line.action) {
    case CommandAction::PrintHelp:
        return printed(stdout, usageText(), 0);
    case CommandAction::PrintVersion:
        return printed(stdout, versionText(), 0);
    case CommandAction::UsageError:
        return printed(stderr,
                       "brikavela: unrecognised argument '" + line.rejected + "'\n" + usageText(),
                       kExitUsage);
    case CommandAction::Play:
    case CommandAction::Replay:
        break;
    }
    return 0;
}
