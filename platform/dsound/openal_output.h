// The process's one OpenAL output (an ALC device with its context, made
// current for every thread), shared by the DirectSound and DirectShow layers.
// Not for code above the platform layer, except tests.
#pragma once

#include <cstdint>

namespace platform::openal {

// Opens the output on the first call, counts the users after it. True when
// sound plays; false when no audio device opens: the caller then runs silent
// (and the reason goes to stderr in one line, once per process).
bool acquireOutput();
// The last release closes the output.
void releaseOutput();
// Changes the mixing rate of an open output (the primary buffer's format).
// False when the output is silent or refuses the rate.
bool setOutputFrequency(int hertz);
// The mixing rate of the open output, 0 when there is none.
int outputFrequency();

// ---------------------------------------------------------------- tests

// Makes every output opened from now on a loopback device (16-bit stereo at
// the given rate; 0 goes back to the default device) that mixes only when
// renderLoopback asks, so what is played can be checked sample by sample and
// played sounds end without waiting. An output already open stays as it is.
void useLoopbackOutput(int hertz);
// Mixes the next frames of the loopback output into out (interleaved
// left, right). False when the open output is not a loopback one.
bool renderLoopback(int16_t* out, int frames);

}  // namespace platform::openal
