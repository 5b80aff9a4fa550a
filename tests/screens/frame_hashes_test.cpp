// Every screen, frame by frame, against the hashes of the frames it showed when they were taken:
// the menu with each title quality, entrance and refresh mode, both games on full boards with
// messages at several brightnesses, the game-over sequence and the name box, the results screen
// of each table (long names too), the frame scaled onto two desktops, and every frame of the
// committed journals. Any change of a single pixel shows as a changed hash; what changed is for
// whoever changed it to justify before the hashes are taken again (see frame_hashes/README).
//
// BRIK_WRITE_FRAME_HASHES=1 brik_tests_frame_hashes takes the hashes again: each test then writes
// what it saw into its file under frame_hashes/ instead of comparing. BRIK_FRAME_PICTURES=DIR
// also saves every frame there as a PNG, to look at what a changed hash shows.
#include "game/game_record.h"
#include "game/game_start.h"
#include "game/score_messages.h"
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/virtual_keys.h"
#include "render/frame.h"
#include "render/game_screen.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "shell/display_window.h"
#include "shell/journal.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/colour_marks.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "state/menu_state.h"
#include "title/title_animation.h"
#include "title/title_image.h"
#include "tools/png_writer.h"

#include "tests/support/committed_journals.h"
#include "tests/support/whole_program_test.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kHashDirectory = fs::path(BRIK_FRAME_HASH_DIR);
const fs::path kJournals = fs::path(BRIK_JOURNAL_DIR);

bool writingHashes() {
    const char* value = std::getenv("BRIK_WRITE_FRAME_HASHES");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// FNV-1a, 64 bits, over the frame's bytes.
uint64_t hashBytes(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (uint8_t b : bytes) {
        hash = (hash ^ b) * 0x100000001b3ULL;
    }
    return hash;
}

std::string hexOf(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Frame name -> hash, as a hash file holds them.
using HashList = std::map<std::string, std::string>;

constexpr const char* kFileNote =
    "# Hashes of whole frames (FNV-1a 64 over the RGB rows read back, bottom row first).\n"
    "# Taken with: BRIK_WRITE_FRAME_HASHES=1 build/tests/screens/brik_tests_frame_hashes\n"
    "# A changed hash is a changed picture: say why before taking them again (README).\n";

HashList readHashFile(const fs::path& path) {
    HashList list;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t space = line.rfind(' ');
        if (space != std::string::npos) {
            list[line.substr(0, space)] = line.substr(space + 1);
        }
    }
    return list;
}

void writeHashFile(const fs::path& path, const HashList& list) {
    std::ofstream out(path);
    out << kFileNote;
    for (const auto& [name, hash] : list) {
        out << name << ' ' << hash << '\n';
    }
}

// Compares what a test saw with its file, or, when taking the hashes, replaces in the file the
// frames whose names start with prefix by what it saw.
void checkAgainstFile(const std::string& fileName, const std::string& prefix,
                      const HashList& everything) {
    HashList seen;
    for (const auto& [name, hash] : everything) {
        if (name.rfind(prefix, 0) == 0) {
            seen[name] = hash;
        }
    }
    const fs::path path = kHashDirectory / fileName;
    HashList stored = readHashFile(path);
    if (writingHashes()) {
        for (auto it = stored.begin(); it != stored.end();) {
            it = it->first.rfind(prefix, 0) == 0 ? stored.erase(it) : std::next(it);
        }
        stored.insert(seen.begin(), seen.end());
        writeHashFile(path, stored);
        std::printf("wrote %zu hashes of %s to %s\n", seen.size(), prefix.c_str(), path.c_str());
        return;
    }
    ASSERT_FALSE(seen.empty());
    int changed = 0;
    for (const auto& [name, hash] : seen) {
        const auto it = stored.find(name);
        if (it == stored.end()) {
            ADD_FAILURE() << name << ": no stored hash in " << path;
        } else if (it->second != hash && ++changed <= 10) {
            ADD_FAILURE() << name << ": the frame changed (hash " << hash << ", stored "
                          << it->second << ")";
        }
    }
    if (changed > 10) {
        ADD_FAILURE() << changed << " frames changed, the first 10 listed above";
    }
    for (const auto& [name, hash] : stored) {
        if (name.rfind(prefix, 0) == 0 && seen.count(name) == 0) {
            ADD_FAILURE() << name << ": stored in " << path << " but no longer drawn";
        }
    }
}

// Saves rows of RGB bytes, bottom row first, as a PNG named after the frame in the directory
// BRIK_FRAME_PICTURES names, if it names one.
void savePicture(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb) {
    const char* directory = std::getenv("BRIK_FRAME_PICTURES");
    if (directory == nullptr || *directory == '\0' || width <= 0 || height <= 0) {
        return;
    }
    std::string file = name;
    std::replace_if(
        file.begin(), file.end(), [](char c) { return c == '/' || c == ' '; }, '_');
    std::vector<uint8_t> topDown(rgb.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgb.begin() + static_cast<ptrdiff_t>((height - 1 - y) * row), row,
                    topDown.begin() + static_cast<ptrdiff_t>(y * row));
    }
    fs::create_directories(directory);
    writePng((fs::path(directory) / (file + ".png")).string(), width, height, 3, topDown);
}

