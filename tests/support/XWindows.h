// Windows on an X server found by their titles, as a user sees them, for the
// tests that look at the program or its message boxes on an X display. Users
// link X11 (pkg-config x11).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace xtest {

// The window's title: _NET_WM_NAME, else WM_NAME whatever its type. SDL gives
// its message boxes UTF8_STRING names, which XFetchName (STRING only) and
// xdotool's search do not read.
inline std::string windowTitle(Display* display, Window window) {
    for (const Atom name : {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, window, name, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &after, &value) != Success)
            continue;
        std::string title;
        if (value != nullptr && format == 8) title.assign(reinterpret_cast<const char*>(value), count);
        if (value != nullptr) XFree(value);
        if (!title.empty()) return title;
    }
    return {};
}

// The first mapped window below `below`, depth first, whose title is `title`;
// 0 when there is none.
inline Window findWindowByTitle(Display* display, Window below, const std::string& title) {
    XWindowAttributes attributes{};
    if (below != DefaultRootWindow(display) && windowTitle(display, below) == title &&
        XGetWindowAttributes(display, below, &attributes) != 0 && attributes.map_state == IsViewable)
        return below;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, below, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = findWindowByTitle(display, children[i], title);
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace xtest
