// The card table and the pilot table as the program reads them: cp932 with
// LF line ends, into the packs only.
#include "tools/resgen/Generators.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace resgen {

void generateCardTables(const GeneratorContext& context, ResourceOutput& output) {
    for (const char* name : {"CardDB.csv", "PilotSpec.csv"}) {
        const std::filesystem::path source = context.sampleData / "Resource/Scripts" / name;
        std::ifstream in(source, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + source.string());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        output.packed(2, std::string("Resource\\Scripts\\") + name, dataText(text, false));
    }
}

}  // namespace resgen
