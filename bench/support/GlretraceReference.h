// The driver's own cost of a benchmark's frames: the frames recorded with
// apitrace in a child process of the benchmark and replayed with glretrace.
// Beside the measured frames, the difference between the two is the cost of
// our own code on the CPU.
//
// The replay needs an X display, so a benchmark with this reference runs
// under Xvfb (the bench target's launcher), and its measured frames present
// to the same display so that both take the same presentation path.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace bench {

// Draws one frame per iteration of the state, after any set-up of its own
// (a first frame that builds programs and uploads resources, for instance).
using FrameRun = std::function<void(benchmark::State&)>;

// Registers "<name>/glretrace": its time per iteration is glretrace's time
// per frame of the frames `run` draws, with the set-up and teardown that
// every recording shares taken out (two recordings of different lengths,
// the difference of their replays over the difference of their frames).
// In the recording child it registers "<name>/recorded" in its place, which
// draws the frames asked for. Call it while the benchmarks are registered
// (a static initialiser beside BENCHMARK); returns true for that use.
bool registerGlretraceReference(const std::string& name, FrameRun run);

// Lets SDL present to the X display when there is one (the bench target's
// Xvfb) and to its offscreen driver otherwise; call it before SDL's video
// starts. A driver already chosen in SDL_VIDEODRIVER is kept.
void chooseVideoDriver();

}  // namespace bench
