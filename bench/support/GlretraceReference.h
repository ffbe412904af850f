// The cost of a benchmark's frames beside the driver's own cost of them, both
// timed alike: each side runs as fresh processes, in turn, one drawing 20
// frames and one drawing 80, and its time per frame is the difference of the
// two over the 60 frames between them, so that the start, the set-up
// (programs compiled, resources uploaded) and the teardown that both runs
// share drop out. The difference between the two sides is the cost of our own
// code on the CPU.
//
// The replay needs an X display, so a benchmark with this reference runs
// under Xvfb (the bench target's launcher), and its frames present to the
// same display, so that both sides take the same presentation path.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace bench {

// Draws one frame per iteration of the state, after any set-up of its own
// (a first frame that builds programs and uploads resources, for instance).
using FrameRun = std::function<void(benchmark::State&)>;

// Registers, beside the warm benchmark of the same frames:
//   <name>/fresh           this program drawing the frames of `run`
//   <name>/glretrace       the same frames recorded with apitrace and
//                          replayed with glretrace --benchmark
//   <name>/glretrace-loop  the 20-frame recording cut at its last swap
//                          (apitrace trim), its last frame looped by
//                          glretrace --benchmark --loop: the driver's cost
//                          of one frame with nothing left to set up
// Each iteration is one round of every side in turn; the time is wall-clock
// time per frame, the counter cpu_ms the CPU time per frame of every thread
// of the processes. In the child that draws the frames it registers
// "<name>/recorded" in their place, which draws the frames asked for. Call it
// while the benchmarks are registered (a static initialiser beside
// BENCHMARK); returns true for that use.
bool registerGlretraceReference(const std::string& name, FrameRun run);

// Registers the warm benchmark of run's frames as the whole-frame
// benchmarks time them (wall time in milliseconds with the process's CPU
// time, medians of three runs of at least a second) and its reference
// beside it (registerGlretraceReference).
void registerFrameBenchmark(const std::string& name, const FrameRun& run);

// Lets SDL present to the X display when there is one (the bench target's
// Xvfb) and to its offscreen driver otherwise; call it before SDL's video
// starts. A driver already chosen in SDL_VIDEODRIVER is kept.
void chooseVideoDriver();

}  // namespace bench
