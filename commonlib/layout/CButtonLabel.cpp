/*
 * Turns left-button presses and releases into button actions. mousePressed and mouseReleased
 * handle the capture and pass the event to onPress and onRelease, which the derived buttons
 * override: a plain button is selected just for its action, a kept one toggles, and a group button
 * then lets its group manager set the selection of the members.
 */
#include "commonlib/layout/CButtonLabel.h"

#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CObjDrawManager.h"

namespace QZCommonLib {

namespace {
constexpr std::uint32_t leftButton = 1;
}

CButtonLabel::CButtonLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                           CObjDrawManager* manager)
    : CGuiParts(texture, object, kind, animationIndex, manager),
      links_(readButtonLinks(kind, object->elementName, object->secondName)), fourStates_(object->stateCount == 4) {}

bool CButtonLabel::setEnabled(bool enabled) {
    if (!fourStates_) return false;
    enabled_ = enabled;
    return true;
}

bool CButtonLabel::mousePressed(const QZMouseEvent* event) {
    if (event->button != leftButton || !visible) return false;
    capture();
    return onPress(*event);
}

bool CButtonLabel::mouseReleased(const QZMouseEvent* event) {
    if (event->button != leftButton || !visible) return false;
    // The capture is given up before onRelease, so the action runs after that call.
    releaseCapture();
    return onRelease(*event);
}

bool CButtonLabel::onPress(const QZMouseEvent&) { return true; }

bool CButtonLabel::onRelease(const QZMouseEvent& event) {
    if (!enabled_) return false;
    setSelected(true);
    fireAction(&event);
    setSelected(false);
    return true;
}

void CButtonLabel::drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) {
    CGuiParts::drawState(sprite, parent, fourStates_ && !enabled_ ? 3 : state, alpha);
    if (checkBox_ != nullptr)
        checkBox_->drawAt(sprite, parent, links_.checkBoxX, links_.checkBoxY, isSelected(), alpha);
}

bool CKeepButtonLabel::onRelease(const QZMouseEvent& event) {
    if (!isEnabled()) return false;
    // Toggles before firing, so the action sees the new state.
    setSelected(!isSelected());
    fireAction(&event);
    return true;
}

void CKeepButtonLabel::setSelected(bool selected) {
    CGuiParts::setSelected(selected);
    if (manager_ != nullptr) manager_->setState(selected ? 2 : 0);
}

void CGroupButtonManager::select(int index) {
    selected_ = index;
    bool found = false;
    for (CObjDrawManager* member : members_) {
        // The cast is unchecked, so each member's part must be a CGroupButton.
        auto* button = static_cast<CGroupButton*>(member->part());
        const bool chosen = !found && button->indexInGroup() == index;
        found = found || chosen;
        button->setSelected(chosen);
    }
}

void CGroupButtonManager::notifyPress(const QZMouseEvent& event, CGroupButton* button) {
    if (listener_ != nullptr) listener_->groupButtonPressed(event, button);
}

void CGroupButtonManager::onReleased(const QZMouseEvent&, CGroupButton* button) {
    selected_ = button->indexInGroup();
    for (CObjDrawManager* member : members_) {
        auto* other = static_cast<CGroupButton*>(member->part());
        // Unlike select, this selects each member that has the index, not just the first.
        other->setSelected(other->indexInGroup() == selected_);
    }
}

bool CGroupButton::onPress(const QZMouseEvent& event) {
    if (groupManager_ != nullptr) groupManager_->notifyPress(event, this);
    return true;
}

bool CGroupButton::onRelease(const QZMouseEvent& event) {
    // The toggle and the action come first, so the action still finds the old index in the
    // manager. Releasing the selected button toggles it off here, and onReleased then selects it
    // again if it is a member.
    if (!CKeepButtonLabel::onRelease(event)) return false;
    if (groupManager_ != nullptr) {
        // Saved before onReleased overwrites it: with 0 selected, releasing button 2 gives
        // previous 0, selected 2.
        groupManager_->setPrevious(groupManager_->getSelected());
        groupManager_->onReleased(event, this);
    }
    return true;
}

}  // namespace QZCommonLib
