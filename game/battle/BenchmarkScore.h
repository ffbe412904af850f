// The result of the last finished benchmark run: written by the script's END
// command, read by the main window when it is resumed. Main thread only.
#pragma once

// Frames per second of the run.
extern float benchmarkScore;
// 1 best to 5; 0 while no run has finished.
extern int benchmarkGrade;
