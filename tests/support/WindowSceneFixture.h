// The offscreen framework with layouts in the packs (the sample data's own and
// a test's) and sound over the loopback output, for tests of window scenes:
// the layers are stepped with a fixed frame time and their drawing is read
// back.
#pragma once

#include "tests/support/FrameSteps.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextLayout.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/framework/IScreenManager.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/gui/QZKeyEvent.h"
#include "tools/resgen/Generators.h"

#include <openal_output.h>

#include <string>
#include <utility>
#include <vector>

class WindowSceneFixture : public OffscreenFramework {
protected:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr int kSoundRate = 22050;

    void SetUp() override {
        platform::openal::useLoopbackOutput(kSoundRate);
        OffscreenFramework::SetUp();
    }
    void TearDown() override {
        OffscreenFramework::TearDown();  // the layers, and with them the scenes, go first
        QZCommonLib::PackFileSystem::instance().unmountAll();
        QZCommonLib::autoTerminationSweep();
    }

    // The sample data's layouts with the windows' texts and pictures, the
    // given layouts (name below "Resource\MenuData\", layout description),
    // packedFiles and what addResources adds, packed and mounted in place of
    // what was mounted before.
    void mountLayouts(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        resgen::ResourceOutput output;
        resgen::generateLayouts({CORVANTIS_SAMPLE_DATA}, output);
        resgen::generateMenuTexts({CORVANTIS_SAMPLE_DATA}, output);
        resgen::generateBackgrounds({CORVANTIS_SAMPLE_DATA}, output);
        addResources(output);
        for (const auto& [name, bytes] : packedFiles) output.packed(1, name, bytes);
        for (const auto& [name, text] : extra) addTextLayout(output, name, text);
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().unmountAll();
        QZCommonLib::PackFileSystem::instance().mount("Resource");
    }

    // More of the sample data (and files replacing some of it) for a suite.
    virtual void addResources(resgen::ResourceOutput&) {}

    QZCommonLib::IScreenManager& layer(int index) { return *framework->layer(index); }
    // Layers 1 and 2 after layer 0, as the start-up adds them.
    void addProgramLayers() {
        framework->addScreenLayer();
        framework->addScreenLayer();
    }

    // One frame of every layer as the run loop makes it, dt fixed, over black.
    void step(float dt = kFrame) { stepFrame(*framework, device, dt); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) step();
    }

    std::vector<D3DCOLOR> pixels() { return d3d9test::readTarget(device, &width); }
    D3DCOLOR at(const std::vector<D3DCOLOR>& image, int x, int y) const {
        return image[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
    }

    // A left click through the layer's input routing.
    void click(int x, int y, int layerIndex = 0) { clickLayer(layer(layerIndex), x, y); }
    static QZCommonLib::QZKeyEvent key(std::uint32_t virtualKey) {
        QZCommonLib::QZKeyEvent event;
        event.virtualKey = virtualKey;
        return event;
    }

    TempDir dir;
    std::vector<std::pair<std::string, std::string>> packedFiles;  // resource name, bytes
    UINT width = 0;
};
