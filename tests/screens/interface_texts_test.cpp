// Every interface text as the player meets it, in each language of the interface: the game's own
// Russian (no catalog in use) and English (the catalog the build makes of po/en.po). The texts are
// held here as readable UTF-8 and turned into Windows-1251 bytes with this file's own letter
// table, then compared with what really arrives: the menu tree's entries, the ink the screens
// draw and where, the award lines of the message log, the painted title, the window's title and
// the message boxes.
#include "game/clearing.h"
#include "game/game_record.h"
#include "game/game_start.h"
#include "game/replay_playback.h"
#include "game/score_messages.h"
#include "language/interface_language.h"
#include "language/translation.h"
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"
#include "render/game_over_screen.h"
#include "render/game_screen.h"
#include "render/menu_screen.h"
#include "render/replay_screen.h"
#include "render/results_screen.h"
#include "scores/high_scores.h"
#include "scores/name_entry.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "state/menu_state.h"
#include "tests/game/game_test_support.h"
#include "tests/screens/screen_test_support.h"
#include "tests/support/box_recording_test.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_directory.h"
#include "title/title_animation.h"
#include "title/title_image.h"
#include "title/title_paint.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- The texts, as the player reads them.

// The texts of one language, and where the screens that centre a text put it (x of its first
// glyph cell).
struct Language {
    const char* name;
    const char* catalog; // the catalog's language, or null for the source texts
    // Menu captions, headings and option captions.
    const char* newGame;
    const char* options;
    const char* bestResults;
    const char* exit;
    const char* classicGame;
    const char* colourGame;
    const char* back;
    const char* yes;
    const char* no;
    const char* chooseSection;
    const char* reallyExit;
    const char* titleQuality;
    std::vector<const char*> qualities;
    const char* waveSpeed;
    std::vector<const char*> waveSpeeds;
    const char* refresh;
    std::vector<const char*> refreshRates;
    // Game screen and the help lines of a new game.
    const char* score;
    const char* time;
    std::vector<const char*> helpLines;
    // Awards of the clearing pass, by number of full rows, composed run awards and a block of
    // five rows.
    std::vector<const char*> rowAwards;
    const char* threeAcross;
    const char* sixAcross;
    const char* fourUp;
    const char* fiveRows;
    // Game-over sequence and results screen.
    const char* gameWord;
    int gameWordX;
    const char* overWord;
    int overWordX;
    const char* enterYourName;
    const char* resultsHeading;
    int resultsHeadingX;
    const char* resultsHint;
    int resultsHintX;
    const char* classicTable;
    int classicTableX;
    const char* colourTable;
    int colourTableX;
    // The results screen with a marked row, and the replay screen.
    const char* markedHint;
    const char* noReplay;
    const char* spoiltReplay;
    const char* replayOf;
    const char* replayPaused;
    const char* replayFast;
    const char* replayMismatch;
    std::vector<const char*> replayKeys; // from the foot of the column up
    // Message boxes: the full-screen question, its refusal, and a window that cannot be made.
    // (The texts for registering a window class, for device contexts, pixel formats and closing
    // name steps SDL takes itself, so no box ever shows them; a context that cannot be made or
    // made current, and a frame that cannot be set up, need a broken OpenGL driver.)
    const char* errorCaption;
    const char* question;
    const char* programWillClose;
    const char* windowCreationError;
    // The player's own options after the title's, the controls and the paused game's line.
    const char* controls;
    const char* gameSounds;
    std::vector<const char*> offOn;
    const char* volume;
    const char* colourMarks;
    const char* interfaceLanguage;
    std::vector<const char*> languages;
    std::vector<const char*> moves;
    const char* defaultKeys;
    const char* pressAKey;
    const char* gamePaused;
};

// The volume's steps, the same in every language.
const std::vector<const char*> kVolumes = {"0 %",  "10 %", "20 %", "30 %", "40 %", "50 %",
                                           "60 %", "70 %", "80 %", "90 %", "100 %"};

