// The card table, the pilot table and the two sides' decks as the program
// reads them: cp932 with LF line ends, into the packs only; and a picture for
// every unit card of the card table.
#include "tools/resgen/Generators.h"
#include "tools/resgen/Painting.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace resgen {

namespace {

std::string readSample(const GeneratorContext& context, const std::string& name) {
    const std::filesystem::path source = context.sampleData / "Resource" / name;
    std::ifstream in(source, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + source.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The ids of the card table's unit cards: rows whose factory is "VTFactory".
std::vector<int> unitCardIds(const std::string& table) {
    std::vector<int> ids;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] < '0' || line[0] > '9') continue;
        const size_t first = line.find(',');
        const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
        if (second == std::string::npos) continue;
        const size_t third = line.find(',', second + 1);
        if (line.compare(second + 1, third - second - 1, "VTFactory") == 0) ids.push_back(std::stoi(line));
    }
    return ids;
}

// A 40 x 60 card: a frame in the side's colour (the 4000s red, the others
// blue) round a dark field with a light mech silhouette that differs by id.
Picture cardPicture(int id) {
    const bool red = id >= 4000;
    const Colour frame = red ? Colour{0.70f, 0.18f, 0.14f} : Colour{0.16f, 0.30f, 0.68f};
    const Colour field{0.10f, 0.11f, 0.13f}, figure{0.80f, 0.82f, 0.78f};
    const float broad = 0.10f + static_cast<float>(id % 4) * 0.03f;
    return paintPicture(40, 60, [&](float u, float v) {
        if (u < 0.08f || u > 0.92f || v < 0.06f || v > 0.94f) return frame;
        const float x = std::fabs(u - 0.5f);
        const bool head = std::hypot(x, (v - 0.28f) * 0.66f) < 0.08f;
        const bool body = x < broad + 0.06f && v > 0.36f && v < 0.62f;
        const bool legs = v >= 0.62f && v < 0.86f && x > 0.04f && x < broad;
        return head || body || legs ? figure : mix(field, frame, v * 0.3f);
    });
}

}  // namespace

void generateCardTables(const GeneratorContext& context, ResourceOutput& output) {
    for (const char* name : {"CardDeckKVRA1.csv", "CardDeckVesk1.csv"})
        output.packed(2, std::string("Resource\\Benchmark\\") + name,
                      dataText(readSample(context, std::string("Benchmark/") + name), false));
    for (const char* name : {"CardDB.csv", "PilotSpec.csv"}) {
        const std::string text = readSample(context, std::string("Scripts/") + name);
        output.packed(2, std::string("Resource\\Scripts\\") + name, dataText(text, false));
        if (std::string(name) != "CardDB.csv") continue;
        for (int id : unitCardIds(text))
            output.packed(2, "Resource\\cardImage\\card_" + std::to_string(id) + ".bmp",
                          bmpImage(cardPicture(id), false));
    }
}

}  // namespace resgen
