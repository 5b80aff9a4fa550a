// Message boxes over SDL's own, with the texts converted from Windows-1251 for display.
#include "platform/message_box.h"

#include "platform/events.h"
#include "platform/sdl/video.h"
#include "resources/cp1251.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::function<BoxAnswer(const MessageBoxCall&)> responder;

// What the box's own process exits with: the button chosen, or that no box could be shown.
constexpr int kChoseOk = 10;
constexpr int kChoseYes = 11;
constexpr int kChoseNo = 12;
constexpr int kNotShown = 13;
// How often the program looks whether it was asked to end while a box is open.
constexpr auto kBoxWatchInterval = std::chrono::milliseconds(10);

Uint32 iconFlag(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Stop:
        return SDL_MESSAGEBOX_ERROR;
    case BoxIcon::Exclamation:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

// The answer when the box could not be shown or was closed unanswered: a question is answered
// No, a notice is simply written out.
BoxAnswer dismissed(BoxButtons buttons) {
    return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
}

// Shows the box here and waits for it; kNotShown when it cannot be shown.
int chooseInBox(const SDL_MessageBoxData& data) {
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        return kNotShown;
    }
    if (data.numbuttons == 1) {
        return kChoseOk;
    }
    return chosen == 1 ? kChoseYes : kChoseNo;
}

BoxAnswer answerOf(int choice, BoxButtons buttons) {
    switch (choice) {
    case kChoseYes:
        return BoxAnswer::Yes;
    case kChoseNo:
        return BoxAnswer::No;
    case kChoseOk:
        return BoxAnswer::Ok;
    default:
        return dismissed(buttons);
    }
}

// SDL's box waits for a click however the program is asked to end, and a signal cannot take it
// down. So the box lives in a process of its own (a group of its own too, with whatever the
// window system starts for it), which the program ends when it is asked to end meanwhile: the
// box counts as dismissed, and the program goes on to end as it would without it. The program
// shows a box only while no window of its own is open, so the process shares no window with it.
BoxAnswer askInOwnProcess(const SDL_MessageBoxData& data, BoxButtons buttons) {
    pid_t box = ::fork();
    if (box < 0) {
        return answerOf(chooseInBox(data), buttons);
    }
    if (box == 0) {
        ::setpgid(0, 0);
        _exit(chooseInBox(data));
    }
    ::setpgid(box, box);
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(box, &status, WNOHANG);
        if (done == box) {
            return answerOf(WIFEXITED(status) ? WEXITSTATUS(status) : kNotShown, buttons);
        }
        if (done < 0 && errno != EINTR) {
            return dismissed(buttons);
        }
        if (closeRequestPending()) {
            ::kill(-box, SIGKILL);
            ::waitpid(box, &status, 0);
            return dismissed(buttons);
        }
        std::this_thread::sleep_for(kBoxWatchInterval);
    }
}

} // namespace

BoxAnswer showMessageBox(const char* text, const char* caption, BoxButtons buttons, BoxIcon icon) {
    if (responder) {
        return responder({text, caption, buttons, icon});
    }
    std::string message = cp1251ToUtf8(text);
    std::string title = cp1251ToUtf8(caption);
    std::fprintf(stderr, "brikavela: %s: %s\n", title.c_str(), message.c_str());
    // Asked to end already: the box would only hold the end up.
    if (closeRequestPending()) {
        return dismissed(buttons);
    }

    SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         "OK"}};
    SDL_MessageBoxButtonData yesNoButtons[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"},
                                               {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"}};
    SDL_MessageBoxData data{};
    data.flags = iconFlag(icon);
    data.window = nullptr;
    data.title = title.c_str();
    data.message = message.c_str();
    if (buttons == BoxButtons::YesNo) {
        data.numbuttons = 2;
        data.buttons = yesNoButtons;
    } else {
        data.numbuttons = 1;
        data.buttons = okButton;
    }
    return askInOwnProcess(data, buttons);
}

void answerMessageBoxesWith(std::function<BoxAnswer(const MessageBoxCall&)> r) {
    responder = std::move(r);
}
