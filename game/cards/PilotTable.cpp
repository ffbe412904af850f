/*
 * Loads the pilot table into a map by id and answers lookups from it. The constructor opens the
 * packed CSV file and hands the stream to readTable(), which splits each line, checks header lines
 * and turns the others into records. A changed header, an overlong line or a repeated id throws
 * and so stops the construction, while an unknown id in a lookup just gives a shared default
 * record.
 */
#include "game/cards/PilotTable.h"

#include "commonlib/resources/ArcStream.h"
#include "game/cards/CardNumbers.h"

#include <cp932.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kPilotTableFile = "Resource/Scripts/PilotSpec.csv";
constexpr size_t kMaxLineLength = 2047;
constexpr size_t kFieldCount = 11;

// There is no quoting, so a comma always ends a field. "a,,b" gives three fields with an empty one
// in the middle, and an empty line gives one empty field.
std::vector<std::string> splitAtCommas(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Every header field up to the eleventh must be spelled exactly so.
void checkHeader(const std::vector<std::string>& fields) {
    static const char* const names[kFieldCount] = {"UID",  "パイロット", "格闘", "射撃", "砲撃",  "回避",
                                                  "防御", "反応",       "QE値", "搭載", "セリフ"};
    // Columns after the eleventh are allowed. The size test also keeps the loop from indexing past
    // a short header.
    bool same = fields.size() >= kFieldCount;
    for (size_t i = 0; same && i < kFieldCount; ++i) same = fields[i] == platform::utf8ToCp932(names[i]);
    if (!same) throw std::runtime_error(platform::utf8ToCp932("パイロットスペックヘッダが変更されています!"));
}

PilotSpec recordOf(const std::vector<std::string>& fields) {
    // Static because the lambda returns a reference to it. A line with fewer than eleven fields is
    // still read, with a blank for each missing one.
    static const std::string missing = " ";
    const auto field = [&](size_t index) -> const std::string& {
        return index < fields.size() ? fields[index] : missing;
    };
    PilotSpec spec;
    spec.id = tableInt(field(0));
    spec.name = field(1);
    spec.melee = tableInt(field(2));
    spec.shooting = tableInt(field(3));
    spec.artillery = tableInt(field(4));
    spec.evasion = tableInt(field(5));
    spec.defence = tableInt(field(6));
    spec.reaction = tableFloat(field(7));
    spec.specialAptitude = tableInt(field(8));
    spec.load = tableInt(field(9));
    spec.line = field(10);
    return spec;
}

}  // namespace

PilotSpecDB::PilotSpecDB() {
    // A table that is not in the packs reads as an empty one.
    QZCommonLib::iarcstream in(kPilotTableFile, std::ios::in);
    pilots_ = readTable(in, kPilotTableFile);
}

const PilotSpec& PilotSpecDB::defaultRecord() {
    // Lives until the program ends, so find() can return a reference to it.
    static const PilotSpec record{0, platform::utf8ToCp932("未定義"), 0, 0, 0, 0, 0, 0.0f, 0, 0,
                                  platform::utf8ToCp932("……")};
    return record;
}

// A found record belongs to the map, so the reference holds as long as this object keeps the
// record.
const PilotSpec& PilotSpecDB::find(int id) const {
    const auto found = pilots_.find(id);
    return found != pilots_.end() ? found->second : defaultRecord();
}

std::map<int, PilotSpec> PilotSpecDB::readTable(std::istream& in, const char* fileName) {
    std::map<int, PilotSpec> pilots;
    std::string line;
    // Skipped lines are counted too, so the number in the error message matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.size() > kMaxLineLength)
            throw std::runtime_error(std::string(fileName) + ": line " + std::to_string(number) + " is longer than " +
                                     std::to_string(kMaxLineLength) + " characters");
        const std::vector<std::string> fields = splitAtCommas(line);
        // Drops empty lines and lines without a comma.
        if (fields.size() < 2) continue;
        // A header is recognised by its first field, on whichever line it stands; a table without
        // one is read unchecked.
        if (fields[0] == "UID") {
            checkHeader(fields);
            continue;
        }
        PilotSpec spec = recordOf(fields);
        // Id 0 is kept for the default record.
        if (spec.id == 0) continue;
        // emplace() would silently keep the first record of a repeated id, so the repeat is caught
        // here.
        if (pilots.count(spec.id) != 0)
            throw std::runtime_error(platform::utf8ToCp932("PilotSpec.csvに重複IDがあります:") +
                                     std::to_string(spec.id) + "," + spec.name + "\n");
        pilots.emplace(spec.id, std::move(spec));
    }
    return pilots;
}