const Language kRussian{
    "Russian",
    nullptr,
    "Новая игра",
    "Опции",
    "Лучшие результаты",
    "Выход",
    "Классический плитон (10x20; 7 фигур)",
    "Цветной плитон N1 (10x20; 7 фигур)",
    "Возврат",
    "Да",
    "Нет",
    "Выберите раздел",
    "Вы действительно хотите выйти?",
    "Качество графики заголовка",
    {"Быстрый", "Простой Blur", "Двойной Blur", "3D Blur"},
    "Скорость синусоидальной анимации заголовка",
    {"Выключена", "Медленная", "Средняя", "Быстрая"},
    "Максимальная частота обновления заголовка",
    {"0 Гц (смена цветов)", "0 Гц", "5 Гц", "10 Гц", "25 Гц", "50 Гц", "100 Гц"},
    "Очки",
    "Время",
    {" ПРОЧИТАЙ ВНИМАТЕЛЬНО!!!", "Управлять игрой ты будешь", "клавишами со стрелками",
     "-> - вправо", "<- - влево", "V  - движение вниз", "^  - переворот против часовой стрелки"},
    {"+1 (Одна строка)", "+3 (Две строки)", "+6 (Три строки)", "+10 (Четыре строки)"},
    "+15 (Горизонтальное поле из 3 кл.)",
    "+30 (Горизонтальное поле из 6 кл.)",
    "+20 (Вертикальное поле из 4 кл.)",
    "+15 (5 строк)",
    "ИГРА",
    180,
    "ОКОНЧЕНА",
    30,
    "Введите свое имя:",
    "ЛУЧШИЕ РЕЗУЛЬТАТЫ",
    198,
    "Нажми Escape или Enter для возврата в меню.",
    200,
    "Классический плитон (10x20; 7 фигур)",
    110,
    "Цветной плитон (10x20; 7 фигур)",
    140,
    "Пробел или Enter - смотреть повтор, Escape - снять выбор.",
    "У этого результата нет повтора. Escape - снять выбор.",
    "Файл повтора испорчен. Escape - снять выбор.",
    "Повтор: ",
    "Пауза",
    "Ускорение x8",
    "Повтор не совпадает",
    {"Escape - выход", "-> - быстрее", "Пробел - пауза"},
    "ERROR",
    "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode "
    "Instead?",
    "Program Will Now Close.",
    "Window Creation Error.",
    "Управление",
    "Звуки в игре",
    {"Выключены", "Включены"},
    "Громкость",
    "Цветные метки",
    "Язык интерфейса",
    {"Язык рабочего стола", "Русский", "English"},
    {"Влево", "Вправо", "Поворот", "Вниз", "Пауза в игре"},
    "Клавиши по умолчанию",
    "Нажмите клавишу",
    "Пауза - Escape: продолжить",
};

// The English screens centre each text on the x its Russian text is centred on: the words of the
// game-over sequence and the results screen's heading and captions on 320 (GAME and OVER are 29
// font pixels wide at size 10: 320 - 145; BEST RESULTS 81 at size 2: 320 - 81; the captions 161
// and 163), the hint on 325 (246 pixels: 325 - 123).
const Language kEnglish{
    "English",
    "en",
    "New game",
    "Options",
    "Best results",
    "Exit",
    "Classic game (8x16; 7 pieces)",
    "Colour game No. 1 (10x20; 7 pieces)",
    "Back",
    "Yes",
    "No",
    "Choose a table",
    "Do you really want to exit?",
    "Title graphics quality",
    {"Fast", "Simple blur", "Double blur", "3D blur"},
    "Title sine wave speed",
    {"Off", "Slow", "Medium", "Fast"},
    "Maximum title refresh rate",
    {"0 Hz (cycling colours)", "0 Hz", "5 Hz", "10 Hz", "25 Hz", "50 Hz", "100 Hz"},
    "Score",
    "Time",
    {" READ CAREFULLY!!!", "You will control the game", "with the arrow keys", "-> - right",
     "<- - left", "V  - move down", "^  - rotate anticlockwise"},
    {"+1 (One row)", "+3 (Two rows)", "+6 (Three rows)", "+10 (Four rows)"},
    "+15 (Horizontal run of 3 cells)",
    "+30 (Horizontal run of 6 cells)",
    "+20 (Vertical run of 4 cells)",
    "+15 (5 rows)",
    "GAME",
    175,
    "OVER",
    175,
    "Enter your name:",
    "BEST RESULTS",
    239,
    "Press Escape or Enter to return to the menu.",
    202,
    "Classic game (8x16; 7 pieces)",
    159,
    "Colour game (10x20; 7 pieces)",
    157,
    "Space or Enter - watch the replay, Escape - unmark the row.",
    "This result has no replay. Escape - unmark the row.",
    "The replay file is damaged. Escape - unmark the row.",
    "Replay: ",
    "Paused",
    "Speed x8",
    "Replay does not match",
    {"Escape - leave", "-> - faster", "Space - pause"},
    "ERROR",
    "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode "
    "Instead?",
    "Program Will Now Close.",
    "Window Creation Error.",
    "Controls",
    "Game sounds",
    {"Off", "On"},
    "Volume",
    "Colour marks",
    "Interface language",
    {"The desktop's language", "Русский", "English"},
    {"Left", "Right", "Rotate", "Down", "Pause"},
    "Default keys",
    "Press a key",
    "Paused - Escape: resume",
};

