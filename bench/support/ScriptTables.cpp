/*
 * Loads a script table into memory and times a bare CsvReader pass over such a text.
 */
#include "bench/support/ScriptTables.h"

#include "commonlib/resources/CsvReader.h"
#include "tools/resgen/ResourceOutput.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace bench {

std::string scriptTable(const char* name) {
    // Binary mode hands the bytes on untranslated; a file that cannot be opened reads as empty
    // text.
    std::ifstream in(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/Scripts/" + name, std::ios::binary);
    return resgen::dataText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                            false);
}

void scanCsvCells(benchmark::State& state, const std::string& text) {
    int64_t cells = 0;
    for (auto _ : state) {
        // The reader uses the stream up, so each iteration makes a new one, and that is timed too.
        std::istringstream in(text);
        QZCommonLib::CsvReader reader(in);
        while (reader.next().kind != QZCommonLib::CSVValue::EndOfInput) ++cells;
    }
    benchmark::DoNotOptimize(cells);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace bench
