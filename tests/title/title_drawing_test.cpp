/*
 * Draws the title into a real GL context and checks what lands in the frame, in the texture and in
 * the global render state. The fixture swaps in a block font, builds the menu tree that holds the
 * options and pins the clock, so each frame depends only on the time passed to drawFrame and on
 * the globals a test sets first. Expected frames come either from a hand-made image with coloured
 * quarters or from repeating the paint and blur calls at the same fake time. The fixture's helpers
 * read back both the frame and the texture. Nearly all of this state is global, so SetUp must set
 * it and TearDown must put it back.
 */
#include "title/title_animation.h"
#include "title/title_image.h"
#include "title/title_paint.h"
#include "title/title_texture.h"

#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "resources/texts.h"
#include "state/font.h"
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The frame is one pixel smaller each way than the 641 x 481 drawing space, so a drawing unit is
// slightly less than a pixel and edges shift by up to one pixel towards the upper right.
constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;
// Frame rows the title quad covers at rest: 381..480 in the 641 x 481 drawing space.
constexpr int32_t kStripLowestRow = 380;
// The quad's top at 480 maps to 480 x 480 / 481 = 479.002. Row 478 has its centre at 478.5 and is
// covered; row 479 is not. The right edge gives column 638 in the same way.
constexpr int32_t kStripHighestRow = 478;
// Last frame column the quad covers: x 640 of the 641 units wide space.
constexpr int32_t kStripRightColumn = 638;

