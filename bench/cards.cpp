// The card table and the pilot table, each beside a plain CsvReader pass over
// the same bytes (the floor of any reader that looks at every cell): the
// shipped card table, a synthetic one of 2,000 rows under the same header,
// and the shipped pilot table.
#include "bench/support/ScriptTables.h"
#include "game/cards/CardTable.h"
#include "game/cards/PilotTable.h"
#include "game/units/BulletFactories.h"
#include "game/units/UnitTable.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSyntheticRows = 2000;

const std::string& shippedCards() {
    static const std::string text = bench::scriptTable("CardDB.csv");
    return text;
}

// The shipped header, then its data lines over and over under fresh ids, so
// every kind is built in the shipped proportions.
const std::string& syntheticCards() {
    static const std::string text = [] {
        const std::string& shipped = shippedCards();
        std::istringstream in(shipped);
        std::string header, line, out;
        std::vector<std::string> rows;
        bool quoted = false;
        for (char c : shipped) {  // the header's quoted cells hold line breaks
            header.push_back(c);
            if (c == '"') quoted = !quoted;
            if (c == '\n' && !quoted) break;
        }
        in.seekg(static_cast<std::streamoff>(header.size()));
        while (std::getline(in, line))
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') rows.push_back(line.substr(line.find(',')));
        out = header;
        for (int i = 0; i < kSyntheticRows; ++i) out += std::to_string(10 + i * 4) + rows[i % rows.size()] + "\n";
        return out;
    }();
    return text;
}

// The unit cards find their units in the unit table, loaded first as at
// start-up; without it each would show its two boxes.
void loadTable(benchmark::State& state, const std::string& text) {
    registerFireEffectNames();
    std::istringstream specs(bench::scriptTable("vt_spec.csv"));
    std::ostringstream log;
    loadVantorSpecs(specs, kVantorSpecFile, log);
    for (auto _ : state) {
        std::istringstream in(text);
        CardTable::instance().load(in);
        benchmark::DoNotOptimize(CardTable::instance().find(1));
    }
    CardTable::instance().release();
    clearVantorSpecs();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_CardTableShipped(benchmark::State& state) { loadTable(state, shippedCards()); }
void BM_CsvCellsShippedCards(benchmark::State& state) { bench::scanCsvCells(state, shippedCards()); }
void BM_CardTableSynthetic(benchmark::State& state) { loadTable(state, syntheticCards()); }
void BM_CsvCellsSyntheticCards(benchmark::State& state) { bench::scanCsvCells(state, syntheticCards()); }

void BM_PilotTableShipped(benchmark::State& state) {
    static const std::string text = bench::scriptTable("PilotSpec.csv");
    for (auto _ : state) {
        std::istringstream in(text);
        benchmark::DoNotOptimize(PilotSpecDB::readTable(in, "PilotSpec.csv"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void BM_CsvCellsShippedPilots(benchmark::State& state) { bench::scanCsvCells(state, bench::scriptTable("PilotSpec.csv")); }

}  // namespace

BENCHMARK(BM_CardTableShipped);
BENCHMARK(BM_CsvCellsShippedCards);
BENCHMARK(BM_CardTableSynthetic);
BENCHMARK(BM_CsvCellsSyntheticCards);
BENCHMARK(BM_PilotTableShipped);
BENCHMARK(BM_CsvCellsShippedPilots);
