/*
 * Keeps the benchmark counters and turns them into a score and a grade when a run ends.
 * recordBenchmarkResult only reads the counters, so they must be complete before it is called.
 */
#include "game/battle/BenchmarkScore.h"

#include <cstdio>

int benchmarkFrameCount = 0;
float benchmarkElapsedSeconds = 0.0f;
float benchmarkScore = 0.0f;
int benchmarkGrade = 0;

int benchmarkGradeOf(float score) {
    if (score >= 40.0f) return 1;
    if (score >= 30.0f) return 2;
    if (score >= 15.0f) return 3;
    if (score >= 8.0f) return 4;
    return 5;
}

void recordBenchmarkResult() {
    // Seconds of 0 or less (or NaN) and no frame give no ratio worth a grade.
    if (benchmarkFrameCount > 0 && benchmarkElapsedSeconds > 0.0f) {
        // 900 frames in 30 seconds score 30.0, which just reaches grade 2.
        benchmarkScore = static_cast<float>(benchmarkFrameCount) / benchmarkElapsedSeconds;
        benchmarkGrade = benchmarkGradeOf(benchmarkScore);
    } else {
        benchmarkScore = 0.0f;
        benchmarkGrade = 0;
    }
    std::fprintf(stderr, "benchmark end: frames %d, seconds %.3f, score %.3f, grade %d\n", benchmarkFrameCount,
                 static_cast<double>(benchmarkElapsedSeconds), static_cast<double>(benchmarkScore), benchmarkGrade);
}
