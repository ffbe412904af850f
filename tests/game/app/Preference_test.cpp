/*
 * Feeds small option files to Preference and checks what its getters return and what text they
 * leave in the store. A test writes Option.ini into a TempDir, builds Preference on the working
 * directory and reads back through the typed getters, with getString showing the stored text
 * beside them. That pair matters because some getters put a repaired value back while others
 * correct only what they return. The last tests cover an unreadable file, setters that leave the
 * disk alone, and use from several threads.
 */
#include "tests/support/TempDir.h"

#include <game/app/Preference.h>

#include <cp932.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

// Writes Option.ini as Windows would: cp932 with CRLF line ends.
void writeOptions(const TempDir& dir, const std::string& utf8Lines) {
    std::string text;
    // The conversion comes first and the line ends second: no byte of a two-byte cp932 character
    // has the value of a line feed, so the loop cannot split one.
    for (const char c : platform::utf8ToCp932(utf8Lines)) {
        if (c == '\n') text += '\r';
        text += c;
    }
    dir.write("Option.ini", text);
}

// Preference is pointed at the working directory, so the tests depend on TempDir having made its
// folder the current one.
std::string base() {
    return std::filesystem::current_path().string();
}

}  // namespace

TEST(Preference, DefaultsStandWithoutAFileOrSection) {
    TempDir dir;
    // The second round has a file, but its only section is a foreign one: VSync=False under
    // [Other] must not reach isVSync().
    for (const bool withFile : {false, true}) {
        if (withFile) writeOptions(dir, "[Other]\nVSync=False\n");
        Preference p(base());
        EXPECT_EQ(p.fileExists(), withFile);
        EXPECT_FALSE(p.isFullScreen());
        EXPECT_EQ(p.getLODMode(), 1);
        EXPECT_EQ(p.getRefrectLevel(), 4);
        EXPECT_EQ(p.getShadowMapSize(), 2048);
        EXPECT_TRUE(p.isShadowMapEnable());
        EXPECT_TRUE(p.isDepthOfField());
        EXPECT_EQ(p.getBGMVolume(), 10);
        EXPECT_EQ(p.getSEVolume(), 10);
        EXPECT_EQ(p.getTextureQuarity(), 2);
        EXPECT_EQ(p.getParticleQuarity(), 2);
        EXPECT_EQ(p.getVTModelQuarity(), 1);
        EXPECT_TRUE(p.isVSync());
        EXPECT_EQ(p.getBeginCameraMode(), 4);  // the default 0 is repaired
        EXPECT_EQ(p.getBattleMode(), 1);
        EXPECT_EQ(p.getAutoMapLimit(), 20);
        EXPECT_TRUE(p.getBool("IsEnemyAI"));
        EXPECT_EQ(p.getInt("AreaSelect"), 0);
    }
}

TEST(Preference, OutOfRangeAndMalformedValuesAreClampedAndRepaired) {
    TempDir dir;
    struct Case {
        const char* line;
        std::function<int(Preference&)> get;
        int expected;
        const char* key;     // the key whose stored text the getter leaves
        const char* stored;  // that text
    };
    // Three kinds of correction appear. BattleMode=5 falls back to the default 1 and LODMode=7 is
    // clamped to 2, and only the first changes the stored text. ShadowMapSize goes down to a power
    // of two, 1500 to 1024 and 3000 to 2048, but 100 goes up to 128 and values of 0 or less take
    // 2048.
    const Case cases[] = {
        {"BattleMode=5", [](Preference& p) { return p.getBattleMode(); }, 1, "BattleMode", "1"},
        {"BattleMode=-1", [](Preference& p) { return p.getBattleMode(); }, 1, "BattleMode", "1"},
        {"VTModelQuarity=3", [](Preference& p) { return p.getVTModelQuarity(); }, 1, "VTModelQuarity", "1"},
        {"TextureQuarity=3", [](Preference& p) { return p.getTextureQuarity(); }, 2, "TextureQuarity", "2"},
        {"ParticleQuarity=9", [](Preference& p) { return p.getParticleQuarity(); }, 2, "ParticleQuarity", "2"},
        {"BeginCameraMode=5", [](Preference& p) { return p.getBeginCameraMode(); }, 4, "BeginCameraMode", "4"},
        {"BeginCameraMode=6", [](Preference& p) { return p.getBeginCameraMode(); }, 6, "BeginCameraMode", "6"},
        {"BGMVolume=-1", [](Preference& p) { return p.getBGMVolume(); }, 10, "BGMVolume", "10"},
        {"SEVolume=11", [](Preference& p) { return p.getSEVolume(); }, 10, "SEVolume", "10"},
        {"SEVolume=7 loud", [](Preference& p) { return p.getSEVolume(); }, 7, "SEVolume", "7 loud"},
        {"LODMode=7", [](Preference& p) { return p.getLODMode(); }, 2, "LODMode", "7"},
        {"RefrectLevel=-2", [](Preference& p) { return p.getRefrectLevel(); }, 4, "RefrectLevel", "-2"},
        {"RefrectLevel=3", [](Preference& p) { return p.getRefrectLevel(); }, 3, "RefrectLevel", "3"},
        {"ShadowMapSize=100", [](Preference& p) { return p.getShadowMapSize(); }, 128, "ShadowMapSize", "128"},
        {"ShadowMapSize=1500", [](Preference& p) { return p.getShadowMapSize(); }, 1024, "ShadowMapSize", "1024"},
        {"ShadowMapSize=3000", [](Preference& p) { return p.getShadowMapSize(); }, 2048, "ShadowMapSize", "2048"},
        {"ShadowMapSize=0", [](Preference& p) { return p.getShadowMapSize(); }, 2048, "ShadowMapSize", "2048"},
        {"ShadowMapSize=-512", [](Preference& p) { return p.getShadowMapSize(); }, 2048, "ShadowMapSize", "2048"},
        {"ShadowMapSize=abc", [](Preference& p) { return p.getShadowMapSize(); }, 2048, "ShadowMapSize", "2048"},
        {"ShadowMapSize=512", [](Preference& p) { return p.getShadowMapSize(); }, 512, "ShadowMapSize", "512"},
        {"AutoMapLimit=99999999999", [](Preference& p) { return p.getAutoMapLimit(); }, 2147483647, "AutoMapLimit",
         "99999999999"},
        // The value is the text after the last '='; a line without one is no setting.
        {"AutoMapLimit=1=30", [](Preference& p) { return p.getAutoMapLimit(); }, 30, "AutoMapLimit", "30"},
        {"AutoMapLimit", [](Preference& p) { return p.getAutoMapLimit(); }, 20, "AutoMapLimit", "20"},
    };
    for (const Case& c : cases) {
        writeOptions(dir, std::string("[Tavrenok]\n") + c.line + "\n");
        Preference p(base());
        // The getter has to run before getString, because reading is what repairs the store; the
        // second read below shows that a repaired value stays as it is.
        EXPECT_EQ(c.get(p), c.expected) << c.line;
        EXPECT_EQ(p.getString(c.key), c.stored) << c.line;
        EXPECT_EQ(c.get(p), c.expected) << c.line << " (read again)";
    }
}

