/*
 * Connects the option layout to an OptionEditor: clicks go in through onAction and onButton, and
 * the editor answers through the private OptionView methods, which find the layout's button groups
 * by number and set the players' volumes. createLayout has to load the layout before it opens the
 * editor, because opening already selects and disables buttons. Without application settings there
 * is no editor, and the click handlers do nothing.
 */
#include "game/screens/OptionWindow.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/sound/BackgroundMusic.h"
#include "commonlib/layout/CButtonLabel.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/CObjDrawManager.h"
#include "commonlib/gui/QZActionEvent.h"
#include "commonlib/sound/SoundEffect.h"
#include "game/app/Application.h"
#include "game/screens/WindowLayout.h"

#include <windows.h>

namespace {

// "gb@00" to "gb@07": the group's number; -1 for other names.
int groupOf(const std::string& name) {
    // The length test comes first, so the indexing after it stays in range. "gb@03" gives 3, while
    // "gb@08" and "gb@003" give -1.
    if (name.size() != 5 || name.compare(0, 3, "gb@") != 0 || name[3] != '0' || name[4] < '0' || name[4] > '7')
        return -1;
    return name[4] - '0';
}

}  // namespace

OptionWindow::OptionWindow() = default;

OptionWindow::~OptionWindow() = default;

void OptionWindow::draw() {
    // Drawn first so that the layout lies on top of the veil.
    drawFullScreenColour(0x80000000);
    IGeneralScene::draw();
}

void OptionWindow::createLayout() {
    loadWindowLayout(*this, "Option\\option.map");
    QZCommonLib::CMapRender* render = getMapRender();
    if (render != nullptr)
        for (const char* name : {"c@00", "c@01", "c@02", "c@03"}) render->attachAnimationObserver(name, this);
    Preference* preference = Application::getPreference();
    if (preference == nullptr) return;
    // OptionView is a private base, so the conversion is made here, inside the class;
    // std::make_unique could not make it from *this.
    OptionView& view = *this;
    editor_ = std::make_unique<OptionEditor>(*preference, view);
    // The first part of each selection frame starts hidden.
    if (render != nullptr)
        for (const char* name : {"offmax_select_01", "offmax_select_02", "number_select_01", "number_select_02",
                                 "video_select_01", "video_select_02", "video_select_03", "video_select_04",
                                 "video_select_05", "video_select_06"})
            if (QZCommonLib::CMapRender::Group* group = render->findGroupByName(name))
                if (!group->empty()) group->front()->part()->visible = false;
    const QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    // Calls back into this window's OptionView methods at once. A missing framework counts as a
    // device of normal capability.
    editor_->open(framework != nullptr && framework->isLowCapability());
}

void OptionWindow::onAction(const QZCommonLib::QZActionEvent& event) {
    QZCommonLib::CGuiParts* part = event.getSourceParts();
    if (part == nullptr || editor_ == nullptr) return;
    const int group = groupOf(part->getDrawManager()->animationName());
    if (group < 0) return;
    // The cast rests on the name test above: only parts named as one of the eight groups get here.
    // The button's position in its group is the setting's value.
    editor_->choose(group, static_cast<QZCommonLib::CGroupButton*>(part)->indexInGroup());
}

void OptionWindow::onButton(const std::string& name) {
    if (editor_ == nullptr) return;
    if (name == "b@ok") {
        // The settings are written before the window is marked finished. Cancel, by contrast,
        // restores the values and does not finish the window here.
        editor_->ok();
        setFinished(true);
    } else if (name == "b@cancel") {
        editor_->cancel();
    } else if (name == "gb@07") {
        // The battle mode is the one group with a second step after its animation; the others are
        // done once onAction has passed the choice on.
        editor_->battleModeChosen();
    }
}

void OptionWindow::keyReleased(const QZCommonLib::QZKeyEvent* event) {
    QZCommonLib::CMapRender* render = getMapRender();
    // With a "b@ok" in the layout Escape does nothing here, so the window is left through the
    // button.
    if (event->virtualKey == VK_ESCAPE && (render == nullptr || render->findPartByName("b@ok") == nullptr))
        setFinished(true);
}

void OptionWindow::setGroupValue(int group, int value) {
    if (QZCommonLib::CGroupButtonManager* buttons = groupButtons(group)) buttons->select(value);
}

int OptionWindow::groupValue(int group) {
    QZCommonLib::CGroupButtonManager* buttons = groupButtons(group);
    // A missing group reads as 0, which battleModeChosen takes as a mode other than 3D.
    return buttons != nullptr ? buttons->getSelected() : 0;
}

void OptionWindow::setButtonEnabled(int group, int button, bool enabled) {
    QZCommonLib::CGroupButtonManager* buttons = groupButtons(group);
    // The editor asks for fixed button counts, so a layout with fewer buttons is tolerated: with
    // two members, button 2 is ignored.
    if (buttons == nullptr || button < 0 || button >= static_cast<int>(buttons->members().size())) return;
    static_cast<QZCommonLib::CButtonLabel*>(buttons->members()[static_cast<size_t>(button)]->part())
        ->setEnabled(enabled);
}

void OptionWindow::setMusicVolume(int percent) {
    // Without a framework or a player the call has no effect, and the setting itself is still
    // edited.
    if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance())
        if (QZCommonLib::BackgroundMusic* music = framework->getBGMPlayer()) music->setVolume(percent);
}

void OptionWindow::setEffectVolume(int percent) {
    if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance())
        if (QZCommonLib::SoundEffect* effects = framework->getSoundEffect()) effects->setVolume(percent);
}

QZCommonLib::CGroupButtonManager* OptionWindow::groupButtons(int group) {
    QZCommonLib::CMapRender* render = getMapRender();
    // The editor's group number doubles as the part id in the layout; callers must expect null.
    return render != nullptr ? render->findPartById(group) : nullptr;
}
