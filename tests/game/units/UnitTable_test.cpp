/*
 * Packs small unit tables into a temporary resource pack, loads them through the mounted pack file
 * system and checks the unit, weapon and attack-motion records that come out. Along the way it
 * pins down the table's format: a header row names the columns, a marker row says where the weapon
 * blocks start, and unit rows follow. The records, the mounted packs and the message box recorder
 * are shared by the whole process, so a test has to set them up and clear them again. The last
 * test loads the generated sample table instead and checks that its weapons reach their factories.
 */
#include "tests/support/TempDir.h"

#include <commonlib/resources/PackFileSystem.h>
#include <commonlib/resources/PackWriter.h>
#include <game/units/BulletFactories.h>
#include <game/units/FireEffectRegistry.h>
#include <game/units/UnitTableTexts.h>
#include <game/units/UnitTable.h>
#include <tools/resgen/Generators.h>

#include <cp932.h>
#include <messagebox.h>
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

using QZCommonLib::PackFileSystem;
using ::testing::HasSubstr;

namespace {

constexpr const char* kTable = "Resource\\Scripts\\vt_spec.csv";

// Columns: 1 the VTID, 2-4 unit columns, 5-10 weapon block 1, 11-13 block 2,
// 14-16 block 3, 17 the title colour.
const std::string kHeader =
    "＃,名称,HP,本体GDS,名称,タイプ,銃口エフェクト,攻撃モーション,同時発射フラグ,カード対応,名称,銃口エフェクト,"
    "カード対応,名称,銃口エフェクト,カード対応,称号：カラー\n";
// The name column occurs four times in the header, so a name alone can't tell a unit's cell from a
// weapon's. The markers settle it by column: block 1 starts at column 5, block 2 at 11, block 3 at
// 14.
const std::string kMarkers = "区分,,,,武器１性能,,,,,,武器２性能,,,武器３性能,,,\n";

// A table (UTF-8 here) packed as the program reads it, cp932 with CRLF line
// ends, and mounted.
class UnitTable : public ::testing::Test {
protected:
    void SetUp() override {
        PackFileSystem::instance().unmountAll();
        // The lookup of a missing VTID shows its box at once on the main thread but queues it on
        // another, so the test's thread is declared the main one before anything is loaded.
        platform::setMainThread();
        platform::installMessageBoxRecorder();
    }
    void TearDown() override {
        clearVantorSpecs();
        platform::uninstallMessageBoxRecorder();
        PackFileSystem::instance().unmountAll();
    }

    // Loads the table and answers its diagnostics.
    std::string load(const std::string& utf8) {
        pack(utf8);
        std::ostringstream log;
        loadVantorSpecs(kTable, log);
        return log.str();
    }

    void pack(const std::string& utf8) {
        std::string crlf;
        // The line ends are widened after the conversion, byte by byte. That can't split a
        // character, as the second byte of a cp932 pair is never a line feed.
        for (char c : platform::utf8ToCp932(utf8)) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        // Repeated loads within one test write the same pack file again, so the earlier mount is
        // dropped before the file is replaced.
        PackFileSystem::instance().unmountAll();
        QZCommonLib::PackWriter writer('P', 'K', 0);
        writer.add(kTable, crlf);
        writer.write(dir.path() / "Resource0000.pak");
        PackFileSystem::instance().mount("Resource");
    }

    TempDir dir;
};

std::string cp932(const char* utf8) { return platform::utf8ToCp932(utf8); }

}  // namespace

