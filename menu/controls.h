// The controls menu: each move's key shown beside it, and a move given the next key pressed.
#pragma once

// Shows each move's key (as the game record gives them) in its entry of the controls menu, and
// asks the platform for the keys the moves were given beyond those the game always reads.
void showKeysOfMoves();

// Starts waiting for the key to give the move (game/game_keys.h, PlayerMove); the move's entry
// asks for it meanwhile.
void startWaitingForKey(int move);

// Whether the menu waits for a key.
bool waitingForKey();

// Stops a wait without giving any move a key (a menu built anew waits for none).
void stopWaitingForKey();

// One menu update while waiting: the first key pressed since (any key a move may have) goes to
// the move; a key another move had goes to it in exchange. Escape stops waiting and changes
// nothing; F1 switches the display as ever and is no move's; other keys are passed over.
void takeKeyForMove();

// Gives every move its key of the game's own again.
void giveMovesTheirOwnKeys();
