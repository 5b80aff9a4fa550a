/*
 * Holds the one flag shared by whatever includes the header.
 */
#include "state/colour_marks.h"

bool colourMarksShown = false;
