// The framework with its window and device (the offscreen driver), message
// boxes recorded, and a scratch working directory for effect files.
#pragma once

#include "GlDriverPin.h"
#include "TempDir.h"
#include "commonlib/AbstractDX9Wrapper.h"

#include <gtest/gtest.h>
#include <messagebox.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace effecttest {

class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pinGlDriver());
        platform::setMainThread();
        platform::installMessageBoxRecorder();
        framework = std::make_unique<QZCommonLib::AbstractDX9Wrapper>("EffectTest", 107, 109, 0, 32771, 105);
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

    // Copies an effect of sample-data/Resource/effect/fx into the scratch folder.
    void installSampleEffect(const std::string& name) {
        std::ifstream in(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/effect/fx/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        dir.write("Resource/effect/fx/" + name,
                  std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

    TempDir dir;
    std::unique_ptr<QZCommonLib::AbstractDX9Wrapper> framework;
    IDirect3DDevice9* device = nullptr;
};

}  // namespace effecttest
