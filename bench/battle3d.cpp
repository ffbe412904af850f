// The 3D battle screen on the shipped benchmark battle: the program started
// over the whole sample data set (StartUp), a session set up from the
// benchmark's data set for player side 1 and its 3D battle screen opened as
// the start button opens it, the logic running on its thread. A frame is one
// frame of the run loop at a fixed step of a sixtieth of a second: every
// layer updated and drawn (the field through the unit camera, the counter,
// the quit overlay), then presented.
//
//   Battle3D/first-30s        the battle's first 30 s (1800 frames) once:
//                             per frame the wall time, the main thread's
//                             CPU time (our code with the driver's calls on
//                             this thread) and the draws and GL calls
//   Battle3D/first-30s-empty  the same camera path, as the battle's frames
//                             recorded it, over the field without units,
//                             bullets and effects (the same renderer with no
//                             draw targets, the logic held): the cost of the
//                             field alone, against which the battle's is set
//   Battle3D/frame            the battle's frames after the first, as the
//                             whole-frame benchmarks time them, beside
//                             Battle3D/frame/glretrace, the same frames
//                             replayed by the driver alone: the difference
//                             of their cpu_ms is our code's CPU per frame
//   Battle3D/start            from the start button to the first frame: the
//                             session built, set up, the screen opened
//                             (entered, its overlay added) and its first
//                             frame drawn and presented; the battle closed
//                             untimed after each
//
// The bench target runs this under Xvfb, as the glretrace reference needs.
#include "support/GlretraceReference.h"
#include "support/SampleField.h"

#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "game/app/Application.h"
#include "game/app/StartUp.h"
#include "game/battle/BenchmarkSettings.h"
#include "game/battle/GameSession.h"
#include "game/screens/SinglePlayScene3D.h"

#include <benchmark/benchmark.h>
#include <d3d9_layer.h>

#include <chrono>
#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFirstFrames = 30 * 60;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The program over the sample data set, started once a process and never
// taken down (as SampleField, the model loaders are set up once a process).
class BattleProgram {
public:
    static BattleProgram& instance() {
        static BattleProgram* program = new BattleProgram;
        return *program;
    }
    bool ready(benchmark::State& state) const {
        if (!error_.empty()) state.SkipWithError(error_.c_str());
        return error_.empty();
    }

    // A session built and set up, its screen opened and its first frame
    // drawn, as the start button does. Null when the set-up throws.
    SinglePlayScene3D* open() {
        session_ = std::make_unique<GameSession>(&cache_);
        try {
            loadBenchmarkSettings();
            session_->setUp(benchmarkSettings(), 1);
        } catch (const std::exception& e) {
            error_ = std::string("the benchmark battle could not be set up: ") + e.what();
            session_.reset();
            return nullptr;
        }
        screen_ = SinglePlayScene3D::open(*session_);
        draw();
        return screen_;
    }
    // The battle screen popped (its logic thread joined), then the session.
    void close() {
        if (screen_ != nullptr) {
            framework()->layerRequestPop(0);
            framework()->layer(0)->update(kFrameSeconds);
        }
        screen_ = nullptr;
        session_.reset();
    }
    // One frame of the run loop at the fixed step.
    void frame() {
        for (int i = 0; i < framework()->layerCount(); ++i) framework()->layer(i)->update(kFrameSeconds);
        draw();
    }
    GameSession& session() { return *session_; }
    IDirect3DDevice9* device() const { return QZCommonLib::AbstractDX9Wrapper::getDevice(); }

private:
    BattleProgram() {
        bench::chooseVideoDriver();
        setenv("ALSOFT_DRIVERS", "null", 0);  // the frames measure drawing, not sound
        const std::filesystem::path& folder = bench::sampleDataFolder(error_);
        if (folder.empty()) return;
        std::filesystem::current_path(folder);
        startUp_ = std::make_unique<StartUp>(folder.string());
        if (!startUp_->start()) error_ = "the program made no window";
    }

    static Application* framework() { return Application::getInstance(); }
    void draw() {
        IDirect3DDevice9* target = device();
        target->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        for (int i = 0; i < framework()->layerCount(); ++i) framework()->layer(i)->draw();
        target->Present(nullptr, nullptr, nullptr, nullptr);
    }

    std::string error_;
    std::unique_ptr<StartUp> startUp_;
    QZCommonLib::OndemandSceneCache cache_;
    std::unique_ptr<GameSession> session_;
    SinglePlayScene3D* screen_ = nullptr;
};

