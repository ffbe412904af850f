// The pilot table: the shipped file, the record rules, the two errors and
// the reader's stops, and its step of the start-up.
#include "tests/support/GlDriverPin.h"
#include "tests/support/TempDir.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/resources/ArcStream.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/resources/PackWriter.h"
#include "game/app/Application.h"
#include "game/app/FatalGuard.h"
#include "game/app/StartUp.h"
#include "game/cards/CardTable.h"
#include "game/cards/PilotTable.h"
#include "game/cards/VTCard.h"
#include "tools/resgen/Generators.h"

#include <cp932.h>
#include <gtest/gtest.h>
#include <messagebox.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

using QZCommonLib::PackFileSystem;

namespace {

// The reader insists on these column names: the broken tables below fail once the last one is
// renamed or left out. Rows are appended straight after it, hence the line end.
const std::string kHeader = "UID,パイロット,格闘,射撃,砲撃,回避,防御,反応,QE値,搭載,セリフ\n";

// The tests are written in UTF-8 while the table and the loaded records are cp932, so both input
// and expected names pass through here.
std::string cp932(const std::string& utf8) { return platform::utf8ToCp932(utf8); }

// Reads from memory without any pack; the file name is passed along because the error texts begin
// with it.
std::map<int, PilotSpec> read(const std::string& utf8) {
    std::istringstream in(cp932(utf8));
    return PilotSpecDB::readTable(in, "PilotSpec.csv");
}

// Binary mode keeps the line ends as stored, so that the tests alone decide between LF and CRLF. A
// file that can't be opened gives an empty string.
std::string shippedText() {
    std::ifstream in(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/Scripts/PilotSpec.csv", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compares field by field so that a failure names the field. The reaction is compared exactly too,
// since both records come from the same digits.
void expectSame(const PilotSpec& a, const PilotSpec& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.melee, b.melee);
    EXPECT_EQ(a.shooting, b.shooting);
    EXPECT_EQ(a.artillery, b.artillery);
    EXPECT_EQ(a.evasion, b.evasion);
    EXPECT_EQ(a.defence, b.defence);
    EXPECT_EQ(a.reaction, b.reaction);
    EXPECT_EQ(a.specialAptitude, b.specialAptitude);
    EXPECT_EQ(a.load, b.load);
    EXPECT_EQ(a.line, b.line);
}

// The pack file system and the application's pilot table outlive a single test, so the fixture
// clears them around each one. The test without a file depends on this: a table left by an earlier
// test would answer for id 101.
class PilotTable : public ::testing::Test {
protected:
    void SetUp() override { PackFileSystem::instance().unmountAll(); }
    void TearDown() override {
        QZCommonLib::autoTerminationSweep();
        PackFileSystem::instance().unmountAll();
    }

    // The pilot table of that file text (cp932 already) in the test's packs.
    void pack(const std::string& bytes) {
        QZCommonLib::PackWriter writer('P', 'Z', 0);
        writer.add("Resource\\Scripts\\PilotSpec.csv", bytes);
        dir.write("Resource0000.pak", writer.image());
        // Mounted only after the write, when the pack is already on disk.
        PackFileSystem::instance().mount("Resource");
    }

    TempDir dir;
};

}  // namespace

TEST_F(PilotTable, TheShippedTableLoadsAlikeWithLfAndCrlf) {
    std::map<int, PilotSpec> tables[2];
    for (bool crlf : {false, true}) {
        // The second pass writes a pack of the same name, so the first one is unmounted
        // beforehand.
        PackFileSystem::instance().unmountAll();
        pack(resgen::dataText(shippedText(), crlf));
        PilotSpecDB* db = Application::getPilotSpecDB();
        for (int id = 101; id <= 108; ++id) {
            // Copied by value, because the table is deleted at the end of the pass and the
            // comparison comes after both passes.
            tables[crlf][id] = db->find(id);
            // A missing id would give the default record with id 0, so this shows that the pilot
            // was really found.
            EXPECT_EQ(db->find(id).id, id);
        }
        const PilotSpec& first = db->find(101);
        EXPECT_EQ(first.name, cp932("アレク"));
        EXPECT_EQ(first.shooting, 75);
        EXPECT_FLOAT_EQ(first.reaction, 1.2f);
        EXPECT_EQ(first.line, cp932("狙い撃つ！"));
        // Deleted so that the CRLF pass loads its own pack instead of meeting the LF table again.
        delete db;
    }
    for (int id = 101; id <= 108; ++id) expectSame(tables[0][id], tables[1][id]);
}

TEST_F(PilotTable, AnUnknownIdGivesTheDefaultRecord) {
    pack(resgen::dataText(shippedText(), false));
    const PilotSpec& unknown = Application::getPilotSpecDB()->find(12345);
    // Compares addresses: find hands out the one shared default record, not a copy of it.
    EXPECT_EQ(&unknown, &PilotSpecDB::defaultRecord());
    EXPECT_EQ(unknown.id, 0);
    EXPECT_EQ(unknown.name, cp932("未定義"));
    EXPECT_EQ(unknown.melee + unknown.shooting + unknown.load, 0);
    EXPECT_EQ(unknown.line, cp932("……"));
}

TEST_F(PilotTable, WithoutTheFileTheTableIsEmpty) {
    EXPECT_EQ(Application::getPilotSpecDB()->find(101).id, 0);
}

// Only ids 201, 202 and 203 survive. Id 0, ids that are not numbers, a lone field, an empty line
// and a repeated header are passed over without an error.
TEST(PilotTableRecords, FieldsReadAsTheTableSays) {
    const std::map<int, PilotSpec> pilots = read(kHeader + "201,短い\n"
                                                           "202,半端,2.5,1,1,1,1,2.5,1,1,一言\n"
                                                           "0,無効,1,1\n"
                                                           "名前,数なし,1,1\n"
                                                           "孤立\n"
                                                           "\n" +
                                                 "UID,パイロット,格闘,射撃,砲撃,回避,防御,反応,QE値,搭載,セリフ,備考\n" +
                                                 "203,余分,1,2,3,4,5,6,7,8,せりふ,備考\n");
    ASSERT_EQ(pilots.size(), 3u);
    const PilotSpec& shortRecord = pilots.at(201);
    EXPECT_EQ(shortRecord.name, cp932("短い"));
    EXPECT_EQ(shortRecord.melee + shortRecord.evasion + shortRecord.load, 0);
    EXPECT_EQ(shortRecord.reaction, 0.0f);
    // A missing line of speech becomes one space, not an empty string, whereas missing numbers
    // become 0.
    EXPECT_EQ(shortRecord.line, " ");
    // The same text 2.5 is cut to 2 in a whole-number column and kept as 2.5 in the reaction.
    EXPECT_EQ(pilots.at(202).melee, 2);
    EXPECT_EQ(pilots.at(202).reaction, 2.5f);
    // The twelfth field is dropped and does not run into the line of speech.
    EXPECT_EQ(pilots.at(203).line, cp932("せりふ"));
    EXPECT_EQ(pilots.at(203).load, 8);
}

TEST(PilotTableRecords, BrokenTablesFailWithTheirText) {
    const struct {
        std::string table;
        std::string error;
    } cases[] = {
        {"UID,パイロット,格闘,射撃,砲撃,回避,防御,反応,QE値,搭載,台詞\n", "パイロットスペックヘッダが変更されています!"},
        {"UID,パイロット,格闘,射撃,砲撃,回避,防御,反応,QE値,搭載\n", "パイロットスペックヘッダが変更されています!"},
        {kHeader + "101,一,1\n102,二\n101,再び,2\n", "PilotSpec.csvに重複IDがあります:101,再び\n"},
        {kHeader + "101," + std::string(2043, 'x') + "\n102," + std::string(2044, 'y') + "\n",
         "PilotSpec.csv: line 3 is longer than 2047 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        try {
            read(c.table);
            // Reached only when nothing was thrown; without it a table that loads would pass
            // unnoticed.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), cp932(c.error));
        }
    }
}

// With the fail bit set not even the header can be read, yet the result is an empty table and not
// the header error. A reader that waited only for the end of the stream would never stop here.
TEST(PilotTableRecords, AFailedStreamEndsTheTable) {
    std::istringstream in(cp932(kHeader + "101,一\n"));
    in.setstate(std::ios::failbit);
    EXPECT_TRUE(PilotSpecDB::readTable(in, "PilotSpec.csv").empty());
}

// The start-up reads the table before the application, and its teardown
// releases the card table.
TEST_F(PilotTable, StartUpLoadsThePilotTableAndReleasesTheCardTable) {
    ASSERT_TRUE(pinGlDriver());
    platform::setMainThread();
    // Message boxes are recorded instead of shown, so none can hold up the test.
    platform::installMessageBoxRecorder();
    resgen::ResourceOutput output;
    resgen::generateCardTables({CORVANTIS_SAMPLE_DATA}, output);
    resgen::generateUnitTable({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    {
        // The inner block destroys the start-up before the recorder is removed.
        StartUp startUp(dir.path().string());
        ASSERT_TRUE(startUp.start());
        EXPECT_EQ(Application::getPilotSpecDB()->find(108).name, cp932("イワン"));
        // Shows that the card table is loaded now, which gives the check after tearDown its
        // meaning.
        ASSERT_NE(findCard(7005), nullptr);
        // The unit table is there before the first card lookup: unit cards get their weapons.
        const auto* unit = dynamic_cast<const VTCard*>(findCard(3001));
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->getWeapons().empty());
        startUp.tearDown();
        EXPECT_FALSE(CardTable::instance().isLoaded());
    }
    platform::uninstallMessageBoxRecorder();
}

// The threadsafe style runs the test again in a new process up to the exit statement, so that
// process builds its own directory and pack. The texts are matched on stderr in UTF-8, unlike the
// cp932 text of the exception, and as regular expressions, hence the escaped dot.
TEST(PilotTableDeathTest, ABrokenTableEndsTheStartUpWithExitCodeOneAndItsText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        std::string table;
        const char* stderrText;  // a regular expression
    } cases[] = {
        {"UID,名前,格闘,射撃,砲撃,回避,防御,反応,QE値,搭載,セリフ\n", "パイロットスペックヘッダが変更されています!"},
        {kHeader + "105,一\n105,二\n", "PilotSpec\\.csvに重複IDがあります:105,二"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        QZCommonLib::PackWriter writer('C', 'Z', 0);
        writer.add("Resource\\Scripts\\PilotSpec.csv", cp932(c.table));
        dir.write("Resource0000.pak", writer.image());
        EXPECT_EXIT(runGuarded([&] {
                        StartUp startUp(dir.path().string());
                        startUp.start();
                    }),
                    ::testing::ExitedWithCode(1), c.stderrText);
    }
}
