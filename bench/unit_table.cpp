// The unit table's load beside a plain CsvReader pass over the same
// bytes: the shipped table, and a synthetic one of 2,000 rows under the same
// header and marker rows (the shipped unit rows over and over under fresh
// VTIDs, so every weapon kind comes in the shipped proportions).
#include "bench/support/ScriptTables.h"
#include "game/units/BulletFactories.h"
#include "game/units/UnitTable.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSyntheticRows = 2000;

const std::string& shippedSpecs() {
    static const std::string text = bench::scriptTable("vt_spec.csv");
    return text;
}

const std::string& syntheticSpecs() {
    static const std::string text = [] {
        std::istringstream in(shippedSpecs());
        std::string line, header;
        std::vector<std::string> rows;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') rows.push_back(line.substr(line.find(',')));
            else if (rows.empty()) header += line + "\n";
        }
        std::string out = header;
        for (int i = 0; i < kSyntheticRows; ++i) out += std::to_string(100000 + i) + rows[i % rows.size()] + "\n";
        return out;
    }();
    return text;
}

void loadSpecs(benchmark::State& state, const std::string& text) {
    registerFireEffectNames();
    std::ostringstream log;
    for (auto _ : state) {
        std::istringstream in(text);
        loadVantorSpecs(in, kVantorSpecFile, log);
        benchmark::DoNotOptimize(log.tellp());
    }
    clearVantorSpecs();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_VantorSpecsShipped(benchmark::State& state) { loadSpecs(state, shippedSpecs()); }
void BM_CsvCellsShippedUnitTable(benchmark::State& state) { bench::scanCsvCells(state, shippedSpecs()); }
void BM_VantorSpecsSynthetic(benchmark::State& state) { loadSpecs(state, syntheticSpecs()); }
void BM_CsvCellsSyntheticUnitTable(benchmark::State& state) { bench::scanCsvCells(state, syntheticSpecs()); }

}  // namespace

BENCHMARK(BM_VantorSpecsShipped);
BENCHMARK(BM_CsvCellsShippedUnitTable);
BENCHMARK(BM_VantorSpecsSynthetic);
BENCHMARK(BM_CsvCellsSyntheticUnitTable);
