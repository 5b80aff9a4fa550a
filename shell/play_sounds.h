// The sounds of play the game's steps ask for, played once the players turned them on.
#pragma once

// Takes the cues the real game's last update step gathered and plays the most notable one's
// sound (a clear over the landing that made it, the game over over both).
void playCuesOfTheGame();

// The sound of a result that entered the table.
void playResultEnteredSound();
