/*
 * Feeds HUD sprite tables to the reader and checks three things: the pieces found by name, the
 * number of pieces kept and the exact text reported. The parsing cases are rows of data run by one
 * loop over in-memory streams, while the fixture's tests load by path through the packs. Reading
 * and later lookups both write to the report stream the caller passes in, so when that stream is
 * compared matters as much as what it holds.
 */
#include "game/screens/SpriteRegionTable.h"

#include "tests/support/SampleHudPacks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One row's expected piece: in "a,1,2,3,4,5,6,0,one" the second to seventh fields give u to y in
// this order, and the ninth is the name.
struct Expect {
    std::string name;
    int u, v, width, height, x, y;
};

struct Case {
    const char* what;
    std::string text;
    // Must list every piece the text yields, because its size is compared with the table's.
    std::vector<Expect> present;
    std::vector<std::string> absent;
    std::string report;  // what the reading reports
};

// Numbers are read leniently: "12px" gives 12, "x" gives 0, and 2147483648 stops at 2147483647.
// Since a run of commas separates once, an empty field cannot hold a place; the name is the ninth
// field that has text.
std::vector<Case> cases() {
    const std::string longText(300, 'x');
    return {
        {"an empty third line ends the table",
         "a,1,2,3,4,5,6,0,one\r\nb,7,8,9,10,11,12,0,two\r\n\r\nc,1,1,1,1,1,1,0,three\r\n",
         {{"one", 1, 2, 3, 4, 5, 6}, {"two", 7, 8, 9, 10, 11, 12}}, {"three"}, ""},
        {"the first of two equal names stays",
         "a,1,1,1,1,1,1,0,same\nb,2,2,2,2,2,2,0,same\n", {{"same", 1, 1, 1, 1, 1, 1}}, {}, ""},
        {"a run of commas is one separator",
         ",,a,,,1,2,,3,4,5,,,6,0,,name,ignored,more\n", {{"name", 1, 2, 3, 4, 5, 6}}, {"ignored"}, ""},
        {"signs, stray text and fields without digits",
         "a,-5,+7,12px,x,2147483648,-9,0,odd\n", {{"odd", -5, 7, 12, 0, 2147483647, -9}}, {}, ""},
        {"a short line is reported and skipped, the rest kept",
         "a,1,1,1,1,1,1,0,first\nb,2,2,2,2,2,2,short\nc,3,3,3,3,3,3,0,third",
         {{"first", 1, 1, 1, 1, 1, 1}, {"third", 3, 3, 3, 3, 3, 3}}, {"short"},
         "test.csv:2: 8 fields, a HUD piece needs nine\n"},
        {"a 300-character line is read whole and reading goes on",
         longText + ",1,2,3,4,5,6,0,long\nb,9,9,9,9,9,9,0,after\n",
         {{"long", 1, 2, 3, 4, 5, 6}, {"after", 9, 9, 9, 9, 9, 9}}, {}, ""},
        {"a 300-character name", "a,1,2,3,4,5,6,0," + longText + "\n", {{longText, 1, 2, 3, 4, 5, 6}}, {}, ""},
    };
}

TEST(SpriteRegionTable, ReadsTheCasesOfTheTable) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.text);
        std::ostringstream report;
        const auto table = readSpriteRegionTable(in, "test.csv", report);
        // Compared before the absent names are looked up, since a failed lookup adds its own line
        // to the report.
        EXPECT_EQ(report.str(), c.report);
        EXPECT_EQ(table->size(), c.present.size());
        for (const Expect& e : c.present) {
            const SpriteRegion& r = table->find(e.name);
            EXPECT_EQ((std::vector<int>{r.u, r.v, r.width, r.height, r.x, r.y}),
                      (std::vector<int>{e.u, e.v, e.width, e.height, e.x, e.y}))
                << e.name.substr(0, 20);
            // The position holds x narrowed to 16 bits: for "odd", 2147483647 is 0x7FFFFFFF, whose
            // low half 0xFFFF reads as -1.
            EXPECT_EQ(r.position.x, static_cast<std::int16_t>(e.x));
            EXPECT_EQ(r.position.y, e.y);
        }
        for (const std::string& name : c.absent) EXPECT_EQ(table->find(name).width, 0) << name;
    }
}

