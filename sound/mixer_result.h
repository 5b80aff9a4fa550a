// How the audio output's answers read as result codes of the sound layer.
#pragma once

#include "platform/mixer.h"
#include "sound/result_codes.h"

// The result code for a mixer status: a missing output is E_FAIL, a refused format or a wrong
// call E_INVALIDARG, a lost buffer DSERR_BUFFERLOST.
HRESULT mixerResult(MixerStatus status);
