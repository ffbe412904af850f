/*
 * Turns comma-separated text into a map from piece name to region and answers lookups from it. The
 * loader opens a packed entry and hands the stream to the reader, which splits each line, converts
 * its numbers and inserts one region under the ninth field. Both give back a table even when
 * nothing could be read, so callers need no null check. The report stream is shared: load errors
 * go to it, and so do later failed lookups.
 */
#include "game/screens/SpriteRegionTable.h"

#include "commonlib/resources/ArcStream.h"

#include <climits>
#include <cstdint>
#include <iostream>
#include <vector>

namespace {

// The non-empty pieces between commas.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test includes size() so that a last piece without a comma after it goes through the same
    // path; start then becomes size() + 1 and ends the loop.
    while (start <= line.size()) {
        size_t comma = line.find(',', start);
        if (comma == std::string::npos) comma = line.size();
        // Dropping empty pieces shifts the later ones left: "a,,b" gives two fields, with b at
        // index 1.
        if (comma > start) out.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// An optional sign and the leading digits, as atoi reads them; no digits
// read 0, and a value beyond int is held at its end.
int leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2^31 on every digit keeps the next multiplication far inside 64
        // bits. 2^31 rather than INT_MAX is the limit because it is the magnitude of INT_MIN:
        // "-99999999999" ends at INT_MIN, while the positive form is cut to INT_MAX below.
        if (value > static_cast<std::int64_t>(INT_MAX) + 1) value = static_cast<std::int64_t>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

SpriteRegionTable::SpriteRegionTable(std::ostream& report) : report_(report) {}

void SpriteRegionTable::insert(const std::string& name, const SpriteRegion& region) { regions_.emplace(name, region); }

const SpriteRegion& SpriteRegionTable::find(const std::string& name) const {
    // Static, so the reference handed out for a missing name stays valid after the call.
    static const SpriteRegion empty;
    const auto found = regions_.find(name);
    if (found != regions_.end()) return found->second;
    // insert says true only the first time a name goes in, which limits the report to one line
    // even if the lookup runs every frame.
    if (reported_.insert(name).second) report_ << "HUD sprite table: no piece \"" << name << "\"\n";
    return empty;
}

std::unique_ptr<SpriteRegionTable> readSpriteRegionTable(std::istream& in, const std::string& source,
                                                         std::ostream& report) {
    auto table = std::make_unique<SpriteRegionTable>(report);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The packed stream is opened in binary, so a CRLF line keeps its '\r'. It goes before the
        // empty test; otherwise a blank CRLF line would not end the table.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        const std::vector<std::string> f = fields(line);
        if (f.size() < 9) {
            report << source << ":" << number << ": " << f.size() << " fields, a HUD piece needs nine\n";
            continue;
        }
        SpriteRegion region;
        region.text = f[0];
        region.u = leadingInt(f[1]);
        region.v = leadingInt(f[2]);
        region.width = leadingInt(f[3]);
        region.height = leadingInt(f[4]);
        region.x = leadingInt(f[5]);
        region.y = leadingInt(f[6]);
        // The casts keep 16 bits, so position matches x and y only from -32768 to 32767.
        region.position = {static_cast<std::int16_t>(region.x), static_cast<std::int16_t>(region.y)};
        region.g = leadingInt(f[7]);
        table->insert(f[8], region);
    }
    return table;
}

std::unique_ptr<SpriteRegionTable> loadSpriteRegionTable(const std::string& name, std::ostream& report) {
    QZCommonLib::iarcstream in(name, std::ios::in | std::ios::binary);
    if (in.fail()) {
        report << "HUD sprite table: no pack holds " << name << "\n";
        return std::make_unique<SpriteRegionTable>(report);
    }
    std::unique_ptr<SpriteRegionTable> table = readSpriteRegionTable(in, name, report);
    in.close();
    return table;
}

std::unique_ptr<SpriteRegionTable> loadSpriteRegionTable(const std::string& name) {
    return loadSpriteRegionTable(name, std::cerr);
}
