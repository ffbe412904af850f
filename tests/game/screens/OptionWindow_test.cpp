// The option window on the offscreen framework over the sample layout, driven
// by clicks at its buttons: the groups drawn with the settings and the
// enabling rules, the volumes applied at once, cancel and OK.
#include "tests/support/WindowSceneFixture.h"

#include "commonlib/field/MapTextureCatalog.h"
#include "commonlib/models/Object3D.h"
#include "commonlib/sound/BackgroundMusic.h"
#include "commonlib/layout/CGuiParts.h"
#include "commonlib/sound/SoundEffect.h"
#include "commonlib/sound/SoundVolume.h"
#include "commonlib/textures/CompressTexSupportChecker.h"
#include "commonlib/textures/Texture.h"
#include "commonlib/textures/TextureManager.h"
#include "platform/d3dx9/image_data.h"
#include "game/app/Application.h"
#include "game/app/NullScene.h"
#include "game/app/Preference.h"
#include "game/screens/OptionWindow.h"
#include "game/screens/WindowFlow.h"

#include <gtest/gtest.h>

#include <d3dx9.h>

#include <memory>
#include <vector>

namespace {

// The window that opens the option window: counts its resumes.
struct Opener : NullScene {
    void enter() override {}
    void resume() override { ++resumed; }
    int resumed = 0;
};

// Where the layout puts the groups' rows and buttons, and OK and cancel.
struct Point {
    int x, y;
};
Point button(int group, int value) {
    const int rowY[] = {172, 214, 366, 408, 450, 492, 534, 290};
    const int step = group <= 1 ? 44 : group == 7 ? 156 : 124;
    return {376 + value * step + 10, rowY[group] + 16};
}
constexpr Point kOk{728 + 80, 636 + 22}, kCancel{560 + 80, 636 + 22};

enum class Look { normal, selected, disabled };

class OptionWindowTest : public WindowSceneFixture {
protected:
    void SetUp() override {
        WindowSceneFixture::SetUp();
        mountLayouts();
    }
    void TearDown() override {
        WindowSceneFixture::TearDown();
        Application::setPreference(nullptr);
        QZCommonLib::setTextureCompression(false);
        QZCommonLib::setTextureSizeLevel(2);
        QZCommonLib::setMapTextureQuality(2);
        QZCommonLib::setTextureVariant(false);
    }

    // The option window over an opener, with settings of these lines, drawn.
    void open(const std::string& lines) {
        dir.write("Option.ini", "[Tavrenok]\r\n" + lines);
        preference = std::make_unique<Preference>(dir.path().string());
        Application::setPreference(preference.get());
        opener = new Opener;
        framework->layerPushScene(0, opener);
        window = new OptionWindow;
        openWindow(Window::option, window);
        step();
    }
    // A click, then the frames of its flash, after which the button acts.
    void press(Point at) {
        click(at.x, at.y);
        steps(20);
    }
    // How the button is drawn now: the gold of the selected image, the grey of
    // the disabled one, or the blue of a button that can be chosen.
    Look look(int group, int value) {
        const Point at = button(group, value);
        const D3DCOLOR c = this->at(pixels(), at.x, at.y);
        const int r = c >> 16 & 0xFF, b = c & 0xFF;
        if (r > 0xC0) return Look::selected;
        return b > 0x48 ? Look::normal : Look::disabled;
    }
    LONG musicVolume() { return framework->getBGMPlayer()->getVolume(); }
    LONG effectVolume() { return framework->getSoundEffect()->getVolume(); }

    std::unique_ptr<Preference> preference;
    Opener* opener = nullptr;
    OptionWindow* window = nullptr;
};

}  // namespace