struct CameraPose {
    D3DXVECTOR3 eye, target, up;
};
// The unit camera's path over the battle's first 30 s, for the empty field.
std::vector<CameraPose> cameraPath;

// The per-frame averages of a run of frames.
struct FrameTotals {
    double cpuSeconds = 0;
    double draws = 0;
    double glCalls = 0;
    int frames = 0;

    template <class Frame>
    void add(IDirect3DDevice9* device, Frame frame) {
        const double before = threadCpuSeconds();
        frame();
        cpuSeconds += threadCpuSeconds() - before;
        const platform::d3d9::DeviceCounters counters = platform::d3d9::lastFrameCounters(device);
        draws += static_cast<double>(counters.drawCalls);
        glCalls += static_cast<double>(counters.glCalls);
        ++frames;
    }
    void report(benchmark::State& state, double wallSeconds) const {
        const double n = frames > 0 ? frames : 1;
        state.counters["ms_per_frame"] = wallSeconds * 1000 / n;
        state.counters["main_cpu_ms_per_frame"] = cpuSeconds * 1000 / n;
        state.counters["draws"] = draws / n;
        state.counters["gl_calls"] = glCalls / n;
    }
};

void firstThirtySeconds(benchmark::State& state) {
    BattleProgram& program = BattleProgram::instance();
    if (!program.ready(state)) return;
    for (auto _ : state) {
        SinglePlayScene3D* screen = program.open();
        if (screen == nullptr) {
            program.ready(state);
            return;
        }
        cameraPath.clear();
        FrameTotals totals;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i < kFirstFrames; ++i) {
            totals.add(program.device(), [&] { program.frame(); });
            const UnitCamera& camera = screen->getUnitCamera();
            cameraPath.push_back({camera.getCurrentEye(), camera.getCurrentTarget(), camera.getCurrentUp()});
        }
        totals.report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        program.close();
    }
}
BENCHMARK(firstThirtySeconds)->Name("Battle3D/first-30s")->Iterations(1)->Unit(benchmark::kSecond);

void emptyFieldPath(benchmark::State& state) {
    BattleProgram& program = BattleProgram::instance();
    if (!program.ready(state)) return;
    if (cameraPath.empty()) {
        state.SkipWithError("the battle's camera path is recorded by Battle3D/first-30s, which did not run");
        return;
    }
    for (auto _ : state) {
        SinglePlayScene3D* screen = program.open();
        if (screen == nullptr) {
            program.ready(state);
            return;
        }
        program.session().stopAndWait();
        QZCommonLib::Draw3DEnvironment* renderer = screen->getRenderer();
        renderer->setDrawTargets(nullptr, nullptr);
        QZCommonLib::AbstractCamera camera;
        camera.setPerspective(70, 4.0f / 3.0f, 0.5f, 1000);
        IDirect3DDevice9* device = program.device();
        FrameTotals totals;
        const auto start = std::chrono::steady_clock::now();
        for (const CameraPose& pose : cameraPath) {
            totals.add(device, [&] {
                camera.setLookAt(pose.target, pose.eye, pose.up);
                camera.updateView();
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
                device->BeginScene();
                renderer->update(kFrameSeconds);
                renderer->render(&camera, screen->getShadowMode());
                device->EndScene();
                device->Present(nullptr, nullptr, nullptr, nullptr);
            });
        }
        totals.report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        screen->restoreBattleDrawTargets();
        program.session().resetRunFlags();
        program.close();
    }
}
BENCHMARK(emptyFieldPath)->Name("Battle3D/first-30s-empty")->Iterations(1)->Unit(benchmark::kSecond);

void startToFirstFrame(benchmark::State& state) {
    BattleProgram& program = BattleProgram::instance();
    if (!program.ready(state)) return;
    for (auto _ : state) {
        if (program.open() == nullptr) {
            program.ready(state);
            return;
        }
        state.PauseTiming();
        program.close();
        state.ResumeTiming();
    }
}
BENCHMARK(startToFirstFrame)->Name("Battle3D/start")->Iterations(3)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool registered = [] {
    bench::registerFrameBenchmark("Battle3D/frame", [](benchmark::State& state) {
        BattleProgram& program = BattleProgram::instance();
        if (!program.ready(state) || program.open() == nullptr) {
            program.ready(state);
            return;
        }
        for (auto _ : state) program.frame();
        const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(program.device());
        state.counters["draws"] = static_cast<double>(last.drawCalls);
        state.counters["gl_calls"] = static_cast<double>(last.glCalls);
        program.close();
    });
    return true;
}();

}  // namespace
