// The windows' text tables read from a pack, the shown result texts of a run,
// and the escaped line breaks of card texts.
#include "tests/support/TempDir.h"

#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/resources/PackWriter.h"
#include "game/screens/BenchmarkResultTexts.h"
#include "game/screens/TextTable.h"
#include "tools/resgen/Generators.h"

#include <cp932.h>
#include <gtest/gtest.h>

using QZCommonLib::PackFileSystem;

namespace {

// The row with a null name ends the list. The numbers are the table keys that the tests below look
// up, so 2 stands for RESULT_GOOD.
const QZCommonLib::TextScannerKeyword kKeys[] = {{"RESULT_GOOD", 2}, {"EXP_NONE", 5}, {"RESULT_BAD", 4}, {nullptr, 0}};

class TextTables : public ::testing::Test {
protected:
    // The pack file system is one shared instance, so a pack left mounted by an earlier test would
    // still answer here.
    void SetUp() override { PackFileSystem::instance().unmountAll(); }
    void TearDown() override { PackFileSystem::instance().unmountAll(); }

    // The table read from a packed file of that text.
    TextTable read(const std::string& text) {
        // The text is packed as the only entry of Resource0000.pak, which is then mounted by its
        // base name "Resource".
        QZCommonLib::PackWriter writer('C', 'Z', 0);
        writer.add("Resource\\t.csv", text);
        dir.write("Resource0000.pak", writer.image());
        PackFileSystem::instance().mount("Resource");
        TextTable table;
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(loadTextTable(table, "Resource\\t.csv", kKeys));
        // Unmounted before returning, since a test may call read again and write another pack
        // under the same name.
        PackFileSystem::instance().unmountAll();
        return table;
    }

    TempDir dir;
};

}  // namespace

// The comma after the keyword opens the entry and later commas become line breaks, but breaks at
// the end are dropped: "a,b,," gives "a\nb" while ",,a" keeps its leading break. Unquoted words
// are separate tokens joined without a space, hence "Verygood".
TEST_F(TextTables, CellsJoinWithOneLineBreakPerComma) {
    const struct {
        const char* file;
        const char* text;  // of RESULT_GOOD; null: no entry
    } cases[] = {
        {"RESULT_GOOD,Good,run\r\nRESULT_GOOD,Other\r\n", "Good\nrun"},
        {"RESULT_GOOD,a,,b\n", "a\n\nb"},
        {"RESULT_GOOD,a,b,,\n", "a\nb"},
        {"RESULT_GOOD,,a\n", "\na"},
        {"RESULT_GOOD,Very good\n", "Verygood"},
        {"RESULT_GOOD,\"Very good\",\"x, y\"\n", "Very good\nx, y"},
        {"RESULT_GOOD,12.50,x", "12.50\nx"},           // numbers as written; no line end before the end
        {"x y RESULT_GOOD,late\n", "late"},            // an entry may begin after other tokens
        {"#RESULT_GOOD,comment\nRESULT_GOOD,a # b\n", "a"},
        {"result_good,lower\n", nullptr},              // keywords are case-sensitive
        {"RESULT_GOOD x\nRESULT_GOOD\n", nullptr},     // no comma: no entry
        {"\"RESULT_GOOD\",quoted\n", nullptr},
    };
    for (const auto& c : cases) {
        const TextTable table = read(c.file);
        SCOPED_TRACE(c.file);
        if (c.text == nullptr) {
            EXPECT_EQ(table.count(2), 0u);
        } else {
            // Fatal, because at() throws for a key that is not there.
            ASSERT_EQ(table.count(2), 1u);
            EXPECT_EQ(table.at(2), c.text);
        }
    }
}

TEST_F(TextTables, OtherKeysOfALineAndOfTheFile) {
    const TextTable table =
        read(platform::utf8ToCp932("RESULT_BAD RESULT_GOOD,g\nRESULT_BAD,b\nEXP_NONE,\"日本語\",続き\n"));
    // The token after a keyword without a comma is passed over, so the next
    // keyword of that line starts no entry.
    EXPECT_EQ(table.count(2), 0u);
    // The first RESULT_BAD has no comma and leaves no entry, so the value comes from the second
    // line.
    EXPECT_EQ(table.at(4), "b");
    EXPECT_EQ(table.at(5), platform::utf8ToCp932("日本語\n続き"));
}

