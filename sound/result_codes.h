// Result codes of the sound layer: Windows HRESULT values under their Windows names.
#pragma once

#include <cstdint>

// A signed 32-bit result: 0 or positive is success, negative (top bit set) is failure.
using HRESULT = int32_t;

// Success.
inline constexpr HRESULT S_OK = 0;
// Success that did nothing (a buffer that was not lost).
inline constexpr HRESULT S_FALSE = 1;
// A missing or unusable argument.
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
// Any other failure, including every malformed file.
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
// An allocation failed.
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
// The object was used before it was opened or without a device.
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
// A sound buffer lost its memory and has to be restored and refilled.
inline constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);

// True for any success code.
constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
// True for any failure code.
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}
