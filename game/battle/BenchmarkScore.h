// The benchmark's counters and the result of the last finished run.
#pragma once

// Frames drawn and seconds elapsed in the running battle: zeroed by the
// battle session's constructor (and the 2D battle screen's), counted by the
// battle screen on the main thread.
extern int benchmarkFrameCount;
extern float benchmarkElapsedSeconds;

// The result of the last finished run: written by the script's END command,
// read by the main window when it is resumed. Main thread only.
// Frames per second of the run.
extern float benchmarkScore;
// 1 best to 5; 0 while no run has finished.
extern int benchmarkGrade;