TEST_F(TextTables, AMissingFileLeavesTheTableAsItWas) {
    TextTable table{{2, "kept"}};
    // Nothing is mounted, so the load fails. Key 2 is one the keyword list could fill, which shows
    // that a failed load neither clears nor overwrites it.
    EXPECT_FALSE(loadTextTable(table, "Resource\\none.csv", kKeys));
    EXPECT_EQ(table, (TextTable{{2, "kept"}}));
}

TEST_F(TextTables, SampleBenchmarkTextsHoldEveryKey) {
    resgen::ResourceOutput output;
    resgen::generateMenuTexts({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    TextTable table;
    ASSERT_TRUE(loadTextTable(table, "Resource\\MenuData\\BenchmarkMain\\benchmark.csv", benchmarkTextKeywords));
    // The keys run from 0 to 16 without a gap, 17 texts in total.
    for (int key = 0; key <= 16; ++key) {
        ASSERT_EQ(table.count(key), 1u) << key;
        EXPECT_FALSE(table.at(key).empty()) << key;
    }
    EXPECT_EQ(table.at(0), "EXCELLENT");
}

TEST(BenchmarkResultTexts, ScoreRatingAndExplanationByGrade) {
    TextTable texts;
    // For grades 1 to 5 the rating is key grade - 1 and the explanation key grade + 5, so grade 3
    // shows text2 and text8. Any other grade in the table shows only text5. The score is rounded
    // to three decimals for display, and 29.9999 shown as 30.000 keeps the grade passed in.
    for (int key = 0; key <= 10; ++key) texts[key] = "text" + std::to_string(key);
    const struct {
        float score;
        int grade;
        const char *shownScore, *rating, *explanation;
    } cases[] = {
        {0.0f, 0, "", "", "text5"},
        {42.5f, 1, "42.500", "text0", "text6"},
        {35.1234f, 2, "35.123", "text1", "text7"},
        {29.9999f, 3, "30.000", "text2", "text8"},
        {8.0f, 4, "8.000", "text3", "text9"},
        {7.99f, 5, "7.990", "text4", "text10"},
        {12.0f, 6, "", "", "text5"},
        {12.0f, -1, "", "", "text5"},
    };
    for (const auto& c : cases) {
        const BenchmarkResultTexts shown = benchmarkResultTexts(c.score, c.grade, texts);
        EXPECT_EQ(shown.score, c.shownScore) << c.grade;
        EXPECT_EQ(shown.rating, c.rating) << c.grade;
        EXPECT_EQ(shown.explanation, c.explanation) << c.grade;
    }
}

TEST(BenchmarkResultTexts, AnEmptyOrMissingRatingHidesTheScore) {
    const TextTable texts{{2, ""}, {8, "explained"}};
    // Grade 3 finds key 2 with an empty text, and grade 1 looks for key 0, which is missing. Both
    // hide the score as well as the rating.
    for (const int grade : {3, 1}) {
        const BenchmarkResultTexts shown = benchmarkResultTexts(29.9999f, grade, texts);
        EXPECT_EQ(shown.score, "");
        EXPECT_EQ(shown.rating, "");
    }
    // The explanation does not depend on the rating: key 8 is still shown.
    EXPECT_EQ(benchmarkResultTexts(29.9999f, 3, texts).explanation, "explained");
    EXPECT_EQ(benchmarkResultTexts(42.5f, 1, texts).explanation, "");  // a key the table lacks shows nothing
}

TEST(ReplaceEscapedNewlines, DropsEveryBackslashNPair) {
    // The literal holds a backslash and the letter n, not a line break. The pair is removed and no
    // break takes its place.
    EXPECT_EQ(replaceEscapedNewlines("a\\nb"), "ab");
    EXPECT_EQ(replaceEscapedNewlines("\\n\\nx\\n"), "x");
    // A backslash that is not followed by n stays, also as the last character.
    EXPECT_EQ(replaceEscapedNewlines("a\\b\\"), "a\\b\\");
    EXPECT_EQ(replaceEscapedNewlines("plain"), "plain");
}
