// Standard streams the game can always write to, whatever it was started with.
#pragma once

// A line written to a pipe whose reader is gone fails instead of ending the process: nothing the
// game prints may cost the player a save.
void ignoreBrokenPipes();

// Opens /dev/null on each of standard input, output and error that the game was started without
// (as `brikavela >&- 2>&-` starts it), before anything else takes the lowest free descriptors: a
// connection to the display given descriptor 2 would carry every line written to standard error.
void openMissingStandardStreams();
