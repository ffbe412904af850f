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

// The grade of a score: 1 from 40 frames a second, 2 from 30, 3 from 15,
// 4 from 8, else 5 (also for NaN).
int benchmarkGradeOf(float score);
// The END of a run: the score is the frames over the seconds and the grade
// follows it. A run without a counted frame or second has no result (score
// 0, grade 0), never an infinite or undefined one. Writes one line of
// frames, seconds, score and grade on stderr.
void recordBenchmarkResult();
