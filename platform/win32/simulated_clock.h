// Test seam: a clock that moves only when a test moves it, in place of the
// steady clock behind timeGetTime and Sleep. The program cannot tell which
// clock runs; the real one is the default.
//
// Under the simulated clock:
// - timeGetTime answers the simulated milliseconds (wrapping as ever).
// - Sleep(ms) counts from where the thread last stood on the clock: the value
//   it last read with timeGetTime, or the end of its previous sleep, which is
//   later. It returns at once when the clock is already that far on, and
//   otherwise waits until an advance brings it there. So a thread woken late
//   by a long advance runs its next sleeps within that advance until it
//   reads the clock again: a loop of Sleep(1), Sleep(8) and a read ticks once
//   per advance of 9 ms or more, seeing the whole advance as its time step.
// - advanceSimulatedClock moves the clock on, then wakes the threads whose
//   sleep has run out one at a time (earliest end first, equal ends in the
//   order they began to sleep) and lets each run until it waits again: in
//   Sleep, blocked on a critical section, or blocked in WaitForSingleObject;
//   a thread that ends counts as waiting. It returns when the last of them
//   waits.
// - A thread that waits for another while that one sleeps lets the clock
//   move by itself: when every thread the clock knows (those the layer
//   started, the one that switched the clock on, and any that read it, slept
//   on it or blocked in the layer under it) waits, one of them blocked in the
//   layer, and no advance runs, the clock moves on to the earliest end of a
//   sleep and wakes that sleeper, until the blocked thread is let go. So a
//   join of the logic thread, or a hold that waits for its next pass, returns
//   with the clock moved just as far as that thread's sleeps, every time.
// - Time-outs of WaitForSingleObject stay on the real clock (nothing in the
//   program waits with one).
//
// Switch it on and off while no thread but the caller uses the clock, or
// accept that sleepers are let go: switching back to the real clock releases
// every thread sleeping on the simulated one at once.
#pragma once

#include "win32_types.h"

namespace platform {

// From now on timeGetTime answers start and moves only by advances.
void useSimulatedClock(DWORD start);
// Back to the steady clock; threads sleeping on the simulated one return.
void useRealClock();
// Moves the simulated clock on by milliseconds and runs the sleepers it
// wakes, as described above. Nothing under the real clock.
void advanceSimulatedClock(DWORD milliseconds);

}  // namespace platform