// The hash of the frame drawn since the last present, or of the one just presented.
std::string currentFrameHash(const std::string& name) {
    glFinish();
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> rgb = readFrame(width, height);
    EXPECT_EQ(width, kDisplayWidth);
    EXPECT_EQ(height, kDisplayHeight);
    savePicture(name, width, height, rgb);
    return hexOf(hashBytes(rgb));
}

// The title as a new process has it: a black image, no single render due.
void startTitleAfresh() {
    createTitleImages();
    singleRenderPending = false;
}

// ---------------------------------------------------------------------------------------------
// Screens set up by hand, each frame drawn by the game's own update and frame steps.

constexpr uint32_t kSceneSeed = 1234;
constexpr int32_t kSceneStart = 60000;

class ScreenFrames : public WholeProgramTest {
  protected:
    ScreenFrames() : WholeProgramTest("brik_frame_hashes") {}

    void SetUp() override {
        WholeProgramTest::SetUp();
        setClock(kSceneStart);
        ASSERT_TRUE(unpackFontImage(findResource(kResourceRcData, kFontResourceId)));
        resetHighScores();
        clearKeyTables();
        platformSrand(kSceneSeed);
        buildMenuTree();
        buildGameData();
        colourMarksShown = false; // the game's own picture, whatever an earlier test chose
        startTitleAfresh();
        initTitleAnimation();
        entranceMode = 0;
        appState = kAppMenu;
        windowActive = 1;
        ASSERT_TRUE(openDisplayWindow(texts::kWindowTitle, kDisplayWidth, kDisplayHeight,
                                      kDisplayBits, false));
    }

    void TearDown() override {
        closeDisplayWindow();
        releaseGameData();
        releaseMenuList(menuStack[0]);
        menuStack[0] = nullptr;
        menuDepth = 0;
        appState = kAppMenu;
        clearKeyTables();
        WholeProgramTest::TearDown();
    }

    static void setClock(int32_t t) {
        setFakeClock(t);
        frameClock = t;
    }

    // One frame at time t through the loop's own steps, its hash kept under name.
    void frame(const std::string& name, int32_t t) {
        setClock(t);
        frameStep();
        seen_[name] = currentFrameHash(name);
    }

    // Frames every step ms from `from` up to `to`, kept under name/t.
    void framesEvery(const std::string& name, int32_t from, int32_t to, int32_t step) {
        for (int32_t t = from; t <= to; t += step) {
            frame(name + "/" + std::to_string(t), t);
        }
    }

    // The current frame as presentFrame scales it onto a desktop of this size.
    void scaled(const std::string& name, int width, int height) {
        const std::vector<uint8_t> rgb = scaleFrameForTests(width, height);
        savePicture(name, width, height, rgb);
        seen_[name] = hexOf(hashBytes(rgb));
    }

    // A key pressed for the next update step.
    // A key-down as the menu sees it: pending in the key table, and the latest key pressed.
    static void press(uint8_t key) {
        keyStateTable[key] = 1;
        lastKeyDown = key;
        ++keyDownCount;
    }

    void check(const std::string& prefix) { checkAgainstFile("screens.hashes", prefix, seen_); }

    HashList seen_;
};

