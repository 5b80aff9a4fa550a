// The animation state shared by the menu highlight and every marching-ants frame.
#pragma once

#include "state/colour.h"

#include <cstdint>

// Colours of the highlight's triangle fan.
constexpr int kHighlightRingSize = 16;

// The 16 colours of the menu highlight: entry 0 the centre, 1..15 the ring vertices.
struct HighlightRing {
    // Centre colour first, then the colour of each ring vertex.
    Colour3 colours[kHighlightRingSize];
};

// The highlight's colours, filled by resetHighlightState.
extern HighlightRing highlightRing;
// Angle in radians of the highlight's first ring vertex; the menu update turns it.
extern float highlightAngle;
// Where the marching dashes stand, 1..dashOn + dashOff once a frame has been drawn.
extern int8_t antsPhase;
// Frame time in ms of the last dash step; 0 until the first frame is drawn.
extern int32_t antsLastStep;

// Fills highlightRing with its fixed colours and sets highlightAngle, antsPhase and antsLastStep
// to 0. Called when the menu tree is built.
void resetHighlightState();
