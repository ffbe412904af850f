// The readers of the render-parameter files: keys found anywhere in a line
// but numbers read from its start, defaults reset at every load, the colour
// rules and the fog colour's rounding.
#include "tests/support/TempDir.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/render/CFogParameterManager.h"
#include "commonlib/render/CLightParameterManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QZCommonLib;

namespace {

// The loader gets this name with backslashes, while light() writes the same file with forward
// slashes. The two must stay in step: a load that finds no file yields defaults, so a mismatch
// would show up as wrong values and not as a failed open.
const char* const kLight = "Resource\\ShaderEnvParams\\lightinfo.txt";
const char* const kFog = "Resource\\ShaderEnvParams\\foginfo.txt";

class ParameterFiles : public ::testing::Test {
protected:
    // A load leaves the light position standing, so the tests of one process need this sweep to
    // start from a fresh manager. With 10,20,30 left over from another test, the expected z of 0
    // in the too-few-numbers test would be 30.
    void TearDown() override { autoTerminationSweep(); }

    // Replaces the whole file and loads it again. The returned pointer is the shared instance, so
    // a pointer fetched before the call sees the new values too.
    CLightParameterManager* light(const std::string& text) {
        dir.write("Resource/ShaderEnvParams/lightinfo.txt", text);
        CLightParameterManager* manager = CLightParameterManager::getInstance();
        manager->load(kLight);
        return manager;
    }
    CFogParameterManager* fog(const std::string& text) {
        dir.write("Resource/ShaderEnvParams/foginfo.txt", text);
        CFogParameterManager* manager = CFogParameterManager::getInstance();
        manager->load(kFog);
        return manager;
    }

    TempDir dir;
};

// Copies the floats so that EXPECT_EQ compares them one by one and exactly; two bare pointers
// would be compared as addresses.
std::vector<float> values(const float* v, int n) { return std::vector<float>(v, v + n); }

}  // namespace

