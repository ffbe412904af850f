/*
 * Runs a drop-down list: a press on the button flips the open flag, rows are drawn below the
 * button while it is set, and a press on the invisible picker selects a row and closes the list.
 * The parts point back to the manager, which holds the state they share. It owns only the picker;
 * buttons and areas are raw pointers. Adding them places nothing, so setRowCount or layout has to
 * run afterwards.
 */
#include "commonlib/layout/CPullDownManager.h"

#include "commonlib/gui/IActionListener.h"

#include <cstdlib>

namespace QZCommonLib {

// ---------------------------------------------------------------- parts

bool CPullDownButton::onPress(const QZMouseEvent&) {
    if (isEnabled() && pullDown_ != nullptr) {
        pullDown_->setOpen(!pullDown_->isOpen());
        pullDown_->syncListener();
    }
    return true;
}

bool CPullDownButton::onRelease(const QZMouseEvent& event) {
    const bool result = CButtonLabel::onRelease(event);
    if (isEnabled() && pullDown_ != nullptr) pullDown_->syncListener();
    return result;
}

void CPullDownArea::drawRow(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, int row) {
    if (pullDown_ == nullptr || !pullDown_->isOpen()) return;
    // Work on a copy so the shared frame object keeps its layout position. With the list at y 100
    // and a height of 20, row 2 is drawn at 140.
    CFrmObject placed = *object_;
    const POINT at = pullDown_->position();
    placed.x = at.x;
    placed.y = at.y + row * height;
    drawPlaced(sprite, parent, placed, stateSource(state), 1.0f);
}

CHitChecker::CHitChecker(CFrmObject* object, CPullDownManager* manager)
    : CGuiParts(nullptr, object, PartKind::hitChecker, -1, nullptr), pullDown_(manager) {
    visible = false;
}

bool CHitChecker::onPress(const QZMouseEvent& event) {
    // Pick before firing, so a listener that reads the selection already gets the new row. pickRow
    // closes the list but leaves the listener attached, so it still hears this press.
    pullDown_->pickRow(event);
    fireAction(&event);
    return true;
}

bool CHitChecker::onRelease(const QZMouseEvent&) { return true; }

// ---------------------------------------------------------------- manager

CPullDownManager::CPullDownManager(IActionListener* listener)
    : checkerObject_(), listener_(listener), checker_(std::make_unique<CHitChecker>(&checkerObject_, this)) {
    checkerObject_.source = {0, 0, 0, 0};
}

CPullDownManager::~CPullDownManager() = default;

void CPullDownManager::attachListener() {
    if (listener_ != nullptr) checker_->addActionListener(listener_);
}

void CPullDownManager::detachListener() {
    if (listener_ != nullptr) checker_->removeActionListener(listener_);
}

// Does nothing until there is a button and an area. A button at y 50, 20 high, with 5 rows of 16
// puts the picker at y 70, 80 high.
void CPullDownManager::layout() {
    if (buttons_.empty() || areas_.empty()) return;
    const CFrmObject& button = *buttons_.front()->getFrameObject();
    const CFrmObject& area = *areas_.front()->getFrameObject();
    const int w = area.source.right - area.source.left, h = area.source.bottom - area.source.top;
    listX_ = button.x;
    listY_ = button.y + (button.source.bottom - button.source.top);
    checker_->setSize(w, h * rows_);
    checker_->setPosition(listX_, listY_);
}

CPullDownButton* CPullDownManager::findButton(int listNumber) {
    for (CPullDownButton* button : buttons_)
        if (button->listNumber() == listNumber) return button;
    return nullptr;
}

CPullDownArea* CPullDownManager::findArea(int listNumber) {
    for (CPullDownArea* area : areas_)
        if (area->listNumber() == listNumber) return area;
    return nullptr;
}

void CPullDownManager::setOpen(bool open) {
    open_ = open;
    checker_->visible = open;
}

void CPullDownManager::setRowCount(int rows) {
    rows_ = rows;
    layout();
}

void CPullDownManager::syncListener() {
    if (open_) attachListener();
    else detachListener();
}

void CPullDownManager::pickRow(const QZMouseEvent& event) {
    if (open_ && !areas_.empty() && checker_->hitTest(event.x, event.y)) {
        const RECT& source = areas_.front()->getFrameObject()->source;
        const int h = source.bottom - source.top;
        // With rows of 16 and the picker at y 70, a press at y 105 gives 35 / 16 = row 2. A row
        // image without height yields rows_, which the next test rejects, keeping the old
        // selection.
        const int row = h > 0 ? std::abs(event.y - checker_->y) / h : rows_;
        if (row < rows_) selected_ = row;
    }
    setOpen(false);
}

void CPullDownManager::addButton(CPullDownButton* button) {
    buttons_.push_back(button);
    button->setManager(this);
}

void CPullDownManager::addArea(CPullDownArea* area) {
    areas_.push_back(area);
    area->setManager(this);
}

}  // namespace QZCommonLib