TEST(SpriteRegionTable, AMissingNameIsReportedOnceAndGivesAnEmptyPieceAtTheOrigin) {
    std::istringstream in("a,1,2,3,4,5,6,0,there\n");
    std::ostringstream report;
    const auto table = readSpriteRegionTable(in, "test.csv", report);
    for (int i = 0; i < 3; ++i) {
        const SpriteRegion& r = table->find("missing");
        EXPECT_EQ((std::vector<int>{r.u, r.v, r.width, r.height, r.x, r.y, r.position.x, r.position.y}),
                  std::vector<int>(8, 0));
    }
    // The whole text is compared, so a second line from the repeated lookups would fail here.
    EXPECT_EQ(report.str(), "HUD sprite table: no piece \"missing\"\n");
    EXPECT_EQ(table->find("there").u, 1);
}

class SampleSpriteTable : public ::testing::Test {
protected:
    SampleHudPacks packs;
};

// A piece added to the shipped table needs its name here and both counts of 58 below raised.
const char* const kHudNames[] = {
    "information_bg_01", "information_destroy_icon01", "information_item_icon01", "information_skill_icon01",
    "map_bg_01", "time_bg_01", "time_01", "time_font_00", "time_font_.", "camera_click", "player_camera_top",
    "player_camera_rear", "player_camera_front", "player_camera_auto", "quit_click", "deck_01", "player_name",
    "enemy_name", "item_textarea_01", "item_text_01", "player_deck_01", "player_deck_02", "player_vt_01",
    "player_pilot_01", "player_item_01a", "player_item_01b", "player_item_back01a", "player_forcas",
    "player_hp_01", "player_hp_red_01", "player_attack_target", "player_effect_target", "enemy_deck_01",
    "enemy_hp_01", "player_moral_font_01", "player_moral_font_02", "player_moral_font_.",
    "player_moral_max_green", "player_moral_gauge_01", "player_moral_gauge_bg_01", "enemy_moral_font_00",
    "enemy_gage_offset", "pilot_gauge_effect_01", "pilot_gauge_reload_01", "pilot_gauge_green_01",
    "card_gauge_pos", "card_gaugebar_pos", "card_mode_pos", "item_equip_01", "item_used_01", "item_lowmp_01",
    "item_notready_01", "item_sealed_01", "gauge_base_00", "gauge_player_00", "gauge_enemy_00",
    "gauge_damage_00", "gauge_vtname00",
};

// Every piece the panels look up is in the shipped table, inside the HUD
// texture, on the 1024 x 768 screen, and clear of the rectangles that the 2D
// screen and the whole-battle map cut by hand.
TEST_F(SampleSpriteTable, HoldsEveryPieceThePanelsLookUp) {
    std::ostringstream report;
    const auto table = loadSpriteRegionTable("Resource\\MenuData\\Combatting\\w_battle.csv", report);
    ASSERT_EQ(std::size(kHudNames), 58u);
    EXPECT_EQ(table->size(), 58u);
    for (const char* name : kHudNames) {
        const SpriteRegion& r = table->find(name);
        // A missing name gives a piece of zero size, so this also proves that the name was found.
        EXPECT_GT(r.width, 0) << name;
        EXPECT_GT(r.height, 0) << name;
        EXPECT_TRUE(r.u >= 0 && r.v >= 0 && r.u + r.width <= 1024 && r.v + r.height <= 512) << name;
        // Only the top left corner must lie on the screen; the size is not considered.
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x < 1024 && r.y < 768) << name;
        // The reserved area spans u 100 to 183 and v 195 to 254, and lying wholly beyond one side
        // is enough. With u 90, a width of 10 ends at 100 and passes; a width of 11 passes only if
        // v clears it.
        const bool clearOfFixed = r.u + r.width <= 100 || r.u >= 183 || r.v + r.height <= 195 || r.v >= 254;
        EXPECT_TRUE(clearOfFixed) << name;
    }
    // Checked after the loop so that it covers failed lookups as well as the reading.
    EXPECT_EQ(report.str(), "");
}

TEST_F(SampleSpriteTable, IsReadFromThePacksOnly) {
    packs.dir.write("loose.csv", "a,1,2,3,4,5,6,0,loose\n");
    std::ostringstream report;
    // A failed load still returns a table, an empty one, so the result can be used without a null
    // check.
    EXPECT_EQ(loadSpriteRegionTable("loose.csv", report)->size(), 0u);
    EXPECT_EQ(report.str(), "HUD sprite table: no pack holds loose.csv\n");
}

}  // namespace
