// Message boxes with the program's texts, captions and buttons.
#pragma once

#include <functional>
#include <string>

// Which buttons a box offers.
enum class BoxButtons { Ok, YesNo };
// The icon of a box.
enum class BoxIcon { Exclamation, Stop, Information };
// The button the user chose.
enum class BoxAnswer { Ok, Yes, No };

// One box as it was asked for (text and caption as Windows-1251 bytes).
struct MessageBoxCall {
    std::string text;
    std::string caption;
    BoxButtons buttons;
    BoxIcon icon;
};

// Shows a box and waits for the answer. Without a display the answer is No (or Ok).
BoxAnswer showMessageBox(const char* text, const char* caption, BoxButtons buttons, BoxIcon icon);

// Test seam: while set, boxes are not shown; the responder answers them instead.
void answerMessageBoxesWith(std::function<BoxAnswer(const MessageBoxCall&)> responder);