// The same in every language.
constexpr const char* kCreditLine = "Brikavela v1.0 by Mirdan from Kestrova";
constexpr const char* kDefaultName = "Anonymous";
constexpr const char* kTitleWord = "BRIKAVELA";
constexpr const char* kWindowTitle = "Brikavela v1.0";
constexpr const char* kQuestionCaption = "Rumo GL";

// Puts the language's texts into use: its catalog from the build tree, or none for Russian.
void speak(const Language& language) {
    if (language.catalog == nullptr) {
        useSourceTexts();
        return;
    }
    const std::optional<LanguageChoice> choice =
        requestedLanguage(language.catalog, {BRIK_BUILD_LOCALE_DIR});
    ASSERT_TRUE(choice.has_value()) << "no catalog in " BRIK_BUILD_LOCALE_DIR;
    ASSERT_TRUE(useLanguage(*choice));
}

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

const Language kLanguages[] = {kRussian, kEnglish};

// ---- Windows-1251 written out: ASCII stays as it is, and the 64 letters А to я, in this
// order, take the bytes 0xC0 to 0xFF.
constexpr std::string_view kLetters =
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
constexpr unsigned kFirstLetterByte = 0xC0;
constexpr size_t kLetterUtf8Bytes = 2;

std::string cp1251(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        const std::string_view letter = utf8.substr(i, kLetterUtf8Bytes);
        const size_t at = kLetters.find(letter);
        if (at == std::string_view::npos || at % kLetterUtf8Bytes != 0) {
            ADD_FAILURE() << "no Windows-1251 letter for the bytes at " << i << " of " << utf8;
            return out;
        }
        out += static_cast<char>(kFirstLetterByte + at / kLetterUtf8Bytes);
        i += kLetterUtf8Bytes;
    }
    return out;
}

TEST(InterfaceTextBytes, LetterTableGivesTheCodePageBytes) {
    EXPECT_EQ(cp1251("А"), "\xC0");
    EXPECT_EQ(cp1251("я"), "\xFF");
    EXPECT_EQ(cp1251("Возврат"), "\xC2\xEE\xE7\xE2\xF0\xE0\xF2");
    EXPECT_EQ(cp1251("0 Гц"), "0 \xC3\xF6");
}

// ---- The menu tree.

struct Entry {
    const char* caption;
    const char* header = "";
    std::vector<const char*> options = {};
};

void expectLevel(const MenuList* level, const std::vector<Entry>& entries, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->itemCount, static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuItem& item = level->items[i];
        EXPECT_EQ(std::string(item.caption), cp1251(entries[i].caption)) << i;
        EXPECT_EQ(std::string(item.header), cp1251(entries[i].header)) << i;
        ASSERT_EQ(item.optionCount, static_cast<int>(entries[i].options.size())) << i;
        for (size_t o = 0; o < entries[i].options.size(); ++o) {
            EXPECT_EQ(std::string(item.options[o]), cp1251(entries[i].options[o])) << i << "/" << o;
        }
    }
}

// A fixture part that speaks each language of kLanguages in turn, and the source texts again
// afterwards.
class SpeakingTest : public ::testing::WithParamInterface<Language> {
  protected:
    const Language& lang() const { return GetParam(); }
    static void stopSpeaking() { useSourceTexts(); }
};

std::string languageName(const ::testing::TestParamInfo<Language>& info) {
    return info.param.name;
}

class InterfaceTextMenu : public ::testing::Test, public SpeakingTest {
  protected:
    void SetUp() override { speak(lang()); }
    void TearDown() override {
        releaseMenuList(menuStack[0]);
        menuStack[0] = nullptr;
        stopSpeaking();
    }
};

TEST_P(InterfaceTextMenu, TreeHoldsEveryCaptionHeadingAndOption) {
    buildMenuTree();
    const Language& l = lang();
    const MenuList* root = menuStack[0];
    expectLevel(
        root, {{l.newGame}, {l.options}, {l.bestResults, l.chooseSection}, {l.exit, l.reallyExit}},
        "root");
    expectLevel(root->items[0].submenu, {{l.classicGame}, {l.colourGame}, {l.back}}, "new game");
    expectLevel(root->items[1].submenu,
                {{l.titleQuality, "", l.qualities},
                 {l.waveSpeed, "", l.waveSpeeds},
                 {l.refresh, "", l.refreshRates},
                 {l.controls},
                 {l.gameSounds, "", l.offOn},
                 {l.volume, "", kVolumes},
                 {l.colourMarks, "", l.offOn},
                 {l.interfaceLanguage, "", l.languages},
                 {l.back}},
                "options");
    // The moves show their keys (filled in once the game's keys are known, "" before).
    expectLevel(root->items[1].submenu->items[3].submenu,
                {{l.moves[0], "", {""}},
                 {l.moves[1], "", {""}},
                 {l.moves[2], "", {""}},
                 {l.moves[3], "", {""}},
                 {l.moves[4], "", {""}},
                 {l.defaultKeys},
                 {l.back}},
                "controls");
    expectLevel(root->items[2].submenu, {{l.classicGame}, {l.colourGame}, {l.back}}, "results");
    expectLevel(root->items[3].submenu, {{l.yes}, {l.no}}, "exit");
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, InterfaceTextMenu, ::testing::ValuesIn(kLanguages),
                         languageName);