void setTitleOptions(int quality, int speed, int refresh) {
    titleOptionEntry(kTitleQualityOption)->value = static_cast<int8_t>(quality);
    titleOptionEntry(kTitleWaveSpeedOption)->value = static_cast<int8_t>(speed);
    titleOptionEntry(kTitleRefreshOption)->value = static_cast<int8_t>(refresh);
}

// The menu at each title quality, rendering at 100 Hz with the fast wave, and at 5 Hz with the
// slow one: frames that render, frames that only draw the last render.
TEST_F(ScreenFrames, MenuAtEachTitleQuality) {
    static const char* const names[] = {"fast", "blur", "double-blur", "3d-blur"};
    for (int quality = 0; quality < 4; ++quality) {
        setTitleOptions(quality, 3, 6);
        const std::string name = std::string("menu/quality-") + names[quality];
        framesEvery(name + "/100hz", kSceneStart + 20000 * quality,
                    kSceneStart + 20000 * quality + 70, 7);
        setTitleOptions(quality, 1, 2);
        framesEvery(name + "/5hz", kSceneStart + 20000 * quality + 1000,
                    kSceneStart + 20000 * quality + 1500, 125);
    }
    check("menu/quality-");
}

// The start-up fade over the menu, and each of the four entrances of the title.
TEST_F(ScreenFrames, MenuStartUpFadeAndEntrances) {
    closeDisplayWindow();
    setClock(0);
    platformSrand(kSceneSeed);
    initTitleAnimation();
    ASSERT_TRUE(
        openDisplayWindow(texts::kWindowTitle, kDisplayWidth, kDisplayHeight, kDisplayBits, false));
    for (int32_t t : {1, 19, 1003, 2611, 4999, 5099, 5100, 5150}) {
        frame("menu/start-up/" + std::to_string(t), t);
    }
    for (int8_t mode = 1; mode <= 4; ++mode) {
        const int32_t start = kSceneStart + 40000 * mode;
        entranceMode = mode;
        entranceStart = start;
        for (int32_t dt : {0, 1, 1000, 2507, 4999, 5000, 5001, 7500, 14999, 15001, 15100}) {
            frame("menu/entrance-" + std::to_string(mode) + "/" + std::to_string(dt), start + dt);
        }
    }
    check("menu/start-up/");
    check("menu/entrance-");
}

// The two 0 Hz modes after periodic rendering: the single flat render, then the still or the
// colour-cycling tint; and the wave switched off.
TEST_F(ScreenFrames, MenuTitleRefreshModes) {
    setTitleOptions(2, 2, 4);
    framesEvery("menu/refresh/25hz", kSceneStart, kSceneStart + 200, 40);
    setTitleOptions(2, 2, 1);
    framesEvery("menu/refresh/0hz", kSceneStart + 300, kSceneStart + 600, 150);
    setTitleOptions(2, 2, 0);
    framesEvery("menu/refresh/0hz-colours", kSceneStart + 700, kSceneStart + 4700, 333);
    setTitleOptions(1, 0, 5);
    framesEvery("menu/refresh/50hz-no-wave", kSceneStart + 5000, kSceneStart + 5100, 25);
    check("menu/refresh/");
}

// Every level of the menu through its own keys: the root, the games, the options with their
// values changed, the choice of table with its heading, the exit question.
TEST_F(ScreenFrames, MenuLevels) {
    int32_t t = kSceneStart;
    auto step = [&](const std::string& name, std::initializer_list<uint8_t> keys) {
        for (uint8_t key : keys) {
            press(key);
            t += 40;
            setClock(t);
            frameStep();
        }
        t += 45;
        frame("menu/levels/" + name, t);
        frame("menu/levels/" + name + "+", t + 23);
    };
    setClock(t);
    step("root", {});
    step("root-down", {kVkDown});
    step("new-game", {kVkUp, kVkReturn});
    step("new-game-colour", {kVkDown});
    step("back", {kVkDown, kVkReturn});
    step("options", {kVkDown, kVkReturn});
    step("options-quality", {kVkRight});
    step("options-speed", {kVkDown, kVkLeft, kVkLeft});
    step("options-refresh", {kVkDown, kVkRight, kVkRight});
    step("options-controls", {kVkDown});
    step("controls", {kVkReturn});
    step("controls-waiting", {kVkDown, kVkReturn});
    step("controls-right-space", {kVkSpace});
    step("controls-back", {kVkDown, kVkDown, kVkDown, kVkDown, kVkDown, kVkReturn});
    step("options-sounds", {kVkDown, kVkRight});
    step("options-volume", {kVkDown, kVkLeft, kVkLeft, kVkLeft});
    step("options-marks", {kVkDown, kVkRight});
    step("options-language", {kVkDown, kVkRight, kVkRight});
    step("options-back", {kVkDown});
    step("tables", {kVkReturn, kVkDown, kVkReturn});
    step("tables-colour", {kVkDown});
    step("exit", {kVkEscape, kVkDown, kVkReturn});
    step("exit-yes", {kVkUp});
    check("menu/levels/");
}

