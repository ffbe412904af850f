#include "tools/resgen/Generators.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace resgen {

// The effect texts are written by hand with the passes that load them; the
// program reads them from the packs under "Resource\effect\fx\".
void generateEffects(const GeneratorContext& context, ResourceOutput& output) {
    const std::filesystem::path folder = context.sampleData / "Resource" / "effect" / "fx";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + file.string());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        output.packed(1, "Resource\\effect\\fx\\" + file.filename().string(), std::move(text));
    }
}

}  // namespace resgen