// ---- Award lines: what the game screen draws is the log's text, byte for byte.

class InterfaceTextAwards : public GameTest, public SpeakingTest {
  protected:
    void SetUp() override {
        speak(lang());
        GameTest::SetUp();
    }
    void TearDown() override {
        GameTest::TearDown();
        stopSpeaking();
    }
};

TEST_P(InterfaceTextAwards, EveryBlockOfRowsAndEveryRunHasItsLine) {
    for (int rows = 1; rows <= 5; ++rows) {
        SCOPED_TRACE(rows);
        // Full rows of the colour well with no run of one colour across or up.
        startEmpty(kColourMode);
        for (int row = 0; row < rows; ++row) {
            std::vector<uint8_t> colours;
            for (int column = 0; column < 10; ++column) {
                colours.push_back(static_cast<uint8_t>(1 + (column + row) % 4));
            }
            fillRow(row, colours);
        }
        clearAndScore(0);
        const char* award = rows <= 4 ? lang().rowAwards[rows - 1] : lang().fiveRows;
        EXPECT_EQ(messageTexts(), std::vector<std::string>{cp1251(award)});
    }
    startEmpty(kColourMode);
    fillRow(0, {2, 2, 2, 0, 1, 4, 1, 4, 1, 4});
    fillRow(1, {0, 0, 0, 0, 3, 3, 3, 3, 3, 3});
    for (int row = 2; row < 6; ++row) {
        cell(9, row) = 4;
        cell(8, row) = static_cast<uint8_t>(row % 2 == 0 ? 1 : 2);
    }
    clearAndScore(0);
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{cp1251(lang().threeAcross), cp1251(lang().sixAcross),
                                        cp1251(lang().fourUp)}));
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, InterfaceTextAwards, ::testing::ValuesIn(kLanguages),
                         languageName);

// ---- The screens: the ink of each text, where the screen draws it, is exactly the ink of the
// expected bytes there.

// How far beside a text other ink of its colour would still count as part of it.
constexpr int kInkMargin = 16;

// The points of a colour in the band of one size-1 line at (x, y) as wide as text, with a margin.
std::set<Spot> pointsNear(const Capture& capture, Colour3 colour, int x, int y,
                          const std::string& text) {
    std::set<Spot> near;
    const int right = x + textWidth(text.c_str());
    for (const Spot& s : capture.pointsIn(colour)) {
        if (s.second >= y && s.second < y + kGlyphSide && s.first >= x - kInkMargin &&
            s.first < right + kInkMargin) {
            near.insert(s);
        }
    }
    return near;
}

// The side of the squares drawTextBlocks draws at size n.
int blockSide(int n) {
    return n - n % 2;
}

// The block corners of size n in the band of a line at y.
std::set<Spot> blocksInBand(const Capture& capture, int n, int y) {
    std::set<Spot> band;
    for (const Spot& s : capture.squareCorners(blockSide(n))) {
        if (s.second >= y && s.second < y + kGlyphSide * n) {
            band.insert(s);
        }
    }
    return band;
}

