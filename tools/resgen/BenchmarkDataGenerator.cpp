// The benchmark's data set as the program reads it, cp932 with LF line ends,
// into the packs: the drop points and map settings of "Resource\Benchmark\",
// the benchmark script and the card cut-in scripts of "Resource\Scripts\".
#include "tools/resgen/Generators.h"

#include <algorithm>

namespace resgen {

void generateBenchmarkData(const GeneratorContext& context, ResourceOutput& output) {
    for (const char* name : {"Resource/Benchmark/DropPoint1.csv", "Resource/Benchmark/MapSetting1.txt",
                             "Resource/Scripts/Benchmark.csv", "Resource/Scripts/CardEffect_7005.csv"}) {
        std::string packed = name;
        std::replace(packed.begin(), packed.end(), '/', '\\');
        output.packed(2, packed, dataText(readSource(context.sampleData / name), false));
    }
}

}  // namespace resgen
