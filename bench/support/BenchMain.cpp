// The entry of every benchmark: Google Benchmark's, with the driver's thread
// count pinned and printed, and an exit code of 1 when a benchmark reported an
// error, so that the bench target can tell.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// llvmpipe draws on as many threads as the machine has cores unless
// LP_NUM_THREADS says otherwise: pinned, so that the figures of machines of
// different sizes compare, and of every process a benchmark starts (the
// recording and the replays) alike.
constexpr const char* kDriverThreads = "4";

// The report the flags ask for, noting whether any run ended in an error.
class ErrorNotingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) failed_ = failed_ || run.error_occurred;
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }
    bool failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter* display_ = benchmark::CreateDefaultDisplayReporter();
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", kDriverThreads, 0);
    benchmark::AddCustomContext("LP_NUM_THREADS", std::getenv("LP_NUM_THREADS"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
