// Choosing the video driver and starting it, or saying in one line that there is no desktop.
#pragma once

// Whether the running video driver shows nothing (offscreen, dummy): nothing drawn there is seen,
// so nothing needs pacing.
bool videoDriverShowsNothing();
