// One checked-call helper for SDL: reports the failing call with SDL_GetError().
#pragma once

#include <SDL.h>

#include <cstdio>

// True when an SDL call that returns 0 on success succeeded; otherwise writes what failed to
// standard error.
inline bool sdlOk(int result, const char* what) {
    if (result == 0) {
        return true;
    }
    std::fprintf(stderr, "brikavela: %s failed: %s\n", what, SDL_GetError());
    return false;
}

// The same for calls that return a pointer or handle.
template <typename T> inline T* sdlCheck(T* result, const char* what) {
    if (result == nullptr) {
        std::fprintf(stderr, "brikavela: %s failed: %s\n", what, SDL_GetError());
    }
    return result;
}
