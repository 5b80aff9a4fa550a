// Keeping the audio output for the whole run: an output that goes away is opened again (platform
// only).
#pragma once

#include <cstdint>

// How often an output that went away is tried again.
constexpr int64_t kMixerReopenIntervalMs = 3000;

// Called by the event loop at every turn; returns at once. Notices an output that went away (its
// device was removed, its sound server ended): says so in one line, and the buffers play on
// silently. Then tries now and then to open it again, on a thread of its own so that no frame
// waits for it, and once it is open again the buffers sound again, and one line says so.
void tendMixerOutput();
