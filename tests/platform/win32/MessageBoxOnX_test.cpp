// Message boxes on a real X server: tests/platform/win32/CMakeLists.txt runs
// this suite under xvfb-run with SDL's x11 driver; elsewhere it skips. A
// thread plays the user: it waits for the box, looks at it and presses OK
// (Return, or a click with xdotool) while the main thread waits in MessageBoxA.
// SDL shows an X box from a child process that it forks, so the user keeps
// still until the child exists: a lock that this thread held at the fork (the
// allocator's, Xlib's) would stay taken in the child and hang the box.
#include <SDL.h>
#include <cp932.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

namespace {

bool onX() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "x11") == 0 && std::getenv("DISPLAY");
}

// What the user saw of a box.
struct SeenBox {
    Window window = 0;
    bool textDrawn = false;          // pixels other than the background above the button
    int buttonX = 0, buttonY = 0;    // the middle of the OK button, in the box
};

// A connection of the user's own to the X server.
class UserDisplay {
public:
    UserDisplay() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignoreErrors); }
    ~UserDisplay() {
        if (display_) XCloseDisplay(display_);
    }
    explicit operator bool() const { return display_ != nullptr; }

    // Waits (at most 20 s) for a mapped window whose title is the caption and
    // looks at it.
    std::optional<SeenBox> waitForBox(const std::string& caption) {
        for (int i = 0; i < 400; ++i) {
            if (const Window window = xtest::findWindowByTitle(display_, DefaultRootWindow(display_), caption)) {
                // The box draws itself after it is mapped.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return look(window);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    bool showsBox(const std::string& caption) {
        return xtest::findWindowByTitle(display_, DefaultRootWindow(display_), caption) != 0;
    }

private:
    static int ignoreErrors(Display*, XErrorEvent*) { return 0; }

    // The box's picture: its background is the colour of its corner; the OK
    // button sits at the bottom in the middle, the text above it.
    SeenBox look(Window window) {
        SeenBox seen;
        seen.window = window;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes)) return seen;
        const int w = attributes.width, h = attributes.height;
        XImage* image = XGetImage(display_, window, 0, 0, w, h, AllPlanes, ZPixmap);
        if (!image) return seen;
        const unsigned long background = XGetPixel(image, 1, 1);
        int bottom = h - 1;
        while (bottom > 0 && XGetPixel(image, w / 2, bottom) == background) --bottom;
        int top = bottom;
        while (top > 0 && XGetPixel(image, w / 2, top) != background) --top;
        seen.buttonX = w / 2;
        seen.buttonY = (top + bottom) / 2;
        for (int y = 0; y < top && !seen.textDrawn; ++y)
            for (int x = 0; x < w && !seen.textDrawn; ++x) seen.textDrawn = XGetPixel(image, x, y) != background;
        XDestroyImage(image);
        return seen;
    }

    Display* display_;
};

// The file that lists the child processes of the calling thread.
struct ChildrenFile {
    char path[64];
    ChildrenFile() {
        std::snprintf(path, sizeof path, "/proc/self/task/%ld/children", static_cast<long>(syscall(SYS_gettid)));
    }
};

// Waits (at most 20 s) for the first child process listed in the file and
// returns its id, 0 when none came. Takes no lock: open, read and nanosleep.
pid_t waitForChild(const ChildrenFile& file) {
    for (int i = 0; i < 400; ++i) {
        const int fd = open(file.path, O_RDONLY);
        if (fd >= 0) {
            char listed[32] = {};
            const ssize_t length = read(fd, listed, sizeof listed - 1);
            close(fd);
            pid_t child = 0;
            for (ssize_t c = 0; c < length && listed[c] >= '0' && listed[c] <= '9'; ++c)
                child = child * 10 + (listed[c] - '0');
            if (child > 0) return child;
        }
        const timespec pause{0, 50'000'000};
        nanosleep(&pause, nullptr);
    }
    return 0;
}

enum class Ok { Return, Click };

// xdotool presses a key in the window, or clicks in it at (x, y).
bool press(Window window, Ok ok, int x = 0, int y = 0) {
    const std::string id = std::to_string(window);
    const std::string command = ok == Ok::Return ? "xdotool key --window " + id + " Return"
                                                 : "xdotool mousemove --window " + id + " " + std::to_string(x) +
                                                       " " + std::to_string(y) + " click 1";
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// Asks for the box on this thread while a user looks for it and presses OK,
// then checks that the box came up with its caption and a text, that OK
// closed it, and that its text went to stderr as well.
void askAndAnswer(const std::string& captionUtf8, const std::string& textUtf8, Ok ok) {
    const std::string caption = platform::utf8ToCp932(captionUtf8);
    const std::string text = platform::utf8ToCp932(textUtf8);
    std::optional<SeenBox> seen;
    bool closedByOk = false;
    const ChildrenFile children;
    std::thread user([&] {
        const pid_t boxProcess = waitForChild(children);
        UserDisplay display;
        if (display) seen = display.waitForBox(captionUtf8);
        if (seen) {
            press(seen->window, ok, seen->buttonX, seen->buttonY);
            for (int i = 0; i < 100 && !closedByOk; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                closedByOk = !display.showsBox(captionUtf8);
            }
        }
        // A box that did not come up or that OK left open is ended all the
        // same, so the test fails instead of hanging.
        if (!closedByOk && boxProcess > 0) kill(boxProcess, SIGKILL);
    });
    testing::internal::CaptureStderr();
    const int answer = MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
    const std::string written = testing::internal::GetCapturedStderr();
    user.join();

    ASSERT_TRUE(seen) << "no box captioned " << captionUtf8 << " came up";
    EXPECT_TRUE(seen->textDrawn);
    EXPECT_TRUE(closedByOk) << "OK did not close the box";
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(written, captionUtf8 + ": " + textUtf8 + "\n");
}

}  // namespace

TEST(MessageBoxOnX, ABoxBeforeTheWindowShowsAndReturnClosesIt) {
    if (!onX()) GTEST_SKIP() << "needs an X display (run under xvfb-run with SDL_VIDEODRIVER=x11)";
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    askAndAnswer("読込エラー", "Resource0000.pak: ファイルが存在しません", Ok::Return);
    // The box started SDL's video for itself only.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(MessageBoxOnX, ABoxAfterTheWindowShowsAndAClickOnOkClosesIt) {
    if (!onX()) GTEST_SKIP() << "needs an X display (run under xvfb-run with SDL_VIDEODRIVER=x11)";
    // On a loaded machine the X server can refuse a new connection for a
    // moment (a full parallel run saw "x11 not available" once): the test's
    // own window gets a few tries before the box is asked for.
    int videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO);
    for (int attempt = 1; videoUp != 0 && attempt < 10; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    ASSERT_EQ(videoUp, 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("corvantis-bench", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    askAndAnswer("Corvantis", "レイアウトが見つかりません: option.layout", Ok::Click);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
