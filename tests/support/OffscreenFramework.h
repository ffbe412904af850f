// The framework with its window and device (the offscreen driver) and message
// boxes recorded, for tests that draw through it.
#pragma once

#include "tests/support/GlDriverPin.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <gtest/gtest.h>
#include <messagebox.h>
#include <windows.h>

#include <memory>

class OffscreenFramework : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pinGlDriver());
        platform::setMainThread();
        platform::installMessageBoxRecorder();
        framework = makeFramework();
        ASSERT_EQ(framework->create(nullptr), 0);
        device = QZCommonLib::AbstractDX9Wrapper::getDevice();
        platform::installMessageBoxRecorder();  // only what the test itself shows
    }
    void TearDown() override {
        if (framework != nullptr && framework->getWindow() != nullptr) {
            PostMessageA(framework->getWindow(), WM_CLOSE, 0, 0);
            framework->run();
        }
        framework.reset();
        platform::uninstallMessageBoxRecorder();
    }

    // The framework the fixture creates; a suite may make a derived one.
    virtual std::unique_ptr<QZCommonLib::AbstractDX9Wrapper> makeFramework() {
        return std::make_unique<QZCommonLib::AbstractDX9Wrapper>("FrameworkTest", 107, 109, 0, 32771, 105);
    }

    std::unique_ptr<QZCommonLib::AbstractDX9Wrapper> framework;
    IDirect3DDevice9* device = nullptr;
};
