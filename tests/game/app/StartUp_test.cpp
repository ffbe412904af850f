/*
 * Runs the whole start-up against resource packs generated into a temporary folder and checks what
 * it builds, in which order, and that the tear-down removes it. The fixture writes the packs first
 * because start() mounts them as its first step; a test may add Option.ini or more packs before it
 * starts. A trace function collects step names, which are compared with the lists StartUp
 * publishes. Much of what is checked lives in process-wide state, so the fixture resets some of it
 * after each test. Runs that must end the process happen in child processes.
 */
#include "tests/support/GlDriverPin.h"
#include "tests/support/TempDir.h"

#include <commonlib/3Denv/DepthBufferTexManager.h>
#include <commonlib/3Denv/Draw3DEnvironment.h>
#include <commonlib/3Denv/WaterPlane2.h>
#include <commonlib/base/AutoTermination.h>
#include <commonlib/sound/BackgroundMusic.h>
#include <commonlib/textures/CompressTexSupportChecker.h>
#include <commonlib/models/LODObject3D.h>
#include <commonlib/models/Object3D.h>
#include <commonlib/render/RenderValues.h>
#include <commonlib/resources/PackWriter.h>
#include <commonlib/sound/SoundEffect.h>
#include <commonlib/sound/SoundVolume.h>
#include <commonlib/gui/TextConsole.h>
#include <commonlib/textures/Texture.h>
#include <commonlib/textures/TextureManager.h>
#include <game/app/Application.h>
#include <game/app/FatalGuard.h>
#include <game/app/Preference.h>
#include <game/app/SharedCursorsAndFactories.h>
#include <game/app/StartUp.h>
#include <game/screens/MakerLogoWindow.h>
#include <game/units/BulletFactories.h>
#include <game/units/UnitTable.h>
#include <tools/resgen/Generators.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <messagebox.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// trace() is a plain function with nowhere else to keep its record, so it appends here; SetUp
// empties it, and so does the long test before its tear-down.
std::vector<std::string> reached;
void trace(const char* step) { reached.emplace_back(step); }

std::vector<std::string> names(const std::vector<StartUp::Step>& steps) {
    std::vector<std::string> out;
    for (const StartUp::Step& step : steps) out.emplace_back(step.name);
    return out;
}

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, while TearDown still runs.
        ASSERT_TRUE(pinGlDriver());
        platform::setMainThread();
        platform::installMessageBoxRecorder();
        reached.clear();
        // The start-up stops without the unit table.
        resgen::generateUnitTable({CORVANTIS_SAMPLE_DATA}, packs);
        resgen::generateBulletSounds({CORVANTIS_SAMPLE_DATA}, packs);
        packs.write(dir.path());
    }
    // These settings and objects may outlive the StartUp object, so they are reset here; the
    // message-box recorder goes last and still catches a box raised by the steps before it.
    void TearDown() override {
        QZCommonLib::Draw3DEnvironment::setWaterSurfaceMaker(nullptr);
        clearVantorSpecs();
        QZCommonLib::autoTerminationSweep();
        platform::uninstallMessageBoxRecorder();
    }

    std::string base() const { return dir.path().string(); }

    TempDir dir;
    resgen::ResourceOutput packs;
};

}  // namespace