// A message of the given colour drawn `remaining` ms before its end at `now`, of a 3 s life.
void addMessageEnding(int32_t now, int32_t remaining, const char* text, Colour3 colour) {
    constexpr int32_t kLife = 3000;
    const int32_t saved = frameClock;
    frameClock = now + remaining - kLife;
    addMessage(kOnlyPlayer, text, kLife, colour);
    frameClock = saved;
}

// A board filled to three rows below the top with one hole per row, joined cells of both kinds,
// every colour of the palette (most cells in its first five) and a locked cell above the well.
void fillBoard(GameRecord& record) {
    const LevelRecord& level = currentLevel(record);
    for (int column = 0; column < level.width; ++column) {
        for (int row = 0; row < level.height - 3; ++row) {
            const bool hole = column == (row * 3) % level.width;
            const int value =
                (column + row) % 7 == 0 ? 6 + (column * row) % 25 : 1 + (column * 3 + row) % 5;
            record.board.cells[boardIndex(column, row)] = hole ? 0 : static_cast<uint8_t>(value);
        }
    }
    for (int column = 0; column < level.width; ++column) {
        for (int row = 0; row < level.height - 3; ++row) {
            const bool here = record.board.cells[boardIndex(column, row)] != 0;
            if (here && column + 1 < level.width && (row + column) % 3 != 0 &&
                record.board.cells[boardIndex(column + 1, row)] != 0) {
                record.edges[boardIndex(column, row)].sides[kEdgeRight] = 1;
                record.edges[boardIndex(column + 1, row)].sides[kEdgeLeft] = 1;
            }
            if (here && row + 1 < level.height - 3 && (row + column) % 2 == 0 &&
                record.board.cells[boardIndex(column, row + 1)] != 0) {
                record.edges[boardIndex(column, row)].sides[kEdgeAbove] = 1;
                record.edges[boardIndex(column, row + 1)].sides[kEdgeBelow] = 1;
            }
        }
    }
    record.board.cells[boardIndex(level.width - 1, level.height + 2)] = 5;
}

// Message times whose fading colours lie clear of a rounding edge: no component times its
// brightness comes within a hundredth of a whole number, so the frames hold whichever way the
// brightness is computed.
const int32_t kMessageRemainders[] = {2777, 1733, 1333, 1613, 777, 333, 111, -1};
// The game frames are drawn this many ms after the first.
const int32_t kGameFrameOffsets[] = {0, 250, 1250, 1300, 1350, 1400};

bool clearOfRoundingEdges(int32_t remaining, Colour3 colour) {
    for (int32_t offset : kGameFrameOffsets) {
        const int32_t r = remaining - offset;
        for (uint8_t c : {colour.red, colour.green, colour.blue}) {
            const double shown = c * r / 500.0;
            if (c != 0 && r >= 0 && r < 500 && std::fabs(shown - std::round(shown)) < 0.01) {
                return false;
            }
        }
    }
    return true;
}

