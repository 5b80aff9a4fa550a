/*
 * Runs Xvfb as a child process and drives the windows on it through Xlib. The XvfbServer
 * constructor builds the command line and start() forks the server, which reports its display
 * number through a pipe; name_ is set only when that number arrives. stop() and kill() both go
 * through end(), which reaps the child, and the destructor then clears the files that a killed
 * server left. XConnection opens a display by name; its calls need an open connection, so ok() has
 * to be checked first. Its waits poll the server until a deadline.
 */
#include "tests/support/xvfb_server.h"

#include "tests/support/child_process.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <tuple>

#ifndef BRIK_XVFB
// A bare name, which execvp looks up in PATH; a build may define a full path instead.
#define BRIK_XVFB "Xvfb"
#endif

namespace {

// How long a server may take to come up, and a window to appear.
constexpr int kServerStartMs = 15000;
// Numbers apart from those servers find free (XvfbNumber::Apart), and how many are tried.
constexpr int kApartBase = 20000;
constexpr int kApartNumbers = 40000;
constexpr int kApartAttempts = 20;
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Xlib reports a protocol error of a window that went away meanwhile by ending the program unless
// told otherwise; the tests look at windows of programs that end on purpose.
int ignoreXError(::Display*, XErrorEvent*) {
    // Returning lets Xlib carry on, and the failed call then shows its failure in its own return
    // value, which the code below checks where it matters.
    return 0;
}

} // namespace

