// The shipped tables of sample-data/Resource/Scripts as the packs hand them to
// their readers (cp932, LF line ends), and the plain CsvReader pass over a
// text that every table reader's benchmark is set beside: the floor of any
// reader that looks at every cell.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// The file of sample-data/Resource/Scripts as the program reads it.
std::string scriptTable(const char* name);

// Takes every cell of the text with a CsvReader, once per iteration.
void scanCsvCells(benchmark::State& state, const std::string& text);

}  // namespace bench
