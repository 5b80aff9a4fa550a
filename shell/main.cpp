// Process entry of Brikavela: the command line, the player's settings and the interface's
// language, then the game or the replay it names.
#include "language/interface_language.h"
#include "settings/settings.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"
#include "shell/player_settings.h"
#include "shell/replays.h"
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
    if (line.action == CommandAction::Play || line.action == CommandAction::Replay) {
        // Before the catalogs, SDL or X open anything. A text asked for on a closed stream is
        // still a text that could not be written.
        openMissingStandardStreams();
    }
    const std::vector<std::string> localeDirectories = localeDirectoriesOfThisProgram();
    useLanguageOf(line, localeDirectories);
    if (line.action != CommandAction::Play && line.action != CommandAction::Replay) {
        return answerCommandLine(line, availableLanguages(localeDirectories));
    }
    // The command line wins for its run over what the settings keep.
    SettingsFile settings = loadSettingsFile(settingsFilePath());
    if (line.language.empty()) {
        useSettingsLanguage(settings.values);
    }
    const DisplayStart display = line.windowed || !settings.values.fullScreenAtStart
                                     ? DisplayStart::Windowed
                                     : DisplayStart::FullScreen;
    if (line.action == CommandAction::Replay) {
        return showReplayFile(line.replayFile, display, settings);
    }
    return runBrikavela({}, display, nullptr, &settings);
}
