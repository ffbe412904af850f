#include "game/battle/BenchmarkScore.h"

int benchmarkFrameCount = 0;
float benchmarkElapsedSeconds = 0.0f;
float benchmarkScore = 0.0f;
int benchmarkGrade = 0;
