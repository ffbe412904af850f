/*
 * Runs the CSV reader, the script scanner, the catalogue loader and the parameter file loader on
 * small inputs and compares the results with expected values. cellsOf and tokensOf drain a reader
 * into a vector that includes the end-of-input entry, so a table row states the complete output
 * and an extra or lost token shows up. The CSV and scanner tests read string streams. The
 * catalogue and parameter tests write files into a temporary folder and open them by relative
 * name, with the shared pack file system unmounted before and after.
 */
#include "tests/support/TempDir.h"

#include <commonlib/resources/CatalogProperty.h>
#include <commonlib/resources/CsvReader.h>
#include <commonlib/resources/PackFileSystem.h>
#include <commonlib/resources/PackWriter.h>
#include <commonlib/resources/TextParamReader.h>
#include <commonlib/resources/TextScanner.h>

#include <cp932.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

using namespace QZCommonLib;

namespace {

// In the tables below, kind 0 is an empty cell, 1 a whole number, 2 a real number, 3 plain text, 4
// a quoted cell, 5 a line feed and 6 the end of input.
struct Cell {
    int kind;
    std::string text;
    bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "(" << c.kind << " \"" << c.text << "\")";
}

std::vector<Cell> cellsOf(const std::string& input) {
    std::istringstream in(input);
    CsvReader reader(in);
    std::vector<Cell> cells;
    // The end is tested after the push, so empty input still yields the end cell. The limit of 100
    // makes a reader that never reports its end fail the comparison instead of hanging the test.
    do {
        const CSVValue& value = reader.next();
        cells.push_back({value.kind, value.text});
    } while (reader.current().kind != CSVValue::EndOfInput && cells.size() < 100);
    return cells;
}

const Cell eol{5, "\n"}, eoi{6, ""};

}  // namespace

// ---------------------------------------------------------------- CSV

TEST(CsvReader, CellsOfEachKind) {
    struct Case {
        std::string input;
        std::vector<Cell> cells;
    };
    // The number row shows how narrow the numeric kinds are: 12 is whole, 1.5 and 1E3 are real,
    // while -4, .5 and 1e3 stay text because of the sign, the leading point and the small e.
    const Case cases[] = {
        {"a,,b\n", {{3, "a"}, {0, ""}, {3, "b"}, eol, eoi}},
        {",x", {{0, ""}, {3, "x"}, eoi}},                         // a comma first gives an empty cell
        {"a\n,x\n", {{3, "a"}, eol, {3, "x"}, eol, eoi}},         // at a later line's start it separates
        {"a,\n", {{3, "a"}, eol, eoi}},                           // before a line feed it gives no cell
        {"12,1.5,1E3,-4,.5,1e3,\"12\"",
         {{1, "12"}, {2, "1.5"}, {2, "1E3"}, {3, "-4"}, {3, ".5"}, {3, "1e3"}, {4, "12"}, eoi}},
        {"\"two\nlines\",z\n", {{4, "two\nlines"}, {3, "z"}, eol, eoi}},
        {"\"a\"\"b\"", {{4, "a"}, {4, "b"}, eoi}},                 // no escaped quote
        {"\"open", {{4, "open"}, eoi}},                            // a missing quote runs to the end
        {" sp ,\t\r\n", {{3, " sp "}, {3, "\t\r"}, eol, eoi}},
        {"\x83\x41,\xB1", {{3, "\x83\x41"}, {3, "\xB1"}, eoi}},
        {"", {eoi}},
    };
    for (const Case& c : cases) EXPECT_EQ(cellsOf(c.input), c.cells) << c.input;
}

TEST(CsvReader, CountsLinesAndColumnsButNotInsideQuotes) {
    std::istringstream in("a,b\n\"x\ny\",c\nd");
    CsvReader reader(in);
    std::vector<std::pair<int, int>> places;
    while (reader.next().kind != CSVValue::EndOfInput) places.push_back({reader.line, reader.column});
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {1, 2}, {2, 1}, {2, 2}, {2, 2}, {3, 1}};
    EXPECT_EQ(places, expected);
    EXPECT_EQ(reader.state, CsvReader::AtEnd);
}

TEST(CsvReader, RefusesAFailedStream) {
    std::istringstream in("a");
    in.setstate(std::ios::failbit);
    EXPECT_THROW(CsvReader reader(in), std::runtime_error);
}

// ---------------------------------------------------------------- scanner