std::set<Spot> unite(std::set<Spot> a, const std::set<Spot>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

int centred(const std::string& text) {
    const int w = textWidth(text.c_str());
    return 320 - (w - w % 2) / 2;
}

constexpr Colour3 kWhite{255, 255, 255};

class InterfaceTextScreens : public ScreenTest, public SpeakingTest {
  protected:
    void SetUp() override {
        speak(lang());
        ScreenTest::SetUp();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        stopSpeaking();
    }

    // Opens the submenu of root entry `entry` at depth 1.
    void openLevel(int entry) {
        menuSelection[0] = static_cast<int8_t>(entry);
        menuStack[1] = menuStack[0]->items[entry].submenu;
        menuDepth = 1;
        menuSelection[1] = 0;
        menuScrollTop[1] = 0;
        rowWidth = measureMenuLevel();
    }

    void expectPlainEntries(const Capture& capture, const std::vector<const char*>& captions) {
        const int firstY = 220 + 15 * static_cast<int>(captions.size());
        for (size_t i = 0; i < captions.size(); ++i) {
            const std::string text = cp1251(captions[i]);
            const int y = firstY - 30 * static_cast<int>(i);
            EXPECT_EQ(pointsNear(capture, kWhite, centred(text), y, text),
                      expectedTextPoints(centred(text), y, text.c_str()))
                << captions[i];
        }
    }
};

TEST_P(InterfaceTextScreens, MenuScreenDrawsEveryLevelItsHeadingAndTheCredit) {
    const Language& l = lang();
    setTime(kStartTime + 10000); // past the start-up fade
    Capture capture = captureDrawing(drawMenuScreen);
    expectPlainEntries(capture, {l.newGame, l.options, l.bestResults, l.exit});
    const std::string credit = cp1251(kCreditLine);
    EXPECT_EQ(pointsNear(capture, {170, 170, 255}, 1, 1, credit),
              expectedTextPoints(1, 1, credit.c_str()));

    const struct {
        int entry;
        std::vector<const char*> captions;
        const char* heading;
    } levels[] = {{0, {l.classicGame, l.colourGame, l.back}, nullptr},
                  {2, {l.classicGame, l.colourGame, l.back}, l.chooseSection},
                  {3, {l.yes, l.no}, l.reallyExit}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.entry);
        openLevel(level.entry);
        capture = captureDrawing(drawMenuScreen);
        expectPlainEntries(capture, level.captions);
        if (level.heading != nullptr) {
            const std::string heading = cp1251(level.heading);
            EXPECT_EQ(pointsNear(capture, kWhite, centred(heading), 340, heading),
                      expectedTextPoints(centred(heading), 340, heading.c_str()));
        }
    }
}

