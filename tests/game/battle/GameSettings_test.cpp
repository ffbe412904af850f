/*
 * Checks how map settings are read from a text file into GameSettings, which keys fall back to a
 * default and when, and which values outlive a reset. The fixture writes a file into a temporary
 * folder and reads it into one settings object, so repeated reads in a test build on each other.
 * Most checks flatten all map values into one string, so a single comparison covers every field.
 * The last test covers the lists of groups, drop points and events, which are filled by calls and
 * not from the file.
 */
#include "tests/support/TempDir.h"

#include <game/battle/GameSettings.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace {

// The settings object lives for the whole test while read overwrites the same file, so a value
// left over from an earlier read shows up in the next comparison.
class MapSettings : public ::testing::Test {
protected:
    // Reads a map-settings file of these lines.
    void read(const std::string& lines) {
        dir.write("MapSetting1.txt", lines);
        settings.readMapSettings("MapSetting1.txt");
    }

    TempDir dir;
    GameSettings settings;
};

// Every map value in one line: time limit, home position, light position,
// weather kind and strength, fog start, end and colour, light and shadow
// power, the four colours, the water's specular power, sky and ground effect.
std::string mapValues(const GameSettings& s) {
    // The hex flag changes only whole numbers: colours print as hex digits without leading zeros,
    // so pure blue is "ff", while floats such as the time limit stay decimal.
    std::ostringstream out;
    const D3DXVECTOR3 home = s.getEventHomePosition();
    out << std::hex << s.getTimeLimit() << " (" << home.x << "," << home.y << "," << home.z << ") ("
        << s.lightPosition.x << "," << s.lightPosition.y << "," << s.lightPosition.z << ") " << s.weatherKind << "/"
        << s.weatherStrength << " fog " << s.fogStartHeight << "-" << s.fogEndHeight << " " << s.fogColour << " power "
        << s.lightPower << "/" << s.shadowPower << " colours " << s.lightDiffuseColour << " " << s.lightSpecularColour
        << " " << s.globalAmbientColour << " " << s.waterSpecularColour << " water " << s.waterSpecularPower << " "
        << s.getSkyObjectName() << " " << s.getGroundHitEffect();
    return out.str();
}

// In the format of mapValues, so the two must be changed together.
const char* const kDefaultValues =
    "500 (0,0,0) (300,200,0) 0/0 fog 0-100 0 power 1/0 colours fcfcfc ffffff 4d4d4d fff7ed water 12 sora.gdt 0";

}  // namespace

