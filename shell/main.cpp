// Process entry of Brikavela: the command line, then the game.
#include "shell/command_line.h"
#include "shell/main_loop.h"
#include "shell/standard_streams.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    ignoreBrokenPipes();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    CommandLine line = parseCommandLine(arguments);
    if (line.action != CommandAction::Play) {
        return answerCommandLine(line);
    }
    openMissingStandardStreams();
    return runBrikavela({}, line.windowed ? DisplayStart::Windowed : DisplayStart::FullScreen);
}
