/*
 * Filters mouse events for the parts of a scroll list and forwards them to the linked
 * CScrollBarManager. Pressing and releasing pass through CScrollPart, which handles capture and
 * then calls the part's own handler. Where a handler fires an action, it does so before the
 * manager acts, so listeners run before that event scrolls or selects. Without a linked manager
 * the forwarding is skipped.
 */
#include "commonlib/layout/CScrollParts.h"

#include "commonlib/layout/CScrollBarManager.h"

namespace QZCommonLib {

namespace {

constexpr std::uint32_t kRightButton = 4;

}  // namespace

bool CScrollPart::mousePressed(const QZMouseEvent* event) {
    if (!visible || event->button == kRightButton) return false;
    // Only the left button captures; wheel notches go on to onPress without it.
    if (event->button == 1) capture();
    return onPress(*event);
}

bool CScrollPart::mouseReleased(const QZMouseEvent* event) {
    if (!visible || event->button == kRightButton) return false;
    if (event->button == 1) releaseCapture();
    return onRelease(*event);
}

// ---------------------------------------------------------------- rows

bool CScrollBarButton::onPress(const QZMouseEvent& event) {
    // A disabled row fires nothing but still forwards the press, so the wheel scrolls the list
    // over it too.
    if (isEnabled()) fireAction(&event);
    if (scrollManager() != nullptr) scrollManager()->onPress(event, this);
    return true;
}

bool CScrollBarButton::onRelease(const QZMouseEvent& event) {
    if (isEnabled()) fireAction(&event);
    if (scrollManager() != nullptr) scrollManager()->onRelease(event, this);
    return true;
}

void CScrollBarButton::drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) {
    // The selected image (2) wins over the pointer-over one.
    CButtonLabel::drawState(sprite, parent, isSelected() ? 2 : state, alpha);
}

// ---------------------------------------------------------------- up and down

bool CScrollButton::onPress(const QZMouseEvent& event) {
    fireAction(&event);
    if (scrollManager() != nullptr) scrollManager()->onPress(event, this);
    return true;
}

bool CScrollButton::onDrag(const QZMouseEvent& event) {
    if (scrollManager() != nullptr) scrollManager()->onDrag(event, this);
    return true;
}

bool CScrollButton::onRelease(const QZMouseEvent& event) {
    fireAction(&event);
    if (scrollManager() != nullptr) scrollManager()->onRelease(event, this);
    return false;
}

// ---------------------------------------------------------------- thumb

bool CScrollBarLabel::onPress(const QZMouseEvent& event) {
    fireAction(&event);
    if (scrollManager() != nullptr) scrollManager()->onPress(event, this);
    return true;
}

bool CScrollBarLabel::onDrag(const QZMouseEvent& event) {
    if (scrollManager() != nullptr) scrollManager()->onDrag(event, this);
    return true;
}

// Fires no action, unlike the press; the manager uses the release to end a thumb drag.
bool CScrollBarLabel::onRelease(const QZMouseEvent& event) {
    if (scrollManager() != nullptr) scrollManager()->onRelease(event, this);
    return true;
}

void CScrollBarLabel::drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) {
    if (getKind() == trackAreaKind) return;
    QZComponent::setPosition(object_->x, object_->y);
    // Stretched about its own centre, then moved down from the top piece.
    CFrmObject placed = *object_;
    // Until a top piece has been linked, the piece is drawn from its own position.
    const CFrmObject& from = anchor != nullptr ? *anchor : *object_;
    placed.x = from.x;
    // With the anchor at y 40 and an offset of 112, the piece is placed at y 152.
    placed.y = from.y + static_cast<int>(yOffset);
    placed.scaleY = yScale;
    drawPlaced(sprite, parent, placed, stateSource(state), alpha);
}

}  // namespace QZCommonLib