// Both games on full boards with a falling piece, the preview, the score and the time, and
// messages from half brightness through the fade to black, the piece held still.
TEST_F(ScreenFrames, GamesWithFullBoardsAndMessages) {
    const struct {
        const char* name;
        int8_t action;
    } games[] = {{"classic", kStartClassicAction}, {"colour", kStartColourAction}};
    const Colour3 colours[] = {{255, 170, 255}, cellPalette[1], cellPalette[2], cellPalette[3]};
    for (const auto& game : games) {
        int32_t t = kSceneStart + 3723000;
        setClock(t);
        startGame(game.action);
        GameRecord& record = *gameRecord;
        fillBoard(record);
        record.score = 98765;
        record.startTime = t - 3722000;
        record.lastStepTime = 1 << 30; // no gravity step while the frames are taken
        clearMessages(kOnlyPlayer);
        const int32_t shownAt = t + 500;
        for (size_t m = 0; m < 24; ++m) {
            const int32_t remaining = kMessageRemainders[m % std::size(kMessageRemainders)];
            const Colour3 colour = colours[m % std::size(colours)];
            ASSERT_TRUE(clearOfRoundingEdges(remaining, colour));
            addMessageEnding(shownAt, remaining,
                             m % 2 == 0 ? "+15 (Horizontal run of 3 cells)" : texts::kScoreLabel,
                             colour);
        }
        const std::string name = std::string("game/") + game.name;
        frame(name + "/first", shownAt + kGameFrameOffsets[0]);
        frame(name + "/later", shownAt + kGameFrameOffsets[1]);
        frame(name + "/second-on", shownAt + kGameFrameOffsets[2]);
        // The piece moves and turns; the board takes a new cell.
        press(kVkLeft);
        frame(name + "/moved", shownAt + kGameFrameOffsets[3]);
        press(kVkUp);
        frame(name + "/turned", shownAt + kGameFrameOffsets[4]);
        record.board.cells[boardIndex(1, currentLevel(record).height - 3)] = 7;
        frame(name + "/new-cell", shownAt + kGameFrameOffsets[5]);
        check(name + "/");
    }
}

// The colour game with its colour marks shown: the sign of each cell's colour over the full board,
// on the falling piece and in the preview, under the edge marks. With the marks off, the frames
// above are the game's own.
TEST_F(ScreenFrames, ColourGameWithColourMarks) {
    colourMarksShown = true;
    int32_t t = kSceneStart + 3723000;
    setClock(t);
    startGame(kStartColourAction);
    GameRecord& record = *gameRecord;
    fillBoard(record);
    record.score = 98765;
    record.startTime = t - 3722000;
    record.lastStepTime = 1 << 30; // no gravity step while the frames are taken
    clearMessages(kOnlyPlayer);
    frame("game/colour-marks/first", t + 500);
    press(kVkLeft);
    frame("game/colour-marks/moved", t + 550);
    press(kVkUp);
    frame("game/colour-marks/turned", t + 600);
    colourMarksShown = false;
    frame("game/colour-marks/off", t + 650);
    check("game/colour-marks/");
}

// The game-over sequence over a full colour board, from the first darkening to the name box
// with a name, a long name and an empty one; and the same after a pause in the menu.
TEST_F(ScreenFrames, GameOverAndNameBox) {
    int32_t t = kSceneStart;
    setClock(t);
    startGame(kStartColourAction);
    GameRecord& record = *gameRecord;
    fillBoard(record);
    record.score = 4321;
    record.lastStepTime = 1 << 30;
    record.gameOver = 1;
    record.startTime = 754000;
    record.gameOverTime = t;
    record.playerName[0] = '\0';
    clearMessages(kOnlyPlayer);
    for (int32_t d :
         {0, 1, 16, 1503, 2000, 2999, 3000, 3001, 3517, 4000, 4999, 5000, 5511, 6000, 7777}) {
        frame("game-over/d" + std::to_string(d), t + d);
    }
    std::strcpy(record.playerName, "Player 1");
    frame("game-over/name", t + 8000);
    std::string longName;
    while (longName.size() < 255) {
        longName += "W\xc6\xe8mw";
    }
    longName.resize(255);
    std::strcpy(record.playerName, longName.c_str());
    frame("game-over/long-name", t + 8100);
    record.playerName[0] = '\0';
    frame("game-over/empty-name", t + 8200);
    check("game-over/");
}

// A table of long names: every row 255 characters, Latin and Cyrillic, and the highest scores.
void fillWithLongNames(HighScoreTable& table) {
    for (int e = 0; e < kHighScoreRows; ++e) {
        std::string name;
        while (name.size() < 255) {
            name += e % 2 == 0 ? "WMW\xd9\xc6" : "\xc0\xe1\xe2 Abc ";
        }
        name.resize(255);
        std::strcpy(table[e].name, name.c_str());
        table[e].score = kMaxStoredScore - e;
    }
}

