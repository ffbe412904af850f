/*
 * Moves eight settings between Preference and the window's button groups by way of two arrays
 * indexed by group number: opening_ holds the values to return to, edited_ the user's current
 * choices. open fills both, choose and battleModeChosen change edited_, ok writes edited_ out, and
 * cancel copies opening_ back over it. open must run first, since until then both arrays hold
 * zeros, which ok would write as settings.
 */
#include "game/screens/OptionEditor.h"

#include "commonlib/models/LODObject3D.h"
#include "game/app/Preference.h"

namespace {

constexpr int kThreeD = 1;

}  // namespace

OptionEditor::OptionEditor(Preference& preference, OptionView& view) : preference_(preference), view_(view) {}

void OptionEditor::open(bool lowCapability) {
    // The order must match enum Group, because the loop below copies by index. The shadow entry is
    // inverted: enabled shadows give button 0, disabled ones button 1.
    const int read[groupCount] = {
        preference_.getBGMVolume(),       preference_.getSEVolume(),
        preference_.getVTModelQuarity(),  preference_.getLODMode(),
        preference_.isShadowMapEnable() ? 0 : 1, preference_.getTextureQuarity(),
        preference_.getParticleQuarity(), preference_.getBattleMode(),
    };
    for (int group = 0; group < groupCount; ++group) opening_[group] = edited_[group] = read[group];
    // The particle quality has one choice left; the edited value keeps the
    // setting until the user picks it.
    opening_[particleQuality] = 2;
    showOpeningValues();
    disableFixedButtons();
    if (opening_[battleMode] != kThreeD) setQualityGroupsEnabled(false);
    if (lowCapability) {
        setQualityGroupsEnabled(false);
        view_.setButtonEnabled(battleMode, 1, false);
        view_.setGroupValue(battleMode, 0);
    }
    // Button 1 of this group stays disabled, so a stored 1 is moved to 2 in both sets; ok and
    // cancel then agree on it.
    if (opening_[lodMode] == 1) opening_[lodMode] = edited_[lodMode] = 2;
    applyOpeningLODMode();
}

void OptionEditor::choose(int group, int value) {
    if (group < 0 || group >= groupCount) return;
    edited_[group] = value;
    // Buttons count in tenths: value 7 sets 70 percent.
    if (group == bgmVolume) view_.setMusicVolume(value * 10);
    if (group == seVolume) view_.setEffectVolume(value * 10);
}

void OptionEditor::battleModeChosen() {
    edited_[battleMode] = view_.groupValue(battleMode);
    if (edited_[battleMode] == kThreeD) {
        setQualityGroupsEnabled(true);
        // Must follow the enabling call, which switches on every quality button, the fixed ones
        // included.
        disableFixedButtons();
    } else {
        setQualityGroupsEnabled(false);
    }
}

void OptionEditor::ok() {
    preference_.setBGMVolume(edited_[bgmVolume]);
    preference_.setSEVolume(edited_[seVolume]);
    preference_.setBattleMode(edited_[battleMode]);
    preference_.setVTModelQuarity(edited_[modelQuality]);
    preference_.setLODMode(edited_[lodMode]);
    // The models loaded from now on take the mode as the settings read it.
    QZCommonLib::setLODMode(preference_.getLODMode());
    // Undoes the inversion made in open: button 0 means shadows on.
    preference_.setShadowMapEnable(edited_[shadowOff] == 0);
    preference_.setTextureQuarity(edited_[textureQuality]);
    preference_.setParticleQuarity(edited_[particleQuality]);
}

void OptionEditor::cancel() {
    showOpeningValues();
    for (int group = 0; group < groupCount; ++group) edited_[group] = opening_[group];
    // choose has already changed the audible volumes, so restoring the arrays alone would leave
    // the tried ones playing.
    view_.setMusicVolume(opening_[bgmVolume] * 10);
    view_.setEffectVolume(opening_[seVolume] * 10);
    if (opening_[battleMode] == kThreeD) {
        setQualityGroupsEnabled(true);
        disableFixedButtons();
        applyOpeningLODMode();
    } else {
        setQualityGroupsEnabled(false);
    }
}

void OptionEditor::setQualityGroupsEnabled(bool on) {
    static const struct {
        // The second number is how many buttons the group has. The volumes and the battle mode are
        // not listed, so they stay usable when the quality groups are off.
        int group, buttons;
    } quality[] = {{modelQuality, 2}, {lodMode, 3}, {shadowOff, 2}, {textureQuality, 3}, {particleQuality, 3}};
    for (const auto& q : quality)
        for (int button = 0; button < q.buttons; ++button) view_.setButtonEnabled(q.group, button, on);
}

void OptionEditor::showOpeningValues() {
    for (int group = 0; group < groupCount; ++group) view_.setGroupValue(group, opening_[group]);
}

void OptionEditor::disableFixedButtons() {
    // Leaves button 2 as the one choice for particles, and buttons 0 and 2 for the LOD mode.
    view_.setButtonEnabled(particleQuality, 0, false);
    view_.setButtonEnabled(particleQuality, 1, false);
    view_.setButtonEnabled(particleQuality, 2, true);
    view_.setButtonEnabled(lodMode, 1, false);
}

void OptionEditor::applyOpeningLODMode() {
    preference_.setLODMode(opening_[lodMode]);
    view_.setGroupValue(lodMode, opening_[lodMode]);
}
