// The framework's window on a real X server: tests/commonlib/CMakeLists.txt
// runs this suite under xvfb-run with SDL's x11 driver; elsewhere it skips.
#include "GlDriverPin.h"

#include "commonlib/AbstractDX9Wrapper.h"

#include <SDL.h>
#include <messagebox.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

class CountingFramework : public QZCommonLib::AbstractDX9Wrapper {
public:
    CountingFramework() : AbstractDX9Wrapper("corvantis-bench", 107, 109, 0, 32771, 105) {}
    std::atomic<int> frames{0};

protected:
    void onFrame(float) override { ++frames; }
};

TEST(FrameworkOnX, TheWindowOpensRunsFramesAndClosesCleanly) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::strcmp(driver, "x11") != 0 || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (run under xvfb-run with SDL_VIDEODRIVER=x11)";
    ASSERT_TRUE(pinGlDriver()) << SDL_GetError();
    platform::setMainThread();
    platform::installMessageBoxRecorder();
    {
        CountingFramework framework;
        ASSERT_EQ(framework.create(nullptr), 0);
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        // Another thread asks to close once frames are drawn, as the window
        // manager's close button would.
        std::thread closer([&] {
            while (framework.frames < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        EXPECT_EQ(framework.run(), 0u);
        closer.join();
        EXPECT_GE(framework.frames, 20);
        EXPECT_EQ(framework.getWindow(), nullptr);
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    platform::uninstallMessageBoxRecorder();
}

}  // namespace