// The results screen of each table, switched back and forth, changed under it, left and
// opened again; and with long names.
TEST_F(ScreenFrames, ResultsOfEachTable) {
    int32_t t = kSceneStart;
    appState = kAppResults;
    for (uint8_t type : {uint8_t{0}, uint8_t{1}, uint8_t{0}, uint8_t{2}, uint8_t{1}}) {
        resultsTableType = type;
        t += 1117;
        frame("results/table-" + std::to_string(type) + "/" + std::to_string(t), t);
        frame("results/table-" + std::to_string(type) + "/" + std::to_string(t + 17), t + 17);
    }
    resultsTableType = 1;
    std::strcpy(colourHighScores[4].name, "\xcd\xee\xe2\xfb\xe9 player");
    colourHighScores[4].score = 12345;
    frame("results/changed-row", t + 100);
    colourHighScores[4].score = 12346;
    frame("results/changed-score", t + 131);
    press(kVkEscape);
    frame("results/left", t + 200);
    frame("results/menu", t + 250);
    resultsTableType = 0;
    appState = kAppResults;
    frame("results/again", t + 300);
    fillWithLongNames(classicHighScores);
    frame("results/long-names", t + 400);
    fillWithLongNames(colourHighScores);
    resultsTableType = 1;
    frame("results/long-names-colour", t + 443);
    check("results/");
}

// The frame as presentFrame scales it: filtered the whole way onto 1280 x 720, doubled and then
// filtered onto 1920 x 1080, exactly doubled onto 1280 x 960, in a window of odd size.
TEST_F(ScreenFrames, FramesScaledOntoDesktops) {
    const struct {
        int width;
        int height;
    } desktops[] = {{1280, 720}, {1920, 1080}, {1280, 960}, {801, 603}};
    appState = kAppResults;
    resultsTableType = 1;
    frame("scaled/results", kSceneStart + 100);
    for (const auto& d : desktops) {
        scaled("scaled/results/" + std::to_string(d.width) + "x" + std::to_string(d.height),
               d.width, d.height);
    }
    appState = kAppMenu;
    frame("scaled/menu", kSceneStart + 200);
    for (const auto& d : desktops) {
        scaled("scaled/menu/" + std::to_string(d.width) + "x" + std::to_string(d.height), d.width,
               d.height);
    }
    check("scaled/");
}

// ---------------------------------------------------------------------------------------------
// Every frame of the committed journals. The title's colours and wave read the clock on their
// own, so the replay sets the clock to each reading the journal gives.

class JournalFrames : public WholeProgramTest, public ::testing::WithParamInterface<std::string> {
  protected:
    JournalFrames() : WholeProgramTest("brik_journal_frames") {}
};

TEST_P(JournalFrames, EveryFrameAsStored) {
    Journal journal;
    ASSERT_TRUE(readJournal((kJournals / (GetParam() + ".journal")).string(), journal));
    const auto firstClock =
        std::find_if(journal.events.begin(), journal.events.end(),
                     [](const JournalEvent& e) { return e.kind == JournalEvent::ReadClock; });
    ASSERT_NE(firstClock, journal.events.end());
    setFakeClock(firstClock->clock);
    startTitleAfresh();
    LoopHooks hooks = replayHooks(journal);
    const std::function<int32_t()> readClock = hooks.readClock;
    hooks.readClock = [readClock]() {
        const int32_t t = readClock();
        setFakeClock(t);
        return t;
    };
    HashList seen;
    hooks.afterFrame = [&seen, this](int frames) {
        char name[32];
        std::snprintf(name, sizeof name, "frame %05d", frames);
        seen[name] = currentFrameHash(GetParam() + " " + name);
    };
    ASSERT_EQ(runBrikavela(hooks), 0);
    checkAgainstFile(GetParam() + ".hashes", "frame ", seen);
}

INSTANTIATE_TEST_SUITE_P(Play, JournalFrames, ::testing::ValuesIn(committedJournals(kJournals)),
                         [](const auto& info) { return info.param; });

} // namespace