// A title drawn in a real context: the menu tree for the options, a font whose title letters
// are solid blocks (so the painted word covers most of the image), the fake clock, and a fresh
// title texture.
class TitleDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context_ = std::make_unique<GlTestContext>();
        ASSERT_TRUE(context_->ok());
        // The real font is copied before it is blanked, because the table is global and TearDown
        // needs the copy.
        savedGlyphs_ = glyphTable;
        glyphTable = GlyphTable{};
        for (const char* c = texts::kTitleWord; *c != '\0'; ++c) {
            // The cast keeps the index non-negative where char is signed. A letter that occurs
            // twice just gets the same block again.
            GlyphEntry& glyph = glyphTable.glyphs[static_cast<uint8_t>(*c)];
            glyph.width = 16;
            for (uint8_t& pixel : glyph.pixels) {
                pixel = 1;
            }
        }
        // The tree must exist before setOptions, which writes through the option entries without a
        // null check.
        buildMenuTree();
        // Quality 0 applies no blur, and refresh value 4 means a render once more than 40 ms have
        // passed.
        setOptions(0, 2, 4);
        setFakeClock(10000);
        createTitleImages(); // an opening after other tests' renders would keep theirs
        ASSERT_TRUE(createTitleTexture());
        entranceMode = 0;
        singleRenderPending = false;
        // Equal to the fake clock, so the first periodic render is due at 10041 and not earlier.
        lastRenderTime = 10000;
        refreshInterval = 0;
    }

    void TearDown() override {
        releaseMenuList(menuStack[0]);
        // The released list must not stay reachable: option lookups go through the tree and have
        // to find none after this.
        menuStack[0] = nullptr;
        glyphTable = savedGlyphs_;
        clearFakeClock();
        context_.reset();
    }

    // Needs a built menu tree. The values are written straight into the entries, and drawTitle
    // picks them up on its next call.
    static void setOptions(int8_t quality, int8_t speed, int8_t refresh) {
        titleOptionEntry(kTitleQualityOption)->value = quality;
        titleOptionEntry(kTitleWaveSpeedOption)->value = speed;
        titleOptionEntry(kTitleRefreshOption)->value = refresh;
    }

    // One menu frame's worth of title at frame time and clock now.
    void drawFrame(int32_t now) {
        // The clock is set as well as the argument because painting takes its colours and wave
        // from the clock. Clearing first means lit pixels can come only from this draw.
        setFakeClock(now);
        context_->clear();
        drawTitle(now);
    }

    // The texture's texels as uploaded.
    static std::vector<uint8_t> textureTexels() {
        // Leaves titleTexture bound and the pack alignment at 1, which later texture queries in
        // the tests rely on. Alignment 1 gives rows without padding, matching the layout of
        // titleImage.pixels.
        std::vector<uint8_t> texels(512 * 128 * 3);
        glBindTexture(GL_TEXTURE_2D, titleTexture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    // Uploads an image with distinct quarters: lower left red, lower right blue, upper half
    // green, so the quad's orientation and tint can be read off the frame.
    static void uploadQuarters() {
        // Fills both titleImage and the current texture, as if the quarters had been rendered, but
        // leaves lastRenderTime alone. A test that wants to keep the quarters must therefore
        // choose a mode that does not render. No texel is black, so the lit bounds of a frame are
        // the edges of the quad.
        for (int32_t y = 0; y < 128; ++y) {
            for (int32_t x = 0; x < 512; ++x) {
                // The upper half is decided first, so x matters only for rows 0 to 63.
                const Colour3 colour = y >= 64   ? Colour3{0, 255, 0}
                                       : x < 256 ? Colour3{255, 0, 0}
                                                 : Colour3{0, 0, 255};
                setPixel(titleImage, x, y, colour);
            }
        }
        glBindTexture(GL_TEXTURE_2D, titleTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 512, 128, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     titleImage.pixels.data());
    }

    // The start values are inside out, so the first lit pixel replaces all four bounds. In a black
    // frame count stays 0 and the bounds mean nothing.
    struct LitBounds {
        int32_t count = 0;
        int32_t left = kFrameWidth;
        int32_t right = -1;
        int32_t bottom = kFrameHeight;
        int32_t top = -1;
    };

    LitBounds litBounds() const {
        const std::vector<uint8_t> frame = context_->frame();
        LitBounds bounds;
        for (int32_t y = 0; y < kFrameHeight; ++y) {
            for (int32_t x = 0; x < kFrameWidth; ++x) {
                // Frame rows count from the bottom, so the title strip at the top of the screen
                // has the high row numbers.
                const uint8_t* p = &frame[(static_cast<size_t>(y) * kFrameWidth + x) * 3];
                if (p[0] != 0 || p[1] != 0 || p[2] != 0) {
                    ++bounds.count;
                    bounds.left = std::min(bounds.left, x);
                    bounds.right = std::max(bounds.right, x);
                    bounds.bottom = std::min(bounds.bottom, y);
                    bounds.top = std::max(bounds.top, y);
                }
            }
        }
        return bounds;
    }

    // A tolerance of 2 per channel absorbs rounding when the tint is multiplied in and the texels
    // are filtered.
    static void expectNear(std::array<uint8_t, 3> actual, Colour3 expected, const char* where) {
        EXPECT_NEAR(actual[0], expected.red, 2) << where;
        EXPECT_NEAR(actual[1], expected.green, 2) << where;
        EXPECT_NEAR(actual[2], expected.blue, 2) << where;
    }

    std::unique_ptr<GlTestContext> context_;

  private:
    GlyphTable savedGlyphs_;
};

TEST_F(TitleDrawingTest, TextureIsCreatedBlackAtFullSizeWithLinearFiltering) {
    EXPECT_NE(titleTexture, 0u);
    EXPECT_EQ(glIsTexture(titleTexture), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
    GLint value = 0;
    // These queries read whichever texture is bound, so they also depend on creation leaving
    // titleTexture bound.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 512);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
    EXPECT_EQ(value, 128);
    // GL's default minifying filter uses mipmaps. With only level 0 uploaded, the texture would be
    // incomplete under it and would not be sampled.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    EXPECT_EQ(textureTexels(), std::vector<uint8_t>(512 * 128 * 3, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TitleDrawingTest, FirstFrameIsBlackAndTheRenderShowsFromTheNextFrameInTheTopStripOnly) {
    // 41 ms after the last render, so this frame renders, but it draws its quad with the old
    // texture and the new image shows one frame later.
    drawFrame(10041);
    EXPECT_EQ(litBounds().count, 0) << "the texture was created black";
    EXPECT_EQ(lastRenderTime, 10041);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);

    // Only 1 ms has passed, so nothing renders again and the image still matches what the frame
    // shows.
    drawFrame(10042);
    const LitBounds lit = litBounds();
    // The strip is 99 rows of 639 columns, 63261 pixels. The bound of 38400 asks for about 60
    // percent of them, which leaves room for gaps between the letters.
    EXPECT_GT(lit.count, 640 * 60);
    EXPECT_GE(lit.bottom, kStripLowestRow);
    EXPECT_LE(lit.top, kStripHighestRow);
    EXPECT_LE(lit.left, 20);
    EXPECT_GE(lit.right, 620);
    EXPECT_EQ(textureTexels(), titleImage.pixels);
}

TEST_F(TitleDrawingTest, ARenderFillsTheSpareTextureWhileTheFrameKeepsTheImageItDrewWith) {
    uploadQuarters();
    const std::vector<uint8_t> quarters = titleImage.pixels;
    // The two names are noted before the frame because the render swaps them.
    const unsigned int drawnWith = titleTexture;
    const unsigned int spare = titleSpareTexture;
    ASSERT_NE(drawnWith, spare);
    ASSERT_EQ(glIsTexture(spare), GL_TRUE);

    setOptions(0, 2, 4);
    // Exactly 41 ms before the frame, one more than the 40 ms interval, so this frame is sure to
    // render.
    lastRenderTime = 20000 - 41;
    drawFrame(20000);
    ASSERT_EQ(lastRenderTime, 20000) << "the frame rendered";
    expectNear(context_->pixel(100, 390), {255, 0, 0}, "the frame shows the image it drew with");
    EXPECT_EQ(titleTexture, spare);
    EXPECT_EQ(titleSpareTexture, drawnWith);
    EXPECT_EQ(textureTexels(), titleImage.pixels) << "the next frame draws the new image";
    GLint filter = 0;
    // textureTexels has just bound the former spare, so this checks that the second texture got
    // the linear filter too.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);

    std::vector<uint8_t> old(512 * 128 * 3);
    // Bound by its noted name, since titleTexture now refers to the other texture.
    glBindTexture(GL_TEXTURE_2D, drawnWith);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, old.data());
    EXPECT_EQ(old, quarters) << "the texture the frame drew with is left as it was";
}

