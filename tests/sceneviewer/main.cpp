// scene_viewer [output folder] [frames] [shadow mode] [weather kind]: draws
// the sample battlefield through the scene renderer offscreen along the
// scripted camera path and writes each frame as <output>/frameNNN.png, then
// the box on the open ground in each shadow mode as <output>/box-modeN.png
// (defaults: "scene-frames", 12 frames, shadow mode 0, no weather; kind 1
// rain, 3 snow, at intensity 60). The sample data is laid out in a scratch
// folder of its own for the run.
#include "GlDriverPin.h"
#include "SceneViewer.h"

#include "commonlib/AbstractDX9Wrapper.h"
#include "commonlib/AutoTermination.h"
#include "commonlib/PackFileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const fs::path output = fs::absolute(argc > 1 ? argv[1] : "scene-frames");
    const int frames = argc > 2 ? std::atoi(argv[2]) : 12;
    const int shadowMode = argc > 3 ? std::atoi(argv[3]) : 0;
    const int weather = argc > 4 ? std::atoi(argv[4]) : 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    pinGlDriver();  // Mesa's driver stays loaded until the leak check at exit
    std::error_code error;
    fs::create_directories(output, error);
    std::string pattern = (fs::temp_directory_path() / "corvantis-scene-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("scene_viewer: scratch folder");
        return 1;
    }
    const fs::path scratch = pattern;
    fs::current_path(scratch);
    int status = 0;
    try {
        sceneviewer::writeSceneFiles(scratch);
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        QZCommonLib::AbstractDX9Wrapper framework("SceneViewer", 107, 109, 0, 32771, 105);
        if (framework.create(nullptr) != 0) throw std::runtime_error("no window or device");
        {
            sceneviewer::SceneViewer viewer({false, true, true});
            viewer.environment().setWeather(weather, 60);
            auto write = [&](const std::string& name, const std::vector<D3DCOLOR>& pixels) {
                const fs::path file = output / (name + ".png");
                if (!sceneviewer::writePng(file, pixels, sceneviewer::SceneViewer::kWidth,
                                           sceneviewer::SceneViewer::kHeight))
                    throw std::runtime_error("cannot write " + file.string());
                std::printf("%s\n", file.c_str());
            };
            for (const sceneviewer::CameraPose& pose : sceneviewer::scriptedPath(frames))
                write(pose.name, viewer.frame(pose, shadowMode));
            for (int mode = 0; mode <= 2; ++mode)
                write("box-mode" + std::to_string(mode), viewer.frame(viewer.boxPose(), mode));
        }
        QZCommonLib::autoTerminationSweep();
        PostMessageA(framework.getWindow(), WM_CLOSE, 0, 0);
        framework.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene_viewer: %s\n", e.what());
        status = 1;
    }
    QZCommonLib::PackFileSystem::instance().unmountAll();
    fs::remove_all(scratch, error);
    return status;
}
