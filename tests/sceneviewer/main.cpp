// scene_viewer [output folder] [frames] [shadow mode]: draws the sample
// battlefield through the scene renderer offscreen, with the rippling,
// reflecting water surface, along the scripted camera path and writes each
// frame as <output>/frameNNN.png; then the box on the open ground in each
// shadow mode as <output>/box-modeN.png, the river valley as river.png, the
// town and the western wood close by as town.png and woods.png, and
// the low view in rain, in snow (intensity 60) and through the depth of
// field as rain.png, snow.png and dof.png (defaults: "scene-frames", 12
// frames, shadow mode 0). The sample data is laid out in a scratch folder
// of its own for the run. Each frame's line names its file with the
// triangles drawn and the bytes of the textures they sampled.
#include "tests/support/GlDriverPin.h"
#include "SceneViewer.h"

#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/3Denv/WaterPlane2.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/base/AutoTermination.h"

#include <d3d9_layer.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const fs::path output = fs::absolute(argc > 1 ? argv[1] : "scene-frames");
    const int frames = argc > 2 ? std::atoi(argv[2]) : 12;
    const int shadowMode = argc > 3 ? std::atoi(argv[3]) : 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    pinGlDriver();  // Mesa's driver stays loaded until the leak check at exit
    std::error_code error;
    fs::create_directories(output, error);
    int status = 0;
    try {
        const sceneviewer::ScratchScene scratch("corvantis-scene");
        QZCommonLib::AbstractDX9Wrapper framework("SceneViewer", 107, 109, 0, 32771, 105);
        if (framework.create(nullptr) != 0) throw std::runtime_error("no window or device");
        QZCommonLib::DepthBufferTexManager::getInstance()->create();  // the depth of field reads the view depth
        {
            QZCommonLib::Draw3DEnvironment::setWaterSurfaceMaker(QZCommonLib::WaterPlane2::make);
            sceneviewer::SceneViewer viewer({false, true, true});
            QZCommonLib::Draw3DEnvironment& environment = viewer.environment();
            IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
            // A frame presented, so that the device's counters hold it alone.
            auto draw = [&](const sceneviewer::CameraPose& pose, int mode, float seconds = 1.f / 60.f) {
                std::vector<D3DCOLOR> pixels = viewer.frame(pose, mode, seconds);
                device->Present(nullptr, nullptr, nullptr, nullptr);
                return pixels;
            };
            auto write = [&](const std::string& name, const std::vector<D3DCOLOR>& pixels) {
                const fs::path file = output / (name + ".png");
                if (!sceneviewer::writePng(file, pixels, sceneviewer::SceneViewer::kWidth,
                                           sceneviewer::SceneViewer::kHeight))
                    throw std::runtime_error("cannot write " + file.string());
                const platform::d3d9::DeviceCounters counters = platform::d3d9::lastFrameCounters(device);
                std::printf("%s triangles %llu texture bytes %llu\n", file.c_str(),
                            static_cast<unsigned long long>(counters.triangles),
                            static_cast<unsigned long long>(counters.textureBytes));
            };
            for (const sceneviewer::CameraPose& pose : sceneviewer::scriptedPath(frames))
                write(pose.name, draw(pose, shadowMode));
            for (int mode = 0; mode <= 2; ++mode)
                write("box-mode" + std::to_string(mode), draw(viewer.boxPose(), mode));
            write("river", draw(sceneviewer::riverPose(), shadowMode));
            write("town", draw(sceneviewer::townPose(), shadowMode));
            write("woods", draw(sceneviewer::woodsPose(), shadowMode));
            const sceneviewer::CameraPose low = sceneviewer::keyPoses()[1];
            for (int kind : {1, 3}) {
                environment.setWeather(kind, 60);
                // A second of falling first, so the particles spread over their heights.
                draw(low, shadowMode, 1.f);
                write(kind == 1 ? "rain" : "snow", draw(low, shadowMode));
            }
            environment.setWeather(0, 0);
            environment.setDepthOfField(true);
            write("dof", draw(low, shadowMode));
        }
        QZCommonLib::autoTerminationSweep();
        PostMessageA(framework.getWindow(), WM_CLOSE, 0, 0);
        framework.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene_viewer: %s\n", e.what());
        status = 1;
    }
    return status;
}