namespace {

struct Token {
    int kind;
    std::string text;
    int id = -1;
    double value = 0;
    bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Token& t) {
    return out << "(0x" << std::hex << t.kind << std::dec << " \"" << t.text << "\" id " << t.id << " = " << t.value
               << ")";
}

struct Options {
    bool endOfLine = false;
    bool negative = true;
    char comment = 0;
    bool quotedAsWord = false;
};

// The row with a null name closes the table. A word that matches gets its id, and other tokens
// report -1.
const TextScannerKeyword keywords[] = {{"frame", 10}, {"mesh", 11}, {nullptr, 0}};

std::vector<Token> tokensOf(const std::string& input, Options options = {}) {
    std::istringstream in(input);
    TextScanner scanner(in, keywords);
    scanner.endOfLineToken = options.endOfLine;
    scanner.negativeNumbers = options.negative;
    scanner.commentChar = options.comment;
    scanner.quotedStringAsWord = options.quotedAsWord;
    std::vector<Token> tokens;
    do {
        scanner.next();
        // Bit 4 is common to the integer kind 0x1004 and the real kind 0x2004. Other tokens are
        // recorded with 0, so their rows need not say what realValue holds.
        tokens.push_back({scanner.kind, scanner.text, scanner.id, (scanner.kind & 4) ? scanner.realValue : 0});
    } while (scanner.kind != TextScanner::EndOfInput && tokens.size() < 100);
    return tokens;
}

constexpr int word = 0x1, chr = 0x2, integer = 0x1004, real = 0x2004, quoted = 0x8, line = 0x4000, end = 0x8000;

}  // namespace

