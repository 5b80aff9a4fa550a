// Message boxes over SDL's own, with the texts converted from Windows-1251 for display.
#include "platform/message_box.h"

#include "platform/sdl/video.h"
#include "resources/cp1251.h"

#include <cstdio>
#include <string>

namespace {

std::function<BoxAnswer(const MessageBoxCall&)> responder;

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

} // namespace

BoxAnswer showMessageBox(const char* text, const char* caption, BoxButtons buttons, BoxIcon icon) {
    if (responder) {
        return responder({text, caption, buttons, icon});
    }
    std::string message = cp1251ToUtf8(text);
    std::string title = cp1251ToUtf8(caption);
    std::fprintf(stderr, "brikavela: %s: %s\n", title.c_str(), message.c_str());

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
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        // No way to ask: a question is answered No, a notice is simply written out above.
        return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
    if (buttons == BoxButtons::YesNo) {
        return chosen == 1 ? BoxAnswer::Yes : BoxAnswer::No;
    }
    return BoxAnswer::Ok;
}

void answerMessageBoxesWith(std::function<BoxAnswer(const MessageBoxCall&)> r) {
    responder = std::move(r);
}
