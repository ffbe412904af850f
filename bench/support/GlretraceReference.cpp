#include "GlretraceReference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace bench {
namespace {

// Set in the child that apitrace records, to the number of frames it draws.
constexpr const char* kRecordVariable = "CORVANTIS_FRAME_RECORD";
// Two recordings of different lengths: the difference of their replays is
// the cost of the extra frames alone, without the set-up (programs compiled,
// resources uploaded) and teardown that both share.
constexpr int kShortRecording = 20;
constexpr int kLongRecording = 80;
constexpr std::size_t kQuotedOutput = 400;

// Runs a command through the shell and collects its output; whether it succeeded.
bool run(const std::string& command, std::string& output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
    return pclose(pipe) == 0;
}

// A benchmark name as part of a file name: its slashes become dashes.
std::string fileName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

// Records this program drawing the given number of frames of the named
// benchmark into the folder; the trace's path, or empty with the reason in error.
std::string record(const std::string& folder, const std::string& name, int frames, std::string& error) {
    const std::string trace = folder + "/" + fileName(name) + "-" + std::to_string(frames) + ".trace";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string output;
    if (run(std::string(kRecordVariable) + "=" + std::to_string(frames) + " apitrace trace --api gl --output '" +
                trace + "' '" + self + "' '--benchmark_filter=^" + name + "/recorded/' 2>&1",
            output) &&
        std::filesystem::exists(trace))
        return trace;
    error = "apitrace could not record the frames: " + output.substr(0, kQuotedOutput);
    return {};
}

// Replays a trace; the frames and seconds glretrace reports.
bool replay(const std::string& trace, unsigned& frames, double& seconds, std::string& error) {
    std::string output;
    if (!run("glretrace --benchmark '" + trace + "' 2>&1", output)) {
        error = "glretrace failed: " + output.substr(0, kQuotedOutput);
        return false;
    }
    // "Rendered N frames in S secs, average of F fps"
    const size_t at = output.find("Rendered ");
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "Rendered %u frames in %lf secs", &frames, &seconds) != 2) {
        error = "unexpected glretrace output: " + output.substr(0, kQuotedOutput);
        return false;
    }
    return true;
}

// The replay's time per frame, as the iteration time of the state.
void measureReplay(benchmark::State& state, const std::string& name) {
    char folder[] = "/tmp/corvantis-trace-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string error;
    const std::string shortTrace = record(folder, name, kShortRecording, error);
    const std::string longTrace = shortTrace.empty() ? std::string() : record(folder, name, kLongRecording, error);
    for (auto _ : state) {
        unsigned shortFrames = 0, longFrames = 0;
        double shortSeconds = 0, longSeconds = 0;
        if (longTrace.empty() || !replay(shortTrace, shortFrames, shortSeconds, error) ||
            !replay(longTrace, longFrames, longSeconds, error) || longFrames <= shortFrames) {
            state.SkipWithError(error.empty() ? "the recordings hold no extra frames" : error.c_str());
            break;
        }
        state.SetIterationTime(std::max(0.0, longSeconds - shortSeconds) / (longFrames - shortFrames));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

bool registerGlretraceReference(const std::string& name, FrameRun run) {
    if (const char* frames = std::getenv(kRecordVariable)) {
        benchmark::RegisterBenchmark((name + "/recorded").c_str(), std::move(run))->Iterations(std::atoi(frames));
    } else {
        benchmark::RegisterBenchmark((name + "/glretrace").c_str(),
                                     [name](benchmark::State& state) { measureReplay(state, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    }
    return true;
}

void chooseVideoDriver() {
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

}  // namespace bench
