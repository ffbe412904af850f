#include "game/battle/BenchmarkScore.h"

float benchmarkScore = 0.0f;
int benchmarkGrade = 0;
