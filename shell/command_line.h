// The program's command line: what it asks for, and the texts --help and --version print.
#pragma once

#include <string>
#include <vector>

// What a command line asks the program to do.
enum class CommandAction {
    Play,         // start the game
    Replay,       // show one replay file and end
    PrintHelp,    // print the usage text on standard output and exit 0
    PrintVersion, // print the version on standard output and exit 0
    UsageError,   // print the complaint and the usage text on standard error and exit 2
};

// A command line as understood.
struct CommandLine {
    CommandAction action = CommandAction::Play;
    // Start in a window instead of full-screen (no full-screen question is asked).
    bool windowed = false;
    // For Replay: the file to show.
    std::string replayFile;
    // For UsageError: the argument that was not understood.
    std::string rejected;
};

// Reads the arguments after the program's name. Every argument must be an option this program
// knows, else the whole line is a usage error; --help wins over --version, which wins over
// showing a replay (--replay FILE or --replay=FILE, once), which wins over playing.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text, ending in a line break.
std::string usageText();

// The version line, ending in a line break.
std::string versionText();

// Carries out a command line that does not start the game: prints its text on the stream it
// belongs to and returns the exit status: 0, 2 for a usage error, 1 when the text could not be
// written. Not for Play or Replay.
int answerCommandLine(const CommandLine& line);