TEST_F(StartUpTest, BuildsEveryServiceInOrderAndTakesThemDownAgain) {
    // Each value differs from its default, so the checks below prove that the file was read: 3 and
    // 7 of 10 become 30 and 70 percent.
    dir.write("Option.ini", "[Tavrenok]\r\nBGMVolume=3\r\nSEVolume=7\r\nRefrectLevel=1\r\nLODMode=0\r\nShadowMapSize=512\r\n");
    StartUp startUp(base());
    startUp.setTrace(trace);
    ASSERT_TRUE(startUp.start());
    EXPECT_EQ(reached, names(StartUp::startSteps()));

    Application* app = Application::getInstance();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(Application::getPreference(), nullptr);
    EXPECT_EQ(app->getWindow() != nullptr, true);
    EXPECT_TRUE(app->isWindowed());
    EXPECT_EQ(app->getScreenWidth(), 1024);
    EXPECT_EQ(app->getScreenHeight(), 768);
    EXPECT_EQ(app->layerCount(), 3);
    EXPECT_EQ(app->getBGMPlayer()->getVolume(), QZCommonLib::volumeFromPercent(30));
    EXPECT_EQ(app->getSoundEffect()->getVolume(), QZCommonLib::volumeFromPercent(70));
    EXPECT_EQ(QZCommonLib::reflectionLevel, 1);
    EXPECT_EQ(QZCommonLib::shadowMapSize, 512);
    EXPECT_EQ(QZCommonLib::lodMode(), 0);
    // No BattleMode line means the default 1, under which compression stays off; the BattleMode=2
    // test expects the opposite.
    EXPECT_FALSE(QZCommonLib::textureCompressionAllowed());
    EXPECT_FALSE(QZCommonLib::textureVariant());
    // SetUp did not call generateCursors, yet all four cursors must exist.
    for (const BattleCursor cursor : {BattleCursor::kMove, BattleCursor::kAdd, BattleCursor::kAttack, BattleCursor::kEdit})
        EXPECT_NE(getBattleCursor(cursor), nullptr);
    ASSERT_NE(getCardEffectLock(), nullptr);
    // The game data: the fire-effect names, the unit table bound to them
    // and the factories' sounds in the application's bank.
    ASSERT_NE(getStraightMissileBulletFactory(), nullptr);
    ASSERT_NE(getTsubazeriHitEffectFactory(), nullptr);
    EXPECT_EQ(getTsubazeriHitEffectFactory()->getIndex(), kTsubazeriHitEffectFactory);
    const VantorSpec* lancer = findVantorSpec(1101);
    ASSERT_NE(lancer, nullptr);
    ASSERT_NE(lancer->weapons[0], nullptr);
    // This compares pointers: the weapon's effect has to refer to the registered factory itself,
    // not to an equal one.
    EXPECT_EQ(lancer->weapons[0]->muzzleEffect->factory, IBulletFactory::at(kMachineGunFactory));
    for (int32_t i = 0; i < IBulletFactory::count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(IBulletFactory::at(i)->getFireSoundId(), 0);
        EXPECT_GE(IBulletFactory::at(i)->getHitSoundId(), 0);
    }
    EXPECT_NE(Application::getDepthBufferTexManager()->getTexture(), nullptr);
    EXPECT_EQ(Application::getTextureManager(), Application::getTextureManager());
    QZCommonLib::TextConsole* console = Application::getDebugConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->visible);
    EXPECT_FALSE(console->inputEnabled);
    EXPECT_EQ(console->backgroundColor, 0x28141414u);
    EXPECT_EQ(console->x, 0);
    EXPECT_EQ(console->y, 200);
    // The battle's renderer draws the reflecting water, not the flat quad.
    EXPECT_EQ(QZCommonLib::Draw3DEnvironment::getWaterSurfaceMaker(), &QZCommonLib::WaterPlane2::make);

    // Dropping the start-up names leaves just the tear-down steps for the comparison below.
    reached.clear();
    // The message is posted, not sent, so it waits in the queue until run() takes it; it is what
    // lets run() return with 0 here.
    PostMessageA(app->getWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(startUp.run(), 0);
    // Called by hand although the destructor would do it, so that the emptied globals can be
    // checked while startUp still exists.
    startUp.tearDown();
    EXPECT_EQ(reached, names(StartUp::tearDownSteps()));
    EXPECT_EQ(Application::getInstance(), nullptr);
    EXPECT_EQ(Application::getPreference(), nullptr);
    EXPECT_EQ(Application::getDebugConsole(), nullptr);
    EXPECT_EQ(getBattleCursor(BattleCursor::kMove), nullptr);
    EXPECT_EQ(getCardEffectLock(), nullptr);
    EXPECT_EQ(getStraightMissileBulletFactory(), nullptr);
    EXPECT_EQ(getTsubazeriHitEffectFactory(), nullptr);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(StartUpTest, StepsKeepTheirOrderWithTheUnbuiltOnesInPlace) {
    const std::vector<std::string> start = names(StartUp::startSteps());
    // Gives a step's index. An absent name yields the list's size, so the names must match the
    // published text exactly.
    const auto at = [&](const char* name) { return std::find(start.begin(), start.end(), name) - start.begin(); };
    EXPECT_EQ(start.front(), "mount the Resource packs");
    EXPECT_LT(at("read the preferences"), at("create the application"));
    EXPECT_LT(at("load the pilot table and hand it to the card modules"), at("create the application"));
    EXPECT_LT(at("create the window, the device and layer 0"), at("check compressed-texture support"));
    EXPECT_LT(at("create the window, the device and layer 0"),
              at("give the scene renderer the reflecting water surface"));
    EXPECT_LT(at("check compressed-texture support"), at("exclude the menu data from compression"));
    EXPECT_LT(at("load the unit table"), at("set the sound-effect volume"));
    EXPECT_LT(at("push the maker-logo window"), at("build the port-mapping object"));
    EXPECT_EQ(start.back(), "build the port-mapping object");

    const std::vector<std::string> down = names(StartUp::tearDownSteps());
    EXPECT_EQ(down.front(), "delete every scene of layers 0, 1 and 2");
    EXPECT_EQ(down[1], "release the cursors, the shared bullet factories and the card-effect lock");
    const auto downAt = [&](const char* name) { return std::find(down.begin(), down.end(), name) - down.begin(); };
    EXPECT_LT(downAt("delete the preferences"), downAt("delete the application"));
    EXPECT_LT(downAt("delete the application"), downAt("release the card table"));
    // The + 1 demands direct neighbours, where EXPECT_LT asks only for an earlier place.
    EXPECT_EQ(downAt("release the benchmark data set") + 1, downAt("release the card table"));
    EXPECT_EQ(down.back(), "destroy the port-mapping object");
}

TEST_F(StartUpTest, BattleModeTwoAllowsCompressionBeforeAnyScene) {
    // TextureQuarity=2 is overruled: battle mode 2 makes its getter return 0, and the size level
    // expected below is 0 too.
    dir.write("Option.ini", "[Tavrenok]\r\nBattleMode=2\r\nTextureQuarity=2\r\n");
    StartUp startUp(base());
    ASSERT_TRUE(startUp.start());
    EXPECT_TRUE(QZCommonLib::textureCompressionAllowed());
    EXPECT_EQ(QZCommonLib::textureSizeThreshold(), 256u);
    EXPECT_EQ(QZCommonLib::textureSizeLevel(), 0);
    EXPECT_TRUE(QZCommonLib::textureVariant());
    // The first scene, made after the settings were published.
    EXPECT_NE(dynamic_cast<MakerLogoWindow*>(Application::getInstance()->layerTopScene(0)), nullptr);
    startUp.tearDown();
}

TEST_F(StartUpTest, WithoutOptionsTheDefaultsStand) {
    StartUp startUp(base());
    ASSERT_TRUE(startUp.start());
    Application* app = Application::getInstance();
    EXPECT_TRUE(app->isWindowed());
    // The default volume 10, on a scale of 0 to 10, gives 100 percent.
    EXPECT_EQ(app->getBGMPlayer()->getVolume(), QZCommonLib::volumeFromPercent(100));
    EXPECT_EQ(QZCommonLib::reflectionLevel, 4);
    // The destructor tears down what start built.
}

TEST_F(StartUpTest, TheBattleCursorsLoadFromTheSamplePacksAsArrowsPointingAtTheirHotSpot) {
    // The cursors join the files from SetUp and the whole set is written again, which has to
    // happen before start() mounts it.
    resgen::generateCursors({CORVANTIS_SAMPLE_DATA}, packs);
    packs.write(dir.path());
    StartUp startUp(base());
    ASSERT_TRUE(startUp.start());
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    const std::vector<std::string> files = {"Resource\\Cursor\\cursor_move.dds", "Resource\\Cursor\\cursor_add.dds",
                                            "Resource\\Cursor\\cursor_attack.dds", "Resource\\Cursor\\cursor_edit.dds"};
    std::vector<std::vector<uint32_t>> pictures;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        IDirect3DTexture9* texture = Application::getTextureManager()->get(file, device);
        ASSERT_NE(texture, nullptr);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        // The device makes cursors of A8R8G8B8 pictures only.
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        // The row copy below reads 32 rows of 32 pixels, so a picture of another size has to stop
        // the test here.
        ASSERT_EQ(desc.Width, 32u);
        ASSERT_EQ(desc.Height, 32u);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Rows are copied one at a time because Pitch, the distance between rows in bytes, may be
        // larger than the 128 bytes of 32 pixels.
        std::vector<uint32_t> argb(32 * 32);
        for (int y = 0; y < 32; ++y)
            std::memcpy(&argb[y * 32], static_cast<const char*>(locked.pBits) + y * locked.Pitch, 32 * 4);
        texture->UnlockRect(0);
        Application::getTextureManager()->release(file);
        // The hot spot (0, 0) is on the arrow's tip; the corner across from
        // it and the space beside the arrow are clear.
        EXPECT_EQ(argb[0] >> 24, 0xFFu);
        // Index 31 is the end of the top row and 31 * 32 = 992 the start of the bottom row; the
        // shift leaves the alpha byte.
        EXPECT_EQ(argb[31] >> 24, 0u);
        EXPECT_EQ(argb[31 * 32] >> 24, 0u);
        const auto opaque = std::count_if(argb.begin(), argb.end(), [](uint32_t p) { return p >> 24 == 0xFF; });
        // Of 1024 pixels, more than 150 and fewer than 600 must be opaque: neither a few specks
        // nor a filled square.
        EXPECT_GT(opaque, 150);
        EXPECT_LT(opaque, 600);
        pictures.push_back(argb);
    }
    // Four cursors that tell their commands apart.
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
    startUp.tearDown();
}

