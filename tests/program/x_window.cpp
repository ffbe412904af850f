// x-window: the program's window on $DISPLAY, for the tests that run it.
//   x-window wait <name> <seconds>   waits until a top-level window of that
//                                    name (WM_NAME) is mapped
//   x-window close <name> <seconds>  the same, then asks it to close as a
//                                    window manager's close button does: a
//                                    WM_PROTOCOLS client message carrying
//                                    WM_DELETE_WINDOW (xdotool's windowclose
//                                    destroys the window instead, which the
//                                    program sees as an X error)
// Exit code 0 when done, 1 without a display or when no such window came.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Windows come and go while a program starts: a request about one that just
// went is no reason to stop looking.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The first mapped window below root, depth first, whose WM_NAME is name.
Window findByName(Display* display, Window root, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, root, &title) != 0 && title != nullptr) {
        const bool match = std::strcmp(title, name) == 0;
        XFree(title);
        XWindowAttributes attributes{};
        if (match && XGetWindowAttributes(display, root, &attributes) != 0 && attributes.map_state == IsViewable)
            return root;
    }
    Window parent = 0, unusedRoot = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &unusedRoot, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = findByName(display, children[i], name);
    if (children != nullptr) XFree(children);
    return found;
}

void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
    const bool close = argc == 4 && std::strcmp(argv[1], "close") == 0;
    if (argc != 4 || (!close && std::strcmp(argv[1], "wait") != 0)) {
        std::fprintf(stderr, "usage: x-window wait|close <window name> <seconds>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x-window: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::atof(argv[3]));
    Window window = 0;
    while ((window = findByName(display, DefaultRootWindow(display), argv[2])) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (window == 0) {
        std::fprintf(stderr, "x-window: no window named \"%s\"\n", argv[2]);
    } else if (close) {
        askToClose(display, window);
    }
    XCloseDisplay(display);
    return window != 0 ? 0 : 1;
}
