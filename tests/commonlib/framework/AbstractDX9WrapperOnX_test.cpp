// The framework's window on a real X server: tests/commonlib/CMakeLists.txt
// runs this suite under xvfb-run with SDL's x11 driver; elsewhere it skips.
#include "tests/support/GlDriverPin.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/HardwareCursor.h"

#include <SDL.h>
#include <d3dx9tex.h>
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

        // The cursor image goes through the texture manager to the device,
        // which makes it the window's cursor.
        IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
        IDirect3DSurface9* image = nullptr;
        ASSERT_EQ(device->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &image, nullptr),
                  D3D_OK);
        ASSERT_EQ(D3DXSaveSurfaceToFileA("cursor_test.bmp", D3DXIFF_BMP, image, nullptr, nullptr), D3D_OK);
        image->Release();
        QZCommonLib::HardwareCursor cursor("cursor_test.bmp", 3, 4);
        SDL_Cursor* before = SDL_GetCursor();
        framework.setHardwareCursor(&cursor);
        EXPECT_NE(SDL_GetCursor(), before);
        EXPECT_EQ(cursor.apply(), D3D_OK);
        QZCommonLib::HardwareCursor missing("no_such_cursor.bmp", 0, 0);
        EXPECT_EQ(missing.apply(), 0);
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
        framework.setHardwareCursor(nullptr);
    }
    platform::uninstallMessageBoxRecorder();
}

}  // namespace