// A paused game's line stands at y 50, centred, where no designed text stands; a finished game
// and no game at all show none.
TEST_P(InterfaceTextScreens, PausedMenuSaysTheGameWaits) {
    setTime(kStartTime + 10000); // past the start-up fade
    const std::string line = cp1251(lang().gamePaused);
    const std::set<Spot> expected = expectedTextPoints(centred(line), 50, line.c_str());
    const struct {
        const char* what;
        uint8_t resumable;
        uint8_t over;
        bool shown;
    } cases[] = {
        {"paused", 1, 0, true}, {"finished, name to type", 1, 1, false}, {"no game", 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gameResumable = c.resumable;
        gameRecord->gameOver = c.over;
        const Capture capture = captureDrawing(drawMenuScreen);
        EXPECT_EQ(pointsNear(capture, kWhite, centred(line), 50, line),
                  c.shown ? expected : std::set<Spot>{});
    }
    gameResumable = 0;
    gameRecord->gameOver = 0;
}

TEST_P(InterfaceTextScreens, OptionsLevelDrawsEveryValueOfEveryOption) {
    const Language& l = lang();
    setTime(kStartTime + 10000);
    openLevel(1);
    const struct {
        const char* caption;
        std::vector<const char*> values;
    } options[] = {
        {l.titleQuality, l.qualities},     {l.waveSpeed, l.waveSpeeds}, {l.refresh, l.refreshRates},
        {l.gameSounds, l.offOn},           {l.volume, kVolumes},        {l.colourMarks, l.offOn},
        {l.interfaceLanguage, l.languages}};
    // The row width the value entries share, measured from the expected texts.
    int row = std::max(textWidth(cp1251(l.back).c_str()), textWidth(cp1251(l.controls).c_str()));
    for (const auto& option : options) {
        int widest = 0;
        for (const char* value : option.values) {
            widest = std::max(widest, textWidth(cp1251(value).c_str()));
        }
        row = std::max(row, textWidth(cp1251(option.caption).c_str()) + 20 + widest);
    }
    const int half = (row - row % 2) / 2;
    for (int value = 0; value < 7; ++value) {
        SCOPED_TRACE(value);
        for (int o = 0; o < 3; ++o) {
            const int count = static_cast<int>(options[o].values.size());
            menuStack[1]->items[o].value = static_cast<int8_t>(std::min(value, count - 1));
        }
        const Capture capture = captureDrawing(drawMenuScreen);
        // Nine entries: a long level, from y 340 down.
        for (int o = 0; o < 3; ++o) {
            const int y = 340 - 30 * o;
            const std::string caption = cp1251(options[o].caption);
            const std::string shown =
                cp1251(options[o].values[std::min<size_t>(value, options[o].values.size() - 1)]);
            const int shownX = 320 + half - textWidth(shown.c_str());
            std::set<Spot> expected = unite(expectedTextPoints(320 - half, y, caption.c_str()),
                                            expectedTextPoints(shownX, y, shown.c_str()));
            std::set<Spot> drawn = pointsNear(capture, kWhite, 320 - half, y, caption);
            drawn = unite(drawn, pointsNear(capture, kWhite, shownX, y, shown));
            EXPECT_EQ(drawn, expected) << options[o].caption;
        }
    }
    // The player's options, each at every value, with "Возврат" last once the level scrolled.
    menuScrollTop[1] = 1;
    for (int value = 0; value < kVolumeSteps; ++value) {
        SCOPED_TRACE(value);
        const int entries[] = {4, 5, 6, 7};
        for (int o = 3; o < 7; ++o) {
            const int count = static_cast<int>(options[o].values.size());
            menuStack[1]->items[entries[o - 3]].value =
                static_cast<int8_t>(std::min(value, count - 1));
        }
        const Capture capture = captureDrawing(drawMenuScreen);
        for (int o = 3; o < 7; ++o) {
            const int y = 340 - 30 * (entries[o - 3] - 1);
            const std::string caption = cp1251(options[o].caption);
            const std::string shown =
                cp1251(options[o].values[std::min<size_t>(value, options[o].values.size() - 1)]);
            const int shownX = 320 + half - textWidth(shown.c_str());
            std::set<Spot> expected = unite(expectedTextPoints(320 - half, y, caption.c_str()),
                                            expectedTextPoints(shownX, y, shown.c_str()));
            std::set<Spot> drawn = pointsNear(capture, kWhite, 320 - half, y, caption);
            drawn = unite(drawn, pointsNear(capture, kWhite, shownX, y, shown));
            EXPECT_EQ(drawn, expected) << options[o].caption;
        }
        const std::string back = cp1251(l.back);
        const int backY = 340 - 30 * 7;
        EXPECT_EQ(pointsNear(capture, kWhite, centred(back), backY, back),
                  expectedTextPoints(centred(back), backY, back.c_str()));
    }
}

TEST_P(InterfaceTextScreens, GameScreenDrawsItsLabelsAndTheHelpLines) {
    const struct {
        int8_t action;
        int top; // the top of the walls
    } games[] = {{kStartClassicAction, 350}, {kStartColourAction, 367}};
    for (const auto& game : games) {
        SCOPED_TRACE(int(game.action));
        startGame(game.action);
        const Capture capture = captureDrawing([] { drawGameScreen(*gameRecord); });
        const Colour3 labels{255, 170, 255};
        for (const auto& [label, y] :
             {std::pair{lang().score, game.top - 15}, {lang().time, game.top - 45}}) {
            const std::string text = cp1251(label);
            EXPECT_EQ(pointsNear(capture, labels, 1, y, text),
                      expectedTextPoints(1, y, text.c_str()))
                << label;
        }
        // Just added, the help lines show at half brightness, 16 pixels apart.
        const Colour3 half{127, 85, 127};
        for (size_t k = 0; k < lang().helpLines.size(); ++k) {
            const std::string text = cp1251(lang().helpLines[k]);
            const int y = game.top - 90 - 16 * static_cast<int>(k);
            EXPECT_EQ(pointsNear(capture, half, 1, y, text), expectedTextPoints(1, y, text.c_str()))
                << lang().helpLines[k];
        }
    }
}

TEST_P(InterfaceTextScreens, GameOverDrawsItsWordsAndTheNameBox) {
    startGame(kStartClassicAction);
    GameRecord& record = *gameRecord;
    record.gameOver = 1;
    record.playerName[0] = '\0';
    record.gameOverTime = kStartTime - 6000; // the words have parted and the box is open
    const Capture capture = captureDrawing([&] { drawGameOver(record); });
    std::set<Spot> words;
    for (const Spot& s : capture.squareCorners(blockSide(10))) {
        words.insert(s);
    }
    EXPECT_EQ(words,
              unite(expectedTextBlocks(lang().gameWordX, 270, cp1251(lang().gameWord).c_str(), 10),
                    expectedTextBlocks(lang().overWordX, 50, cp1251(lang().overWord).c_str(), 10)));
    EXPECT_EQ(blocksInBand(capture, 3, 255),
              expectedTextBlocks(175, 255, cp1251(lang().enterYourName).c_str(), 3));
}

TEST_P(InterfaceTextScreens, ResultsScreenDrawsHeadingHintCaptionsAndDefaultNames) {
    const Language& l = lang();
    appState = kAppResults;
    const struct {
        uint8_t type;
        const char* caption;
        int captionX;
        int firstScore;
        int step;
    } tables[] = {{0, l.classicTable, l.classicTableX, 20, 1},
                  {1, l.colourTable, l.colourTableX, 200, 10}};
    for (const auto& table : tables) {
        SCOPED_TRACE(int(table.type));
        resultsTableType = table.type;
        const Capture capture = captureDrawing(drawResultsScreen);
        std::set<Spot> expected =
            unite(expectedTextBlocks(l.resultsHeadingX, 450, cp1251(l.resultsHeading).c_str(), 2),
                  expectedTextBlocks(table.captionX, 430, cp1251(table.caption).c_str(), 2));
        for (int e = 0; e < kHighScoreRows; ++e) {
            const int y = 400 - 20 * e;
            const std::string score = std::to_string(table.firstScore - table.step * e);
            expected = unite(expected, expectedTextBlocks(150, y, cp1251(kDefaultName).c_str(), 2));
            expected = unite(expected, expectedTextBlocks(2 * (245 - textWidth(score.c_str())), y,
                                                          score.c_str(), 2));
        }
        EXPECT_EQ(capture.squareCorners(2), expected);
        const std::string hint = cp1251(l.resultsHint);
        EXPECT_EQ(pointsNear(capture, kWhite, l.resultsHintX, 0, hint),
                  expectedTextPoints(l.resultsHintX, 0, hint.c_str()));
    }
}

// A name typed in Russian is drawn in its letters, in every language of the interface.
TEST_P(InterfaceTextScreens, ResultsScreenShowsANameTypedInRussian) {
    appState = kAppResults;
    resultsTableType = 0;
    const std::string ivan = cp1251("Иван");
    ASSERT_TRUE(insertResult(classicHighScores, ivan.c_str(), 5000));
    const Capture capture = captureDrawing(drawResultsScreen);
    const std::set<Spot> blocks = capture.squareCorners(2);
    EXPECT_TRUE(containsAll(blocks, expectedTextBlocks(150, 400, ivan.c_str(), 2)));
    EXPECT_FALSE(containsAll(blocks, expectedTextBlocks(150, 400, kDefaultName, 2)));
}

// A marked row without a replay says so where the hint stands, centred on the hint's middle; each
// line a marked row can show fits the screen.
TEST_P(InterfaceTextScreens, ResultsScreenSaysAMarkedRowHasNoReplay) {
    ScratchDirectory scratch("brik_texts_results");
    appState = kAppResults;
    resultsTableType = 0;
    resultsMarkedRow = 4;
    const Capture capture = captureDrawing(drawResultsScreen);
    resultsMarkedRow = kNoMarkedRow;
    const std::string line = cp1251(lang().noReplay);
    const int x = 325 - textWidth(line.c_str()) / 2;
    EXPECT_EQ(pointsNear(capture, kWhite, x, 0, line), expectedTextPoints(x, 0, line.c_str()));
    for (const char* other : {lang().markedHint, lang().spoiltReplay}) {
        EXPECT_LE(textWidth(cp1251(other).c_str()), 640) << other;
    }
    EXPECT_EQ(std::string(translated(cp1251(kRussian.markedHint).c_str())),
              cp1251(lang().markedHint));
    EXPECT_EQ(std::string(translated(cp1251(kRussian.spoiltReplay).c_str())),
              cp1251(lang().spoiltReplay));
}

// The replay screen says whose game it is and which keys work, right of the well, and every line
// fits the 140 pixels there, the widest name the name box takes included.
TEST_P(InterfaceTextScreens, ReplayScreenSaysWhoseGameItIsAndItsKeys) {
    ReplayTape tape;
    tape.gameType = kColourMode;
    tape.playerName = "Kestrova";
    ReplayEventWriter(tape.events).add({ReplayEvent::Update, 5, kReplayActiveBit});
    watchReplay(tape, false);
    keyStateTable[kVkRight] = 1;
    const Capture capture = captureDrawing(drawReplayScreen);
    keyStateTable[kVkRight] = 0;
    const Colour3 lines{255, 170, 255};
    const std::string whose = cp1251(lang().replayOf) + "Kestrova";
    EXPECT_EQ(pointsNear(capture, lines, 500, 455, whose),
              expectedTextPoints(500, 455, whose.c_str()));
    const std::string fast = cp1251(lang().replayFast);
    EXPECT_EQ(pointsNear(capture, lines, 500, 439, fast),
              expectedTextPoints(500, 439, fast.c_str()));
    for (int i = 0; i < 3; ++i) {
        const std::string key = cp1251(lang().replayKeys[static_cast<size_t>(i)]);
        EXPECT_EQ(pointsNear(capture, lines, 500, 8 + 16 * i, key),
                  expectedTextPoints(500, 8 + 16 * i, key.c_str()));
        EXPECT_LE(textWidth(key.c_str()), 140) << key;
    }
    // A tape that ends before its game does: not the end it recorded.
    watchedReplay()->advance(100);
    ASSERT_TRUE(watchedReplay()->ended());
    const Capture ended = captureDrawing(drawReplayScreen);
    forgetWatchedReplay();
    const std::string mismatch = cp1251(lang().replayMismatch);
    EXPECT_EQ(pointsNear(ended, {255, 64, 64}, 500, 439, mismatch),
              expectedTextPoints(500, 439, mismatch.c_str()));
    for (const char* text : {lang().replayPaused, lang().replayFast, lang().replayMismatch}) {
        EXPECT_LE(textWidth(cp1251(text).c_str()), 140) << text;
    }
    EXPECT_LE(textWidth((cp1251(lang().replayOf) + "WWWWWW").c_str()), 140);
}

TEST_P(InterfaceTextScreens, TitleIsPaintedFromTheProductWord) {
    createTitleImages();
    renderTitle(0); // the default quality draws the painting unfiltered
    TitleImage expected;
    expected.width = titleImage.width;
    expected.height = titleImage.height;
    expected.pixels.assign(titleImage.pixels.size(), 0);
    paintTitleText(expected, 0, 0, cp1251(kTitleWord).c_str(), 0);
    EXPECT_TRUE(std::any_of(expected.pixels.begin(), expected.pixels.end(),
                            [](uint8_t v) { return v != 0; }));
    EXPECT_TRUE(expected.pixels == titleImage.pixels);
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, InterfaceTextScreens, ::testing::ValuesIn(kLanguages),
                         languageName);

// ---- The window and the message boxes, through the whole program.

class InterfaceTextWindow : public BoxRecordingTest, public SpeakingTest {
  protected:
    InterfaceTextWindow() : BoxRecordingTest("brik_texts") {}
    void SetUp() override {
        speak(lang());
        BoxRecordingTest::SetUp();
    }
    void TearDown() override {
        BoxRecordingTest::TearDown();
        stopSpeaking();
    }
};

// The title of the window the game's drawing goes to.
std::string shownWindowTitle() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window != nullptr ? SDL_GetWindowTitle(window) : "(no window)";
}

