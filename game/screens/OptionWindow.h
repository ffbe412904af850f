// The option window: over a veil on the main window, the eight settings as
// button groups "gb@00" to "gb@07". The volumes change while the user tries
// them; "b@ok" writes every setting (for this run; the file is never written)
// and closes, "b@cancel" returns to the values the window opened with.
#pragma once

#include "game/screens/ButtonWindow.h"
#include "game/screens/OptionEditor.h"

#include <memory>

namespace QZCommonLib {
class CGroupButtonManager;
}

class OptionWindow : public ButtonWindow, private OptionView {
public:
    OptionWindow();
    ~OptionWindow() override;

    // Nothing: the window is never below another.
    void resume() override {}
    // The veil over the main window, then the layout.
    void draw() override;
    // "Option\option.map", then the settings shown as the editor opens them.
    void createLayout() override;
    // A group button acts at once, before its click animation.
    void onAction(const QZCommonLib::QZActionEvent& event) override;

    // The end of a click animation: "b@ok", "b@cancel" or the battle screen.
    void onButton(const std::string& name) override;

    // Without an "b@ok" to close it (a layout that did not load), Escape does.
    void keyReleased(const QZCommonLib::QZKeyEvent* event) override;

private:
    // OptionView over the layout's groups and the framework's players.
    void setGroupValue(int group, int value) override;
    int groupValue(int group) override;
    void setButtonEnabled(int group, int button, bool enabled) override;
    void setMusicVolume(int percent) override;
    void setEffectVolume(int percent) override;

    QZCommonLib::CGroupButtonManager* groupButtons(int group);

    // Over the application's settings, from the layout's set-up on.
    std::unique_ptr<OptionEditor> editor_;
};
