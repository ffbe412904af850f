// Pack archives, each beside the plain form of the same work: mounting a pack
// of 10,000 entries against reading its header, tables and names with plain
// reads; reading an entry of a stored pack against std::ifstream reading the
// same bytes; reading an entry of a compressed pack against zlib inflating the
// same bytes read from the file.
#include "commonlib/resources/ArcStream.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/resources/PackFormat.h"
#include "commonlib/resources/PackWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace QZCommonLib;
namespace pf = QZCommonLib::packformat;

namespace {

constexpr int kEntries = 10000;
constexpr size_t kEntryBytes = 8 << 20;
constexpr size_t kChunk = 64 << 10;

// A table-like text: compresses about as the sample data's tables do.
std::string tableText(size_t length) {
    std::string out;
    for (unsigned row = 0; out.size() < length; ++row) {
        char line[96];
        std::snprintf(line, sizeof line, "%u,unit_%05u,%u.%02u,%u,\"name %u\"\n", row, row * 7919 % 100000,
                      row % 997, row % 100, row * 31 % 4096, row % 61);
        out += line;
    }
    out.resize(length);
    return out;
}

// The packs, written once into a scratch folder that becomes the working directory.
class Fixture {
public:
    Fixture() {
        folder_ = (std::filesystem::temp_directory_path() / "corvantis-bench-XXXXXX").string();
        if (!mkdtemp(folder_.data()) || chdir(folder_.c_str()) != 0) std::abort();
        for (const char tables : {'P', 'C'}) {
            std::filesystem::create_directory(std::string(1, tables));
            PackWriter writer(tables, 'K', 0);
            for (int i = 0; i < kEntries; ++i) {
                char name[64];
                std::snprintf(name, sizeof name, "Resource\\Model\\unit%04d\\part%03d.gdm", i / 100, i % 100);
                writer.add(name, std::string(64, static_cast<char>(i)));
            }
            writer.write(std::string(1, tables) + "/Resource0000.pak");
        }
        std::filesystem::create_directory("data");
        const std::string bytes = tableText(kEntryBytes);
        PackWriter stored('P', 'K', 1), deflated('P', 'Z', 2);
        stored.add("Resource\\stored.csv", bytes);
        deflated.add("Resource\\deflated.csv", bytes);
        stored.write("data/Resource0001.pak");
        deflated.write("data/Resource0002.pak");
        PackFileSystem::instance().mount("data/Resource");
    }
    ~Fixture() {
        PackFileSystem::instance().unmountAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// ---------------------------------------------------------------- mount

void BM_MountPack(benchmark::State& state, const char* folder) {
    fixture();
    for (auto _ : state) {
        PackSet set(folder, "Resource");
        benchmark::DoNotOptimize(set.find("Resource\\Model\\unit0050\\part050.gdm").size);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK_CAPTURE(BM_MountPack, plain, "P")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MountPack, scrambled, "C")->Unit(benchmark::kMillisecond);

// The same file's header, tables and names taken with plain reads: the
// header unscrambled for its base offset, no other descrambling, no checks
// or index.
void BM_MountReference(benchmark::State& state, const char* path) {
    fixture();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        uint8_t header[pf::headerSize];
        in.read(reinterpret_cast<char*>(header), sizeof header);
        // Every pack's header is scrambled; the base offset is read through it.
        pf::xorHeader(header);
        std::vector<char> tables(12 * kEntries);
        in.read(tables.data(), static_cast<std::streamsize>(tables.size()));
        std::vector<char> names(pf::readLE32(header + pf::baseOffset) - pf::headerSize - 8 * kEntries);
        in.read(names.data(), static_cast<std::streamsize>(names.size()));
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK_CAPTURE(BM_MountReference, plainReads, "P/Resource0000.pak")->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- entry reads

void BM_ReadEntry(benchmark::State& state, const char* name) {
    fixture();
    std::vector<char> buffer(kChunk);
    for (auto _ : state) {
        iweakstream in(name, std::ios::binary);
        size_t total = 0;
        while (in.read(buffer.data(), kChunk) || in.gcount() > 0) total += static_cast<size_t>(in.gcount());
        if (total != kEntryBytes) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntryBytes));
}
BENCHMARK_CAPTURE(BM_ReadEntry, stored, "Resource\\stored.csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadEntry, deflated, "Resource\\deflated.csv")->Unit(benchmark::kMillisecond);

// The stored entry's bytes with std::ifstream.
void BM_ReadStoredReference(benchmark::State& state) {
    fixture();
    const PackEntryLocation where = PackFileSystem::instance().find("Resource\\stored.csv");
    std::vector<char> buffer(kChunk);
    for (auto _ : state) {
        std::ifstream in("data/Resource0001.pak", std::ios::binary);
        in.seekg(where.offset);
        size_t left = where.size;
        while (left > 0) {
            const size_t take = std::min(left, kChunk);
            in.read(buffer.data(), static_cast<std::streamsize>(take));
            left -= take;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntryBytes));
}
BENCHMARK(BM_ReadStoredReference)->Name("BM_ReadEntry/ifstreamReference")->Unit(benchmark::kMillisecond);

// The compressed entry read from the file and inflated by zlib directly, in
// the reader's 16000-byte input blocks.
void BM_ReadDeflatedReference(benchmark::State& state) {
    fixture();
    const PackEntryLocation where = PackFileSystem::instance().find("Resource\\deflated.csv");
    std::vector<char> input(16000), output(kChunk);
    for (auto _ : state) {
        std::ifstream in("data/Resource0002.pak", std::ios::binary);
        in.seekg(where.offset);
        z_stream z{};
        inflateInit(&z);
        size_t total = 0;
        int result = Z_OK;
        while (result == Z_OK) {
            if (z.avail_in == 0) {
                in.read(input.data(), static_cast<std::streamsize>(input.size()));
                z.next_in = reinterpret_cast<Bytef*>(input.data());
                z.avail_in = static_cast<uInt>(in.gcount());
            }
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = static_cast<uInt>(output.size());
            result = inflate(&z, Z_NO_FLUSH);
            total += output.size() - z.avail_out;
        }
        inflateEnd(&z);
        if (total != kEntryBytes) state.SkipWithError("short inflate");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntryBytes));
}
BENCHMARK(BM_ReadDeflatedReference)->Name("BM_ReadEntry/zlibReference")->Unit(benchmark::kMillisecond);

}  // namespace