// The program does not run on part of its resources: a damaged or missing
// pack ends the start-up with exit code 1 and a box naming the pack and what
// is wrong with it.
TEST_F(StartUpTest, ADamagedOrMissingPackEndsTheStartUpNamingIt) {
    // In this style the child starts the test program anew and repeats the body up to its own
    // death statement, so the files are written and damaged there again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        const char* says;  // a pattern of the line on stderr
    };
    const Case cases[] = {
        {"empty", [](const fs::path& p) { fs::resize_file(p, 0); },
         "Resource0000\\.pak: the file is shorter than the 24-byte header"},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); },
         "Resource0000\\.pak: the data of entry [0-9]+ lies outside the file"},
        {"of random bytes", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(4096, '\xA5'); },
         "Resource0000\\.pak: パッケージフォーマットが新しくなっています"},
        {"missing", [](const fs::path& p) { fs::remove(p); }, "Resource0000\\.pak: パッケージファイルが読めません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh each round, which undoes the damage of the round before.
        resgen::ResourceOutput output;
        resgen::generateCursors({CORVANTIS_SAMPLE_DATA}, output);
        output.write(dir.path());
        // An undamaged second pack stands beside the damaged one: start() must not go on with what
        // is left.
        QZCommonLib::PackWriter later('P', 'K', 1);
        later.add("later.txt", "later");
        later.write(dir.path() / "Resource0001.pak");
        c.damage(dir.path() / "Resource0000.pak");
        // The failure has to leave start() as an exception for runGuarded to turn into exit code
        // 1; if start() merely returned, the child would not exit and the check would fail.
        EXPECT_EXIT(
            {
                // The box's text reaches stderr: with no display named it is
                // written there and not shown.
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                platform::uninstallMessageBoxRecorder();
                runGuarded([&] { StartUp(base()).start(); });
            },
            ::testing::ExitedWithCode(1), c.says);
    }
}