TEST_F(ParameterFiles, LightDefaultsAndAFullFile) {
    CLightParameterManager* manager = CLightParameterManager::getInstance();
    manager->load("Resource\\ShaderEnvParams\\missing.txt");
    EXPECT_EQ(manager->getLightPower(), 1.f);
    EXPECT_EQ(manager->getShadowPower(), 0.2f);
    EXPECT_EQ(manager->getWaterSpecularPower(), 12);
    EXPECT_EQ(values(manager->getLightPosition(), 3), values(defaultLightPosition, 3));
    EXPECT_NE(manager->getLightPosition()[0], 0.f);  // slanted: the light has a direction
    EXPECT_EQ(values(manager->getLightDiffuse(), 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(values(manager->getGlobalAmbient(), 4), (std::vector<float>{1, 1, 1, 0}));
    // 0.2 x 255 = 51 = 0x33 in each colour byte, under an opaque alpha.
    EXPECT_EQ(terrainShadowColour(manager->getShadowPower()), 0xFF333333u);

    // The colour lines give three numbers each, so the fourth component keeps its default: 1 for
    // diffuse, 0 for ambient and water specular. The last key also shows that a line ended by the
    // end of the file still counts.
    light("light_pow=0.8\nshadow_pow=0.5\nlight_pos=10,20,30\nlight_diff_col=0.5,0.25,1\n"
          "global_amb_col=0.1,0.2,0.3\nwater_spec_col=0.7,0.8,0.9\nwater_spec_pow=30");  // no final line feed
    EXPECT_EQ(manager->getLightPower(), 0.8f);
    EXPECT_EQ(manager->getShadowPower(), 0.5f);
    EXPECT_EQ(values(manager->getLightPosition(), 3), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(values(manager->getLightDiffuse(), 4), (std::vector<float>{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(values(manager->getGlobalAmbient(), 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0}));
    EXPECT_EQ(values(manager->getWaterSpecular(), 4), (std::vector<float>{0.7f, 0.8f, 0.9f, 0}));
    EXPECT_EQ(manager->getWaterSpecularPower(), 30);

    // A second load resets everything but the light position.
    light("light_pow=2\n");
    EXPECT_EQ(manager->getShadowPower(), 0.2f);
    EXPECT_EQ(manager->getWaterSpecularPower(), 12);
    EXPECT_EQ(values(manager->getLightPosition(), 3), (std::vector<float>{10, 20, 30}));
}

TEST_F(ParameterFiles, LightKeysAnywhereButNumbersFromTheLineStart) {
    struct Case {
        const char* text;
        float lightPower, shadowPower;
        int waterPower;
    };
    // A key includes its equals sign and may match anywhere, but the number is taken from the
    // front of the line as though the key stood there. In "//shadow_pow=0.5" the key is found, the
    // front holds no number, and the power becomes 0 instead of staying at 0.2. One line serves
    // one key, so in the third case the shadow power keeps its default.
    const Case cases[] = {
        {"//shadow_pow=0.5\n", 1.f, 0.f, 12},            // a comment mark: the power is 0
        {"shadow_pow=\n", 1.f, 0.2f, 12},                 // nothing after the key: unchanged
        {"shadow_pow=0.5 light_pow=2\n", 0.f, 0.2f, 12},  // light_pow is tried first
        {"shadow_pow=abc\n", 1.f, 0.f, 12},
        {"water_spec_pow=0\n", 1.f, 0.2f, 1},             // at least 1
        {"water_spec_pow=x\n", 1.f, 0.2f, 1},
        {"light_pow = 3\nlightpow=4\n", 1.f, 0.2f, 12},   // no key in either line
        {"shadow_pow=0.3\nshadow_pow=0.6\n", 1.f, 0.6f, 12},  // a later line wins
    };
    for (const Case& c : cases) {
        // The same manager is loaded for each case; because a load resets the powers, no case
        // depends on the one before it.
        CLightParameterManager* manager = light(c.text);
        EXPECT_EQ(manager->getLightPower(), c.lightPower) << c.text;
        EXPECT_EQ(manager->getShadowPower(), c.shadowPower) << c.text;
        EXPECT_EQ(manager->getWaterSpecularPower(), c.waterPower) << c.text;
    }
    EXPECT_EQ(terrainShadowColour(light("#shadow_pow=0.9\n")->getShadowPower()), 0xFF000000u);
    // The power is held to the range 0 to 1 before it becomes a byte, so 2 gives white and -1
    // gives black.
    EXPECT_EQ(terrainShadowColour(2.f), 0xFFFFFFFFu);
    EXPECT_EQ(terrainShadowColour(-1.f), 0xFF000000u);
}

TEST_F(ParameterFiles, LightPositionAndColourLinesGivingTooFewNumbers) {
    CLightParameterManager* manager = light("light_pos=1,2\nlight_pos=5\n");
    // The second line replaces x alone: y keeps the 2 of the first line, and z was given by
    // neither.
    EXPECT_EQ(values(manager->getLightPosition(), 3), (std::vector<float>{5, 2, 0}));
    manager = light("light_diff_col=0.5\n");
    EXPECT_EQ(values(manager->getLightDiffuse(), 4), (std::vector<float>{0.5f, 1, 1, 1}));
}

TEST_F(ParameterFiles, LongLinesAreReadInPiecesOf2047Characters) {
    // The filler takes up the first piece exactly, so the key opens the second one and its number
    // is read from the front. With one character less, the first piece ends in "s" and the second
    // begins with "hadow_pow=".
    CLightParameterManager* manager = light(std::string(2047, 'x') + "shadow_pow=0.7\n");
    EXPECT_EQ(manager->getShadowPower(), 0.7f);
    // A key cut across two pieces is in neither.
    manager = light(std::string(2046, 'x') + "shadow_pow=0.7\n");
    EXPECT_EQ(manager->getShadowPower(), 0.2f);
}

TEST_F(ParameterFiles, FogDefaultsHeightsAndColourRounding) {
    CFogParameterManager* manager = CFogParameterManager::getInstance();
    manager->load("Resource\\ShaderEnvParams\\missing.txt");
    EXPECT_EQ(manager->getFogStartHeight(), 0.f);
    EXPECT_EQ(manager->getFogEndHeight(), -10.f);
    EXPECT_EQ(manager->getFogColor(), 0x000A392Au);

    manager = fog("fogstart_height=5.5\r\nfogend_height=-20\r\nfogcolor=0.5,1.2,-0.1\r\n");
    EXPECT_EQ(manager->getFogStartHeight(), 5.5f);
    EXPECT_EQ(manager->getFogEndHeight(), -20.f);
    // 0.5 x 255 + 0.5 = 128 = 0x80; 1.2 is held to FF and -0.1 to 00. The top byte stays 0, and
    // the carriage returns do not disturb the numbers.
    EXPECT_EQ(manager->getFogColor(), 0x0080FF00u);

    struct Case {
        const char* text;
        uint32_t colour;
    };
    // 0.998 x 255 + 0.5 = 254.99, cut to FE, and 0.002 gives 1.01, cut to 01. An empty "fogcolor="
    // yields black, unlike an empty "shadow_pow=", which changes nothing.
    const Case colours[] = {
        {"fogcolor=0.998,0.002,1\n", 0x00FE01FF},  // c x 255 + 0.5, cut
        {"fogcolor=0.04,0.224,0.165\n", 0x000A392A},
        {"fogcolor=0.5\n", 0x00800000},            // missing components count as 0
        {"fogcolor=\n", 0x00000000},
        {"x fogcolor=1,1,1\n", 0x00000000},
    };
    for (const Case& c : colours) EXPECT_EQ(fog(c.text)->getFogColor(), c.colour) << c.text;

    // The end height moves from its default of -10 to 0: the key is found, but the line starts
    // with "x".
    manager = fog("fogstart_height=abc\nx fogend_height=3\n");
    EXPECT_EQ(manager->getFogStartHeight(), 0.f);
    EXPECT_EQ(manager->getFogEndHeight(), 0.f);
    EXPECT_EQ(manager->getFogColor(), 0x000A392Au);  // reset by the load
}