TEST(TextScanner, TokensOfTheScriptLanguage) {
    struct Case {
        std::string input;
        Options options;
        std::vector<Token> tokens;
    };
    // Numbers end where their syntax does: 0x1F gives the integer 0x1 with value 0 and then the
    // word F, and 1.2.3 gives 1.2, a point and 3. Digits after a backslash are hexadecimal, so \41
    // is A. An integer too large for int is held at 2147483647, and a real overflows to HUGE_VAL.
    // With line tokens on, a comment's line feed arrives with the text "\n", a plain one with
    // empty text.
    const Case cases[] = {
        {"foo = -12.5e-1 ;", {}, {{word, "foo"}, {chr, "="}, {real, "-12.5e-1", -1, -1.25}, {chr, ";"}, {end, ""}}},
        {"x-1", {}, {{word, "x"}, {integer, "-1", -1, -1}, {end, ""}}},
        {"x-1", {.negative = false}, {{word, "x"}, {chr, "-"}, {integer, "1", -1, 1}, {end, ""}}},
        {"_a", {}, {{chr, "_"}, {word, "a"}, {end, ""}}},
        {"42", {}, {{integer, "42", -1, 42}, {end, ""}}},  // a number at the very end
        {"0x1F 1.2.3 7e", {},
         {{integer, "0x1", -1, 0}, {word, "F"}, {real, "1.2", -1, 1.2}, {chr, "."}, {integer, "3", -1, 3},
          {real, "7e", -1, 7}, {end, ""}}},
        {"frame mesh Frame a_1b", {},
         {{word, "frame", 10}, {word, "mesh", 11}, {word, "Frame"}, {word, "a_1b"}, {end, ""}}},
        // Double-byte words keep their trail bytes, even one that looks like '\' or a digit.
        {"\x83\x5C\x83\x41x \xB1\xB2", {}, {{word, "\x83\x5C\x83\x41x"}, {word, "\xB1\xB2"}, {end, ""}}},
        {"\"a\\\\b\\n\\r\\t\\41\\4\" \"\\", {}, {{quoted, "a\\b\n\r\tA\x04"}, {quoted, ""}, {end, ""}}},
        {"\"x\\\"", {}, {{quoted, std::string("x\0", 2)}, {end, ""}}},
        {"\"x\\7\"y", {}, {{quoted, "x\x07"}, {word, "y"}, {end, ""}}},
        {"\"mesh\" \"q\"", {.quotedAsWord = true}, {{word, "mesh", 11}, {word, "q"}, {end, ""}}},
        {"a\n# note\nb", {.endOfLine = true, .comment = '#'},
         {{word, "a"}, {line, ""}, {line, "\n"}, {word, "b"}, {end, ""}}},
        {"a # note\nb", {.comment = '#'}, {{word, "a"}, {word, "b"}, {end, ""}}},
        {"1\n\n", {.endOfLine = true}, {{integer, "1", -1, 1}, {line, ""}, {line, ""}, {end, ""}}},
        {"99999999999 1e999", {},
         {{integer, "99999999999", -1, 2147483647}, {real, "1e999", -1, HUGE_VAL}, {end, ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokensOf(c.input, c.options), c.tokens) << c.input;
}

TEST(TextScanner, CountsLinesAndOffersTheHelpers) {
    std::istringstream in("a\n  \"s\nt\" ( 3 2.5\nrest of line\nlast");
    TextScanner scanner(in, nullptr);
    // The accept and expect helpers test the current token, so one must be read first. On success
    // they step to the next token, and on a mismatch they leave the current one in place, as the
    // checks after the failed calls show.
    scanner.next();
    EXPECT_TRUE(scanner.acceptWord("a"));
    EXPECT_EQ(scanner.line, 3);  // the line feed inside the string counts
    EXPECT_FALSE(scanner.acceptChar(')'));
    EXPECT_EQ(scanner.kind, TextScanner::QuotedString);
    scanner.next();
    EXPECT_TRUE(scanner.acceptChar('('));
    EXPECT_EQ(scanner.expectInt(), 3);
    EXPECT_DOUBLE_EQ(scanner.expectFloat(), 2.5);
    EXPECT_EQ(scanner.text, "rest");
    try {
        scanner.expectInt();
        ADD_FAILURE() << "a word read as a number";
    } catch (const std::runtime_error& e) {
        // The message is in code page 932, so the UTF-8 literal has to be converted before the two
        // can be compared.
        EXPECT_EQ(e.what(), platform::utf8ToCp932("数詞を期待したが裏切られた"));
    }
    EXPECT_EQ(scanner.text, "rest");
    scanner.pushBack();
    EXPECT_EQ(scanner.next(), TextScanner::Word);
    EXPECT_EQ(scanner.text, "rest");
    scanner.skipLine();
    EXPECT_EQ(scanner.line, 5);
    EXPECT_EQ(scanner.next(), TextScanner::Word);
    EXPECT_EQ(scanner.text, "last");
    EXPECT_TRUE(scanner.atEnd());

    std::istringstream commas("a,b");
    TextScanner custom(commas, nullptr);
    custom.setWhitespace(",");
    EXPECT_EQ(custom.next(), TextScanner::Word);
    EXPECT_EQ(custom.next(), TextScanner::Word);
    EXPECT_EQ(custom.text, "b");
}

// ---------------------------------------------------------------- catalogue and parameters

namespace {

class TextFiles : public ::testing::Test {
protected:
    void SetUp() override { PackFileSystem::instance().unmountAll(); }
    void TearDown() override { PackFileSystem::instance().unmountAll(); }
    TempDir dir;
};

}  // namespace

TEST_F(TextFiles, CatalogKeepsAdmittedNamesOnce) {
    // tex1 exists in the pack and tex2 and tex3 as loose files, so the catalogue has to look in
    // both places to admit them.
    PackWriter writer('C', 'Z', 0);
    writer.add("Resource\\field\\tex1", "");
    dir.write("Resource0000.pak", writer.image());
    PackFileSystem::instance().mount("Resource");
    dir.write("Resource/field/tex2", "");
    dir.write("Resource/field/tex3", "");
    const std::string longValue(5000, 'v');
    // The comment line, the empty name and the name without a file are dropped. The second tex1
    // does not replace the value v, and tex2, having no comma, takes its own name as value. The
    // 5000 characters show that long lines are not cut.
    dir.write("Resource/field/catalog.txt",
              "#c\r\ntex1,v\r\ntex2\r\nmissing,x\r\ntex1,again\r\n,empty\r\ntex3," + longValue + "\r\n\r\n");

    CatalogProperty catalog;
    catalog.load("Resource\\field", "catalog.txt");
    EXPECT_EQ(catalog.directory, "Resource\\field\\");
    EXPECT_EQ(catalog.names, (std::vector<std::string>{"tex1", "tex2", "tex3"}));
    EXPECT_EQ(catalog.values, (std::vector<std::string>{"v", "tex2", longValue}));
    EXPECT_EQ(catalog.nameIndex.at("tex2"), 1);

    // Loading again starts afresh; a missing file leaves it empty.
    catalog.load("Resource\\field\\", "none.txt");
    EXPECT_TRUE(catalog.names.empty());
    EXPECT_TRUE(catalog.nameIndex.empty());
}

TEST_F(TextFiles, ParameterFileKeepsFirstValuesAndSkipsSlashes) {
    const std::string longLine = "L=" + std::string(5000, '7');
    dir.write("map.txt", "A=1\nB=2//x\nC=x=y\nA=5\nnoequals\nF=1.5\nV=1,2.5,-3\nW=1,2\n" + longLine + "\nD=4");
    TextParamReader params("map.txt");
    int i = 0;
    EXPECT_TRUE(params.getInt("A", i));
    EXPECT_EQ(i, 1);
    EXPECT_FALSE(params.getInt("B", i));
    std::string s;
    EXPECT_TRUE(params.getLineString("C", s));
    EXPECT_EQ(s, "x=y");
    // C was found above, but x=y is no integer. A false result therefore means either a missing
    // key or a value of the wrong form, as with the two numbers of W further down.
    EXPECT_FALSE(params.getInt("C", i));
    EXPECT_FALSE(params.getLineString("D", s));  // the last line has no line feed
    float f = 0, v[3] = {};
    EXPECT_TRUE(params.getFloat("F", f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_TRUE(params.getFloat3("V", v));
    EXPECT_FLOAT_EQ(v[2], -3.0f);
    EXPECT_FALSE(params.getFloat3("W", v));
    EXPECT_TRUE(params.getLineString("L", s));
    EXPECT_EQ(s.size(), 5000u);

    TextParamReader missing("nothing.txt");
    EXPECT_FALSE(missing.getInt("A", i));
}
