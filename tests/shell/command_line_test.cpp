// The command line: what each argument list asks for, and the texts it prints.
#include "shell/command_line.h"

#include "language/translation.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests take argument lists through parsing, the choice of language and the printed answer.
// Parsing yields a CommandLine holding an action, the options read and the argument refused;
// choosing the language may still change that action, and answering prints the message and the
// usage text. The language in force is shared by the whole process, so the fixture puts the source
// texts back after each test, and tests covering both languages check Russian before switching to
// English.
struct LineCase {
    std::vector<std::string> arguments;
    CommandAction action;
    bool windowed;
    std::string rejected;
    // This field and the next have defaults so that rows about neither a language nor a replay can
    // leave them out.
    std::string language = "";
    std::string replayFile = "";
};

// An option read before the refused argument keeps its effect, so "--windowed extra" is an error
// with windowed still true, and a second --replay leaves the first file, "a", in place. An option
// that needs a value takes the next argument whatever it looks like: "--replay --windowed" names a
// file called "--windowed" and opens no window. An empty argument is refused with an empty
// rejected text, so only the action tells that row from a good line.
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
    // The language as the next argument or after "=", the last one given winning.
    {{"--language", "en"}, CommandAction::Play, false, "", "en"},
    {{"--language=ru", "--windowed"}, CommandAction::Play, true, "", "ru"},
    {{"--language", "en", "--language=ru"}, CommandAction::Play, false, "", "ru"},
    {{"--language", "de", "--help"}, CommandAction::PrintHelp, false, "", "de"},
    {{"--language"}, CommandAction::UsageError, false, "--language"},
    {{"--language", ""}, CommandAction::UsageError, false, "--language"},
    {{"--language="}, CommandAction::UsageError, false, "--language="},
    {{"--lang=en"}, CommandAction::UsageError, false, "--lang=en"},
    // A replay file after --replay or its '=', once; help and version still win.
    {{"--replay", "best.replay"}, CommandAction::Replay, false, "", "", "best.replay"},
    {{"--replay=best.replay"}, CommandAction::Replay, false, "", "", "best.replay"},
    {{"--windowed", "--replay", "a b"}, CommandAction::Replay, true, "", "", "a b"},
    {{"--replay", "x", "--windowed"}, CommandAction::Replay, true, "", "", "x"},
    {{"--replay", "--windowed"}, CommandAction::Replay, false, "", "", "--windowed"},
    {{"--replay", "x", "--version"}, CommandAction::PrintVersion, false, "", "", "x"},
    {{"--help", "--replay", "x"}, CommandAction::PrintHelp, false, "", "", "x"},
    {{"--replay"}, CommandAction::UsageError, false, "--replay"},
    {{"--replay", ""}, CommandAction::UsageError, false, "--replay"},
    {{"--replay="}, CommandAction::UsageError, false, "--replay="},
    {{"--replay", "a", "--replay", "b"}, CommandAction::UsageError, false, "--replay", "", "a"},
    {{"--replay=a", "--replay=b"}, CommandAction::UsageError, false, "--replay=b", "", "a"},
    {{"--replays", "a"}, CommandAction::UsageError, false, "--replays"},
    {{"--language", "en", "--replay", "x"}, CommandAction::Replay, false, "", "en", "x"},
};

} // namespace

// Compares every field of the result for each row, so an option that leaks into a field it should
// not touch is noticed too.
TEST(CommandLine, EachArgumentListAsksForWhatItSays) {
    for (const LineCase& c : kLineCases) {
        std::string shown;
        for (const std::string& a : c.arguments) {
            // Brackets around each argument make an empty one, or one with a space such as "a b",
            // visible in a failure message.
            shown += "[" + a + "]";
        }
        CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.windowed, c.windowed) << shown;
        EXPECT_EQ(line.rejected, c.rejected) << shown;
        EXPECT_EQ(line.language, c.language) << shown;
        EXPECT_EQ(line.replayFile, c.replayFile) << shown;
    }
}

