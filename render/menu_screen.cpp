// The menu screen: open level, highlight, heading, arrows, title, credits and start-up fade.
#include "render/menu_screen.h"

#include "game/game_record.h"
#include "language/translation.h"
#include "menu/menu_tree.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "resources/texts.h"
#include "state/app_state.h"
#include "state/font.h"
#include "title/title_animation.h"

#include <GL/gl.h>

namespace {

constexpr int32_t kCentreX = kMenuCentreX;
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kHeadingY = 340;
constexpr int32_t kCreditY = 1;
constexpr int32_t kPausedLineY = 50;
constexpr int32_t kCreditX = 1;

// The marching frame sits on the highlight's box: 6 pixels beside the row, 7 below the text.
constexpr int32_t kFrameInsetLeft = kHighlightInset;
// The inset counts once for each side, so the frame stays centred on the same x as the row.
constexpr int32_t kFrameExtraWidth = 2 * kHighlightInset;
constexpr int32_t kFrameDrop = kHighlightBelow;
constexpr int32_t kFrameHeight = kHighlightBelow + kHighlightAbove;
constexpr uint8_t kFrameDashOn = 5;
constexpr uint8_t kFrameDashOff = 2;
constexpr float kFrameMsPerStep = 20.0f;

constexpr int32_t kFadeMsPerStep = 20;
constexpr int32_t kFadeSteps = 256;

inline constexpr Colour3 kEntryColour{255, 255, 255};
inline constexpr Colour3 kHiddenArrowColour{0, 0, 0};
inline constexpr Colour3 kStoppedArrowColour{80, 80, 80};
inline constexpr Colour3 kOpenArrowColour{255, 255, 255};

// Corners of the double chevrons: tip, left and right corner of each triangle.
struct Chevron {
    // A tipY above baseY points the triangle up, one below it points it down.
    int32_t tipY;
    int32_t baseY;
};
constexpr int32_t kChevronHalfWidth = 9;
// In each pair one triangle's tip touches the other's base: the upper arrow's first tip and second
// base are both at 371.
constexpr Chevron kUpArrow[2] = {{371, 362}, {380, 371}};
constexpr Chevron kDownArrow[2] = {{102, 111}, {111, 120}};

// Turns a missing list or an index outside it into null, so callers can pass selection and scroll
// values unchecked and draw nothing for a bad one.
const MenuItem* entryAt(const MenuList* list, int index) {
    if (list == nullptr || list->items == nullptr || index < 0 || index >= list->itemCount) {
        return nullptr;
    }
    return &list->items[index];
}

// The option caption a value entry shows, or null when it has none to show.
const char* currentOption(const MenuItem& item) {
    // The index must be below both the entry's own count and kMaxMenuOptions, so a count larger
    // than that limit cannot lead the lookup past it.
    if (item.optionCount <= 0 || item.value < 0 || item.value >= item.optionCount ||
        item.value >= kMaxMenuOptions) {
        return nullptr;
    }
    return item.options[item.value];
}

// The highlight goes first because its box covers the pixels the frame runs on. With a halfWidth
// of 100 and the inset of 6, the frame starts at x 214 and is 212 wide, ending at 425.
void drawSelection(const MenuItem& item, int32_t ys) {
    const int32_t halfWidth = halfOf(highlightWidth(item));
    drawMenuHighlight(halfWidth, ys);
    drawAntsFrame(kCentreX - kFrameInsetLeft - halfWidth, ys - kFrameDrop,
                  2 * halfWidth + kFrameExtraWidth, kFrameHeight, kFrameDashOn, kFrameDashOff,
                  false, kFrameMsPerStep);
}

void drawEntry(const MenuItem& item, int32_t y) {
    if (item.kind != kMenuValue) {
        drawTextPoints(centredX(textWidth(item.caption)), y, item.caption, 1);
        return;
    }
    // Caption and option share one row width: with hr at 100 the caption starts at x 220 and the
    // option ends at 420, whatever its length.
    const int32_t hr = halfOf(rowWidth);
    drawTextPoints(kCentreX - hr, y, item.caption, 1);
    if (const char* option = currentOption(item); option != nullptr) {
        drawTextPoints(kCentreX + hr - textWidth(option), y, option, 1);
    }
}

// The heading of the entry that opened the current level, if it has one.
void drawHeading() {
    // The top level has no opener. Deeper ones find it through the parent level's selection, which
    // must therefore stay unchanged while the child level is open.
    if (menuDepth <= 0 || menuDepth >= kMenuStackSize) {
        return;
    }
    const MenuItem* opener = entryAt(menuStack[menuDepth - 1], menuSelection[menuDepth - 1]);
    if (opener == nullptr || opener->header == nullptr || opener->header[0] == '\0') {
        return;
    }
    setColour(kEntryColour);
    drawTextPoints(centredX(textWidth(opener->header)), kHeadingY, opener->header, 1);
}

void drawChevron(const Chevron (&arrow)[2], ArrowState state) {
    setColour(arrowColour(state));
    // The two arrows wind in opposite directions, so both show only while face culling is off, as
    // it is by default in OpenGL.
    glBegin(GL_TRIANGLES);
    for (const Chevron& c : arrow) {
        glVertex2i(kCentreX, c.tipY);
        glVertex2i(kCentreX - kChevronHalfWidth, c.baseY);
        glVertex2i(kCentreX + kChevronHalfWidth, c.baseY);
    }
    glEnd();
}

void drawOpenLevel() {
    if (menuDepth < 0 || menuDepth >= kMenuStackSize) {
        return;
    }
    const MenuList* list = menuStack[menuDepth];
    if (list == nullptr || list->items == nullptr) {
        return;
    }
    const int n = list->itemCount;
    const int sel = menuSelection[menuDepth];
    const int top = menuScrollTop[menuDepth];
    const MenuLayout layout = menuLayout(n, top);

    const MenuItem* selected = entryAt(list, sel);
    // A selection scrolled out of the visible rows gets no highlight. A visible one is drawn
    // before the texts, which would otherwise be covered.
    if (selected != nullptr && sel >= top && sel <= top + kMenuVisibleRows - 1) {
        drawSelection(*selected, menuEntryY(layout, sel, top));
    }
    // Drawing the selection leaves another colour set, so the text colour has to be set after it.
    setColour(kEntryColour);
    for (int i = top; i <= n - 1 && i < top + kMenuVisibleRows; ++i) {
        if (const MenuItem* item = entryAt(list, i); item != nullptr) {
            drawEntry(*item, menuEntryY(layout, i, top));
        }
    }
    drawHeading();
    drawChevron(kUpArrow, layout.up);
    drawChevron(kDownArrow, layout.down);
}

// A game left waiting in the menu says so on a line of its own, where the menu draws nothing
// else: above the credits, below the lowest entry and arrow.
void drawPausedGameLine() {
    // The null test must come before the record is read.
    if (gameResumable != 1 || gameRecord == nullptr || gameRecord->gameOver != 0) {
        return;
    }
    const char* line = translated(texts::kGamePaused);
    setColour(kEntryColour);
    drawTextPoints(centredX(textWidth(line)), kPausedLineY, line, 1);
}

void drawCredits() {
    setColour(kCreditColour);
    drawTextPoints(kCreditX, kCreditY, texts::kCreditLine, 1);
    drawTextPoints(kScreenWidth - textWidth(texts::kPortCreditLine), kCreditY,
                   texts::kPortCreditLine, 1);
}

} // namespace

int32_t centredX(int32_t width) {
    return kCentreX - halfOf(width);
}

// Falls from 255 by one every 20 ms: 205 at 1000 ms and 1 in the last step before kStartupFadeMs.
// From 5120 ms the remainder would wrap and give full black again, so callers must stop drawing it
// by then.
uint8_t startupFadeAlpha(int32_t t) {
    return static_cast<uint8_t>(255 - (t / kFadeMsPerStep) % kFadeSteps);
}

Colour3 arrowColour(ArrowState state) {
    switch (state) {
    case ArrowState::Stopped:
        return kStoppedArrowColour;
    case ArrowState::Open:
        return kOpenArrowColour;
    // A hidden arrow is still drawn, in black; an unlisted state ends up the same.
    case ArrowState::Hidden:
        break;
    }
    return kHiddenArrowColour;
}

void drawMenuScreen() {
    drawOpenLevel();
    drawTitle(frameClock);
    drawPausedGameLine();
    drawCredits();
    // The shade blends over what is already in the frame, so it has to come last to dim the whole
    // menu.
    if (frameClock < kStartupFadeMs) {
        drawScreenShade(startupFadeAlpha(frameClock));
    }
}
