#include "tools/resgen/Generators.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace resgen {

void generateOptions(const GeneratorContext& context, ResourceOutput& output) {
    const std::filesystem::path source = context.sampleData / "Option.ini";
    std::ifstream in(source, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + source.string());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // As a Windows editor leaves it: cp932 with CRLF line ends. The program
    // never writes it, so the user's edits are the user's settings: kept.
    output.userFile("Option.ini", dataText(text, true));
}

}  // namespace resgen
