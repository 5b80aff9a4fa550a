// A private X server (Xvfb) for a test, on a display number it finds free itself (or one apart),
// and a connection to it for looking at and acting on the windows there the way a user would.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which display number a test's server takes.
enum class XvfbNumber {
    FirstFree, // the lowest free one, as test servers take them
    Apart,     // one far above those, that no other test's server takes even once this one has
               // ended: for a server stopped while a program may still be looking for it
};

// Starts Xvfb with one screen of the given size; ended (if still running) when destroyed.
class XvfbServer {
  public:
    // extraArguments go on Xvfb's command line (e.g. "-extension", "GLX" for a server without
    // OpenGL).
    XvfbServer(int width, int height, const std::vector<std::string>& extraArguments = {},
               XvfbNumber numbering = XvfbNumber::FirstFree);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // True once the server is accepting connections.
    bool ok() const { return !name_.empty(); }

    // The display's name, ":N", for DISPLAY.
    const std::string& name() const { return name_; }

    // Ends the server (as when the X session ends) and waits for it.
    void stop();

    // Kills the server at once, as a crash of it would end it, and waits for it.
    void kill();

  private:
    // Runs Xvfb with these arguments and takes its number once it listens; none when it fails.
    void start(const std::vector<std::string>& serverArguments);
    void end(int signal);
    // Removes what a killed server left of its number (its socket and its lock file), once the
    // test is done with the number.
    void removeWhatTheKilledServerLeft() const;

    pid_t pid_ = -1;
    pid_t killedPid_ = -1; // the server's, when it was killed
    std::string name_;
};

// One client connection to the server, with the few things the tests do there.
class XConnection {
  public:
    explicit XConnection(const std::string& displayName);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool ok() const { return display_ != nullptr; }

    // A mapped top-level window with this title, waited for up to seconds; 0 when none appears.
    // A window other than `except` (so a reopened window can be told from the one before). Under
    // a window manager, the program's own window inside the frame the manager gave it.
    Window waitForWindow(const std::string& title, double seconds, Window except = 0);

    // Waits up to seconds for the window to hold the keyboard focus; false when it never does.
    bool waitForFocus(Window window, double seconds);

    // Width and height of a window.
    std::pair<int, int> sizeOf(Window window);

    // Where a window's top-left corner lies on the screen.
    std::pair<int, int> positionOf(Window window);

    // The frame a window manager drew around a window, as it says in _NET_FRAME_EXTENTS: left,
    // right, top and bottom; nothing until it has said.
    struct FrameExtents {
        int left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const FrameExtents&) const = default;
    };
    std::optional<FrameExtents> frameExtentsOf(Window window);

    // Whether a window manager that follows the desktop conventions manages the screen.
    bool windowManagerRunning();

    // The size limits the window asks of a window manager: the maximum is 0 x 0 when it sets
    // none.
    struct SizeHints {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    };
    SizeHints sizeHintsOf(Window window);

    // Moves the window's top-left corner to (x, y) on the screen and resizes it, as a window
    // manager does when the user drags it there by its border.
    void moveAndResize(Window window, int x, int y, int width, int height);

    // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    void askToClose(Window window);

    // Breaks the connection of the client that made the window (what xkill does).
    void killClientOf(Window window);

    // The window's pixels as rows of RGB bytes, top row first.
    std::vector<uint8_t> capture(Window window, int& width, int& height);

  private:
    ::Display* display_ = nullptr;
};
