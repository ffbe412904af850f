/*
 * Turns the attribute text into a table keyed by object name. The reader looks at the first token
 * of each line to tell commands, comments and data rows apart, then passes a data row's tokens to
 * readColumn one by one. Commas alone move the column on, so an empty column leaves the row's
 * default in place. A row enters the table when it is complete, and any format error throws, so
 * the caller gets no partial table from a malformed file.
 */
#include "commonlib/field/MapObjectAttribute.h"

#include "commonlib/resources/TextScanner.h"

#include <stdexcept>

namespace QZCommonLib {

namespace {

// Zero is a real keyword id here, so isKeyword compares with -1 rather than testing for nonzero.
enum Keyword : std::int32_t { kTrue = 0, kFalse = 1, kPackWord, kLoopWord, kDestroyWord, kNonHitrectWord, kAsGdt };

const TextScannerKeyword kKeywords[] = {
    {"FALSE", kFalse},         {"false", kFalse},   {"TRUE", kTrue},   {"true", kTrue},
    {"pack", kPackWord},       {"loop", kLoopWord}, {"destroy", kDestroyWord}, {"nonHitrect", kNonHitrectWord},
    {"asGDT", kAsGdt},         {nullptr, 0},
};

constexpr int kColumns = 21;
// Table frame values are scaled by this: 10 in the file is stored as 1600.
constexpr std::int32_t kFrameUnits = 160;

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

bool isNumber(const TextScanner& s) { return (s.kind & TextScanner::Number) != 0; }
bool isKeyword(const TextScanner& s) { return (s.kind & TextScanner::Word) != 0 && s.id != -1; }

// Column `column` (1-based) of a data row from the current token; true when
// the token ends the row ("asGDT").
bool readColumn(TextScanner& s, int column, MapObjectAttribute* row) {
    if (column == 1) {
        if (isKeyword(s)) fail("CSV name field error");
        row->name = s.text;
        return false;
    }
    if (column == 2) {
        switch (isKeyword(s) ? s.id : -1) {
            case kPackWord: row->kind = MapObjectAttribute::kPack; break;
            case kLoopWord: row->kind = MapObjectAttribute::kLoop; break;
            case kDestroyWord: row->kind = MapObjectAttribute::kDestroy; break;
            case kNonHitrectWord: row->kind = MapObjectAttribute::kNonHitrect; break;
            default: fail("CSV animType field error (this field required as 'pack','loop','destroy','nonHitrect')");
        }
        return false;
    }
    // Stops the row early, so hit points, thresholds, distances, flags and footprint keep their
    // defaults for such an object.
    if ((column == 3 || column == 5 || column == 7) && isKeyword(s) && s.id == kAsGdt) {
        row->singleModel = true;
        return true;
    }
    const bool flagColumn = column == 16 || column == 17;
    // One comparison covers both mistakes: a number in a flag column (true == true) and a word in
    // a number column (false == false).
    if (flagColumn == isNumber(s)) fail("field type error.");
    if (column <= 8) {
        // Start and end columns pair up by integer division: columns 5 and 6 give 2 / 2 = 1 and 3
        // / 2 = 1, both stage 1.
        const int stage = (column - 3) / 2;
        (column % 2 == 1 ? row->stageStart : row->stageEnd)[stage] = s.intValue * kFrameUnits;
    } else if (column == 9) {
        row->hitPoints = static_cast<float>(s.realValue);
    } else if (column <= 12) {
        row->thresholds[column - 10] = static_cast<float>(s.realValue);
    } else if (column <= 15) {
        row->lodDistances[column - 13] = static_cast<float>(s.realValue);
    } else if (flagColumn) {
        (column == 16 ? row->walkThrough : row->obstacle) = isKeyword(s) && s.id == kTrue;
    } else {
        // Columns 18 to 21 fill entries 0 to 3; the kColumns check in the reader keeps this index
        // in range.
        row->footprint[column - 18] = s.intValue;
    }
    return false;
}

// After "!": the version row, whose second column must be 1.
void readCommandRow(TextScanner& s) {
    s.next();
    if (!((s.kind & TextScanner::Word) != 0 && s.text == "version")) fail("Illegal command mode in CVS");
    s.next();
    if (!s.acceptChar(',')) fail("CSV VERSION ERROR");
    if (!((s.kind & TextScanner::Integer) != 0 && s.intValue == 1)) fail("CSV VERSION ERROR");
    s.skipLine();
}

}  // namespace

std::map<std::string, MapObjectAttribute> readMapObjectAttributes(std::istream& in) {
    TextScanner s(in, kKeywords);
    // Rows end at line ends, so the scanner has to report them as tokens; the loops below depend
    // on it.
    s.endOfLineToken = true;
    std::map<std::string, MapObjectAttribute> table;
    for (;;) {
        const int kind = s.next();
        if (kind & TextScanner::EndOfInput) return table;
        if (kind & TextScanner::EndOfLine) continue;
        if ((kind & TextScanner::Character) != 0 && s.text == "!") {
            readCommandRow(s);
            continue;
        }
        if ((kind & TextScanner::Character) != 0 && s.text == "#") {
            s.skipLine();
            continue;
        }
        // A data row: values and separators up to the end of its line.
        MapObjectAttribute row;
        int column = 1;
        // No token is read before the first pass, because the outer loop has already fetched the
        // row's first one.
        for (;; s.next()) {
            if (s.kind & TextScanner::EndOfInput) return table;  // an open row is dropped
            if (s.kind & TextScanner::EndOfLine) break;
            if ((s.kind & TextScanner::Character) != 0 && s.text == ",") {
                // Twenty commas are the most a row may hold; one more throws, even with nothing
                // after it.
                if (++column > kColumns) fail("CSV field size error");
                continue;
            }
            if (readColumn(s, column, &row)) {
                s.skipLine();
                break;
            }
        }
        // A row of nothing but commas is stored under the empty name, so a second such row fails
        // as a duplicate.
        if (!table.emplace(row.name, row).second) {
            table.clear();
            fail("MapObjectAttribute has same name tag");
        }
    }
}

}  // namespace QZCommonLib
