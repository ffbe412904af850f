// The option window's editing state: the eight settings as the window opened
// with them and as the user edits them, shown by the layout's button groups 0
// to 7, with the rules that enable the quality groups. The volumes change at
// once; the settings only on ok().
#pragma once

class Preference;

// What the editor drives of the window: its button groups and the volumes.
class OptionView {
public:
    // Selects the group's button of that value.
    virtual void setGroupValue(int group, int value) = 0;
    // The value of the group's selected button.
    virtual int groupValue(int group) = 0;
    // Button number `button` of the group, in layout order.
    virtual void setButtonEnabled(int group, int button, bool enabled) = 0;
    virtual void setMusicVolume(int percent) = 0;
    virtual void setEffectVolume(int percent) = 0;

protected:
    ~OptionView() = default;
};

class OptionEditor {
public:
    // The groups, by number.
    enum Group { bgmVolume, seVolume, modelQuality, lodMode, shadowOff, textureQuality, particleQuality, battleMode };
    static constexpr int groupCount = 8;

    // Neither is owned; both must outlive the editor.
    OptionEditor(Preference& preference, OptionView& view);

    // Reads the settings into both sets and shows them. The particle quality
    // opens as 2; a LOD mode of 1 opens as 2 and is written back at once. On a
    // low-capability device only the 2D map can be chosen.
    void open(bool lowCapability);
    // A click on a button of the group with that value: edited, and a volume
    // applied at once.
    void choose(int group, int value);
    // After the battle-mode group's click animation: the quality groups follow
    // the chosen mode.
    void battleModeChosen();
    // Writes the edited values: volumes, battle mode, model quality, LOD mode,
    // then the models' LOD mode refreshed, then shadows, texture and particle
    // quality.
    void ok();
    // Back to the opening values, the volumes with them.
    void cancel();
    // The buttons of the quality groups that may be chosen at all.
    void setQualityGroupsEnabled(bool on);

    int opening(int group) const { return opening_[group]; }
    int edited(int group) const { return edited_[group]; }

private:
    void showOpeningValues();
    // The buttons that stay disabled whatever the battle mode.
    void disableFixedButtons();
    void applyOpeningLODMode();

    Preference& preference_;
    OptionView& view_;
    int opening_[groupCount] = {};
    int edited_[groupCount] = {};
};
