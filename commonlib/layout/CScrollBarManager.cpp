/*
 * Keeps the top row of a scroll list, derives the thumb's geometry from it, and turns presses,
 * drags and wheel notches back into a top row. Parts report through onPress, onDrag and onRelease;
 * a change of the top row goes through moved(), which lays out the thumb and then tells the
 * listeners. The pieces, scroll buttons and row buttons must be linked before setup(), which
 * measures the track and counts the rows, and layoutThumb() does nothing until setup() has
 * succeeded. Linked parts are raw pointers; the three track areas are owned here.
 */
#include "commonlib/layout/CScrollBarManager.h"

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/CObjDrawManager.h"
#include "commonlib/layout/IUpdateScrollBtnValidity.h"

#include <algorithm>
#include <cmath>

namespace QZCommonLib {

namespace {

constexpr std::uint32_t kLeft = 1, kWheelAway = 8, kWheelToward = 16;
constexpr std::uint32_t kPressed = 1, kRepeat = 4;
constexpr int kThumb = 2;  // the third track area, after page up and page down
constexpr int kTop = 0, kMiddle = 1, kBottom = 2;

int heightOf(const CGuiParts* part) {
    const RECT& source = part->getFrameObject()->source;
    return source.bottom - source.top;
}

bool isWheel(const QZMouseEvent& event) { return event.button == kWheelAway || event.button == kWheelToward; }

}  // namespace

CScrollBarManager::CScrollBarManager(CMapRender* render) : render_(render) {
    for (int i = 0; i < 3; ++i) {
        // The object comes first because the part is given a raw pointer to it. TrackArea also
        // declares it first, so it is destroyed after the part.
        areas_[i].object = std::make_unique<CFrmObject>();
        areas_[i].part = std::make_unique<CScrollBarLabel>(nullptr, areas_[i].object.get(),
                                                           CScrollBarLabel::trackAreaKind, -1, nullptr, 0,
                                                           i == kThumb ? 1 : 0);
        areas_[i].part->setScrollManager(this);
    }
}

CScrollBarManager::~CScrollBarManager() = default;

// ---------------------------------------------------------------- set-up

void CScrollBarManager::setThumbPiece(CScrollBarLabel* piece) {
    const std::string& name = piece->getElementName();
    const int index = name == "top" ? kTop : name == "mid" ? kMiddle : name == "btm" ? kBottom : -1;
    piece->setScrollManager(this);
    // A piece with another name keeps its link to the manager but takes no part in the thumb
    // layout.
    if (index < 0) return;
    pieces_[index] = piece;
    // Pieces may arrive in any order: the top piece anchors itself and those already stored, and
    // later ones pick up the anchor in the branch below.
    if (index == kTop) {
        listNumber_ = piece->listNumber();
        if (piece->getDrawManager() != nullptr) name_ = piece->getDrawManager()->animationName();
        for (CScrollBarLabel* other : pieces_)
            if (other != nullptr) other->anchor = piece->getFrameObject();
    } else if (pieces_[kTop] != nullptr) {
        piece->anchor = pieces_[kTop]->getFrameObject();
    }
}

void CScrollBarManager::setScrollButton(CScrollButton* button) {
    (button->isUp() ? up_ : down_) = button;
    button->setScrollManager(this);
}

void CScrollBarManager::addRowButton(CScrollBarButton* row) {
    rows_.push_back(row);
    row->setScrollManager(this);
}

bool CScrollBarManager::setup() {
    if (pieces_[kTop] == nullptr || pieces_[kMiddle] == nullptr || pieces_[kBottom] == nullptr || up_ == nullptr ||
        down_ == nullptr)
        return false;
    const CFrmObject& top = *pieces_[kTop]->getFrameObject();
    const RECT bottom = pieces_[kBottom]->getFrameObject()->screenRect();
    track_ = {top.x, top.y, bottom.right, bottom.bottom};
    // Row buttons added after this point are not counted until setup() runs again.
    shownRows_ = static_cast<int>(rows_.size());
    setUp_ = true;
    layoutThumb();
    return true;
}

// ---------------------------------------------------------------- the list

void CScrollBarManager::setItemCount(int count) {
    itemCount_ = count;
    layoutThumb();
    refreshHighlight();
}

void CScrollBarManager::setSelectedItem(int item) {
    selectedItem_ = item;
    refreshHighlight();
}

bool CScrollBarManager::lineUp() {
    if (topRow_ <= 0) return false;
    --topRow_;
    moved();
    return true;
}

bool CScrollBarManager::lineDown() {
    // With 10 items and 4 rows, top row 6 is the last: 6 + 4 reaches 10.
    if (topRow_ + shownRows_ >= itemCount_) return false;
    ++topRow_;
    moved();
    return true;
}

bool CScrollBarManager::pageUp() {
    // Stops at row 0: from top row 3 with 5 rows shown, it moves by 3.
    topRow_ -= std::min(shownRows_, topRow_);
    moved();
    return true;
}

// With 10 items, 4 rows and top row 4, the step is min(4, 2) = 2, ending on the last full page at
// row 6. Listeners are told even if the step is 0.
bool CScrollBarManager::pageDown() {
    // A list shorter than its rows does not move (and never above row 0).
    topRow_ += std::max(0, std::min(shownRows_, itemCount_ - topRow_ - shownRows_));
    moved();
    return true;
}

void CScrollBarManager::addScrollListener(IUpdateScrollBtnValidity* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void CScrollBarManager::removeScrollListener(IUpdateScrollBtnValidity* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

RECT CScrollBarManager::listRectangle() const {
    if (listArea_ == nullptr) return {};
    return listArea_->getFrameObject()->screenRect();
}

bool CScrollBarManager::rectContains(const RECT& rect, int x, int y) {
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

void CScrollBarManager::moved() {
    layoutThumb();
    const auto listeners = listeners_;  // a listener may remove itself
    for (IUpdateScrollBtnValidity* listener : listeners) listener->updateScrollBtnValidity(listNumber_);
}

void CScrollBarManager::refreshHighlight() {
    // Item 7 with top row 5 belongs to row 2. When the selected item is scrolled out of view, no
    // button has that index and none is highlighted.
    const int row = selectedItem_ - topRow_;
    for (CScrollBarButton* button : rows_) button->setSelected(button->rowIndex() == row);
}

// The thumb's length is the shown share of the track; its pieces are moved
// down from the top piece and the middle one stretched between the others.
void CScrollBarManager::layoutThumb() {
    // The item count may be set before setup(), which does the first layout itself.
    if (!setUp_) return;
    const float length = static_cast<float>(track_.bottom - track_.top);
    const float n = static_cast<float>(itemCount_), v = static_cast<float>(shownRows_);
    const float hT = static_cast<float>(heightOf(pieces_[kTop])), hM = static_cast<float>(heightOf(pieces_[kMiddle]));
    const float hB = static_cast<float>(heightOf(pieces_[kBottom]));
    // An empty list shows a full thumb at the top.
    const float thumb = itemCount_ > 0 ? std::min(1.0f, v / n) * length : length;
    // Example: a track of 200 with 50 items and 10 rows gives a thumb of 40 and 4 per item, so top
    // row 20 puts the thumb at offset 80.
    const float perItem = itemCount_ > 0 ? length / n : 0.0f;
    // The cap leaves room for the top and bottom pieces, which keep their full height however
    // short the computed thumb is.
    const float topOffset = std::ceil(std::min(perItem * static_cast<float>(topRow_), length - hT - hB));
    const float middle = std::max(0.0f, thumb - hT - hB);
    // Continuing the example with end pieces of 8, the middle is 24 and the bottom piece starts at
    // 8 + 24 + 80 = 112, so the thumb spans 80 to 120.
    const float bottomOffset = std::ceil(std::min(hT + middle + topOffset, length - hB));
    pieces_[kTop]->yOffset = topOffset;
    pieces_[kMiddle]->yScale = hM > 0 ? std::ceil(middle / hM) : 0.0f;
    // Stretching about the centre grows the piece both ways, so half the middle length goes into
    // its offset.
    pieces_[kMiddle]->yOffset = std::ceil((hM + middle) / 2 + topOffset);
    pieces_[kBottom]->yOffset = bottomOffset;
    thumbLength_ = static_cast<int>(thumb);

    thumb_ = {track_.left, track_.top + static_cast<LONG>(topOffset), track_.right,
              track_.top + static_cast<LONG>(bottomOffset + hB)};
    pageUpRect_ = {track_.left, track_.top, track_.right, thumb_.top};
    pageDownRect_ = {track_.left, thumb_.bottom, track_.right, track_.bottom};
    // Same order as areas_: page up, page down, thumb.
    const RECT* rects[3] = {&pageUpRect_, &pageDownRect_, &thumb_};
    for (int i = 0; i < 3; ++i) {
        const RECT& r = *rects[i];
        CScrollBarLabel& area = *areas_[i].part;
        area.setPosition(static_cast<int>(r.left), static_cast<int>(r.top));
        area.setSize(static_cast<int>(r.right - r.left), static_cast<int>(std::max<LONG>(0, r.bottom - r.top)));
        areas_[i].object->source = {0, 0, r.right - r.left, std::max<LONG>(0, r.bottom - r.top)};
    }
}

// ---------------------------------------------------------------- from the parts

void CScrollBarManager::scrollWheel(const QZMouseEvent& event) {
    // One notch moves up to three rows; at either end the remaining steps do nothing.
    for (int i = 0; i < 3; ++i) event.button == kWheelAway ? lineUp() : lineDown();
}

void CScrollBarManager::pressTrack(const QZMouseEvent& event, const CScrollBarLabel&) {
    if (event.kind != kPressed && event.kind != kRepeat) return;
    // The areas share their edges with the thumb and both edges count, so a press exactly on a
    // shared edge pages instead of grabbing the thumb. Held-button repeats go on paging, but only
    // a first press starts a drag.
    if (rectContains(pageUpRect_, event.x, event.y)) {
        pageUp();
    } else if (rectContains(pageDownRect_, event.x, event.y)) {
        pageDown();
    } else if (event.kind == kPressed && rectContains(thumb_, event.x, event.y)) {
        dragging_ = true;
        dragX_ = event.x;
        dragY_ = event.y;
        // Remembers where on the thumb it was grabbed, so it does not jump to the pointer on the
        // first drag.
        grabOffset_ = event.y - thumb_.top;
    }
}

void CScrollBarManager::onPress(const QZMouseEvent& event, CScrollPart* part) {
    const int kind = part->getKind();
    if (kind == PartKind::scrollUp || kind == PartKind::scrollDown) {
        if (!isWheel(event) && (event.kind == kPressed || event.kind == kRepeat)) {
            const bool movedOne = kind == PartKind::scrollUp ? lineUp() : lineDown();
            // The animation restarts only if the list moved, so holding the button at the end of
            // the list does not replay it.
            if (movedOne && render_ != nullptr) render_->restartPartAnimation(part);
        }
    } else if (kind == PartKind::scrollBarButton) {
        if (isWheel(event)) scrollWheel(event);
    } else if (!isWheel(event)) {
        // The track areas, and the thumb's pieces that lie over the thumb area.
        pressTrack(event, *static_cast<CScrollBarLabel*>(part));
    }
    // Scrolling changes which row shows the selected item, so the highlight is worked out again.
    refreshHighlight();
}

void CScrollBarManager::dragThumb(const QZMouseEvent& event) {
    const float length = static_cast<float>(track_.bottom - track_.top);
    const float c = std::max(0.0f, static_cast<float>(event.y - grabOffset_ - track_.top));
    // Inverse of the layout: with 4 per item, a thumb top at 100 gives row 25. An empty list gives
    // 0.
    const int f = itemCount_ > 0 ? std::max(0, static_cast<int>(std::min(length, c) / (length / itemCount_))) : 0;
    // Holds the last page in view: with 50 items and 10 rows, row 45 becomes 40. A list shorter
    // than its rows stays at 0.
    topRow_ = f + shownRows_ < itemCount_ ? f : std::max(0, itemCount_ - shownRows_);
    moved();
    dragX_ = event.x;
    dragY_ = event.y;
    refreshHighlight();
}

void CScrollBarManager::onDrag(const QZMouseEvent& event, CScrollPart* part) {
    const int kind = part->getKind();
    if (dragging_ && (kind == CScrollBarLabel::trackAreaKind || kind == PartKind::scrollBar)) dragThumb(event);
}

void CScrollBarManager::onRelease(const QZMouseEvent& event, CScrollPart* part) {
    // Cleared before the checks below, so letting go outside the part also ends the drag.
    dragging_ = false;
    if (event.button != kLeft || !part->hitTest(event.x, event.y) || !part->isHoverable() || !part->isEnabled())
        return;
    if (part->hasCursor() && render_ != nullptr)
        render_->playOverlay(part->cursorName(), part->cursorOffsetX(), part->cursorOffsetY(), part);
    // Row 2 with top row 5 selects item 7.
    if (part->getKind() == PartKind::scrollBarButton)
        setSelectedItem(topRow_ + static_cast<CScrollBarButton*>(part)->rowIndex());
}

}  // namespace QZCommonLib
