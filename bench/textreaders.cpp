// The CSV reader and the token scanner against a bare byte scan of the same
// text through the same kind of stream buffer, counting separators and line
// ends: the floor of any reader that looks at every byte.
#include "commonlib/resources/CsvReader.h"
#include "commonlib/resources/TextScanner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>

using namespace QZCommonLib;

namespace {

constexpr size_t kTextBytes = 1 << 20;

const std::string& csvText() {
    static const std::string text = [] {
        std::string out;
        // Whole rows are added until the size is reached, so the text ends at a line end and may
        // run over kTextBytes by part of a row.
        for (unsigned row = 0; out.size() < kTextBytes; ++row) {
            char line[128];
            // Row 1 reads 1,unit_07919,1.01,1E1,"name, 1",,-1 and so holds a comma inside quotes
            // and an empty cell besides plain numbers and names.
            std::snprintf(line, sizeof line, "%u,unit_%05u,%u.%02u,1E%u,\"name, %u\",,-%u\n", row,
                          row * 7919 % 100000, row % 997, row % 100, row % 9, row % 61, row % 17);
            out += line;
        }
        return out;
    }();
    return text;
}

const std::string& scriptText() {
    static const std::string text = [] {
        std::string out;
        for (unsigned i = 0; out.size() < kTextBytes; ++i) {
            char line[160];
            // For i = 1 the first line is: frame part1 { mesh "body1.gdm" ; position 1.01 -1
            // 1.5e-2 ; # note. The comment is followed by a second line that closes the brace.
            std::snprintf(line, sizeof line,
                          "frame part%u { mesh \"body%u.gdm\" ; position %u.%02u -%u 1.5e-2 ; # note\n  scale 1 }\n", i,
                          i % 50, i % 300, i % 100, i % 77);
            out += line;
        }
        return out;
    }();
    return text;
}

void BM_CsvCells(benchmark::State& state) {
    int64_t cells = 0;
    for (auto _ : state) {
        std::istringstream in(csvText());
        CsvReader reader(in);
        while (reader.next().kind != CSVValue::EndOfInput) ++cells;
    }
    // cells has been summed over all iterations and is already the total; the bytes below are
    // those of one pass and need the multiplication.
    state.SetItemsProcessed(cells);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * csvText().size()));
}
BENCHMARK(BM_CsvCells)->Unit(benchmark::kMillisecond);

void BM_ScannerTokens(benchmark::State& state) {
    // The null name closes the table, which is passed without a length. Words such as scale are
    // left out of it, so the scanner also meets names that are no keywords.
    static const TextScannerKeyword keywords[] = {{"frame", 1}, {"mesh", 2}, {"position", 3}, {nullptr, 0}};
    int64_t tokens = 0;
    for (auto _ : state) {
        std::istringstream in(scriptText());
        TextScanner scanner(in, keywords);
        // Set before the first next(), as every record of the text carries a # note.
        scanner.commentChar = '#';
        while (scanner.next() != TextScanner::EndOfInput) ++tokens;
    }
    state.SetItemsProcessed(tokens);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scriptText().size()));
}
BENCHMARK(BM_ScannerTokens)->Unit(benchmark::kMillisecond);

// Counts separators and line ends byte by byte; items are the bytes found.
void BM_ByteScanReference(benchmark::State& state, const std::string& (*text)()) {
    int64_t found = 0;
    for (auto _ : state) {
        std::istringstream in(text());
        // Reading from the buffer itself avoids the stream's own checks for each character.
        std::streambuf* buffer = in.rdbuf();
        // c is an int so that the end mark stays distinct from every byte value.
        for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc())
            if (c == ',' || c == '\n' || c == ' ') ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(found);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}
// Captures the function and not its text, so registering the benchmark does not build the text.
BENCHMARK_CAPTURE(BM_ByteScanReference, csv, csvText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ByteScanReference, script, scriptText)->Unit(benchmark::kMillisecond);

}  // namespace