TEST_F(UnitTable, ReadsUnitAndWeaponColumnsByName) {
    const std::string log = load(kHeader + kMarkers +
                                 "1206,アルバ,1100.5,VT1206.GDS,ライフル,4,MG_FIRE,FIX_A,1,2,サーベル,SABER-PIN_FIRE,1,,,,7\n");
    EXPECT_EQ(log, "");
    const VantorSpec* unit = findVantorSpec(1206);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->vtId, 1206);
    // Texts keep the table's cp932 bytes in memory, so the expected value is converted rather than
    // compared as UTF-8.
    EXPECT_EQ(unit->name, cp932("アルバ"));
    EXPECT_FLOAT_EQ(unit->hp, 1100.5f);
    EXPECT_STREQ(unit->bodyModel, "VT1206.GDS");
    // The header has no shield column, and a text column that is absent reads as null, not as an
    // empty string.
    EXPECT_EQ(unit->shieldModel, nullptr);
    EXPECT_EQ(unit->titleColour, 7);
    const WeaponSpec* rifle = unit->weapons[0];
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->name, cp932("ライフル"));
    EXPECT_EQ(rifle->type, 4);
    EXPECT_EQ(rifle->cardGroup, 2);
    EXPECT_STREQ(rifle->muzzleEffect->name, "MG_FIRE");
    EXPECT_TRUE(rifle->attackMotion.flag);
    EXPECT_EQ(rifle->attackMotion.firstFrame, 501);
    EXPECT_EQ(rifle->attackMotion.returnFrame, 550);
    const WeaponSpec* sabre = unit->weapons[1];
    ASSERT_NE(sabre, nullptr);
    EXPECT_EQ(sabre->cardGroup, 1);
    EXPECT_EQ(sabre->attackMotion.lastFrame, 0);  // no attack-motion cell: the zero record
    EXPECT_EQ(unit->weapons[2], nullptr);
    EXPECT_EQ(unit->weapons[3], nullptr);
    // Texts are pooled: the same text gives the same pointer.
    EXPECT_EQ(unit->bodyModel, internSpecText("VT1206.GDS"));
}

