#include "GlretraceReference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

// Set in the child that draws the frames, to the number of frames it draws.
constexpr const char* kRecordVariable = "CORVANTIS_FRAME_RECORD";
// Two runs of different lengths: the difference of their costs is the cost
// of the extra frames alone.
constexpr int kShortRun = 20;
constexpr int kLongRun = 80;
constexpr int kRounds = 3;
constexpr std::size_t kExcerptLength = 400;

// What a command cost: its wall-clock time and the CPU time of every thread
// of every process it ran, in seconds.
struct Cost {
    double wall = 0;
    double cpu = 0;
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time of the children waited for so far, theirs and their own
// children's (the shell of popen waits for the command it runs).
double childrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs a command through the shell and collects its output and its cost;
// whether it succeeded.
bool run(const std::string& command, std::string& output, Cost& cost) {
    const double wall = now(), cpu = childrenCpu();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
    const bool succeeded = pclose(pipe) == 0;
    cost = {now() - wall, childrenCpu() - cpu};
    return succeeded;
}

// A benchmark name as part of a file name: its slashes become dashes.
std::string fileName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

std::string excerpt(const std::string& output) { return output.substr(0, kExcerptLength); }

// The command that runs this program drawing the frames of the named
// benchmark.
std::string drawing(const std::string& name, int frames) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Through env(1): apitrace runs its command without a shell.
    return "env " + std::string(kRecordVariable) + "=" + std::to_string(frames) + " '" + self +
           "' '--benchmark_filter=^" + name + "/recorded/'";
}

// The sides, in the order they run in each round.
enum Side { Fresh, Replay, Loop, kSides };
constexpr const char* kSideNames[kSides] = {"fresh", "glretrace", "glretrace-loop"};

// Every round's wall and CPU time per frame of each side of one benchmark,
// or the reason there are none.
struct Measurements {
    std::vector<Cost> perFrame[kSides];
    std::string error;
};

// Records the named benchmark's frames, and their cut at the last swap; then
// times every side in turn, round by round.
class Measurer {
public:
    explicit Measurer(const std::string& name) : name_(name) {}
    ~Measurer() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    Measurements measure() {
        Measurements result;
        if (!record(kShortRun, shortTrace_, result.error) || !record(kLongRun, longTrace_, result.error) ||
            !cutAtTheLastSwap(result.error))
            return result;
        for (int round = 0; round < kRounds; ++round) {
            const std::string commands[kSides][2] = {
                {drawing(name_, kShortRun), drawing(name_, kLongRun)},
                {replay(shortTrace_), replay(longTrace_)},
                {replay(cutTrace_, kShortRun), replay(cutTrace_, kLongRun)},
            };
            for (int side = 0; side < kSides; ++side) {
                Cost shortCost, longCost;
                if (!time(commands[side][0], shortCost, result.error) ||
                    !time(commands[side][1], longCost, result.error))
                    return result;
                constexpr double frames = kLongRun - kShortRun;
                result.perFrame[side].push_back({std::max(0.0, longCost.wall - shortCost.wall) / frames,
                                                 std::max(0.0, longCost.cpu - shortCost.cpu) / frames});
            }
        }
        return result;
    }

private:
    static std::string replay(const std::string& trace, int loops = 0) {
        return "glretrace --benchmark " + (loops > 0 ? "--loop=" + std::to_string(loops) + " " : std::string()) +
               "'" + trace + "'";
    }

    static bool time(const std::string& command, Cost& cost, std::string& error) {
        std::string output;
        if (run(command + " 2>&1", output, cost)) return true;
        error = "failed: " + command + ": " + excerpt(output);
        return false;
    }

    bool record(int frames, std::string& trace, std::string& error) {
        if (folder_.empty()) {
            char folder[] = "/tmp/corvantis-trace-XXXXXX";
            if (mkdtemp(folder) == nullptr) {
                error = "no temporary folder";
                return false;
            }
            folder_ = folder;
        }
        trace = folder_ + "/" + fileName(name_) + "-" + std::to_string(frames) + ".trace";
        std::string output;
        Cost cost;
        if (run("apitrace trace --api gl --output '" + trace + "' " + drawing(name_, frames) + " 2>&1", output,
                cost) &&
            std::filesystem::exists(trace))
            return true;
        error = "apitrace could not record the frames: " + excerpt(output);
        return false;
    }

    // The short recording up to its last swap, so that the frame glretrace
    // loops is the last one drawn, not the teardown behind it. glretrace
    // counts the frames (the swaps) it replays.
    bool cutAtTheLastSwap(std::string& error) {
        std::string output;
        Cost cost;
        unsigned frames = 0;
        double replayed = 0;
        const size_t at = run(replay(shortTrace_) + " 2>&1", output, cost) ? output.find("Rendered ") : std::string::npos;
        // "Rendered N frames in S secs, average of F fps"
        if (at == std::string::npos ||
            std::sscanf(output.c_str() + at, "Rendered %u frames in %lf secs", &frames, &replayed) != 2 ||
            frames == 0) {
            error = "unexpected glretrace output: " + excerpt(output);
            return false;
        }
        cutTrace_ = folder_ + "/" + fileName(name_) + "-cut.trace";
        output.clear();
        if (run("apitrace trim --frames=0-" + std::to_string(frames - 1) + " --output '" + cutTrace_ + "' '" +
                    shortTrace_ + "' 2>&1",
                output, cost) &&
            std::filesystem::exists(cutTrace_))
            return true;
        error = "apitrace could not cut the recording: " + excerpt(output);
        return false;
    }

    std::string name_;
    std::string folder_;
    std::string shortTrace_, longTrace_, cutTrace_;
};

// Measured once per benchmark name, by the first of its sides to run.
const Measurements& measurements(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Measurements>> measured;
    std::unique_ptr<Measurements>& found = measured[name];
    if (!found) found = std::make_unique<Measurements>(Measurer(name).measure());
    return *found;
}

void report(benchmark::State& state, const std::string& name, Side side) {
    const Measurements& measured = measurements(name);
    if (!measured.error.empty()) {
        state.SkipWithError(measured.error.c_str());
        return;
    }
    double cpu = 0;
    size_t round = 0;
    for (auto _ : state) {
        const Cost& cost = measured.perFrame[side][round++ % kRounds];
        state.SetIterationTime(cost.wall);
        cpu += cost.cpu;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

}  // namespace

bool registerGlretraceReference(const std::string& name, FrameRun run) {
    if (const char* frames = std::getenv(kRecordVariable)) {
        benchmark::RegisterBenchmark((name + "/recorded").c_str(), std::move(run))->Iterations(std::atoi(frames));
        return true;
    }
    for (int side = 0; side < kSides; ++side) {
        benchmark::RegisterBenchmark((name + "/" + kSideNames[side]).c_str(),
                                     [name, side](benchmark::State& state) {
                                         report(state, name, static_cast<Side>(side));
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(kRounds);
    }
    return true;
}

void registerFrameBenchmark(const std::string& name, const FrameRun& run) {
    // Medians of a few runs: the driver's threads share the machine.
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->MinTime(1.0)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    registerGlretraceReference(name, run);
}

void chooseVideoDriver() {
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

}  // namespace bench
