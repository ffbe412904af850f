/*
 * Feeds CSV text to the attribute reader and checks the table it returns, keyed by object name.
 * One test reads the sample table from disk; the others parse short literals through a string
 * stream, which keeps each accepted or refused form next to its expected result. Refusals must
 * arrive as std::runtime_error, and their exact wording is compared.
 */
#include "commonlib/field/MapObjectAttribute.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using QZCommonLib::MapObjectAttribute;
using QZCommonLib::readMapObjectAttributes;

namespace {

std::map<std::string, MapObjectAttribute> read(const std::string& text) {
    std::istringstream in(text);
    return readMapObjectAttributes(in);
}

}  // namespace

// The battlefield's own file, as shipped.
TEST(MapObjectAttribute, ReadsTheShippedTable) {
    // The path is built from __FILE__, so the source tree has to be present when the test runs.
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() /
                     "../../../sample-data/Resource/field/mapobjects/objectAttr.csv");
    ASSERT_TRUE(in);
    const auto table = readMapObjectAttributes(in);
    // The houses, three kinds of tree, the bushes, three boulders, the fence and the wall.
    ASSERT_EQ(table.size(), 10u);
    const MapObjectAttribute& house = table.at("house01");
    EXPECT_EQ(house.kind, MapObjectAttribute::kDestroy);
    EXPECT_EQ(house.stageStart[1], 1600);
    EXPECT_EQ(house.stageEnd[2], 4800);
    EXPECT_EQ(house.hitPoints, 50.0f);
    EXPECT_EQ(house.thresholds[2], 5.0f);
    EXPECT_EQ(house.lodDistances[1], 400.0f);
    EXPECT_FALSE(house.walkThrough);
    EXPECT_TRUE(house.obstacle);
    EXPECT_EQ(house.footprint[2], 2);
    EXPECT_TRUE(table.at("tree01").collidable());
    const MapObjectAttribute& rock = table.at("rock01");
    EXPECT_TRUE(rock.singleModel);
    EXPECT_EQ(rock.hitPoints, 0.0f);  // bullets never test it
    EXPECT_EQ(rock.footprint[2], 0);  // and it takes no cells
    EXPECT_TRUE(table.at("tree02").collidable());
    EXPECT_TRUE(table.at("rock03").singleModel);
    const MapObjectAttribute& fence = table.at("fence01");
    EXPECT_TRUE(fence.obstacle && !fence.walkThrough);  // units go round it
    EXPECT_EQ(fence.footprint[2], 1);
}

TEST(MapObjectAttribute, KeepsDefaultsAndDropsAnOpenLastRow) {
    // Row a leaves columns empty and they keep their defaults, while its 1 is read as 160 frames.
    // Row b ends in \r\n and still matches its kind. Row c has no line end, so it is dropped and
    // the size is 2.
    const auto table = read("a,loop,1,,,,,,7\nb,nonHitrect\r\nc,pack,0,0");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("a").kind, MapObjectAttribute::kLoop);
    EXPECT_EQ(table.at("a").stageStart[0], 160);
    EXPECT_EQ(table.at("a").stageEnd[0], 0);
    EXPECT_EQ(table.at("a").hitPoints, 7.0f);
    EXPECT_EQ(table.at("b").kind, MapObjectAttribute::kNonHitrect);
}

TEST(MapObjectAttribute, RefusesMalformedRowsWithTheFileMessages) {
    // A kind word is refused as a name, the sixteenth field takes TRUE but not 7, a twenty-second
    // field is too many, and a repeated name is refused even with another row between.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"!version,2\n", "CSV VERSION ERROR"},
        {"!format,1\n", "Illegal command mode in CVS"},
        {"pack,pack\n", "CSV name field error"},
        {"a,box\n", "CSV animType field error (this field required as 'pack','loop','destroy','nonHitrect')"},
        {"a,pack,x\n", "field type error."},
        {"a,pack,0,0,0,0,0,0,5,1,0,0,1,2,3,7\n", "field type error."},
        {"a,pack,0,0,0,0,0,0,5,1,0,0,1,2,3,TRUE,TRUE,0,0,1,1,9\n", "CSV field size error"},
        {"a,pack\nb,loop\na,destroy\n", "MapObjectAttribute has same name tag"},
    };
    for (const auto& c : cases) {
        try {
            read(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    // Comment and directive lines add no rows.
    EXPECT_EQ(read("# comment\n!version,1\na,pack\n").size(), 1u);
}