TEST_P(InterfaceTextWindow, WindowCarriesItsTitleInBothModes) {
    std::vector<std::string> titles;
    int posted = -1;
    LoopHooks hooks;
    hooks.frameLimit = 4;
    hooks.beforeMessage = [&](int frames) {
        if (frames == 1 && posted != 1) {
            postMessageForTests({MessageKind::KeyDown, kVkF1, false}); // the windowed mode
        }
        posted = frames;
    };
    hooks.afterFrame = [&](int) { titles.push_back(shownWindowTitle()); };
    ASSERT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(titles, std::vector<std::string>(4, cp1251(kWindowTitle)));
}

TEST_P(InterfaceTextWindow, FullScreenQuestionAndItsRefusal) {
    refuseFullScreenForTests(true);
    for (BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No}) {
        boxes_.clear();
        answer_ = answer;
        LoopHooks hooks;
        hooks.frameLimit = 1;
        runBrikavela(hooks);
        ASSERT_EQ(boxes_.size(), answer == BoxAnswer::Yes ? 1u : 2u);
        EXPECT_EQ(boxes_[0].caption, cp1251(kQuestionCaption));
        EXPECT_EQ(boxes_[0].text, cp1251(lang().question));
        if (answer == BoxAnswer::No) {
            EXPECT_EQ(boxes_[1].caption, cp1251(lang().errorCaption));
            EXPECT_EQ(boxes_[1].text, cp1251(lang().programWillClose));
        }
    }
}

TEST_P(InterfaceTextWindow, WindowThatCannotBeMadeIsReported) {
    // Without a video driver no window can be made: the game says so, and asks nothing about a
    // full-screen mode, since video itself failed. (A display is named, where the box could show:
    // with none the failure is only the missing session's line.)
    while (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    int status = 0;
    {
        ScopedEnv noVideo("SDL_VIDEODRIVER", "brikavela-no-such-driver");
        ScopedEnv display("DISPLAY", ":brikavela-no-such-display");
        status = runBrikavela({});
    }
    EXPECT_NE(status, 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, cp1251(lang().errorCaption));
    EXPECT_EQ(boxes_[0].text, cp1251(lang().windowCreationError));
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, InterfaceTextWindow, ::testing::ValuesIn(kLanguages),
                         languageName);

} // namespace
