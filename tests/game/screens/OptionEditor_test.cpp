// The option window's values and enabling rules against real settings read
// from an "Option.ini", through a view that keeps the groups' state.
#include "tests/support/TempDir.h"

#include "commonlib/models/LODObject3D.h"
#include "game/app/Preference.h"
#include "game/screens/OptionEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Stands in for the window and also for the user. The editor writes and reads values through the
// interface, and a test sets a value directly to imitate a button the user has picked.
class GroupsView : public OptionView {
public:
    // The array has no initialiser, so each button is set to enabled here. A "-" in a later check
    // then means that the editor disabled the button.
    GroupsView() {
        for (auto& group : enabled)
            for (bool& button : group) button = true;
    }
    void setGroupValue(int group, int value) override { values[group] = value; }
    int groupValue(int group) override { return values[group]; }
    void setButtonEnabled(int group, int button, bool on) override { enabled[group][button] = on; }
    void setMusicVolume(int percent) override { music = percent; }
    void setEffectVolume(int percent) override { effects = percent; }

    // "e" for an enabled button, "-" for a disabled one, of the group's first n.
    std::string buttons(int group, int n = 3) const {
        std::string s;
        for (int b = 0; b < n; ++b) s += enabled[group][b] ? 'e' : '-';
        return s;
    }

    int values[OptionEditor::groupCount] = {};
    bool enabled[OptionEditor::groupCount][11];
    // -1 is no volume the editor sends, so it marks a volume never set, while 0 is a real result
    // of picking button 0.
    int music = -1, effects = -1;
};

// Each test calls settings() first, since the editor and the preference do not exist before it,
// and then open().
class OptionEditing : public ::testing::Test {
protected:
    // Settings of an Option.ini holding these lines.
    Preference& settings(const std::string& lines) {
        // The file is written through dir but read from the current directory, so the two must be
        // the same folder.
        dir.write("Option.ini", "[Tavrenok]\r\n" + lines);
        // A second call destroys the earlier Preference, so a reference returned before it must
        // not be used again. The editor works on this object and is therefore rebuilt right after
        // it.
        preference = std::make_unique<Preference>(std::filesystem::current_path().string());
        editor = std::make_unique<OptionEditor>(*preference, view);
        return *preference;
    }
    // ok() changes the LOD mode outside the fixture, which would otherwise carry over into the
    // next test.
    void TearDown() override { QZCommonLib::setLODMode(1); }

    TempDir dir;
    GroupsView view;
    std::unique_ptr<Preference> preference;
    // Declared last so that it is destroyed first, before the preference and the view it was built
    // on.
    std::unique_ptr<OptionEditor> editor;
};

// Group numbers, in the order of the view's arrays and of shown[] below. In shadowOff, value 1
// means shadows off, the reverse of ShadowMapEnable.
enum { bgm, se, model, lod, shadowOff, texture, particle, mode };

}  // namespace

TEST_F(OptionEditing, OpeningValuesShowTheSettings) {
    settings("BGMVolume=4\r\nSEVolume=7\r\nVTModelQuarity=0\r\nLODMode=0\r\nShadowMapEnable=False\r\n"
             "TextureQuarity=1\r\nParticleQuarity=0\r\nBattleMode=1\r\n");
    editor->open(false);
    const int shown[] = {4, 7, 0, 0, 1, 1, 2, 1};  // particles shown as 2, shadows inverted
    for (int g = 0; g < OptionEditor::groupCount; ++g) EXPECT_EQ(view.values[g], shown[g]) << g;
    // Opening shows 2 but leaves the edited value at the 0 that was read, so the two differ until
    // a pick or a cancel.
    EXPECT_EQ(editor->edited(particle), 0);
    EXPECT_EQ(editor->opening(particle), 2);
    // 3D: the quality groups may be chosen but for the fixed buttons.
    EXPECT_EQ(view.buttons(model, 2), "ee");
    EXPECT_EQ(view.buttons(lod), "e-e");
    EXPECT_EQ(view.buttons(shadowOff, 2), "ee");
    EXPECT_EQ(view.buttons(texture), "eee");
    EXPECT_EQ(view.buttons(particle), "--e");
    EXPECT_EQ(view.buttons(mode), "eee");
    EXPECT_EQ(view.music, -1);  // opening changes no volume
}

TEST_F(OptionEditing, QualityGroupsFollowTheBattleMode) {
    for (const char* opened : {"BattleMode=0\r\n", "BattleMode=2\r\n"}) {
        SCOPED_TRACE(opened);
        settings(opened);
        editor->open(false);
        for (const int g : {model, shadowOff}) EXPECT_EQ(view.buttons(g, 2), "--");
        for (const int g : {lod, texture, particle}) EXPECT_EQ(view.buttons(g), "---");

        // choose() takes the value as an argument, but battleModeChosen() reads the group from the
        // view, so the view has to hold the pick first.
        view.values[mode] = 1;  // the user picks 3D
        editor->choose(mode, 1);
        editor->battleModeChosen();
        EXPECT_EQ(editor->edited(mode), 1);
        EXPECT_EQ(view.buttons(model, 2), "ee");
        EXPECT_EQ(view.buttons(lod), "e-e");
        EXPECT_EQ(view.buttons(particle), "--e");

        // No choose() this time: the edited mode still becomes 0, taken from the view alone.
        view.values[mode] = 0;
        editor->battleModeChosen();
        EXPECT_EQ(editor->edited(mode), 0);
        EXPECT_EQ(view.buttons(lod), "---");
        EXPECT_EQ(view.buttons(texture), "---");
    }
}

