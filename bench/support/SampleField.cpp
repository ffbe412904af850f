/*
 * Sets up, once a process, what the frame benchmarks draw with: a data folder, then a framework
 * and device over it, a camera and at last the loaded map. The steps run in that order in the
 * constructor, and a step that fails leaves its reason in error_ and the map null, which is what
 * ready() tests. The folder's path travels to child processes through an environment variable, and
 * only the process that wrote the folder removes it.
 */
#include "SampleField.h"

#include "GlretraceReference.h"

#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/field/FieldFile.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/resources/PackFileSystem.h"
#include "tools/resgen/Generators.h"

#include <d3d9_layer.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <unistd.h>

using namespace QZCommonLib;

namespace bench {
namespace {

// Names the laid-out data set for the recording children.
constexpr const char* kDataVariable = "CORVANTIS_BENCH_DATA";

// The scratch folder of the data set, removed when the process that wrote
// it ends.
class DataFolder {
public:
    // The folder laid out, or empty with the reason in error.
    const std::filesystem::path& path(std::string& error) {
        // Only success is remembered: after a failure path_ is still empty, so the next call tries
        // again.
        if (!path_.empty()) return path_;
        // A folder named by the environment belongs to another process, so owned_ stays false and
        // the destructor leaves it in place.
        if (const char* given = std::getenv(kDataVariable)) return path_ = given;
        std::string pattern = (std::filesystem::temp_directory_path() / "corvantis-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so from here on pattern holds the name of the real
        // folder.
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "no scratch folder for the sample data";
            return path_;
        }
        try {
            const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
            resgen::ResourceOutput output;
            for (const resgen::Generator& generator : resgen::generators()) generator.run(context, output);
            output.write(pattern);
        } catch (const std::exception& e) {
            error = std::string("the sample data could not be written: ") + e.what();
            std::filesystem::remove_all(pattern);
            return path_;
        }
        owned_ = true;
        // Set only once the whole set is written, so that a child started afterwards finds a
        // complete folder.
        setenv(kDataVariable, pattern.c_str(), 1);
        return path_ = pattern;
    }
    ~DataFolder() {
        if (!owned_) return;
        // The overload with an error code reports a failed removal there instead of throwing,
        // which in a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
    bool owned_ = false;
};

DataFolder dataFolder;

}  // namespace

SampleField& SampleField::instance() {
    // Never destroyed: see the header.
    static SampleField* field = new SampleField;
    return *field;
}

SampleField::SampleField() {
    chooseVideoDriver();
    // The last argument 0 keeps a driver already set in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);  // the frames measure drawing, not sound
    const std::filesystem::path& folder = sampleDataFolder(error_);
    if (folder.empty()) return;
    // Must come before the mount and the map load below, since both name their files relative to
    // the working directory.
    std::filesystem::current_path(folder);
    PackFileSystem::instance().mount("Resource");
    framework_ = std::make_unique<AbstractDX9Wrapper>("FrameBench", 107, 109, 0, 32771, 105);
    if (framework_->create(nullptr) != 0) {
        error_ = "the framework's device could not be made";
        return;
    }
    device_ = AbstractDX9Wrapper::getDevice();
    // As the program makes it at start-up: the view-depth texture that every
    // frame's view-depth pass draws and the depth of field reads.
    if (!framework_->isLowCapability()) DepthBufferTexManager::getInstance()->create();
    camera_.setPerspective(60.0f, 4.0f / 3.0f, 1.0f, 4000.0f);
    camera_.setLookAt(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 450.0f, -900.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    camera_.updateView();
    camera_.apply();
    try {
        map_ = loadFieldFile("Resource\\Benchmark\\MapData1.map");
    } catch (const char* message) {
        error_ = std::string("the sample battlefield could not be loaded: ") + message;
    } catch (const std::exception& e) {
        error_ = std::string("the sample battlefield could not be loaded: ") + e.what();
    }
    if (map_ == nullptr && error_.empty()) error_ = "the sample battlefield could not be loaded";
}

// Defaulted here and not in the header, where the types held by the unique_ptrs are only declared
// and could not be deleted.
SampleField::~SampleField() = default;

const std::filesystem::path& sampleDataFolder(std::string& error) { return dataFolder.path(error); }

// SkipWithError does not leave the calling benchmark, so the caller has to return on false before
// it touches the map or the device.
bool fieldReady(benchmark::State& state) {
    SampleField& field = SampleField::instance();
    if (!field.ready()) state.SkipWithError(field.error().c_str());
    return field.ready();
}

void reportFrameCounters(benchmark::State& state, IDirect3DDevice9* device) {
    const platform::d3d9::DeviceCounters counters = platform::d3d9::lastFrameCounters(device);
    state.counters["draw calls"] = static_cast<double>(counters.drawCalls);
    state.counters["GL calls"] = static_cast<double>(counters.glCalls);
    state.counters["program switches"] = static_cast<double>(counters.programSwitches);
}

}  // namespace bench