TEST(Preference, BooleansAndKeysAsWritten) {
    TempDir dir;
    const std::pair<const char*, bool> values[] = {{"no", false}, {"FALSE", false}, {"0", false}, {"", false},
                                                   {"yes", true}, {"2", true},      {"True", true}};
    for (const auto& [text, expected] : values) {
        // The lower-case line says true after the real key, so the false rows would fail if key
        // names were matched without regard to case.
        writeOptions(dir, std::string("[Tavrenok]\nIsFullScreen=") + text + "\nisfullscreen=1\n");
        Preference p(base());
        EXPECT_EQ(p.isFullScreen(), expected) << text;
    }
    writeOptions(dir, "[Tavrenok]\nisfullscreen=1\nLoginMasterServer=サーバー\n");
    Preference p(base());
    EXPECT_FALSE(p.isFullScreen());
    // The store keeps the bytes of the file: getString gives cp932, not UTF-8.
    EXPECT_EQ(p.getString("LoginMasterServer"), platform::utf8ToCp932("サーバー"));
}

TEST(Preference, BattleModeTwoTurnsTheDetailSettingsOff) {
    TempDir dir;
    writeOptions(dir,
                 "[Tavrenok]\nBattleMode=2\nLODMode=2\nTextureQuarity=1\nParticleQuarity=1\nVTModelQuarity=2\n"
                 "ShadowMapEnable=True\nDepthOfField=True\n");
    Preference p(base());
    // Each of these settings is on or above 0 in the file, so the zeros come from battle mode 2
    // and not from the store.
    EXPECT_EQ(p.getLODMode(), 0);
    EXPECT_EQ(p.getTextureQuarity(), 0);
    EXPECT_EQ(p.getParticleQuarity(), 0);
    EXPECT_EQ(p.getVTModelQuarity(), 0);
    EXPECT_FALSE(p.isShadowMapEnable());
    EXPECT_FALSE(p.isDepthOfField());
    // A setter still reaches the store while mode 2 hides the result, so going back to mode 1
    // brings out the stored 1 for textures and 2 for models.
    p.setTextureQuarity(1);
    EXPECT_EQ(p.getString("TextureQuarity"), "1");
    p.setBattleMode(1);
    EXPECT_EQ(p.getTextureQuarity(), 1);
    EXPECT_EQ(p.getVTModelQuarity(), 2);
    EXPECT_TRUE(p.isShadowMapEnable());
}