TEST_F(TitleDrawingTest, ImageRowZeroLiesAlongTheStripsLowerEdgeAndTheTintMultipliesTexels) {
    uploadQuarters();
    setOptions(0, 2, kRefreshStill);
    // SetUp cleared singleRenderPending, so the still mode has no render owing and the quarters
    // survive, although ten seconds have passed.
    drawFrame(20000);
    EXPECT_EQ(lastRenderTime, 10000) << "a still mode with nothing pending renders nothing";
    // The strip spans rows 380 to 478 and its middle is near row 430, so row 390 samples the lower
    // half of the image and row 470 the upper. Image column 256 falls near frame column 320,
    // between the samples at 100 and 540.
    expectNear(context_->pixel(100, 390), {255, 0, 0}, "lower left");
    expectNear(context_->pixel(540, 390), {0, 0, 255}, "lower right");
    expectNear(context_->pixel(320, 470), {0, 255, 0}, "upper half");
    expectNear(context_->pixel(320, 370), {0, 0, 0}, "below the strip");

    // The colour-cycling mode at frame time 1500 tints (105, 220, 219).
    setOptions(0, 2, kRefreshColourCycle);
    setFakeClock(1500);
    context_->clear();
    drawTitle(1500);
    // A full channel of 255 takes the value of the tint, here 105, and a zero channel stays 0
    // whatever the tint.
    expectNear(context_->pixel(100, 390), {105, 0, 0}, "tinted lower left");
    expectNear(context_->pixel(540, 390), {0, 0, 219}, "tinted lower right");
    expectNear(context_->pixel(320, 470), {0, 220, 0}, "tinted upper half");
}

TEST_F(TitleDrawingTest, EntranceAnimationsMoveAndFadeTheQuad) {
    uploadQuarters();
    setOptions(0, 2, kRefreshStill);
    // Bounds 1000 ms into each entrance. In mode 1 the right edge is at 640 - 513 = 127 units, or
    // 126.8 pixels, so column 126 is the last one covered. In mode 3 the lower edge is at 381 + 81
    // = 462 units, or 461.04 pixels, so row 461 is the first.
    const struct {
        int8_t mode;
        int32_t left, right, bottom, top;
    } cases[] = {
        {2, 512, kStripRightColumn, kStripLowestRow, kStripHighestRow}, // ox 513
        {1, 0, 126, kStripLowestRow, kStripHighestRow},                 // ox -513
        {3, 0, kStripRightColumn, 461, 479}, // oy 81, cut by the top edge
    };
    for (const auto& c : cases) {
        entranceMode = c.mode;
        entranceStart = 19000;
        drawFrame(20000);
        const LitBounds lit = litBounds();
        // Where the quad runs off the frame, the last lit column can be 639 instead of 638, which
        // the tolerance of 1 allows.
        EXPECT_NEAR(lit.left, c.left, 1) << int{c.mode};
        EXPECT_NEAR(lit.right, c.right, 1) << int{c.mode};
        EXPECT_NEAR(lit.bottom, c.bottom, 1) << int{c.mode};
        EXPECT_NEAR(lit.top, c.top, 1) << int{c.mode};
        EXPECT_EQ(entranceMode, c.mode);
    }

    entranceMode = 4;
    entranceStart = 20000;
    drawFrame(20000);
    EXPECT_EQ(litBounds().count, 0) << "the fade starts black";
    // 7500 ms into the fade the tint is 127, half of 255.
    entranceStart = 12500;
    drawFrame(20000);
    expectNear(context_->pixel(100, 390), {127, 0, 0}, "half faded");
}

