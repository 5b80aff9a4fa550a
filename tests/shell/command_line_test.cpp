// The command line: what each argument list asks for, and the texts it prints.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LineCase {
    std::vector<std::string> arguments;
    CommandAction action;
    bool windowed;
    std::string rejected;
    std::string replayFile = "";
};

const LineCase kLineCases[] = {
    {{}, CommandAction::Play, false, ""},
    {{"--windowed"}, CommandAction::Play, true, ""},
    {{"--windowed", "--windowed"}, CommandAction::Play, true, ""},
    {{"--help"}, CommandAction::PrintHelp, false, ""},
    {{"-h"}, CommandAction::PrintHelp, false, ""},
    {{"--version"}, CommandAction::PrintVersion, false, ""},
    // Help wins over the version, and either over playing, in any order.
    {{"--version", "--help"}, CommandAction::PrintHelp, false, ""},
    {{"--windowed", "--version"}, CommandAction::PrintVersion, true, ""},
    // Anything else spoils the whole line, even beside a good option.
    {{"--bogus"}, CommandAction::UsageError, false, "--bogus"},
    {{"--help", "--bogus"}, CommandAction::UsageError, false, "--bogus"},
    {{"--windowed", "extra"}, CommandAction::UsageError, true, "extra"},
    {{"-w"}, CommandAction::UsageError, false, "-w"},
    {{"--window"}, CommandAction::UsageError, false, "--window"},
    {{"--windowed=yes"}, CommandAction::UsageError, false, "--windowed=yes"},
    {{"--Help"}, CommandAction::UsageError, false, "--Help"},
    {{"-"}, CommandAction::UsageError, false, "-"},
    {{""}, CommandAction::UsageError, false, ""},
    // A replay file after --replay or its '=', once; help and version still win.
    {{"--replay", "best.replay"}, CommandAction::Replay, false, "", "best.replay"},
    {{"--replay=best.replay"}, CommandAction::Replay, false, "", "best.replay"},
    {{"--windowed", "--replay", "a b"}, CommandAction::Replay, true, "", "a b"},
    {{"--replay", "x", "--windowed"}, CommandAction::Replay, true, "", "x"},
    {{"--replay", "--windowed"}, CommandAction::Replay, false, "", "--windowed"},
    {{"--replay", "x", "--version"}, CommandAction::PrintVersion, false, "", "x"},
    {{"--help", "--replay", "x"}, CommandAction::PrintHelp, false, "", "x"},
    {{"--replay"}, CommandAction::UsageError, false, "--replay"},
    {{"--replay", ""}, CommandAction::UsageError, false, "--replay"},
    {{"--replay="}, CommandAction::UsageError, false, "--replay="},
    {{"--replay", "a", "--replay", "b"}, CommandAction::UsageError, false, "--replay", "a"},
    {{"--replay=a", "--replay=b"}, CommandAction::UsageError, false, "--replay=b", "a"},
    {{"--replays", "a"}, CommandAction::UsageError, false, "--replays"},
};

} // namespace

TEST(CommandLine, EachArgumentListAsksForWhatItSays) {
    for (const LineCase& c : kLineCases) {
        std::string shown;
        for (const std::string& a : c.arguments) {
            shown += "[" + a + "]";
        }
        CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.windowed, c.windowed) << shown;
        EXPECT_EQ(line.rejected, c.rejected) << shown;
        EXPECT_EQ(line.replayFile, c.replayFile) << shown;
    }
}

TEST(CommandLine, VersionAndUsageTexts) {
    EXPECT_EQ(versionText(), "brikavela 1.0\n");
    std::string usage = usageText();
    EXPECT_EQ(usage.rfind("Usage: brikavela [--windowed]\n", 0), 0u) << usage;
    for (const char* option : {"--windowed", "--help", "--version", "--replay FILE", "F1",
                               "results.dat", "results.dat.replays", "Space"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // Fits a terminal of 80 columns.
    size_t start = 0;
    while (start < usage.size()) {
        size_t end = usage.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the usage text ends in a line break";
        EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
        start = end + 1;
    }
}