// The cases of the table's format: each loads its rows below the standard
// header and marker rows and checks what came of them.
TEST_F(UnitTable, FormatCases) {
    // The checks are lambdas, so a failing ASSERT inside one leaves that lambda and the loop goes
    // on with the next case. What follows an ASSERT there may rely on the record it tested.
    const struct {
        const char* what;
        std::string rows;
        std::function<void(const std::string& log)> check;
    } cases[] = {
        {"a first cell of the number sign and more text is no header row",
         "＃x,名称,,,,,,,,,,,,,,,\n10,テン,100,,,,,,,,,,,,,,\n",
         [](const std::string&) {
             ASSERT_NE(findVantorSpec(10), nullptr);
             EXPECT_EQ(findVantorSpec(10)->name, cp932("テン"));  // the first header still names column 2
             EXPECT_FLOAT_EQ(findVantorSpec(10)->hp, 100);
         }},
        {"a second header row replaces the whole name map",
         "＃,名称\n11,イレブン,100,X.GDS,,,,,,,,,,,,,\n",
         [](const std::string&) {
             ASSERT_NE(findVantorSpec(11), nullptr);
             EXPECT_EQ(findVantorSpec(11)->name, cp932("イレブン"));
             EXPECT_FLOAT_EQ(findVantorSpec(11)->hp, 0);  // column 3 has no name any more
             EXPECT_EQ(findVantorSpec(11)->bodyModel, nullptr);
         }},
        {"the later of two rows of one VTID wins",
         "12,前,100,,,,,,,,,,,,,,\n12,後,200,,,,,,,,,,,,,,\n",
         [](const std::string&) {
             EXPECT_EQ(findVantorSpec(12)->name, cp932("後"));
             EXPECT_FLOAT_EQ(findVantorSpec(12)->hp, 200);
         }},
        {"an empty weapon name leaves the slot null and the block's cells unread",
         "13,サーティーン,100,,,4,MG_FIRE,FIX_A,1,1,剣,SABER-PIN_FIRE,1,,,,\n",
         [](const std::string& log) {
             // Skipping the block is normal input and leaves no diagnostic, unlike a named weapon
             // that lacks its card-group cell.
             EXPECT_EQ(log, "");
             EXPECT_EQ(findVantorSpec(13)->weapons[0], nullptr);
             ASSERT_NE(findVantorSpec(13)->weapons[1], nullptr);
             EXPECT_EQ(findVantorSpec(13)->weapons[1]->name, cp932("剣"));
         }},
        {"the simultaneous-fire flag is stored negated; empty reads as 0",
         "14,A,1,,一,1,MG_FIRE,,1,0,二,MG_FIRE,0,三,MG_FIRE,0,\n"
         "15,B,1,,四,1,MG_FIRE,,0,0,,,,,,,\n16,C,1,,五,1,MG_FIRE,,,0,,,,,,,\n",
         [](const std::string&) {
             EXPECT_FALSE(findVantorSpec(14)->weapons[0]->singleShot);
             EXPECT_TRUE(findVantorSpec(15)->weapons[0]->singleShot);
             EXPECT_TRUE(findVantorSpec(16)->weapons[0]->singleShot);
         }},
        {"the weapon index runs over the whole table",
         "17,A,1,,一,1,MG_FIRE,,,0,二,MG_FIRE,0,,,,\n18,B,1,,三,1,MIS_FIRE,,,0,,,,四,MG_FIRE,0,\n",
         [](const std::string&) {
             // Numbers go to finished weapons in reading order and start again at 0 with a new
             // load. Row 17 takes 0 and 1; row 18 takes 2 and, as its empty second block uses
             // none, 3 for its third.
             EXPECT_EQ(findVantorSpec(17)->weapons[0]->index, 0);
             EXPECT_EQ(findVantorSpec(17)->weapons[1]->index, 1);
             EXPECT_EQ(findVantorSpec(18)->weapons[0]->index, 2);
             EXPECT_EQ(findVantorSpec(18)->weapons[1], nullptr);
             EXPECT_EQ(findVantorSpec(18)->weapons[2]->index, 3);
             // Weapons that name one effect share its handle.
             EXPECT_EQ(findVantorSpec(17)->weapons[0]->muzzleEffect, findVantorSpec(18)->weapons[2]->muzzleEffect);
             EXPECT_EQ(findVantorSpec(17)->weapons[0]->muzzleEffect, getEffectNameHandle("MG_FIRE"));
         }},
        {"a weapon left open at its row's end is discarded, not carried into the next row",
         "19,A,1,,壊,1,MG_FIRE\n20,B,1,,,,,,,,良,MIS_FIRE,2,,,,\n",
         [](const std::string& log) {
             // Row 19 stops after the muzzle effect. The card-group cell is what completes a
             // weapon, so this one is dropped and reported with its VTID.
             EXPECT_THAT(log, HasSubstr("VTID 19: weapon block without its card-group cell discarded"));
             EXPECT_EQ(findVantorSpec(19)->weapons[0], nullptr);
             ASSERT_NE(findVantorSpec(20)->weapons[1], nullptr);
             EXPECT_EQ(findVantorSpec(20)->weapons[1]->name, cp932("良"));
             EXPECT_EQ(findVantorSpec(20)->weapons[1]->index, 0);  // the discarded one took no index
             EXPECT_EQ(findVantorSpec(20)->weapons[0], nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(load(kHeader + kMarkers + c.rows));
    }
}

// The markers stand at columns 3, 7 and 9, so block 1 spans columns 3 to 6 and holds two complete
// weapons for the same slot.
TEST_F(UnitTable, ASlotWrittenTwiceKeepsTheLaterWeaponAndSaysSo) {
    const std::string log = load(
        "＃,名称,名称,カード対応,名称,カード対応,名称,カード対応,名称,カード対応\n"
        "区分,,武器１性能,,,,武器２性能,,武器３性能,\n"
        "30,A,一,0,二,0,三,0,四,0\n");
    EXPECT_THAT(log, HasSubstr("VTID 30: weapon slot 1 written twice"));
    const VantorSpec* unit = findVantorSpec(30);
    EXPECT_EQ(unit->weapons[0]->name, cp932("二"));
    EXPECT_EQ(unit->weapons[1]->name, cp932("三"));
    EXPECT_EQ(unit->weapons[2]->name, cp932("四"));
    // The overwritten weapon was complete and had already taken index 0, so the one that replaces
    // it has 1. A discarded weapon, in contrast, uses up no index.
    EXPECT_EQ(unit->weapons[0]->index, 1);
}

// Block 1 has a name and a type column but no card-group column. Its weapon is still open when the
// name in column 5 begins block 2, and that is where it is dropped.
TEST_F(UnitTable, ABlockWithoutItsCardGroupColumnIsDiscardedAtTheNextName) {
    const std::string log = load(
        "＃,名称,名称,タイプ,名称,カード対応,名称,カード対応\n"
        "区分,,武器１性能,,武器２性能,,武器３性能,\n"
        "21,A,壊,1,次,0,,\n");
    EXPECT_THAT(log, HasSubstr("VTID 21: weapon block without its card-group cell discarded"));
    const VantorSpec* unit = findVantorSpec(21);
    EXPECT_EQ(unit->weapons[0], nullptr);
    ASSERT_NE(unit->weapons[1], nullptr);
    EXPECT_EQ(unit->weapons[1]->name, cp932("次"));
    EXPECT_EQ(unit->weapons[1]->type, 0);  // the discarded weapon's type cell stayed with it
}

TEST_F(UnitTable, AUnitRowBeforeTheMarkersStopsTheLoad) {
    // The rows are packed without the load helper, so that the exception comes from the call
    // inside the try block below.
    pack(kHeader + "40,A,1,,一,1,MG_FIRE,,,0,,,,,,,\n" + kMarkers);
    std::ostringstream log;
    try {
        loadVantorSpecs(kTable, log);
        FAIL() << "loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Bad stream"));
        EXPECT_THAT(error.what(), HasSubstr(kTable));
        EXPECT_THAT(error.what(), HasSubstr("line 2"));
    }
}

TEST_F(UnitTable, AMissingTableIsABadStreamAndLeavesNoRecords) {
    // A successful load comes first, so that there are records which the failing one must remove.
    load(kHeader + kMarkers + "50,A,1,,,,,,,,,,,,,,\n");
    ASSERT_NE(findVantorSpec(50), nullptr);
    PackFileSystem::instance().unmountAll();
    EXPECT_THROW(loadVantorSpecs(kTable), std::runtime_error);
    platform::installMessageBoxRecorder();
    // The old records pointed at weapons that are gone: none is left.
    EXPECT_EQ(findVantorSpec(50), nullptr);
}

TEST_F(UnitTable, AMissingIdShowsItsBoxAndAnswersNull) {
    load(kHeader + kMarkers);
    EXPECT_EQ(findVantorSpec(4711), nullptr);
    const std::vector<platform::RecordedMessageBox> boxes = platform::recordedMessageBoxes();
    // One box also means that loading a table without unit rows raised none. The assertion guards
    // the access to the first element below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (platform::RecordedMessageBox{"Error", "VT_Specに存在しないVTIDが渡された 4711", MB_OK}));
}

TEST_F(UnitTable, FromTheLogicThreadTheBoxWaitsForTheMainThread) {
    load(kHeader + kMarkers);
    // The pointer starts out non-null, so finding null later proves that the thread stored its
    // answer. The join makes that write visible here.
    VantorSpec sentinel;
    const VantorSpec* found = &sentinel;
    std::thread logic([&] { found = findVantorSpec(99); });
    logic.join();
    EXPECT_EQ(found, nullptr);
    // The lookup doesn't wait for its box: the thread has already ended with its answer, while the
    // box stays queued until the main thread shows it.
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    platform::showQueuedMessageBoxes();
    ASSERT_EQ(platform::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::recordedMessageBoxes()[0].text, "VT_Specに存在しないVTIDが渡された 99");
}

// The last two rows show that names match by exact case and that an unknown or empty name gives
// the all-zero record instead of an error.
TEST(AttackMotions, TheSixRowsAndTheZeroRecord) {
    const struct {
        const char* name;
        AttackMotion motion;
    } rows[] = {
        {"HAND_FIRE", {false, 301, 369, 330, 349}}, {"HAND_CC_G", {false, 300, 343, 323, 325}},
        {"HAND_CC_S", {false, 300, 343, 323, 325}}, {"FIX_A", {true, 501, 569, 530, 550}},
        {"FIX_B", {true, 601, 669, 630, 650}},      {"HAND_WHIP", {true, 300, 399, 356, 398}},
        {"hand_fire", {}},                          {"", {}},
    };
    TempDir dir;
    QZCommonLib::PackWriter writer('P', 'K', 0);
    // An empty table is enough: it loads without an error, and the attack motions don't come from
    // its rows.
    writer.add(kTable, "");
    writer.write(dir.path() / "Resource0000.pak");
    PackFileSystem::instance().unmountAll();
    PackFileSystem::instance().mount("Resource");
    loadVantorSpecs(kTable);  // the table is built with every load
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const AttackMotion motion = findAttackMotion(row.name);
        EXPECT_EQ(motion.flag, row.motion.flag);
        EXPECT_EQ(motion.firstFrame, row.motion.firstFrame);
        EXPECT_EQ(motion.lastFrame, row.motion.lastFrame);
        EXPECT_EQ(motion.fireFrame, row.motion.fireFrame);
        EXPECT_EQ(motion.returnFrame, row.motion.returnFrame);
    }
    PackFileSystem::instance().unmountAll();
}