TEST_F(TitleDrawingTest, EntranceEndsOnceAndTheQuadRestsAtHome) {
    uploadQuarters();
    setOptions(0, 2, kRefreshStill);
    for (int8_t mode : {int8_t{1}, int8_t{2}, int8_t{3}, int8_t{4}}) {
        entranceMode = mode;
        entranceStart = 0;
        // The entrance started at 0, so 15001 ms have elapsed and this frame ends it.
        drawFrame(15001);
        EXPECT_EQ(entranceMode, 0) << int{mode};
        // The resting place is measured on the next frame, which is drawn wholly with mode 0.
        drawFrame(15002);
        const LitBounds lit = litBounds();
        EXPECT_EQ(lit.left, 0) << int{mode};
        EXPECT_EQ(lit.right, kStripRightColumn) << int{mode};
        EXPECT_GE(lit.bottom, kStripLowestRow) << int{mode};
        EXPECT_LE(lit.top, kStripHighestRow) << int{mode};
        expectNear(context_->pixel(100, 390), {255, 0, 0}, "at rest");
    }
}

TEST_F(TitleDrawingTest, PeriodicRefreshNeedsStrictlyMoreThanTheInterval) {
    // 10040 - 10000 is exactly 40 and does not count as due; one millisecond more does.
    drawFrame(10040);
    EXPECT_EQ(lastRenderTime, 10000);
    EXPECT_FALSE(singleRenderPending);
    drawFrame(10041);
    EXPECT_EQ(lastRenderTime, 10041);
    // A periodic render leaves a single render owing, which a later switch to a still mode uses
    // up.
    EXPECT_TRUE(singleRenderPending);
    EXPECT_EQ(refreshInterval, 40);

    setOptions(0, 2, 2); // 5 Hz
    // 10241 - 10041 is exactly 200, so this frame must not render, while 10242 must.
    drawFrame(10241);
    EXPECT_EQ(lastRenderTime, 10041);
    drawFrame(10242);
    EXPECT_EQ(lastRenderTime, 10242);
    EXPECT_EQ(refreshInterval, 200);
}

TEST_F(TitleDrawingTest, StillModeRendersOneFlatTitleAfterPeriodicRenderingAndThenNothing) {
    setOptions(0, 3, 4);
    drawFrame(10100);
    ASSERT_TRUE(singleRenderPending);

    setOptions(0, 3, kRefreshStill);
    // Only 10 ms after the last render, so the interval cannot be the cause; the pending single
    // render is.
    drawFrame(10110);
    EXPECT_EQ(lastRenderTime, 10110);
    EXPECT_FALSE(singleRenderPending);
    EXPECT_EQ(titleOptionEntry(kTitleWaveSpeedOption)->value, 3);

    // The single render used speed 0 although the option says fast.
    TitleImage flat{512, 128, std::vector<uint8_t>(512 * 128 * 3, 0)};
    // The fake clock still stands at 10110, so painting here gives the same colours as the render
    // did.
    paintTitleText(flat, 0, 0, texts::kTitleWord, 0);
    EXPECT_EQ(titleImage.pixels, flat.pixels);
    TitleImage moving{512, 128, std::vector<uint8_t>(512 * 128 * 3, 0)};
    paintTitleText(moving, 0, 0, texts::kTitleWord, 3);
    // Shows that speed 3 would look different at this clock value, so the match with the flat
    // image means something.
    EXPECT_NE(titleImage.pixels, moving.pixels);

    drawFrame(20000);
    EXPECT_EQ(lastRenderTime, 10110);
    setOptions(0, 3, kRefreshColourCycle);
    drawFrame(30000);
    EXPECT_EQ(lastRenderTime, 10110) << "switching between the two still modes renders nothing";
    setOptions(0, 3, kRefreshStill);
    drawFrame(40000);
    EXPECT_EQ(lastRenderTime, 10110);
    EXPECT_EQ(titleImage.pixels, flat.pixels);
}