// Each channel is multiplied by 255, rounded and held within 0 to 255, with red in the highest of
// the three bytes.
TEST(MapSettingsColour, PacksThreeChannelsRoundedHalfUpAndClamped) {
    // 0.5 gives 127.5 and rounds up to 0x80. 0.998 gives 254.49 and becomes 0xFE, 0.002 gives 0.51
    // and becomes 1, and 0.001 gives 0.255 and becomes 0. Values outside the range are clamped,
    // infinity to 0xFF, and NaN becomes 0.
    const struct {
        float rgb[3];
        uint32_t packed;
    } cases[] = {
        {{1.2f, 0.5f, -1.0f}, 0xFF8000},
        {{1.0f, 0.0f, 0.2f}, 0xFF0033},
        {{0.998f, 0.002f, 0.001f}, 0xFE0100},
        {{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.0f}, 0x00FF00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(packColour(c.rgb), c.packed);
    }
}

// Each key gets a value other than its default, so a key that is not read shows up.
TEST_F(MapSettings, ReadsEveryKey) {
    read("limit_time=600\nevent_home_position=40,-30\nlight_pos=250,400,-100\nweather=RAIN,1\n"
         "fogstart_height=20\nfogend_height=900.5\nfogcolor=0.6,0.65,0.75\nlight_pow=1.5\nshadow_pow=0.4\n"
         "light_diff_col=1,0.5,0\nlight_spec_col=0,0,1\nglobal_amb_col=0.2,0.2,0.2\nwater_spec_col=1,1,1\n"
         "water_spec_pow=20\nsky_object=sky_day.gdt\nground_hit_effect=SOIL\n");
    // The two numbers of the home position are x and z, and y stays 0. The fog colour 0.6, 0.65,
    // 0.75 gives 153, 165.75 and 191.25, which round to 99, a6 and bf.
    EXPECT_EQ(mapValues(settings), "600 (40,0,-30) (250,400,-100) 1/1 fog 20-900.5 99a6bf power 1.5/0.4 colours ff8000 ff "
                                   "333333 ffffff water 20 sky_day.gdt 1");
}

// A file without a key puts its default back; without a file every value is
// its default.
TEST_F(MapSettings, AbsentKeysGiveTheirDefaults) {
    dir.write("other.txt", "unrelated=1\n");
    for (const char* file : {"other.txt", "missing.txt"}) {
        SCOPED_TRACE(file);
        read("limit_time=60\nevent_home_position=1,2\nweather=SNOW,3\nfogcolor=1,1,1\nfogend_height=5\n"
             "light_pos=1,2,3\nlight_pow=2\nwater_spec_pow=1\nlight_diff_col=0,0,0\nsky_object=x.gdt\n"
             "ground_hit_effect=SAND\n");
        // Without this the final comparison could pass on settings that had never left their
        // defaults.
        ASSERT_NE(mapValues(settings), kDefaultValues);
        settings.readMapSettings(file);
        EXPECT_EQ(mapValues(settings), kDefaultValues);
    }
    EXPECT_EQ(mapValues(GameSettings()), kDefaultValues);
}

// An empty name resets the sky, ground effect, home position and time limit
// and reads nothing: fog, light and weather keep their values.
TEST_F(MapSettings, AnEmptyNameResetsOnlyTheFirstFour) {
    // Weather and fog end are moved off their defaults of 0 and 100, so the last two checks can
    // tell a kept value from a reset one.
    read("limit_time=60\nevent_home_position=1,2\nweather=SNOW,3\nfogend_height=5\nsky_object=x.gdt\n"
         "ground_hit_effect=SNOW\n");
    settings.readMapSettings("");
    EXPECT_EQ(settings.getTimeLimit(), 500.0f);
    EXPECT_EQ(settings.getEventHomePosition(), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(settings.getSkyObjectName(), "sora.gdt");
    EXPECT_EQ(settings.getGroundHitEffect(), 0);
    EXPECT_EQ(settings.weatherKind, 3);
    EXPECT_EQ(settings.fogEndHeight, 5.0f);
}

TEST_F(MapSettings, WeatherHomePositionAndGroundEffectReadTheirTextsWhole) {
    // All rows are read into the same object, so a zero also shows that the row before left
    // nothing behind. Without a comma the whole weather or home text is ignored. Fractions are
    // cut, 4.9 to 4 and 7.8 to 7, and numbers too large stop at the limits of a 32-bit integer.
    // Names must match exactly: "RAIN " with a space gives kind 0 but keeps its strength of 2, and
    // "soil" gives 0. SNOW and SAND have different numbers as weather (3 and 2) and as ground (2
    // and 3).
    const struct {
        const char* line;
        int32_t weather;
        float strength;
        D3DXVECTOR3 home;
        int32_t ground;
    } cases[] = {
        {"weather=RAIN,2\nevent_home_position=100,-50\nground_hit_effect=SNOW\n", 1, 2.0f, {100, 0, -50}, 2},
        {"weather=RAIN\nevent_home_position=100\nground_hit_effect=soil\n", 0, 0.0f, {0, 0, 0}, 0},
        {"weather=SAND,4.9\nevent_home_position=7.8, -3\nground_hit_effect=SAND\n", 2, 4.0f, {7, 0, -3}, 3},
        {"weather=RAIN ,2\nevent_home_position=x,5\nground_hit_effect=SOIL \n", 0, 2.0f, {0, 0, 5}, 0},
        {"weather=SNOW,99999999999\nevent_home_position=-99999999999,1\n", 3, 2147483647.0f, {-2147483648.0f, 0, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        read(c.line);
        EXPECT_EQ(settings.weatherKind, c.weather);
        EXPECT_EQ(settings.weatherStrength, c.strength);
        EXPECT_EQ(settings.getEventHomePosition(), c.home);
        EXPECT_EQ(settings.getGroundHitEffect(), c.ground);
    }
}

// The lists are checked as filled before clear, so finding them empty afterwards means something.
// Asking for a deck that was never added throws instead of returning an empty one.
TEST(GameSettingsLists, ClearEmptiesTheListsAndKeepsTheMapValues) {
    GameSettings settings;
    settings.addGroup(1, 3);
    settings.addDropPoint(0, DropPoint{2, 10, 0, -5, 180, 2, false});
    settings.getEvents().emplace_back(EventTrigger{}, 0, 0, std::vector<EventSceneCommand>{});
    settings.setMapName("Resource\\Benchmark\\MapData1.map");
    settings.weatherKind = 1;
    ASSERT_EQ(settings.getGroups(1), std::vector<int32_t>{3});
    ASSERT_EQ(settings.getDropPoints(0).size(), 1u);
    EXPECT_EQ(settings.getDropPoints(0)[0].headingDegrees, 180);
    EXPECT_THROW(settings.getDeck(1, 0), std::out_of_range);
    settings.clear();
    EXPECT_TRUE(settings.getGroups(1).empty());
    EXPECT_TRUE(settings.getDropPoints(0).empty());
    EXPECT_TRUE(settings.getEvents().empty());
    EXPECT_EQ(settings.getMapName(), "Resource\\Benchmark\\MapData1.map");
    EXPECT_EQ(settings.weatherKind, 1);
}
