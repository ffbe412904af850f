// x-window: the program's window on $DISPLAY, for the tests that run it.
//   x-window wait <name> <seconds>   waits until a top-level window of that
//                                    name (its title) is mapped, and prints
//                                    its id (for xdotool's --window)
//   x-window close <name> <seconds>  the same, then asks it to close as a
//                                    window manager's close button does: a
//                                    WM_PROTOCOLS client message carrying
//                                    WM_DELETE_WINDOW (xdotool's windowclose
//                                    destroys the window instead, which the
//                                    program sees as an X error)
//   x-window colour <name> <seconds> <x> <y> <RRGGBB> [<tolerance>]
//                                    the same wait, then waits until the
//                                    window's pixel at (x, y) is that colour,
//                                    each channel within the tolerance (8),
//                                    and prints the seconds it waited in all
// Exit code 0 when done, 1 without a display or when no such window or
// colour came.
#include "tests/support/XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Windows come and go while a program starts: a request about one that just
// went is no reason to stop looking.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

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

// The window's pixel as 0xRRGGBB, or -1 when it cannot be read (the window
// is not on the screen, or not all of it).
long pixelAt(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const auto channel = [&](unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
        return static_cast<long>((pixel >> shift) & 0xFF);
    };
    const long rgb = channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
    XDestroyImage(image);
    return rgb;
}

bool near(long a, long b, long tolerance) {
    if (a < 0) return false;
    for (int shift = 0; shift < 24; shift += 8)
        if (std::labs((a >> shift & 0xFF) - (b >> shift & 0xFF)) > tolerance) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const bool close = command == "close", colour = command == "colour";
    if (!((argc == 4 && (close || command == "wait")) || (colour && (argc == 7 || argc == 8)))) {
        std::fprintf(stderr,
                     "usage: x-window wait|close <window name> <seconds>\n"
                     "       x-window colour <window name> <seconds> <x> <y> <RRGGBB> [<tolerance>]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x-window: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(std::atof(argv[3]));
    Window window = 0;
    while ((window = xtest::findWindowByTitle(display, DefaultRootWindow(display), argv[2])) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    bool done = window != 0;
    if (!done) {
        std::fprintf(stderr, "x-window: no window named \"%s\"\n", argv[2]);
    } else if (close) {
        askToClose(display, window);
    } else if (colour) {
        const int x = std::atoi(argv[4]), y = std::atoi(argv[5]);
        const long wanted = std::strtol(argv[6], nullptr, 16), tolerance = argc == 8 ? std::atol(argv[7]) : 8;
        long seen = -1;
        while (!(done = near(seen = pixelAt(display, window, x, y), wanted, tolerance)) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (done)
            std::printf("%.3f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        else
            std::fprintf(stderr, "x-window: the pixel at %d, %d is %06lX, not %s\n", x, y, seen, argv[6]);
    } else {
        std::printf("%lu\n", static_cast<unsigned long>(window));
    }
    XCloseDisplay(display);
    return done ? 0 : 1;
}
