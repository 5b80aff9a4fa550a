/*
 * Turns the argument list into a CommandLine, settles the interface's language, and prints the
 * answer when the line does not start the game. The steps build on each other: parsing fills in
 * the action and its details, the language step may still change the action, and answering reads
 * the result. Texts are translated at the moment they are asked for, so the language has to be in
 * use before any of them is built.
 */
#include "shell/command_line.h"

#include "language/interface_language.h"
#include "language/translation.h"
#include "resources/cp1251.h"
#include "resources/texts.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kReplayOption = "--replay";
constexpr std::string_view kReplayOptionWithFile = "--replay=";
constexpr int kExitUsage = 2;
// A text that could not be written is a failure, not a success (a full disk, a closed pipe).
constexpr int kExitUnwritten = 1;

constexpr std::string_view kLanguageOption = "--language";

// Joins the names with ", " between them: "de" and "fr" give "de, fr", and no languages give an
// empty string.
std::string languageList(const std::vector<std::string>& languages) {
    std::string list;
    for (const std::string& language : languages) {
        list += (list.empty() ? "" : ", ") + language;
    }
    return list;
}

// An option that takes a value, as the line gives it with none: alone at the end, before an empty
// argument, or with nothing after its '='.
bool needsAValue(const std::string& argument) {
    // Only the bare forms match: "--replay" and "--replay=" do, "--replay=x" does not.
    for (std::string_view option : {kLanguageOption, kReplayOption}) {
        if (argument == option || argument == std::string(option) + "=") {
            return true;
        }
    }
    return false;
}

int printed(std::FILE* stream, const std::string& text, int status) {
    // The flush belongs to the test: stdio may hold the text in its buffer, so a full disk can
    // first show up there.
    if (std::fputs(text.c_str(), stream) == EOF || std::fflush(stream) != 0) {
        std::fputs(terminalText(texts::kUnwrittenText, {}).c_str(), stderr);
        return kExitUnwritten;
    }
    return status;
}

} // namespace

std::string terminalText(const char* source,
                         const std::vector<std::pair<std::string_view, std::string>>& values) {
    return cp1251ToUtf8(withValues(translated(source), values));
}

// One pass from left to right. Help, version and replay are only noted on the way and ranked after
// the loop, so their order on the line does not matter. The first argument that fits no branch
// ends the pass at once, even after a "--help", but a language read before it stays set and the
// complaint can use it.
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
        } else if (argument == kLanguageOption && i + 1 < arguments.size() &&
                   !arguments[i + 1].empty()) {
            // Stepping i past the value keeps the loop from reading it as an option. Whatever
            // follows is taken, so "--language --help" asks for a language named "--help". When
            // the option is repeated, the last one wins.
            line.language = arguments[++i];
        } else if (argument.starts_with(std::string(kLanguageOption) + "=") &&
                   argument.size() > kLanguageOption.size() + 1) {
            line.language = argument.substr(kLanguageOption.size() + 1);
        } else if (!replay && argument == kReplayOption && i + 1 < arguments.size() &&
                   !arguments[i + 1].empty()) {
            // Once this is set, both replay branches are closed, and a second --replay falls
            // through to the usage error.
            replay = true;
            line.replayFile = arguments[++i];
        } else if (!replay && replayWithFile && argument.size() > kReplayOptionWithFile.size()) {
            replay = true;
            line.replayFile = argument.substr(kReplayOptionWithFile.size());
        } else {
            line.action = CommandAction::UsageError;
            line.rejected = argument;
            // A second --replay is refused for being repeated, so it is not reported as lacking a
            // value even when it stands bare at the end.
            line.missingValue =
                needsAValue(argument) && !(replay && argument.starts_with(kReplayOption));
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

bool useLanguageOf(CommandLine& line, const std::vector<std::string>& localeDirectories) {
    const LanguageChoice desktop =
        desktopLanguage(localeVariablesFromEnvironment(), localeDirectories);
    if (line.language.empty()) {
        useLanguage(desktop);
        return true;
    }
    if (const std::optional<LanguageChoice> asked =
            requestedLanguage(line.language, localeDirectories)) {
        useLanguage(*asked);
        return true;
    }
    // The complaint itself needs a language, so the desktop's is used for it.
    useLanguage(desktop);
    // A usage error is kept and reported first. Any other action gives way, so "--help" with an
    // unknown language prints the complaint and not the help.
    if (line.action != CommandAction::UsageError) {
        line.action = CommandAction::UnknownLanguage;
    }
    return false;
}

std::string usageText(const std::vector<std::string>& languages) {
    return terminalText(texts::kUsage, {{"languages", languageList(languages)}});
}

std::string versionText() {
    // The pieces are joined at compile time, so BRIK_VERSION must be a string literal.
    return "brikavela " BRIK_VERSION "\n";
}

int answerCommandLine(const CommandLine& line, const std::vector<std::string>& languages) {
    switch (line.action) {
    case CommandAction::PrintHelp:
        return printed(stdout, usageText(languages), 0);
    case CommandAction::PrintVersion:
        return printed(stdout, versionText(), 0);
    case CommandAction::UsageError: {
        std::string option = line.rejected;
        // "--language=" is named as "--language" in the complaint about a missing value.
        if (!option.empty() && option.back() == '=') {
            option.pop_back();
        }
        const std::string complaint =
            line.missingValue
                ? terminalText(texts::kMissingValue, {{"option", option}})
                : terminalText(texts::kUnknownArgument, {{"argument", line.rejected}});
        return printed(stderr, complaint + usageText(languages), kExitUsage);
    }
    case CommandAction::UnknownLanguage:
        return printed(
            stderr,
            terminalText(texts::kUnknownLanguage,
                         {{"language", line.language}, {"languages", languageList(languages)}}),
            kExitUsage);
    case CommandAction::Play:
    case CommandAction::Replay:
        break;
    }
    return 0;
}
