/*
 * Edits text around a caret without shifting the rest: typing fills the gap from its front,
 * backspace and Delete widen it, and caret keys carry bytes across it. The offsets keep 0 <=
 * cursor_ <= gapEnd_ <= capacity_, and the text is what lies outside the gap. Two-byte characters
 * arrive one byte per charInput call, with trail_ carrying the state from one call to the next.
 */
#include "commonlib/gui/QZTextField.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/base/TextBytes.h"
#include "commonlib/gui/WidgetText.h"

#include <algorithm>
#include <cstring>

namespace QZCommonLib {

namespace {
bool isLead(char c) { return isCp932LeadByte(static_cast<unsigned char>(c)); }
}  // namespace

// The buffer has one byte more than the capacity, so that an index equal to capacity_ stays inside
// the vector, as when gapEnd_ has no text after it. A negative capacity counts as 0.
QZTextField::QZTextField(int px, int py, int capacity)
    : QZComponent(px, py, 0, 0),
      buffer_(static_cast<size_t>(std::max(capacity, 0)) + 1, 0),
      capacity_(std::max(capacity, 0)),
      gapEnd_(capacity_),
      font_(fontDescription(0)) {
    setSize(capacity_ * static_cast<int>(font_.Width), font_.Height);
    focusable = true;
}

// Walks from the start of the text because a cp932 trail byte can have the same value as a lead
// byte, so looking back from the caret would be ambiguous.
bool QZTextField::twoBytesBeforeCursor() const {
    bool two = false;
    for (int at = 0; at < cursor_;) {
        two = isLead(buffer_[static_cast<size_t>(at)]);
        at += two ? 2 : 1;
    }
    return two;
}

void QZTextField::moveLeft(int n) {
    // The ranges overlap when the gap is shorter than n, hence memmove. With cursor 3 and gap end
    // 8, moving 1 byte copies index 2 to index 7 and leaves the offsets at 2 and 7.
    std::memmove(&buffer_[static_cast<size_t>(gapEnd_ - n)], &buffer_[static_cast<size_t>(cursor_ - n)],
                 static_cast<size_t>(n));
    cursor_ -= n;
    gapEnd_ -= n;
}

void QZTextField::moveRight(int n) {
    std::memmove(&buffer_[static_cast<size_t>(cursor_)], &buffer_[static_cast<size_t>(gapEnd_)],
                 static_cast<size_t>(n));
    cursor_ += n;
    gapEnd_ += n;
}

bool QZTextField::charInput(unsigned char character) {
    const Trail trail = trail_;
    // The pending state lasts for one byte. It is settled before the lead byte test below, since a
    // trail byte may itself look like a lead byte.
    trail_ = Trail::None;
    if (trail == Trail::Store) {
        // Room was kept when the lead byte was typed.
        buffer_[static_cast<size_t>(cursor_++)] = static_cast<char>(character);
        return true;
    }
    if (trail == Trail::Drop) return true;
    switch (character) {
    case 13:
    case 10:
        fireActionPerformed(QZActionEvent{this, 0, nullptr});
        return true;
    case 9:
        if (next_ != nullptr) next_->takeFocus();
        return true;
    case 8:
        // The removed bytes stay in the buffer but now belong to the gap, where later typing
        // overwrites them.
        if (cursor_ > 0) cursor_ -= twoBytesBeforeCursor() ? 2 : 1;
        return true;
    default:
        break;
    }
    if (isCp932LeadByte(character)) {
        // A lead byte needs two free bytes: with cursor 4 and gap end 5, it and its trail are both
        // dropped.
        if (cursor_ + 1 >= gapEnd_) {
            trail_ = Trail::Drop;
            return true;
        }
        buffer_[static_cast<size_t>(cursor_++)] = static_cast<char>(character);
        buffer_[static_cast<size_t>(cursor_)] = 0x40;  // stands in until the trail byte comes
        trail_ = Trail::Store;
    } else if (cursor_ < gapEnd_) {
        buffer_[static_cast<size_t>(cursor_++)] = static_cast<char>(character);
    }
    return true;
}

bool QZTextField::keyInput(int code) {
    switch (code) {
    case 2:  // Left
        if (cursor_ > 0) moveLeft(twoBytesBeforeCursor() ? 2 : 1);
        return true;
    case 3:  // Right
        if (cursor_ < gapEnd_ && gapEnd_ < capacity_)
            moveRight(std::min(isLead(buffer_[static_cast<size_t>(gapEnd_)]) ? 2 : 1, capacity_ - gapEnd_));
        return true;
    case 7:  // Delete
        if (gapEnd_ < capacity_)
            gapEnd_ = std::min(gapEnd_ + (isLead(buffer_[static_cast<size_t>(gapEnd_)]) ? 2 : 1), capacity_);
        return true;
    case 8:  // Home
        moveLeft(cursor_);
        return true;
    case 9:  // End
        if (cursor_ < gapEnd_) moveRight(capacity_ - gapEnd_);
        return true;
    default:
        return false;
    }
}

std::string QZTextField::getText() const {
    std::string text(buffer_.data(), static_cast<size_t>(cursor_));
    text.append(buffer_.data() + gapEnd_, static_cast<size_t>(capacity_ - gapEnd_));
    return text;
}

int QZTextField::setText(const char* text) {
    const int length = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
    int n = 0;
    while (n < std::min(length, capacity_)) {
        const int step = isLead(text[n]) ? 2 : 1;
        // With capacity 5, a text of three two-byte characters stores 4 bytes.
        if (n + step > capacity_) break;
        n += step;
    }
    // A text that ends in a lone lead byte can take n one past its length.
    n = std::min(n, length);
    if (n > 0) std::memcpy(buffer_.data(), text, static_cast<size_t>(n));
    cursor_ = n;
    gapEnd_ = capacity_;
    trail_ = Trail::None;
    return n;
}

void QZTextField::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    QZComponent::draw(sprite, parent);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework == nullptr) return;
    ID3DXFont* font = framework->getFont(0);
    const int fontWidth = static_cast<int>(font_.Width);
    RECT r{0, 0, width, font_.Height};
    font->DrawTextA(sprite, buffer_.data(), cursor_, &r, DT_LEFT | DT_TOP, color);
    // Each byte counts as one cell, so a two-byte character takes two.
    r.left = cursor_ * fontWidth;
    if (hasFocus()) r.left = drawComposition(sprite, font, r.left, 0, fontWidth, font_.Height, true);
    font->DrawTextA(sprite, buffer_.data() + gapEnd_, capacity_ - gapEnd_, &r, DT_LEFT | DT_TOP, color);
}

}  // namespace QZCommonLib
