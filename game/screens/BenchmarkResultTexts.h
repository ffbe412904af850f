// What the main window shows of a run: the score with three decimals, the
// rating and the explanation of its grade, from the texts of "benchmark.csv".
#pragma once

#include "game/screens/TextTable.h"

#include <string>

// The keywords of "benchmark.csv": the five ratings (0 to 4), the six
// explanations (5 none, 6 to 10 by grade) and the cursor hints (11 to 16).
extern const QZCommonLib::TextScannerKeyword benchmarkTextKeywords[];

struct BenchmarkResultTexts {
    std::string score, rating, explanation;
};

// Grades 1 to 5 take the rating of key grade - 1 and the explanation of key
// grade + 5; any other grade no rating and the "EXP_NONE" explanation. An
// empty rating leaves the score empty too.
BenchmarkResultTexts benchmarkResultTexts(float score, int grade, const TextTable& texts);