// On a device of low capability the battle mode reads 0 whatever the store
// holds, so none of the battle-mode-2 rules applies, and shadows cannot be
// turned on.
TEST(Preference, ALowCapabilityDeviceReadsBattleModeZeroAndStoresNoShadows) {
    TempDir dir;
    // On another device 5 would be repaired to 1 on reading; here it has to survive, as 2 does.
    for (const char* stored : {"2", "5"}) {
        SCOPED_TRACE(std::string("BattleMode=") + stored);
        writeOptions(dir, std::string("[Tavrenok]\nBattleMode=") + stored +
                              "\nLODMode=2\nTextureQuarity=1\nParticleQuarity=1\nVTModelQuarity=2\n"
                              "ShadowMapEnable=True\nDepthOfField=True\n");
        Preference p(base());
        p.setLowCapabilityDevice(true);
        EXPECT_EQ(p.getBattleMode(), 0);
        EXPECT_EQ(p.getString("BattleMode"), stored) << "the store is not read, nor repaired";
        EXPECT_EQ(p.getLODMode(), 2);
        EXPECT_EQ(p.getTextureQuarity(), 1);
        EXPECT_EQ(p.getParticleQuarity(), 1);
        EXPECT_EQ(p.getVTModelQuarity(), 2);
        EXPECT_TRUE(p.isDepthOfField());
        // The stored True still counts until the setter is called: the refusal lies in
        // setShadowMapEnable, which stores False even when given true.
        EXPECT_TRUE(p.isShadowMapEnable());
        p.setShadowMapEnable(true);
        EXPECT_EQ(p.getString("ShadowMapEnable"), "False");
        EXPECT_FALSE(p.isShadowMapEnable());
        p.setBattleMode(0);  // what it reads already: nothing changes
        EXPECT_EQ(p.getString("BattleMode"), stored);
        // 2 differs from the 0 it reads, so the setter does write, but what it stores is 0.
        p.setBattleMode(2);
        EXPECT_EQ(p.getString("BattleMode"), "0");
        EXPECT_EQ(p.getBattleMode(), 0);
    }
}

// An Option.ini that is there but no readable file counts as missing, with a
// line saying so; a FIFO is never opened (opening it would wait for a writer).
TEST(Preference, AnOptionFileThatIsNoReadableFileLeavesTheDefaults) {
    for (const char* kind : {"fifo", "folder"}) {
        SCOPED_TRACE(kind);
        TempDir dir;
        const std::filesystem::path file = dir.path() / "Option.ini";
        if (std::string(kind) == "folder") {
            std::filesystem::create_directory(file);
        } else {
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        }
        testing::internal::CaptureStderr();
        // A blocked open would hang the test, so the constructor runs on its own thread with a
        // ten-second limit. After a timeout the reader must still be let go, as get() below and
        // the future's destructor both wait for that thread.
        auto built = std::async(std::launch::async, [] { return std::make_unique<Preference>(base()); });
        if (built.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            // Let the reader go: a writer that opens and closes gives it an end of file.
            const int writer = open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
            ADD_FAILURE() << "the FIFO was opened";
        }
        std::unique_ptr<Preference> p;
        EXPECT_NO_THROW(p = built.get());
        // Ends the capture before the ASSERT below, which would otherwise leave the test early
        // with stderr still redirected.
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->fileExists());
        EXPECT_EQ(p->getBGMVolume(), 10);
        EXPECT_EQ(p->getBattleMode(), 1);
        EXPECT_NE(said.find("Option.ini is not a readable file"), std::string::npos) << said;
    }
}

TEST(Preference, SettersChangeOnlyTheCopyInMemory) {
    TempDir dir;
    writeOptions(dir, "[Tavrenok]\nBGMVolume=3\n");
    {
        Preference p(base());
        p.setBGMVolume(5);
        p.setFullScreen(true);
        p.setBeginCameraMode(7);
        p.setLODMode(0);
        EXPECT_EQ(p.getBGMVolume(), 5);
        EXPECT_TRUE(p.isFullScreen());
        EXPECT_EQ(p.getBeginCameraMode(), 7);
        EXPECT_EQ(p.getLODMode(), 0);
    }
    // A second object reads the file again and finds the 3 that was written, not the 5 set before.
    Preference again(base());
    EXPECT_EQ(again.getBGMVolume(), 3);
    EXPECT_FALSE(again.isFullScreen());
}

TEST(ThreadedPreference, RepairingGettersAndSettersRunOnSeveralThreads) {
    TempDir dir;
    // All three values need repair, so the first reads on the four threads compete to write the
    // store: 9 becomes 1, -4 becomes 10 and 1000 becomes 512.
    writeOptions(dir, "[Tavrenok]\nBattleMode=9\nBGMVolume=-4\nShadowMapSize=1000\n");
    Preference p(base());
    // The workers only set it to true, so their order does not matter, and it is read after the
    // joins.
    std::atomic<bool> wrong{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                const int mode = p.getBattleMode();
                if (mode < 0 || mode > 2) wrong = true;
                // Thread 1 also sets 11, since i % 12 runs from 0 to 11, and no thread may read
                // that back as a volume.
                if (p.getBGMVolume() > 10 || p.getShadowMapSize() != 512) wrong = true;
                if (t == 0) p.setBattleMode(i % 3);
                if (t == 1) p.setBGMVolume(i % 12);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(wrong);
}