TEST_F(OptionEditing, LODModeOneOpensAsTwoAndIsWrittenAtOnce) {
    Preference& p = settings("LODMode=1\r\nBattleMode=1\r\n");
    editor->open(false);
    EXPECT_EQ(view.values[lod], 2);
    // open() itself has replaced the stored 1 by 2, before any OK. The opening value is 2 as well,
    // so cancel cannot bring back the 1.
    EXPECT_EQ(p.getLODMode(), 2);
    editor->cancel();
    editor->ok();
    EXPECT_EQ(p.getLODMode(), 2);
    EXPECT_EQ(QZCommonLib::lodMode(), 2);
}

TEST_F(OptionEditing, ParticleQualityIsWrittenAsReadUntilPickedOrCancelled) {
    Preference& p = settings("ParticleQuarity=0\r\n");
    editor->open(false);
    EXPECT_EQ(view.values[particle], 2);
    editor->ok();
    EXPECT_EQ(p.getParticleQuarity(), 0);
    // Cancel copies the opening value 2 over the edited 0, so the next OK writes 2 although
    // nothing was picked.
    editor->cancel();
    editor->ok();
    EXPECT_EQ(p.getParticleQuarity(), 2);
}

TEST_F(OptionEditing, VolumesApplyAtOnceAndCancelRestoresThem) {
    Preference& p = settings("BGMVolume=6\r\nSEVolume=8\r\n");
    editor->open(false);
    editor->choose(bgm, 3);
    // A volume button stands for ten percent per step: 3 gives 30.
    EXPECT_EQ(view.music, 30);
    editor->choose(se, 0);
    EXPECT_EQ(view.effects, 0);
    EXPECT_EQ(p.getBGMVolume(), 6);  // not written yet

    // Shows the picked button, so that the 6 expected after cancel proves the view was reset.
    view.values[bgm] = 3;
    editor->cancel();
    EXPECT_EQ(view.music, 60);
    EXPECT_EQ(view.effects, 80);
    EXPECT_EQ(view.values[bgm], 6);
    editor->ok();
    EXPECT_EQ(p.getBGMVolume(), 6);

    editor->choose(bgm, 3);
    editor->ok();
    EXPECT_EQ(p.getBGMVolume(), 3);
    // The earlier pick of 0 was undone by cancel, so OK writes back the 8.
    EXPECT_EQ(p.getSEVolume(), 8);
}

TEST_F(OptionEditing, OkWritesTheBattleModeBeforeWhatItGoverns) {
    // Battle mode 2 makes the LOD mode read 0 and ignores the texture quality,
    // so writing it first decides what the others become.
    Preference& p = settings("BattleMode=1\r\nTextureQuarity=2\r\nLODMode=2\r\nShadowMapEnable=True\r\n");
    editor->open(false);
    editor->choose(mode, 2);
    editor->choose(texture, 0);
    editor->choose(shadowOff, 1);
    editor->ok();
    EXPECT_EQ(p.getBattleMode(), 2);
    EXPECT_EQ(p.getInt("TextureQuarity"), 2);  // ignored in battle mode 2
    EXPECT_EQ(p.getLODMode(), 0);
    EXPECT_EQ(QZCommonLib::lodMode(), 0);      // refreshed from the settings after the battle mode
    // shadowOff 1 is stored as False, and battle mode 2 does not block this setting as it does the
    // texture quality.
    EXPECT_FALSE(p.getBool("ShadowMapEnable"));
}

TEST_F(OptionEditing, CancelReturnsToTheOpeningState) {
    Preference& p = settings("BattleMode=1\r\nLODMode=0\r\nTextureQuarity=2\r\n");
    editor->open(false);
    editor->choose(texture, 0);
    editor->choose(lod, 2);
    view.values[mode] = 0;
    editor->choose(mode, 0);
    editor->battleModeChosen();
    EXPECT_EQ(view.buttons(texture), "---");

    editor->cancel();
    // This holds for the particles too, whose edited and opening values can differ after open().
    for (int g = 0; g < OptionEditor::groupCount; ++g) EXPECT_EQ(editor->edited(g), editor->opening(g)) << g;
    EXPECT_EQ(view.values[mode], 1);
    EXPECT_EQ(view.values[lod], 0);
    EXPECT_EQ(view.buttons(texture), "eee");
    EXPECT_EQ(view.buttons(lod), "e-e");
    EXPECT_EQ(view.buttons(particle), "--e");
    editor->ok();
    EXPECT_EQ(p.getTextureQuarity(), 2);
    EXPECT_EQ(p.getBattleMode(), 1);
}

TEST_F(OptionEditing, ALowCapabilityDeviceOffersOnlyTheMap) {
    settings("BattleMode=1\r\n");
    editor->open(true);
    // The stored mode 1 is not offered here, so the group opens at 0, and the quality groups below
    // follow that 0 and not the setting.
    EXPECT_EQ(view.values[mode], 0);
    // Just the middle button, 3D, is disabled; 0 and 2 can still be chosen.
    EXPECT_EQ(view.buttons(mode), "e-e");
    EXPECT_EQ(view.buttons(texture), "---");
    EXPECT_EQ(view.buttons(lod), "---");
}
