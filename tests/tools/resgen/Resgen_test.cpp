#include "tests/support/TempDir.h"

#include <commonlib/resources/ArcStream.h>
#include <commonlib/base/AutoTermination.h>
#include <commonlib/render/CFogParameterManager.h>
#include <commonlib/render/CLightParameterManager.h>
#include <commonlib/resources/PackFileSystem.h>
#include <commonlib/resources/TextParamReader.h>
#include <game/app/Preference.h>
#include <tools/resgen/Generators.h>

#include <cp932.h>
#include <effect_reader.h>
#include <image_data.h>
#include <gtest/gtest.h>

#include <iterator>

using namespace QZCommonLib;

namespace {

class Resgen : public ::testing::Test {
protected:
    void SetUp() override { PackFileSystem::instance().unmountAll(); }
    void TearDown() override { PackFileSystem::instance().unmountAll(); }
    TempDir dir;
};

std::string readAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return readAll(in);
}

}  // namespace

TEST_F(Resgen, WritesEveryPackKindAndReplacesOldPacks) {
    dir.write("Resource0007.pak", "left from an earlier run");
    resgen::ResourceOutput output;
    std::string binary;
    for (int i = 0; i < 50000; ++i) binary.push_back(static_cast<char>(i * 7 + i / 300));
    const std::string name = "Resource\\" + platform::utf8ToCp932("表") + "\\data.bin";
    for (int pack = 0; pack < 4; ++pack) output.packed(pack, name + std::to_string(pack), binary.substr(pack));
    output.loose("data/sound/readme.txt", "loose");
    output.write(dir.path());

    EXPECT_FALSE(std::filesystem::exists("Resource0007.pak"));
    // Header bytes 0 and 1 give the kinds: each one is in use.
    std::set<std::string> kinds;
    for (int pack = 0; pack < 4; ++pack) kinds.insert(fileBytes("Resource000" + std::to_string(pack) + ".pak").substr(0, 2));
    EXPECT_EQ(kinds, (std::set<std::string>{"CZ", "PK", "PZ", "CK"}));

    PackFileSystem::instance().mount("Resource");
    for (int pack = 0; pack < 4; ++pack) {
        iweakstream in(name + std::to_string(pack), std::ios::binary);
        EXPECT_EQ(readAll(in), binary.substr(pack)) << pack;
    }
    EXPECT_EQ(fileBytes("data/sound/readme.txt"), "loose");
    EXPECT_THROW(output.packed(4, "x", ""), std::invalid_argument);
}

// The set has no gap (the program refuses one): the numbers below the highest
// in use are written empty, none above it.
TEST_F(Resgen, WritesEveryPackBelowTheHighestInUse) {
    resgen::ResourceOutput output;
    output.packed(2, "Resource\\two.txt", "two");
    output.write(dir.path());
    for (const char* file : {"Resource0000.pak", "Resource0001.pak", "Resource0002.pak"})
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    EXPECT_FALSE(std::filesystem::exists("Resource0003.pak"));
}

