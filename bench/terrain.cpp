// The terrain's hot paths beside plain references in the same run: loading
// the sample battlefield against a plain read of the file's bytes, and
// height queries against a bare bilinear look-up on the same heights.
#include "tests/support/SampleTerrain.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <random>
#include <vector>

using QZCommonLib::HeightMap;

namespace {

const std::string& fieldBytes() {
    // Serialised at the first call and kept, so that the load and the plain read work on the same
    // bytes.
    static const std::string bytes = QZCommonLib::writeFieldFile(resgen::sampleBattlefield());
    return bytes;
}

void BM_FieldLoad(benchmark::State& state) {
    // Made before the loop, so that building the catalogs stays out of the measured time.
    const QZCommonLib::FieldCatalogsFactory catalogs = sampleCatalogs();
    for (auto _ : state) {
        std::istringstream in(fieldBytes());
        benchmark::DoNotOptimize(QZCommonLib::readFieldFile(in, catalogs));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fieldBytes().size()));
}
BENCHMARK(BM_FieldLoad)->Unit(benchmark::kMillisecond);

void BM_FieldBytesRead(benchmark::State& state) {
    for (auto _ : state) {
        // Built afresh in each iteration as in BM_FieldLoad, so the cost of making the stream is
        // in both figures and cancels out in the comparison.
        std::istringstream in(fieldBytes());
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fieldBytes().size()));
}
BENCHMARK(BM_FieldBytesRead)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- heights

constexpr int kQueries = 4096;

HeightMap& battlefield() {
    static std::unique_ptr<HeightMap> map = loadSampleBattlefield();
    return *map;
}

std::vector<D3DXVECTOR3> queryPoints() {
    // The fixed seed gives the same points at every call, so both height benchmarks answer the
    // same queries.
    std::mt19937 random(3);
    const float width = battlefield().fieldWidth();
    std::vector<D3DXVECTOR3> points(kQueries);
    for (D3DXVECTOR3& p : points) {
        // Spreads the points over the field centred on the origin, from -width/2 up to but not
        // including width/2: a remainder of 0 gives -0.5 * width, one of 75000 gives 0.25 * width.
        p.x = (static_cast<float>(random() % 100000) / 100000.0f - 0.5f) * width;
        p.z = (static_cast<float>(random() % 100000) / 100000.0f - 0.5f) * width;
    }
    return points;
}

void BM_GetHeight(benchmark::State& state) {
    const HeightMap& map = battlefield();
    const std::vector<D3DXVECTOR3> points = queryPoints();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const D3DXVECTOR3& p : points) sum += map.getHeight(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_GetHeight);

// Bilinear interpolation of the four corners of the cell, over a plain array.
void BM_BilinearHeight(benchmark::State& state) {
    const HeightMap& map = battlefield();
    const int side = map.verticesPerSide();
    std::vector<float> heights;
    for (int j = 0; j < side; ++j) {
        // Row after row, so vertex (i, j) lies at j * side + i and the vertex one row further on
        // is side elements away.
        for (int i = 0; i < side; ++i) heights.push_back(map.vertex(i, j).y);
    }
    const float half = map.fieldWidth() / 2.0f, cell = map.cellSize();
    const std::vector<D3DXVECTOR3> points = queryPoints();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const D3DXVECTOR3& p : points) {
            // Moves the origin from the field's centre to its corner and counts in cells: with
            // half 20 and cell 10, x = 5 gives fx = 2.5, so column 2 and u = 0.5.
            const float fx = (p.x + half) / cell, fz = (p.z + half) / cell;
            const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
            // The last usable cell starts at side - 2, because the sum below also reads the next
            // column and the next row.
            if (ix < 0 || iz < 0 || ix >= side - 1 || iz >= side - 1) continue;
            const float u = fx - ix, v = fz - iz;
            const float* row = &heights[static_cast<std::size_t>(iz) * side + ix];
            // Blends along x in both rows, then between the rows: corners 0 and 10, then 20 and
            // 30, with u = 0.5 and v = 0.25 give 5 * 0.75 + 25 * 0.25 = 10.
            sum += (row[0] * (1 - u) + row[1] * u) * (1 - v) + (row[side] * (1 - u) + row[side + 1] * u) * v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_BilinearHeight);

}  // namespace