TEST_F(TitleDrawingTest, EachQualityAppliesItsFilterBeforeTheUpload) {
    // Qualities 0, 4 and 5 expect the painted text unfiltered, 1 a single buffered blur, 2 two of
    // them, and 3 the in-place blur.
    for (int8_t quality = 0; quality <= 5; ++quality) {
        setOptions(quality, 2, 4);
        const int32_t now = 20000 + quality * 1000;
        lastRenderTime = now - 41;
        drawFrame(now);
        ASSERT_EQ(lastRenderTime, now) << int{quality};

        TitleImage expected{512, 128, std::vector<uint8_t>(512 * 128 * 3, 0)};
        // Painted after drawFrame at the same clock value, so a difference can come only from the
        // filter.
        paintTitleText(expected, 0, 0, texts::kTitleWord, 2);
        if (quality == 1 || quality == 2) {
            // The buffered blur works through the global workImage and acts only on images of its
            // size, which expected has.
            blurBuffered(expected, 8);
        }
        if (quality == 2) {
            blurBuffered(expected, 8);
        }
        if (quality == 3) {
            blurInPlace(expected, 4);
        }
        EXPECT_EQ(titleImage.pixels, expected.pixels) << int{quality};
        EXPECT_EQ(textureTexels(), expected.pixels) << int{quality};
    }
}

TEST_F(TitleDrawingTest, WaveSwitchedOffStillRecoloursButKeepsTheLettersStill) {
    setOptions(0, 0, 4);
    // Far enough back that the frame at 10000 renders and first holds a real title.
    lastRenderTime = 0;
    drawFrame(10000);
    const std::vector<uint8_t> first = titleImage.pixels;
    drawFrame(10777);
    ASSERT_EQ(lastRenderTime, 10777);
    EXPECT_NE(titleImage.pixels, first);
    // Compares which pixels are lit, not their colours, since the colours move with the clock. The
    // assertion stops at the first mismatch instead of reporting thousands.
    for (size_t i = 0; i < first.size(); i += 3) {
        const bool wasLit = first[i] != 0 || first[i + 1] != 0 || first[i + 2] != 0;
        const bool isLit = titleImage.pixels[i] != 0 || titleImage.pixels[i + 1] != 0 ||
                           titleImage.pixels[i + 2] != 0;
        ASSERT_EQ(wasLit, isLit) << "pixel " << i / 3;
    }
}

// The texture goes with its context; the image of the last render does not, so every new
// context's texture starts with it and the title looks the same however often the display was
// reopened, also in the modes that render only once.
TEST_F(TitleDrawingTest, ReopeningTheDisplayUploadsTheLastRenderIntoTheNewTexture) {
    drawFrame(10041);
    drawFrame(10042);
    const std::vector<uint8_t> rendered = titleImage.pixels;
    ASSERT_NE(rendered, std::vector<uint8_t>(512 * 128 * 3, 0));
    const std::vector<uint8_t> shown = context_->frame();
    for (int reopening = 0; reopening < 3; ++reopening) {
        // The old context goes before the new one is made. Assigning directly would construct the
        // second while the first still existed.
        context_.reset();
        context_ = std::make_unique<GlTestContext>();
        ASSERT_TRUE(context_->ok());
        ASSERT_TRUE(createTitleTexture());
        EXPECT_EQ(titleImage.pixels, rendered) << reopening;
        EXPECT_EQ(workImage.pixels.size(), 512u * 128u * 3u);
        EXPECT_EQ(textureTexels(), rendered) << reopening;
        // Same frame time as the noted frame and 1 ms after the last render, so any difference
        // would come from the reopened texture.
        drawFrame(10042);
        EXPECT_EQ(lastRenderTime, 10041) << "nothing rendered again";
        EXPECT_EQ(context_->frame(), shown) << reopening;
    }
}

TEST_F(TitleDrawingTest, ImagesOfAnotherSizeAreMadeAnewAndBlack) {
    // White and of the wrong size, so a creation that kept or merely uploaded it would show.
    titleImage = TitleImage{4, 4, std::vector<uint8_t>(4 * 4 * 3, 255)};
    ASSERT_TRUE(createTitleTexture());
    EXPECT_EQ(titleImage.width, 512);
    EXPECT_EQ(titleImage.height, 128);
    EXPECT_EQ(titleImage.pixels, std::vector<uint8_t>(512 * 128 * 3, 0));
    EXPECT_EQ(textureTexels(), titleImage.pixels);
}

TEST_F(TitleDrawingTest, WithoutAMenuTreeTheStartValuesApply) {
    releaseMenuList(menuStack[0]);
    menuStack[0] = nullptr;
    ASSERT_EQ(titleOptionEntry(kTitleRefreshOption), nullptr);
    // With no entries to read, the same 40 ms rule holds as with refresh value 4.
    drawFrame(10040);
    EXPECT_EQ(lastRenderTime, 10000);
    drawFrame(10041);
    EXPECT_EQ(lastRenderTime, 10041);
    EXPECT_EQ(refreshInterval, 40);
    // TearDown releases menuStack[0], so the test hands back a tree as SetUp left it.
    buildMenuTree();
}

} // namespace
