// The game-over sequence over the game screen: shade, parting words, growing frame, name box.
#pragma once

#include <cstdint>

struct GameRecord;

// Milliseconds after the end at which each phase of the sequence begins.
constexpr int32_t kWordsPartFrom = 2000;   // the words start to ease apart
constexpr int32_t kFrameGrowsFrom = 3000;  // the shade stops deepening, the frame grows
constexpr int32_t kNameBoxFrom = 5000;     // the name box opens and typing begins
constexpr int32_t kWordsPartedFrom = 6000; // the words stand at their final places

// Heights of "ИГРА" and "ОКОНЧЕНА" at one moment of the sequence.
struct PartingWords {
    int32_t gameY = 0;
    int32_t overY = 0;
};

// A rectangle of the marching frame: lower-left corner, width and height.
struct FrameBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// Opacity of the shade d ms after the end: deepening to 199, then 200.
uint8_t gameOverShade(int32_t d);

// How far (in pixels) each word has moved d ms after the end, in single precision: an ease of
// 50 pixels over the four seconds from kWordsPartFrom.
float partingDistance(int32_t d);

// Where the two words stand d ms after the end.
PartingWords partingWords(int32_t d);

// The growing frame d ms after the end, for kFrameGrowsFrom <= d < kNameBoxFrom: from the point
// (320, 215) to 300 x 60 pixels.
FrameBox growingFrame(int32_t d);

// Draws the phase of the sequence of the record's gameOverTime at frameClock. From kNameBoxFrom on
// the box holds the record's playerName, under the prompt to type it when prompt is set.
void drawGameOverSequence(const GameRecord& record, bool prompt);

// Draws the phase of the sequence of the record's gameOverTime at frameClock; from kNameBoxFrom
// on, runs one step of the name entry after drawing the box.
void drawGameOver(GameRecord& record);
