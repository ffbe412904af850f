// effect_viewer: plays the battle's effects on the sample battlefield
// offscreen and writes PNG frames.
//
//   effect_viewer list
//   effect_viewer view <effect> [options]   frames of one effect as
//                                           <out>/<effect>-NNN.png, its
//                                           contact sheet <effect>-sheet.png
//                                           and the 2D map's view <effect>-map.png
//   effect_viewer smoke [options]           every effect in turn with the
//                                           smoke checks; exit 1 on a fault
//   effect_viewer bench [options]           the heavy mix against the plain
//                                           field: ms per frame and counts
// Options: --place open|town|shallows|riverbed|hillside (default open),
// --camera close|medium|high|orbit|follow (medium; follow: the battle's
// unit camera on the shooter, cycling its camera work every 3 s),
// --out <folder> (effect-frames), --every <ticks per frame> (5), --seed <n>
// (1), --threaded (the update thread in place of fixed steps of 0.01 s),
// --frames <n> (bench, 100).
#include "tests/support/GlDriverPin.h"
#include "EffectStage.h"
#include "Playback.h"
#include "SmokeCheck.h"

#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/3DEffect/EffectRandom.h"

#include <messagebox.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace effectviewer;

namespace {

// Holds what the command line asked for; a field keeps its default when its option is absent. mode
// and effect have none: parse() fills mode in each run, effect for view alone.
struct Arguments {
    std::string mode;
    std::string effect;
    std::string place = "open";
    std::string camera = "medium";
    fs::path out = "effect-frames";
    int every = 5;
    unsigned seed = 1;
    bool threaded = false;
    int frames = 100;
};

// Takes the mode first, for view the effect's name next, and the rest as options, the last one
// winning when repeated. Only the form is checked here; run() looks the names up. So a missing
// value ends the program with 2 in main(), an unknown place with 1.
Arguments parse(int argc, char** argv) {
    Arguments a;
    if (argc < 2) throw std::invalid_argument("no mode (list, view, smoke or bench)");
    a.mode = argv[1];
    int i = 2;
    if (a.mode == "view") {
        if (argc < 3) throw std::invalid_argument("view needs an effect name");
        a.effect = argv[i++];
    }
    for (; i < argc; ++i) {
        const std::string option = argv[i];
        // Taken before the check for a value, as it has none: in "--threaded --seed 7" the next
        // word is an option again.
        if (option == "--threaded") {
            a.threaded = true;
            continue;
        }
        if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--place") a.place = value;
        else if (option == "--camera") a.camera = value;
        else if (option == "--out") a.out = value;
        else if (option == "--every") a.every = std::max(1, std::atoi(value.c_str()));
        else if (option == "--seed") a.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (option == "--frames") a.frames = std::max(1, std::atoi(value.c_str()));
        else throw std::invalid_argument("unknown option " + option);
    }
    return a;
}

int cameraNumber(const std::string& name) {
    static const std::map<std::string, int> kCameras = {
        {"close", 0}, {"medium", 1}, {"high", 2}, {"orbit", PlaySettings::kOrbit}, {"follow", PlaySettings::kFollow}};
    const auto found = kCameras.find(name);
    if (found == kCameras.end()) throw std::invalid_argument("unknown camera " + name);
    return found->second;
}

// Expects a full viewer frame of kWidth by kHeight pixels. A failed write throws and so ends the
// run, while view() only warns when the contact sheet fails.
void writeFrame(const fs::path& file, const std::vector<D3DCOLOR>& pixels) {
    if (!sceneviewer::writePng(file, pixels, sceneviewer::SceneViewer::kWidth, sceneviewer::SceneViewer::kHeight))
        throw std::runtime_error("cannot write " + file.string());
}

// Plays one effect and writes its frames as they come, so those already on disk stay if a later
// step throws. The result is the exit status: 0 when the effect ended within the play, 1 when it
// was still running.
int view(EffectStage& stage, const Spawner& spawner, const Place& place, const Arguments& a,
         const PlaySettings& settings) {
    fs::create_directories(a.out);
    stage.setUnitsWalking(true);
    ContactSheet sheet(spawner.lifetime());
    int frame = 0;
    const PlayResult result = play(stage, spawner, place, settings, [&](const std::vector<D3DCOLOR>& pixels, float t) {
        char name[64];
        // The number has at least three digits, from -000 up, so that the files sort in play order
        // through -999.
        std::snprintf(name, sizeof name, "-%03d.png", frame++);
        writeFrame(a.out / (spawner.name + name), pixels);
        sheet.offer(pixels, t);
    });
    if (!sheet.write((a.out / (spawner.name + "-sheet.png")).string()))
        std::fprintf(stderr, "effect_viewer: no contact sheet for %s\n", spawner.name.c_str());
    std::vector<D3DCOLOR> map;
    stage.mapFrame(place.point, 400.f, &map);
    writeFrame(a.out / (spawner.name + "-map.png"), map);
    std::printf("%s: %d frames, %.2f s of logic time, %s\n", spawner.name.c_str(), result.frames,
                result.logicSeconds, result.ended ? "ended" : "still running");
    return result.ended ? 0 : 1;
}

// Goes on after a failure so that one run reports on every effect; the status is 1 if even one
// failed.
int smoke(EffectStage& stage, const SpawnerRegistry& registry, const Place& place, const PlaySettings& settings) {
    int failed = 0;
    for (const Spawner& spawner : registry.all()) {
        const SmokeResult result = smokeCheck(stage, spawner, place, settings);
        std::printf("%-24s %s (%d frames, %.2f s)\n", spawner.name.c_str(), result.passed() ? "ok" : "FAILED",
                    result.play.frames, result.play.logicSeconds);
        for (const std::string& fault : result.faults) std::printf("    %s\n", fault.c_str());
        failed += !result.passed();
    }
    return failed == 0 ? 0 : 1;
}

// Frames of the field with and without the heavy mix, the logic held still
// once the mix is out, so that every frame draws the same.
int bench(EffectStage& stage, const SpawnerRegistry& registry, const Place& place, const Arguments& a) {
    const sceneviewer::CameraPose pose = placeCamera(place, 2);
    auto measure = [&](const char* name) {
        // Drawn but not summed, so that the cost of the first frame after a change stays out of
        // the mean: with the default 100 frames, 101 are drawn and 100 counted.
        stage.frame(pose, 0.f, 2);
        FrameCost sum;
        for (int i = 0; i < a.frames; ++i) {
            stage.frame(pose, 0.f, 2);
            sum.flushMs += stage.lastFrame().flushMs;
            sum.drawMs += stage.lastFrame().drawMs;
        }
        // The counts come from the last frame alone, unlike the times, which are means over
        // a.frames.
        const FrameCost& last = stage.lastFrame();
        std::printf("%-10s %8.2f ms/frame (flush %.3f, draw %.2f)  draws %llu  gl calls %llu  program switches %llu\n",
                    name, (sum.flushMs + sum.drawMs) / a.frames, sum.flushMs / a.frames, sum.drawMs / a.frames,
                    static_cast<unsigned long long>(last.counters.drawCalls),
                    static_cast<unsigned long long>(last.counters.glCalls),
                    static_cast<unsigned long long>(last.counters.programSwitches));
    };
    // Has to come before the spawns: nothing in here takes the mix off the field again.
    measure("plain");
    // Logic seconds passing: ticked here in fixed steps, waited for with the update thread.
    auto pass = [&](float seconds) {
        if (stage.threaded())
            std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
        else
            for (float t = 0; t < seconds; t += 0.01f) stage.tick(0.01f);
    };
    stage.spawn([&](const SpawnSite& site) { spawnHeavyMix(registry, site, 0); }, place);
    pass(kHeavyMixLeadIn);
    stage.spawn([&](const SpawnSite& site) { spawnHeavyMix(registry, site, 1); }, place);
    pass(0.1f);
    measure("heavy mix");
    return 0;
}

// Carries out one mode and returns the exit status. Bad names and a failed start throw; what was
// made so far is then destroyed on the way to main(), the stage ahead of the framework.
int run(const Arguments& a) {
    const SpawnerRegistry registry = standardSpawners();
    // Answered before the framework is created, so listing needs no window or device.
    if (a.mode == "list") {
        for (const Spawner& spawner : registry.all()) std::printf("%s\n", spawner.name.c_str());
        return 0;
    }
    // Rejected before the window is made; this also lets the last branch below stand for bench
    // without a test.
    if (a.mode != "view" && a.mode != "smoke" && a.mode != "bench") throw std::invalid_argument("unknown mode " + a.mode);
    platform::installMessageBoxRecorder();
    QZCommonLib::AbstractDX9Wrapper framework("EffectViewer", 107, 109, 0, 32771, 105);
    if (framework.create(nullptr) != 0) throw std::runtime_error("no window or device");
    QZCommonLib::DepthBufferTexManager::getInstance()->create();
    int status = 0;
    {
        seedEffectRandom(a.seed);
        // Lives only in this block, so that the stage is gone before the sweep and the closing of
        // the window.
        EffectStage stage(a.threaded);
        if (a.threaded) stage.onUpdateThread([&] { seedEffectRandom(a.seed); });
        const Place* place = findPlace(stage.places(), a.place);
        if (place == nullptr) throw std::invalid_argument("unknown place " + a.place);
        PlaySettings settings;
        settings.ticksPerFrame = a.every;
        settings.camera = cameraNumber(a.camera);
        if (a.mode == "view") {
            const Spawner* spawner = registry.find(a.effect);
            if (spawner == nullptr) throw std::invalid_argument("no effect named " + a.effect + " (see: list)");
            status = view(stage, *spawner, *place, a, settings);
        } else if (a.mode == "smoke") {
            status = smoke(stage, registry, *place, settings);
        } else {
            status = bench(stage, registry, *place, a);
        }
    }
    QZCommonLib::autoTerminationSweep();
    // Queued before run() is entered, so that the message loop finds the close request and ends
    // instead of waiting for one.
    PostMessageA(framework.getWindow(), WM_CLOSE, 0, 0);
    framework.run();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The 0 keeps a driver already set in the environment; offscreen is only the default.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    pinGlDriver();  // Mesa's driver stays loaded until the leak check at exit
    Arguments arguments;
    try {
        arguments = parse(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "effect_viewer: %s\n", e.what());
        return 2;
    }
    // Resolved against the folder the program was started in, before the scratch scene is set up,
    // so that a later change of the working folder cannot move the output.
    arguments.out = fs::absolute(arguments.out);
    int status = 0;
    try {
        const sceneviewer::ScratchScene scratch("corvantis-effects");
        status = run(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "effect_viewer: %s\n", e.what());
        status = 1;
    }
    return status;
}
