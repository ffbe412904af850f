/*
 * Reads drop points token by token into one list per side and derives the group numbers from them.
 * A side word selects the list that later records join, and it stays selected until the next side
 * word.
 */
#include "game/battle/DropPointFile.h"

#include "commonlib/resources/TextScanner.h"

#include <cp932.h>

#include <set>
#include <stdexcept>

using QZCommonLib::TextScanner;

namespace {

enum Keyword : int32_t { kFederal = 0, kVesk = 1, kGroups = 2, kNum = 3 };

// The map editor's words; only the first five have a meaning here.
const QZCommonLib::TextScannerKeyword kKeywords[] = {
    {"FEDERAL", kFederal}, {"VESK", kVesk}, {"GROUPS", kGroups}, {"groups", kGroups}, {"num", kNum},
    {"MANUAL", 4}, {"BASE_FACTORY", 11}, {"BASE_OTHER", 16}, {"BASE_COM", 14}, {"BASE_FIX", 15},
    {"BASE_AIR", 12}, {"BASE_FIRE", 13}, {"MOVE", 6}, {"AREA", 7}, {"PATROL", 8},
    {"ATTACK", 9}, {"DEFENCE", 10}, {nullptr, 0},
};

// Steps over a required comma, so a record with a missing separator stops the read instead of
// shifting its fields.
void comma(TextScanner& scanner) {
    if (!scanner.acceptChar(',')) throw std::runtime_error(platform::utf8ToCp932("カンマが無い"));
}

}  // namespace

std::array<std::vector<DropPoint>, 2> readDropPoints(std::istream& in) {
    std::array<std::vector<DropPoint>, 2> sides;
    TextScanner scanner(in, kKeywords);
    // Counting the quote as whitespace lets quoted fields read like bare ones.
    scanner.setWhitespace("\r\n\t\v\f \"");
    scanner.endOfLineToken = true;
    scanner.commentChar = '#';
    std::vector<DropPoint>* current = nullptr;  // records count after a side word only
    while (!(scanner.next() & TextScanner::EndOfInput)) {
        if (scanner.kind & TextScanner::EndOfLine) continue;
        if (scanner.id == kFederal) {
            current = &sides[1];
        } else if (scanner.id == kVesk) {
            current = &sides[0];
        } else if (scanner.id == kGroups) {
            // Moves off the GROUPS word so that the comma is the current token.
            scanner.next();
            comma(scanner);
            scanner.expectInt();  // the count of groups, not used
        } else if ((scanner.kind & TextScanner::Number) && current != nullptr) {
            DropPoint point;
            point.id = scanner.expectInt();
            comma(scanner);
            point.x = static_cast<float>(scanner.expectFloat());
            comma(scanner);
            point.z = static_cast<float>(scanner.expectFloat());
            comma(scanner);
            point.headingDegrees = scanner.expectInt();
            comma(scanner);
            point.group = scanner.expectInt();
            current->push_back(point);
        }
        // Drops what is left of the line, but not when its end is already current: skipping then
        // would lose the next line's record.
        if (!(scanner.kind & (TextScanner::EndOfLine | TextScanner::EndOfInput))) scanner.skipLine();
    }
    return sides;
}

std::vector<int32_t> groupsOf(const std::vector<DropPoint>& points) {
    // The set both removes duplicates and sorts: groups 2, 1, 2 give 1, 2. Callers pair groups
    // with decks by this order.
    std::set<int32_t> groups;
    for (const DropPoint& point : points) groups.insert(point.group);
    return std::vector<int32_t>(groups.begin(), groups.end());
}