TEST_F(Resgen, ShippedOptionFileTurnsVSyncOffAndKeepsEveryDefault) {
    resgen::ResourceOutput output;
    resgen::generateOptions({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    const std::string text = fileBytes("Option.ini");
    EXPECT_NE(text.find("VSync=False\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) ASSERT_EQ(text[i - 1], '\r');

    Preference shipped(std::filesystem::current_path().string());
    EXPECT_TRUE(shipped.fileExists());
    EXPECT_FALSE(shipped.isVSync());
    // Every other key as the defaults give it.
    std::filesystem::remove("Option.ini");
    Preference defaults(std::filesystem::current_path().string());
    for (const char* key : {"IsFullScreen", "LODMode", "RefrectLevel", "ShadowMapSize", "ShadowMapEnable",
                            "DepthOfField", "LoginMasterServer", "BGMVolume", "SEVolume", "TextureQuarity",
                            "ParticleQuarity", "VTModelQuarity", "BeginCameraMode", "BattleMode", "AreaSelect",
                            "IsEnemyAI", "AutoMapLimit", "IsEliteMatchArea"})
        EXPECT_EQ(shipped.getString(key), defaults.getString(key)) << key;
    EXPECT_TRUE(defaults.isVSync());
}

// The program never writes Option.ini: the user's edits are the user's
// settings, and laying the run folder out again keeps them, and every file a
// user made there, while the packs are replaced.
TEST_F(Resgen, LayingOutAgainKeepsTheUsersSettingsAndFiles) {
    resgen::ResourceOutput output;
    resgen::generateOptions({CORVANTIS_SAMPLE_DATA}, output);
    output.packed(0, "Resource\\a.txt", "new");
    output.write(dir.path());
    const std::string shipped = fileBytes("Option.ini");
    ASSERT_NE(shipped.find("BGMVolume=10\r\n"), std::string::npos);

    std::string edited = shipped;
    edited.replace(edited.find("BGMVolume=10"), 12, "BGMVolume=3");
    dir.write("Option.ini", edited);
    dir.write("save.bmp", "the user's picture");
    dir.write("Resource0000.pak", "an old pack");
    output.write(dir.path());
    EXPECT_EQ(fileBytes("Option.ini"), edited);
    EXPECT_EQ(fileBytes("save.bmp"), "the user's picture");
    PackFileSystem::instance().mount("Resource");
    iweakstream in("Resource\\a.txt", std::ios::binary);
    EXPECT_EQ(readAll(in), "new");

    // A link the user put there is the user's too, even one that leads nowhere.
    std::filesystem::remove("Option.ini");
    std::filesystem::create_symlink("elsewhere.ini", "Option.ini");
    output.write(dir.path());
    EXPECT_TRUE(std::filesystem::is_symlink("Option.ini"));
    EXPECT_FALSE(std::filesystem::exists("elsewhere.ini"));

    // A run folder without settings gets the shipped ones.
    std::filesystem::remove("Option.ini");
    output.write(dir.path());
    EXPECT_EQ(fileBytes("Option.ini"), shipped);
}

TEST_F(Resgen, ShippedEffectsArePackedUnderTheEffectFolderAndRead) {
    resgen::ResourceOutput output;
    resgen::generateEffects({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    iweakstream in("Resource/effect/fx/viewDepth.fxo", std::ios::binary);
    ASSERT_TRUE(in);
    platform::d3dx::EffectDescription effect;
    std::string error;
    ASSERT_TRUE(platform::d3dx::readEffect(readAll(in), effect, error)) << error;
    ASSERT_EQ(effect.techniques.size(), 1u);
    EXPECT_EQ(effect.techniques[0].name, "RenderViewDepth");
    std::vector<std::string> names;
    for (const auto& parameter : effect.parameters) names.push_back(parameter.name);
    EXPECT_EQ(names, (std::vector<std::string>{"g_mWVP", "g_Zmax", "g_txScene"}));
}

// The cloud cards take the two halves of v 0.67 to 1 (u 0.003 to 0.51 and
// 0.52 to 0.99): their puffs end inside them, clear at the cards' edges. The
// band round the eye takes u 0 to 1 once round: its puffs run on over the
// seam, where the step is no greater than between any other two columns.
TEST_F(Resgen, ShippedCloudPuffsEndInsideTheirCardsAndRunOnRoundTheBand) {
    resgen::ResourceOutput output;
    resgen::generateSkyTextures({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    iweakstream in("Resource\\SkyObject\\cloud.dds", std::ios::binary);
    const std::string bytes = readAll(in);
    platform::d3dx::Image image;
    ASSERT_TRUE(platform::d3dx::decodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, image));
    const int size = static_cast<int>(image.info.width);
    ASSERT_EQ(size, 256);
    auto alpha = [&](int x, int y) { return static_cast<int>(image.levels[0].argb[static_cast<size_t>(y) * size + x] >> 24); };
    auto column = [&](float u) { return static_cast<int>(u * static_cast<float>(size)); };
    for (int y = column(0.674f); y < size; ++y) {
        for (float u : {0.003f, 0.51f, 0.52f, 0.99f}) EXPECT_LT(alpha(column(u), y), 8) << "u " << u << ", row " << y;
    }
    int seam = 0, elsewhere = 0;
    for (int y = column(0.041f); y < column(0.629f); ++y) {
        seam = std::max(seam, std::abs(alpha(size - 1, y) - alpha(0, y)));
        for (int x = 1; x < size; ++x) elsewhere = std::max(elsewhere, std::abs(alpha(x, y) - alpha(x - 1, y)));
    }
    EXPECT_GT(elsewhere, 0);
    EXPECT_LE(seam, elsewhere);
}

TEST_F(Resgen, ShippedRenderParametersGiveASlantedLightAndTheDefaultFogColour) {
    resgen::ResourceOutput output;
    resgen::generateShaderEnvParams({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    CLightParameterManager* light = CLightParameterManager::getInstance();
    light->load("Resource\\ShaderEnvParams\\lightinfo.txt");
    const float* p = light->getLightPosition();
    EXPECT_GT(p[1], 0.f);
    EXPECT_GT(p[0] * p[0] + p[2] * p[2], 0.f);  // not straight above: the light has a slant
    EXPECT_NE(light->getShadowPower(), 0.2f);   // read from the file, not the default
    CFogParameterManager* fog = CFogParameterManager::getInstance();
    fog->load("Resource\\ShaderEnvParams\\foginfo.txt");
    EXPECT_EQ(fog->getFogColor(), 0x000A392Au);
    // The shadow effect reads the same file as key=value pairs.
    TextParamReader pairs("Resource\\ShaderEnvParams\\lightinfo.txt");
    float shadow = 0.f;
    EXPECT_TRUE(pairs.getFloat("shadow_pow", shadow));
    EXPECT_EQ(shadow, light->getShadowPower());
    float position[3];
    EXPECT_TRUE(pairs.getFloat3("light_pos", position));
    EXPECT_EQ(position[0], p[0]);
    autoTerminationSweep();
}

TEST_F(Resgen, EveryUnitCardHasItsPicturePacked) {
    resgen::ResourceOutput output;
    resgen::generateCardTables({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    // The table's unit cards: four of each side.
    for (int id : {3001, 3002, 3003, 3004, 4001, 4002, 4003, 4004}) {
        iweakstream in("Resource\\cardImage\\card_" + std::to_string(id) + ".bmp", std::ios::binary);
        ASSERT_TRUE(in) << id;
        const std::string bytes = readAll(in);
        platform::d3dx::Image image;
        ASSERT_TRUE(platform::d3dx::decodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, image));
        EXPECT_EQ(image.info.fileFormat, platform::d3dx::iffBmp);
        EXPECT_EQ(image.info.width, 40u);
        EXPECT_EQ(image.info.height, 60u);
        // The frame is the side's colour: red for the 4000s, blue for the others.
        const uint32_t corner = image.levels[0].argb[0];
        const int red = static_cast<int>((corner >> 16) & 0xFF), blue = static_cast<int>(corner & 0xFF);
        EXPECT_EQ(red > blue, id >= 4000) << id;
    }
    iweakstream none("Resource\\cardImage\\card_1000.bmp", std::ios::binary);
    EXPECT_FALSE(none);
}