namespace {

// The number of characters of a UTF-8 line, as a terminal's columns count them.
size_t columnsOf(const std::string& line) {
    size_t columns = 0;
    for (char c : line) {
        // In UTF-8 the bytes after a character's first have 10 as their top two bits, and those
        // are not counted. A Cyrillic letter such as "Я" is the bytes D0 AF: D0 masks to C0 and
        // counts, AF masks to 80 and does not, which makes one column.
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return columns;
}

// Base for tests that read the interface's texts. They start in Russian, the language of the
// source texts, unless a test switches.
class CommandLineTexts : public ::testing::Test {
  protected:
    // Without this, the English chosen by one test would still be in force in the next one run in
    // the same process.
    void TearDown() override { useSourceTexts(); }

    // Switches by the same route as a real command line, using the translations made by the build.
    // The choice lasts until TearDown, and nothing in a test body switches back.
    static void speakEnglish() {
        CommandLine line = parseCommandLine({"--language", "en"});
        ASSERT_TRUE(useLanguageOf(line, {BRIK_BUILD_LOCALE_DIR}));
    }
};

// An option given without its value says so, in the interface's language, before the usage text;
// any other argument not understood is named as such.
TEST_F(CommandLineTexts, AMissingValueIsNamedAsSuch) {
    // A repeated --replay is called unrecognised, not short of a value, although its rejected text
    // is the same "--replay" as for the option given alone. The form "--language=" is named in the
    // message without its "=".
    const struct {
        std::vector<std::string> arguments;
        const char* russian;
        const char* english;
    } cases[] = {
        {{"--language"},
         "brikavela: после --language нужно указать значение\n",
         "brikavela: --language needs a value\n"},
        {{"--language", ""},
         "brikavela: после --language нужно указать значение\n",
         "brikavela: --language needs a value\n"},
        {{"--language="},
         "brikavela: после --language нужно указать значение\n",
         "brikavela: --language needs a value\n"},
        {{"--replay"},
         "brikavela: после --replay нужно указать значение\n",
         "brikavela: --replay needs a value\n"},
        {{"--replay="},
         "brikavela: после --replay нужно указать значение\n",
         "brikavela: --replay needs a value\n"},
        {{"--replay", "a", "--replay", "b"},
         "brikavela: непонятный аргумент \"--replay\"\n",
         "brikavela: unrecognised argument \"--replay\"\n"},
        {{"--lang"},
         "brikavela: непонятный аргумент \"--lang\"\n",
         "brikavela: unrecognised argument \"--lang\"\n"},
    };
    // Russian has to come first, because once English is chosen it stays for the rest of the test.
    for (bool english : {false, true}) {
        if (english) {
            speakEnglish();
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.arguments.front() + (english ? " in English" : " in Russian"));
            const CommandLine line = parseCommandLine(c.arguments);
            ::testing::internal::CaptureStderr();
            // The exit status of a line not understood is 2, and the answer goes to the standard
            // error stream.
            EXPECT_EQ(answerCommandLine(line, {"ru", "en"}), 2);
            const std::string printed = ::testing::internal::GetCapturedStderr();
            const std::string expected = english ? c.english : c.russian;
            // The output is cut at the length of the expected message: the front must be that
            // message and all the rest exactly the usage text, so nothing may stand between or
            // after them.
            EXPECT_EQ(printed.substr(0, expected.size()), expected);
            EXPECT_EQ(printed.substr(expected.size()), usageText({"ru", "en"}));
        }
    }
}

// Checks that the usage text follows the language in force, lists the languages it is given,
// mentions each option and file, and keeps its lines short enough.
TEST_F(CommandLineTexts, VersionAndUsageTextsInEachLanguage) {
    EXPECT_EQ(versionText(), "brikavela 1.0\n");
    // The Russian row stands first for the same reason as above: the English row switches the
    // language for good.
    const struct {
        bool english;
        const char* firstLine;
        const char* languagesLine;
        const char* replayLine;
    } cases[] = {
        {false, "Запуск: brikavela [--windowed] [--language ЯЗЫК]\n",
         "  --language ЯЗЫК  язык интерфейса: ru, en; по умолчанию язык рабочего\n",
         "        brikavela [--windowed] [--language ЯЗЫК] --replay ФАЙЛ\n"},
        {true, "Usage: brikavela [--windowed] [--language LANGUAGE]\n",
         "  --language LANGUAGE  the interface's language: ru, en; by default the\n",
         "       brikavela [--windowed] [--language LANGUAGE] --replay FILE\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        if (c.english) {
            speakEnglish();
        }
        const std::string usage = usageText({"ru", "en"});
        EXPECT_EQ(usage.rfind(c.firstLine, 0), 0u) << usage;
        EXPECT_NE(usage.find(c.languagesLine), std::string::npos) << usage;
        EXPECT_NE(usage.find(c.replayLine), std::string::npos) << usage;
        for (const char* option : {"--windowed", "--language", "--help", "--version", "--replay",
                                   "F1", "results.dat", "results.dat.replays"}) {
            EXPECT_NE(usage.find(option), std::string::npos) << option;
        }
        // Fits a terminal of 80 columns.
        size_t start = 0;
        while (start < usage.size()) {
            size_t end = usage.find('\n', start);
            // Has to stop the test and not merely report. With no line break found, end would be
            // npos, end + 1 would wrap to 0, and the loop would start over without end.
            ASSERT_NE(end, std::string::npos) << "the usage text ends in a line break";
            // Columns are counted, not bytes: Cyrillic letters take two bytes each in UTF-8, so a
            // Russian line of 50 letters would already measure 100 by its size.
            EXPECT_LE(columnsOf(usage.substr(start, end - start)), 80u)
                << usage.substr(start, end - start);
            start = end + 1;
        }
    }
}

// A language named on the line outranks the desktop's, and with none named the desktop's is used.
// The word "No" shows which one is really in force.
TEST_F(CommandLineTexts, TheLineChoosesTheLanguageOrLeavesItToTheDesktop) {
    const std::vector<std::string> dirs = {BRIK_BUILD_LOCALE_DIR};
    // The text is looked up by its Windows-1251 bytes, one for each letter, unlike the UTF-8 of
    // the usage texts. In Russian the same bytes come back.
    const char* russianNo = "\xCD\xE5\xF2"; // "Нет"
    const struct {
        std::vector<std::string> arguments;
        const char* lang; // LANG of the desktop
        bool known;
        const char* no; // what "Нет" reads as then
    } cases[] = {
        {{}, "en_US.UTF-8", true, "No"},
        {{}, "C", true, russianNo},
        {{"--language", "ru"}, "en_US.UTF-8", true, russianNo},
        {{"--language=en"}, "C", true, "No"},
        {{"--language", "en"}, "ru_RU.UTF-8", true, "No"},
        // A language there is none of: the desktop's speaks the complaint.
        {{"--language", "de"}, "en_US.UTF-8", false, "No"},
        {{"--language", "de"}, "C", false, russianNo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        ScopedEnv lang("LANG", c.lang);
        // LANGUAGE, LC_ALL and LC_MESSAGES would outrank LANG, so they are emptied to let the
        // row's value decide whatever the machine running the test has set.
        ScopedEnv noLanguage("LANGUAGE", "");
        ScopedEnv noAll("LC_ALL", "");
        ScopedEnv noMessages("LC_MESSAGES", "");
        CommandLine line = parseCommandLine(c.arguments);
        // The parser accepts any language name, even "de"; only this call finds out whether there
        // is a translation. Rows follow one another without a reset, so the "C" row after an
        // English one also shows that each call replaces the earlier choice.
        EXPECT_EQ(useLanguageOf(line, dirs), c.known);
        // The call changes the line it is given, turning Play into UnknownLanguage when it fails,
        // so the action must be read after it and not before.
        EXPECT_EQ(line.action, c.known ? CommandAction::Play : CommandAction::UnknownLanguage);
        EXPECT_STREQ(translated(russianNo), c.no);
    }
}

} // namespace