XvfbServer::XvfbServer(int width, int height, const std::vector<std::string>& extraArguments,
                       XvfbNumber numbering) {
    std::vector<std::string> arguments = {
        "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
        "tcp"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    if (numbering == XvfbNumber::FirstFree) {
        start(arguments);
        return;
    }
    // Far above the numbers servers find free, and different for every test process; one taken
    // already makes the server fail, and the next is tried.
    static int64_t serial = 0;
    // start() fills name_ on success, which ends the loop. After the last failed attempt name_ is
    // still empty and ok() is false.
    for (int attempt = 0; attempt < kApartAttempts && name_.empty(); ++attempt) {
        // The remainder is 0 to 39999, so numbers run from 20000 to 59999. With process id 1234
        // and serial 0, 1234 * 997 = 1230298 leaves 30298, giving display 50298; the next attempt
        // adds 7919 and gives 58217. The product is taken in 64 bits because a large process id
        // times 997 does not fit in 32.
        int64_t number =
            kApartBase + (static_cast<int64_t>(::getpid()) * 997 + serial++ * 7919) % kApartNumbers;
        std::string display(1, ':');
        display.append(std::to_string(number));
        std::vector<std::string> numbered = {display};
        numbered.insert(numbered.end(), arguments.begin(), arguments.end());
        start(numbered);
    }
}

// Leaves name_ set and pid_ running on success; on failure name_ stays empty and no child is left
// behind, so the constructor may call it again.
void XvfbServer::start(const std::vector<std::string>& serverArguments) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return;
    }
    std::vector<std::string> arguments = {BRIK_XVFB};
    arguments.insert(arguments.end(), serverArguments.begin(), serverArguments.end());
    arguments.push_back("-displayfd");
    // The child inherits the write end under the same descriptor number, and the pipe is made
    // without close-on-exec, so the number given here is still valid in Xvfb.
    arguments.push_back(std::to_string(ready[1]));
    // Prepared before the fork, so the child has no strings to build between fork and exec. The
    // vector of arguments has to outlive the execvp call.
    std::vector<char*> pointers = pointersForExec(arguments);
    int nullFile = ::open("/dev/null", O_RDWR);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        ::dup2(nullFile, STDIN_FILENO);
        ::dup2(nullFile, STDOUT_FILENO);
        ::dup2(nullFile, STDERR_FILENO);
        ::execvp(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(nullFile);
    ::close(ready[1]);
    // The server writes its number once it listens on it.
    std::string number;
    // The parent's write end is closed by now, so a server that exits early causes end of file
    // here: read returns 0 and the loop ends without waiting out the deadline.
    pollfd wait{ready[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerStartMs);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        // Short slices of 100 ms let the loop look at the deadline again while the server is
        // silent.
        if (::poll(&wait, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        // The number comes as digits and a newline: "57" and a line end make number "57" and name_
        // ":57".
        if (::read(ready[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(ready[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    } else if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Marks the child as reaped, so a later end() does not signal a process id that the system
        // may have given to another process.
        pid_ = -1;
    }
}

XvfbServer::~XvfbServer() {
    // Does nothing if kill() has already ended the server. The process has to be gone before its
    // leftovers are looked at; name_ outlives it and still gives the number.
    stop();
    removeWhatTheKilledServerLeft();
}

// A killed server cannot remove its socket: every run of the tests that kill one would leave
// sockets in /tmp/.X11-unix. Removed when nothing listens on it any more (and its lock file, when
// that names the killed server).
void XvfbServer::removeWhatTheKilledServerLeft() const {
    // killedPid_ is set only by a SIGKILL, so a server ended with SIGTERM is left to clean up
    // after itself. A name shorter than two characters has no number after the colon.
    if (killedPid_ <= 0 || name_.size() < 2) {
        return;
    }
    const std::string number = name_.substr(1);
    const std::string lock = "/tmp/.X" + number + "-lock";
    char text[32] = {};
    const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // One byte less than the buffer, which starts zeroed, so the text is terminated for atol.
        // atol skips the blanks that pad the process id and stops at the line end.
        const ssize_t got = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (got <= 0 || std::atol(text) != static_cast<long>(killedPid_)) {
            return; // another server's number now
        }
    }
    const std::string socketPath = "/tmp/.X11-unix/X" + number;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero both have to fit into sun_path.
    if (socketPath.size() >= sizeof address.sun_path) {
        return;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return;
    }
    // A refused connection means that the socket file exists but nobody listens. A successful one
    // means that a live server has the number, and a missing file gives another error with nothing
    // to remove.
    const bool refused =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno == ECONNREFUSED;
    ::close(probe);
    if (refused) {
        ::unlink(socketPath.c_str());
    }
    // fd is closed here; its value only tells that a lock file was opened, and the check above has
    // shown that it names the killed server.
    if (fd >= 0) {
        ::unlink(lock.c_str());
    }
}

void XvfbServer::stop() {
    end(SIGTERM);
}

void XvfbServer::kill() {
    end(SIGKILL);
}

void XvfbServer::end(int signal) {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, signal);
    ::waitpid(pid_, nullptr, 0);
    // Kept before pid_ is cleared, since the destructor compares it with the process id in the
    // lock file.
    if (signal == SIGKILL) {
        killedPid_ = pid_;
    }
    pid_ = -1;
}

XConnection::XConnection(const std::string& displayName) {
    // The handler holds for the whole process, not just this connection, and stays in place after
    // the connection closes.
    XSetErrorHandler(ignoreXError);
    display_ = XOpenDisplay(displayName.c_str());
}

XConnection::~XConnection() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

namespace {

// A window's title: its WM_NAME, or the UTF-8 _NET_WM_NAME of a program that sets only that.
std::string titleOf(::Display* display, Window window) {
    std::string title;
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
        title = name;
    }
    if (name != nullptr) {
        XFree(name);
    }
    if (!title.empty()) {
        return title;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts units of 32 bits, so up to 1024 bytes of title are read. With format 8,
    // count is the number of bytes.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 256,
                           False, XInternAtom(display, "UTF8_STRING", False), &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 8) {
        title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return title;
}

// A viewable window with this title among the children of `parent` or, a level down, of theirs:
// where a window manager put the window inside a frame of its own.
Window viewableWindowNamed(::Display* display, Window parent, const std::string& title,
                           Window except, int levels) {
    Window root = 0;
    Window above = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, parent, &root, &above, &children, &count)) {
        return 0;
    }
    // All children of this level are tried before going deeper, so the match nearest the root
    // wins.
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (children[i] != except && titleOf(display, children[i]) == title &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
            found = children[i];
        }
    }
    // With levels 3 at the root, the search covers children, grandchildren and
    // great-grandchildren, where levels is 1 and it stops. The excluded window is still searched
    // inside.
    for (unsigned i = 0; i < count && found == 0 && levels > 1; ++i) {
        found = viewableWindowNamed(display, children[i], title, except, levels - 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Levels of windows below the root that a program's own window may lie at: its own, or inside a
// window manager's frame (openbox puts one window between them).
constexpr int kWindowLevels = 3;

} // namespace

Window XConnection::waitForWindow(const std::string& title, double seconds, Window except) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The body runs before the deadline is tested, so even a wait of 0 seconds looks once.
    do {
        Window found = viewableWindowNamed(display_, DefaultRootWindow(display_), title, except,
                                           kWindowLevels);
        if (found != 0) {
            return found;
        }
        std::this_thread::sleep_for(kPollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

bool XConnection::waitForFocus(Window window, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        if (focus == window) {
            return true;
        }
        std::this_thread::sleep_for(kPollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::pair<int, int> XConnection::sizeOf(Window window) {
    XWindowAttributes attributes;
    // A window that has gone away gives 0 x 0, which capture() takes as nothing to read.
    if (!XGetWindowAttributes(display_, window, &attributes)) {
        return {0, 0};
    }
    return {attributes.width, attributes.height};
}

XConnection::SizeHints XConnection::sizeHintsOf(Window window) {
    SizeHints result;
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    if (hints != nullptr && XGetWMNormalHints(display_, window, hints, &supplied)) {
        // Only limits whose flag is set are copied; the others keep the zeros of SizeHints.
        if (hints->flags & PMinSize) {
            result.minWidth = hints->min_width;
            result.minHeight = hints->min_height;
        }
        if (hints->flags & PMaxSize) {
            result.maxWidth = hints->max_width;
            result.maxHeight = hints->max_height;
        }
    }
    if (hints != nullptr) {
        XFree(hints);
    }
    return result;
}

std::pair<int, int> XConnection::positionOf(Window window) {
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translates the window's own origin to root coordinates, because the position in its
    // attributes is relative to the parent, which may be a window manager's frame.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

std::optional<XConnection::FrameExtents> XConnection::frameExtentsOf(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<FrameExtents> extents;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_FRAME_EXTENTS", False), 0,
                           4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4) {
        // Xlib hands over format 32 data as an array of long, even where long has 64 bits, so
        // reading it as 32-bit integers would give wrong values.
        const long* values = reinterpret_cast<const long*>(data);
        extents = FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]),
                               static_cast<int>(values[2]), static_cast<int>(values[3])};
    }
    if (data != nullptr) {
        XFree(data);
    }
    return extents;
}

bool XConnection::windowManagerRunning() {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool running =
        XGetWindowProperty(display_, DefaultRootWindow(display_),
                           XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return running;
}

void XConnection::moveAndResize(Window window, int x, int y, int width, int height) {
    XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    // Waits until the server has processed the request. Under a window manager the request may be
    // redirected to it, so the new geometry can come later.
    XSync(display_, False);
}

void XConnection::askToClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. The call does
    // not wait for that client to close it.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

void XConnection::killClientOf(Window window) {
    XKillClient(display_, window);
    XSync(display_, False);
}

std::vector<uint8_t> XConnection::capture(Window window, int& width, int& height) {
    std::tie(width, height) = sizeOf(window);
    std::vector<uint8_t> rgb;
    if (width <= 0 || height <= 0) {
        return rgb;
    }
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        // Clears the size already stored for the caller, so that it agrees with the empty result.
        width = height = 0;
        return rgb;
    }
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            // The shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: pixel
            // 0x123456 becomes the bytes 0x12, 0x34, 0x56.
            rgb.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
            rgb.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
            rgb.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
        }
    }
    // Frees the pixel data together with the image structure.
    XDestroyImage(image);
    return rgb;
}
