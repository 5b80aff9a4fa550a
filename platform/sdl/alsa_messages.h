// Keeps alsa-lib's own error lines off the terminal while SDL opens audio on this thread.
#pragma once

#include <cstdarg>

// While one lives, alsa-lib drops the error messages it would print from the calling thread. SDL
// reports the same failure through SDL_GetError(), which the mixer prints once; without alsa-lib
// in the process this does nothing.
class QuietAlsaMessages {
  public:
    QuietAlsaMessages();
    // Gives this thread its previous handler back.
    ~QuietAlsaMessages();
    QuietAlsaMessages(const QuietAlsaMessages&) = delete;
    QuietAlsaMessages& operator=(const QuietAlsaMessages&) = delete;

    // alsa-lib's per-thread error handler (snd_local_error_handler_t) and the call that installs
    // one and returns the previous (snd_lib_error_set_local).
    using Handler = void (*)(const char* file, int line, const char* function, int error,
                             const char* format, va_list arguments);
    using SetHandler = Handler (*)(Handler handler);

  private:
    void* library_ = nullptr;         // our reference to the loaded alsa-lib, or null
    SetHandler setHandler_ = nullptr; // found in it, or null
    Handler previous_ = nullptr;      // the handler this thread had before
};