TEST_F(OptionWindowTest, GroupsShowTheSettingsAndTheQualityFollowsTheBattleScreen) {
    open("BGMVolume=6\r\nTextureQuarity=1\r\nBattleMode=0\r\n");
    EXPECT_EQ(look(0, 6), Look::selected);
    EXPECT_EQ(look(0, 5), Look::normal);
    EXPECT_EQ(look(7, 0), Look::selected);
    // The 2D map: no quality group can be chosen.
    EXPECT_EQ(look(5, 0), Look::disabled);
    EXPECT_EQ(look(2, 1), Look::disabled);

    press(button(7, 1));  // 3D
    EXPECT_EQ(look(7, 1), Look::selected);
    EXPECT_EQ(look(5, 0), Look::normal);
    EXPECT_EQ(look(5, 1), Look::selected);
    EXPECT_EQ(look(3, 1), Look::disabled);  // the middle detail level never
    EXPECT_EQ(look(6, 0), Look::disabled);  // nor the lower particle levels
    EXPECT_EQ(look(6, 2), Look::selected);

    press(button(5, 0));  // a disabled button cannot be chosen...
    press(button(3, 1));
    EXPECT_EQ(look(3, 1), Look::disabled);
    press(button(7, 0));  // ...and the 2D map disables the quality again
    EXPECT_EQ(look(5, 0), Look::disabled);
}

TEST_F(OptionWindowTest, VolumesChangeAtOnceCancelRestoresAndOkWrites) {
    open("BGMVolume=6\r\nSEVolume=8\r\n");
    press(button(0, 3));
    EXPECT_EQ(musicVolume(), QZCommonLib::volumeFromPercent(30));
    press(button(1, 0));
    EXPECT_EQ(effectVolume(), QZCommonLib::volumeFromPercent(0));
    EXPECT_EQ(preference->getBGMVolume(), 6);

    press(kCancel);
    EXPECT_EQ(musicVolume(), QZCommonLib::volumeFromPercent(60));
    EXPECT_EQ(effectVolume(), QZCommonLib::volumeFromPercent(80));
    EXPECT_EQ(look(0, 6), Look::selected);
    EXPECT_EQ(framework->layerTopScene(0), window) << "cancel keeps the window open";

    press(button(0, 3));
    press(kOk);
    EXPECT_EQ(preference->getBGMVolume(), 3);
    EXPECT_EQ(preference->getSEVolume(), 8);
    step();
    EXPECT_EQ(framework->layerTopScene(0), opener);
    EXPECT_EQ(opener->resumed, 1);
}

TEST_F(OptionWindowTest, WithoutItsLayoutEscapeClosesIt) {
    QZCommonLib::PackFileSystem::instance().unmountAll();
    open("");
    EXPECT_FALSE(platform::recordedMessageBoxes().empty());
    const QZCommonLib::QZKeyEvent escape = key(27);
    layer(0).keyReleased(&escape);
    step();
    EXPECT_EQ(framework->layerTopScene(0), opener);
}

// OK hands the texture settings to the loaders at once: the next texture
// loaded follows them, not only the next start.
TEST_F(OptionWindowTest, OkPublishesTheTextureSettingsToTheLoaders) {
    open("BattleMode=1\r\nTextureQuarity=2\r\n");
    press(button(5, 0));
    press(kOk);
    EXPECT_EQ(QZCommonLib::textureSizeLevel(), 0);
    EXPECT_EQ(QZCommonLib::mapTextureQuality(), 0);
    EXPECT_FALSE(QZCommonLib::textureCompressionAllowed());
    step();

    open("BattleMode=1\r\nTextureQuarity=1\r\n");
    press(button(7, 2));
    press(kOk);
    EXPECT_TRUE(QZCommonLib::textureCompressionAllowed());
    EXPECT_EQ(QZCommonLib::textureSizeThreshold(), 256u);
    EXPECT_EQ(QZCommonLib::textureSizeLevel(), 0);
    EXPECT_EQ(QZCommonLib::mapTextureQuality(), 0);
    EXPECT_TRUE(QZCommonLib::textureVariant());
    // The texture manager compresses what it loads from now on.
    QZCommonLib::CompressTexSupportChecker::getInstance()->check(device);
    const std::vector<uint8_t> bmp =
        platform::d3dx::writeBmp(128, 128, std::vector<uint32_t>(128 * 128, 0xFF336699u), false);
    dir.write("Resource/a128.bmp", std::string(bmp.begin(), bmp.end()));
    IDirect3DTexture9* texture = Application::getTextureManager()->get("Resource\\a128.bmp", device);
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_DXT5);
    Application::getTextureManager()->release("Resource\\a128.bmp");
}
