// Whether the colour game's cells carry a sign of their colour, for players who tell the colours
// apart poorly. Off as the game starts, and the picture is then the game's own.
#pragma once

extern bool colourMarksShown;
