#include "platform/sdl/alsa_messages.h"

#include <dlfcn.h>

namespace {

// alsa-lib is looked up at run time (its per-thread handler has been there since 1.1.6): the game
// has no build dependency on it, and SDL may load it late or not at all.
constexpr const char* kAlsaLibrary = "libasound.so.2";
constexpr const char* kSetHandlerName = "snd_lib_error_set_local";

void dropMessage(const char*, int, const char*, int, const char*, va_list) {}

} // namespace

QuietAlsaMessages::QuietAlsaMessages() {
    // RTLD_NOLOAD: only an alsa-lib that SDL has already brought in; never load one for this.
    library_ = dlopen(kAlsaLibrary, RTLD_LAZY | RTLD_NOLOAD);
    if (library_ == nullptr) {
        return;
    }
    setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, kSetHandlerName));
    if (setHandler_ != nullptr) {
        previous_ = setHandler_(dropMessage);
    }
}

QuietAlsaMessages::~QuietAlsaMessages() {
    if (setHandler_ != nullptr) {
        setHandler_(previous_);
    }
    if (library_ != nullptr) {
        dlclose(library_);
    }
}