TEST(SampleUnitTable, LoadsCleanWithEveryWeaponBoundToAFactory) {
    TempDir dir;
    resgen::ResourceOutput output;
    resgen::generateUnitTable({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().unmountAll();
    PackFileSystem::instance().mount("Resource");
    platform::installMessageBoxRecorder();
    // The checks below need a factory behind the weapons' muzzle effects, so the effect names are
    // registered before the table is loaded.
    registerFireEffectNames();
    std::ostringstream log;
    loadVantorSpecs(kVantorSpecFile, log);
    EXPECT_EQ(log.str(), "");

    // The kinds the session's model warm-up names, and at least four per side.
    for (const int32_t id : {1206, 801, 40303, 40501}) EXPECT_NE(findVantorSpec(id), nullptr) << id;
    std::set<int32_t> factories;
    for (const int32_t id : {1101, 1206, 1310, 1405, 801, 40303, 40501, 902}) {
        const VantorSpec* unit = findVantorSpec(id);
        ASSERT_NE(unit, nullptr) << id;
        SCOPED_TRACE(unit->englishName);
        EXPECT_NE(unit->bodyModel, nullptr);
        EXPECT_GT(unit->armour, 0);
        EXPECT_GT(unit->commRange, 0);
        // One weapon must have both ranges above zero; a maximum range on one and an optimal range
        // on another don't add up to a ranged unit.
        bool ranged = false;
        for (const WeaponSpec* weapon : unit->weapons) {
            if (weapon == nullptr) continue;
            SCOPED_TRACE(weapon->muzzleEffect->name);
            ASSERT_NE(weapon->muzzleEffect->factory, nullptr);
            factories.insert(weapon->muzzleEffect->factory->getIndex());
            EXPECT_GT(weapon->rounds, 0);
            EXPECT_GT(weapon->cartridges, 0);
            // Card group 1, the group that gets the melee motions, is expected to carry exactly 99
            // rounds.
            if (weapon->cardGroup == 1) {
                EXPECT_EQ(weapon->rounds, 99);
            }
            ranged = ranged || (weapon->maxRange > 0 && weapon->optimalRange > 0);
        }
        EXPECT_TRUE(ranged);
    }
    // Every factory that has a fire-effect name fires some weapon.
    EXPECT_EQ(factories, (std::set<int32_t>{0, 1, 2, 3, 6, 7, 8, 9, 10, 11}));
    // A VTID absent from the table would have left a box here, so this also confirms that the
    // lookups above all succeeded.
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    // There is no fixture to tidy up after this test, so it clears the shared records, recorder
    // and mounts itself.
    clearVantorSpecs();
    platform::uninstallMessageBoxRecorder();
    PackFileSystem::instance().unmountAll();
}
