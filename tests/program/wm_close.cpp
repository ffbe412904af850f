// wm-close <window name>: asks the top-level window of that name on $DISPLAY
// to close, as a window manager's close button does: a WM_PROTOCOLS client
// message carrying WM_DELETE_WINDOW. (xdotool's windowclose destroys the
// window instead, which the program sees as an X error.) Exit code 0 when
// the message was sent, 1 when no display or no such window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// The first window below root, depth first, whose WM_NAME is name.
Window findByName(Display* display, Window root, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, root, &title) != 0 && title != nullptr) {
        const bool match = std::strcmp(title, name) == 0;
        XFree(title);
        if (match) return root;
    }
    Window parent = 0, unusedRoot = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &unusedRoot, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = findByName(display, children[i], name);
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wm-close <window name>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wm-close: cannot open the display\n");
        return 1;
    }
    const Window window = findByName(display, DefaultRootWindow(display), argv[1]);
    if (window == 0) {
        std::fprintf(stderr, "wm-close: no window named \"%s\"\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
