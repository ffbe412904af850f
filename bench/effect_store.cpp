// The effect resource store's load at the three texture sizes (quarter,
// half, full) against a plain read of the same pack entries, in one run:
// milliseconds per load, the textures made and the bytes they upload; the
// release after each load is timed apart (release_ms). The art is resgen's,
// packed as the program's packs are (pack 3: compressed and scrambled), on
// the offscreen driver.
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/resources/ArcStream.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/textures/Texture.h"
#include "game/3DEffect/PowderMagazine.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/ResourceOutput.h"

#include <benchmark/benchmark.h>
#include <messagebox.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace QZCommonLib;

namespace {

// The art packed in a scratch folder (the working directory from then on),
// mounted, and the framework on an offscreen window.
class Store {
public:
    // Each step relies on the one before: the art is written to the current directory, so the move
    // into the scratch folder comes first, and the relative mount has to find the files already
    // there. An early return or a failed create leaves framework_ null, which is what ready()
    // reports.
    Store() {
        // The last argument 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string folder = (std::filesystem::temp_directory_path() / "corvantis-bench-XXXXXX").string();
        // mkdtemp fills in the X's within the string itself, so folder holds the real name by the
        // time chdir reads it.
        if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) return;
        resgen::ResourceOutput output;
        resgen::generateEffectArt({CORVANTIS_SAMPLE_DATA}, output);
        output.write(".");
        for (const auto& [name, bytes] : resgen::effectArtFiles()) names_.push_back(name);
        PackFileSystem::instance().mount("Resource");
        platform::setMainThread();
        framework_ = std::make_unique<AbstractDX9Wrapper>("effect store benchmark", 107, 109, 0, 32771, 105);
        if (framework_->create(nullptr) != 0) framework_.reset();
    }
    // The textures are released while the framework still exists, since framework_ is destroyed
    // only after this body. The close message is posted before run() so that it is already queued
    // when the loop starts.
    ~Store() {
        PowderMagazine::getInstance()->releaseAll();
        if (framework_ && framework_->getWindow()) {
            PostMessageA(framework_->getWindow(), WM_CLOSE, 0, 0);
            framework_->run();
        }
    }

    bool ready() const { return framework_ != nullptr; }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::unique_ptr<AbstractDX9Wrapper> framework_;
};

// Built on the first call and shared by both benchmarks. They call it ahead of their timed loops,
// so packing the art is not measured.
Store& store() {
    static Store instance;
    return instance;
}

struct Upload {
    int64_t textures = 0;
    int64_t bytes = 0;
};

// Adds the size of level 0 alone, skipping empty slots. DXT5 stores a 4 x 4 block in 16 bytes, one
// byte a texel, and other formats are taken as four: 256 x 256 gives 65,536 or 262,144 bytes.
void count(const EffectTextureSet& set, Upload& upload) {
    for (size_t i = 0; i < set.size(); ++i) {
        IDirect3DTexture9* texture = set.texture(i);
        if (texture == nullptr) continue;
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(0, &desc);
        ++upload.textures;
        upload.bytes += desc.Format == D3DFMT_DXT5 ? int64_t(desc.Width) * desc.Height
                                                   : int64_t(desc.Width) * desc.Height * 4;
    }
}

// Has to run between a load and its release, as it asks the live textures for their sizes.
Upload uploaded(const PowderMagazine& m) {
    Upload upload;
    for (const EffectTextureSet* set :
         {&m.fireTextures, &m.beamTextures, &m.smokeTextures, &m.moveTextures, &m.attackTextures, &m.avoidTextures,
          &m.hitTextures, &m.defenseTextures, &m.saberTextures, &m.heatTextures, &m.mcgTextures, &m.bmrfTextures,
          &m.tsubazeriTextures, &m.unitexpTextures, &m.cannonTextures, &m.battle2dBulletTextures,
          &m.minibomTextures})
        count(*set, upload);
    for (const auto& set : m.groundTextures) count(*set, upload);
    for (const auto& set : m.itemTextures) count(*set, upload);
    return upload;
}

void loadAll(benchmark::State& state) {
    if (!store().ready()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    setTextureSizeLevel(static_cast<int32_t>(state.range(0)));
    platform::installMessageBoxRecorder();
    PowderMagazine* magazine = PowderMagazine::getInstance();
    Upload upload;
    double releaseSeconds = 0;
    for (auto _ : state) {
        magazine->loadAll();
        // Counting and releasing stay out of the load time; the release has its own clock because
        // the benchmark's is stopped. Each further pass then loads into an emptied store.
        state.PauseTiming();
        upload = uploaded(*magazine);
        const auto start = std::chrono::steady_clock::now();
        magazine->releaseAll();
        releaseSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    // A message box raised during any of the loads turns the run into an error carrying the first
    // box's text.
    if (!platform::recordedMessageBoxes().empty()) state.SkipWithError(platform::recordedMessageBoxes()[0].text.c_str());
    platform::uninstallMessageBoxRecorder();
    state.counters["textures"] = static_cast<double>(upload.textures);
    state.counters["uploaded_bytes"] = static_cast<double>(upload.bytes);
    // kAvgIterations divides the total by the passes: 0.05 s over 10 passes reports 5 ms.
    state.counters["release_ms"] = benchmark::Counter(releaseSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    // upload holds the last pass only, so it is multiplied by the passes. These are texture bytes,
    // while plainRead counts entry bytes; compare the two by time, not by rate.
    state.SetBytesProcessed(state.iterations() * upload.bytes);
}
// The argument is appended to the name, giving EffectStore/loadAll/T/0 to T/2.
BENCHMARK(loadAll)->Name("EffectStore/loadAll/T")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same entries read whole through the pack streams: unpacking alone.
void plainRead(benchmark::State& state) {
    if (!store().ready()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        // Reset every pass, so that after the loop it holds one pass's total for the
        // multiplication below.
        bytes = 0;
        for (const std::string& name : store().names()) {
            iweakstream in(name, std::ios::in | std::ios::binary);
            // A fresh buffer for each entry, its allocation being part of the measured time.
            std::vector<char> data(in.size());
            in.read(data.data(), static_cast<std::streamsize>(data.size()));
            benchmark::DoNotOptimize(data.data());
            bytes += static_cast<int64_t>(data.size());
        }
    }
    state.counters["entries"] = static_cast<double>(store().names().size());
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(plainRead)->Name("EffectStore/plainRead")->Unit(benchmark::kMillisecond);

}  // namespace
