// Game controllers as one more keyboard: the D-pad and the left stick are the arrows, A is
// Enter, B and Start are Escape, Back is F1 (platform only).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// What the pads did to one of the game's keys.
enum class PadKeyChange : uint8_t {
    Press,   // the pads hold the key now and held it nowhere before
    Again,   // one more press of a key the pads already hold, or a held direction's repeat
    Release, // no control of any pad holds the key any more
};

// One change of one key, as the key messages will carry it.
struct PadKeyEvent {
    uint8_t key;
    PadKeyChange change;
};

// A held direction (D-pad or stick) repeats like a held keyboard key: first after this delay,
// then at this interval. Buttons never repeat: a held A is one Enter, a held Back one toggle.
constexpr int32_t kPadRepeatDelayMs = 500;
constexpr int32_t kPadRepeatIntervalMs = 40;

// A stick axis presses its direction beyond this deflection and lets go only once it is back
// within kStickReleaseAt, so a resting or noisy stick never sends a stream of presses.
constexpr int kStickPressAt = 16000;
constexpr int kStickReleaseAt = 10000;

// Starts SDL's game-controller support, once per run; pads already plugged in then announce
// themselves as hot-plugged ones do. Without controller support the game just has no pads.
void startGamepads();

// Takes a controller event (plugged, unplugged, button, stick) at time now and appends the key
// changes it makes to out. False for events that are not about controllers.
bool takeGamepadEvent(const SDL_Event& event, int32_t now, std::vector<PadKeyEvent>& out);

// Lets go of every key the pads hold, appending the releases to out; a pad still held down
// presses again only when it moves.
void releaseGamepadKeys(std::vector<PadKeyEvent>& out);

// The held direction whose repeat is due at now, if any (one per call).
bool dueGamepadRepeat(int32_t now, uint8_t& key);

// Whether a held direction is repeating, so that a repeat falls due as the clock goes on.
bool gamepadRepeating();

// Test seam: forgets what the pads hold without any release; the pads stay open.
void forgetGamepadKeysForTests();