TEST(CardEffectLock, TheHoldingThreadMayTakeItAgain) {
    createSharedCursorsAndFactories();
    QZCommonLib::CriticalSection* lock = getCardEffectLock();
    ASSERT_NE(lock, nullptr);
    bool nested = false;
    std::thread logic([&] {
        QZCommonLib::CriticalSection::Guard outer(*lock);
        // With a lock that is not re-entrant this second Guard would block its own thread, and
        // join() below would never return.
        QZCommonLib::CriticalSection::Guard inner(*lock);
        nested = true;
    });
    logic.join();
    EXPECT_TRUE(nested);
    releaseSharedCursorsAndFactories();
    EXPECT_EQ(getCardEffectLock(), nullptr);
}

TEST(FatalGuardDeathTest, AStandardExceptionEndsWithExitCodeOneAndItsTextOnStderr) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text holds single backslashes; the pattern doubles them again and escapes the dot, since
    // it is a regular expression.
    EXPECT_EXIT(runGuarded([] { throw std::runtime_error("Resource\\Scripts\\vt_spec.csv: line 3 is short"); }),
                ::testing::ExitedWithCode(1), "Resource\\\\Scripts\\\\vt_spec\\.csv: line 3 is short");
    bool ran = false;
    // A function that does not throw returns normally, so the process goes on and ran can be
    // checked here.
    runGuarded([&] { ran = true; });
    EXPECT_TRUE(ran);
}
