/*
 * Turns a mixer status into an HRESULT, with E_FAIL for a missing device and for any value not
 * listed.
 */
#include "sound/mixer_result.h"

HRESULT mixerResult(MixerStatus status) {
    switch (status) {
    case MixerStatus::Ok:
        return S_OK;
    case MixerStatus::BadFormat:
    case MixerStatus::InvalidCall:
        return E_INVALIDARG;
    case MixerStatus::OutOfMemory:
        return E_OUTOFMEMORY;
    case MixerStatus::BufferLost:
        return DSERR_BUFFERLOST;
    case MixerStatus::NoDevice:
        break;
    }
    return E_FAIL;
}
