/*
 * Defines the shared globals with their start-up values: menu screen, windowed, no row marked.
 */
#include "state/app_state.h"

uint8_t appState = kAppMenu;
int32_t frameClock = 0;
int32_t quitRequested = 0;
uint8_t windowActive = 0;
uint8_t fullScreen = 0;
uint8_t resultsTableType = 0;
int8_t resultsMarkedRow = kNoMarkedRow;
int8_t resultsFirstMarkedRow = 0;
