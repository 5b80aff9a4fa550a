#include "shell/command_line.h"

#include <cstdio>

namespace {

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
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--windowed") {
            line.windowed = true;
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
    }
    return line;
}

std::string usageText() {
    return "Usage: brikavela [--windowed]\n"
           "       brikavela --help | --version\n"
           "A falling-block puzzle with a classic and a colour well.\n"
           "\n"
           "  --windowed  start in a 640 x 480 window instead of full-screen\n"
           "  -h, --help  print this text and exit\n"
           "  --version   print the version and exit\n"
           "\n"
           "F1 switches between full-screen and a window while playing. The best results\n"
           "are kept in results.dat in the directory the game is started from.\n"
           "Exit status: 0 after a normal end, 1 when the display cannot be started,\n"
           "2 for a command line that is not understood.\n";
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
        break;
    }
    return 0;
}
