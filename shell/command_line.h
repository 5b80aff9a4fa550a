// The program's command line: what it asks for, the interface's language it sets, and the texts
// --help and --version print.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a command line asks the program to do.
enum class CommandAction {
    Play,            // start the game
    Replay,          // show one replay file and end
    PrintHelp,       // print the usage text on standard output and exit 0
    PrintVersion,    // print the version on standard output and exit 0
    UsageError,      // print the complaint and the usage text on standard error and exit 2
    UnknownLanguage, // --language names a language there is none of: say so and exit 2
};

// A command line as understood.
struct CommandLine {
    CommandAction action = CommandAction::Play;
    // Start in a window instead of full-screen (no full-screen question is asked).
    bool windowed = false;
    // The language --language asks for; empty when the desktop's language is to be used.
    std::string language;
    // For Replay: the file to show.
    std::string replayFile;
    // For UsageError: the argument that was not understood.
    std::string rejected;
    // For UsageError: the rejected argument is an option that needs a value and was given none.
    bool missingValue = false;
};

// Reads the arguments after the program's name. Every argument must be an option this program
// knows (--language with its value, as the next argument or after "=", and --replay with its file
// the same way, once), else the whole line is a usage error; --help wins over --version, which
// wins over showing a replay, which wins over playing.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Takes the interface's language into use for everything from here on, --help included: the one
// the line asks for, or else the desktop's (chosen from the locale variables). When the line asks
// for a language that has no catalog in these directories, uses the desktop's, sets the line's
// action to UnknownLanguage and returns false.
bool useLanguageOf(CommandLine& line, const std::vector<std::string>& localeDirectories);

// The usage text in the interface's language and UTF-8, naming the languages there are; it ends
// in a line break.
std::string usageText(const std::vector<std::string>& languages);

// A text of the interface's language with its values put in ("{name}" patterns), in UTF-8 as the
// terminal takes it.
std::string terminalText(const char* source,
                         const std::vector<std::pair<std::string_view, std::string>>& values);

// The version line, ending in a line break.
std::string versionText();

// Carries out a command line that does not start the game: prints its text on the stream it
// belongs to, in the interface's language, and returns the exit status: 0, 2 for a usage error or
// an unknown language, 1 when the text could not be written. Not for Play or Replay.
int answerCommandLine(const CommandLine& line, const std::vector<std::string>& languages);
