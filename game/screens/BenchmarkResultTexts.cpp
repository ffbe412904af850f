/*
 * Turns a run's score and grade into the strings to display, using the grade to compute keys into
 * the loaded text table.
 */
#include "game/screens/BenchmarkResultTexts.h"

#include <cstdio>

// The null keyword marks the end, since the extern declaration gives no length.
const QZCommonLib::TextScannerKeyword benchmarkTextKeywords[] = {
    {"RESULT_EXCELLENT", 0}, {"RESULT_VERY_GOOD", 1}, {"RESULT_GOOD", 2},     {"RESULT_POOR", 3},
    {"RESULT_BAD", 4},       {"EXP_NONE", 5},         {"EXP_EXCELLENT", 6},   {"EXP_VERY_GOOD", 7},
    {"EXP_GOOD", 8},         {"EXP_POOR", 9},         {"EXP_BAD", 10},        {"ONCURSOR_START", 11},
    {"ONCURSOR_WEB", 12},    {"ONCURSOR_OPTION", 13}, {"ONCURSOR_QUIT", 14},  {"ONCURSOR_FPS", 15},
    {"ONCURSOR_RESULT", 16}, {nullptr, 0},
};

BenchmarkResultTexts benchmarkResultTexts(float score, int grade, const TextTable& texts) {
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%.3f", static_cast<double>(score));
    const bool graded = grade >= 1 && grade <= 5;
    const std::string rating = graded ? textOf(texts, grade - 1) : std::string();
    BenchmarkResultTexts shown;
    // Grade 2 takes rating key 1 and explanation key 7, both VERY_GOOD; grade 0 takes key 5,
    // EXP_NONE.
    shown.explanation = textOf(texts, graded ? grade + 5 : 5);
    if (!rating.empty()) {
        shown.score = formatted;
        shown.rating = rating;
    }
    return shown;
}
