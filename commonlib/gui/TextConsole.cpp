/*
 * Writes bytes into a ring of fixed-size line slots and draws a window of rows from it. The ring
 * runs from tail_, the oldest line, to the slot before head_, where cursor_ marks the next byte; a
 * line feed or a wrap moves head_ on and, when the ring is full, drops the oldest line. Font and
 * size give the wrap column and the number of rows. The slider's fraction picks the first row
 * drawn, and the scroll methods turn line counts into changes of that fraction.
 */
#include "commonlib/gui/TextConsole.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/gui/QZVarticalProgressBar.h"
#include "commonlib/base/TextBytes.h"
#include "commonlib/gui/WidgetText.h"

#include <cp932.h>

#include <algorithm>
#include <cstring>

namespace QZCommonLib {

TextConsole::TextConsole(int px, int py, int w, int h, int lineLength, int lineCount, int fontIndex)
    : QZComponent(px, py, w, h),
      lineLength_(std::max(lineLength, 1)),
      bytesPerLine_(lineLength_ + 2),
      lineCount_(std::max(lineCount, 1)),
      fontIndex_(fontIndex) {
    // The slots are cut from this one block and lines_ points into it, so it must not be resized
    // once clear() has set the pointers.
    text_.resize(static_cast<size_t>(bytesPerLine_) * static_cast<size_t>(lineCount_));
    lines_.resize(static_cast<size_t>(lineCount_));
    colours_.resize(static_cast<size_t>(lineCount_));
    color = 0xFFFFFF00;
    clear();
    updateGeometry();
}

void TextConsole::updateGeometry() {
    const D3DXFONT_DESCA font = fontDescription(fontIndex_);
    wrap_ = font.Width == 0 ? 0 : static_cast<unsigned>(width) / font.Width;
    // Caps the column below the slot's length, so that a trail byte and the closing zero still
    // fit.
    if (wrap_ >= static_cast<unsigned>(lineLength_)) wrap_ = static_cast<unsigned>(lineLength_ - 1);
    int rows = font.Height <= 0 ? 1 : height / font.Height;
    if (rows <= 0) rows = 1;
    if (rows >= lineCount_) rows = lineCount_;
    rows_ = static_cast<unsigned>(rows);
}

void TextConsole::setSize(const QZSize& size) {
    QZComponent::setSize(size);
    updateGeometry();
}

void TextConsole::setSize(int w, int h) {
    QZComponent::setSize(w, h);
    updateGeometry();
}

void TextConsole::clear() {
    Guard guard(*this);
    std::fill(text_.begin(), text_.end(), 0);
    for (int i = 0; i < lineCount_; ++i) lines_[static_cast<size_t>(i)] = &text_[static_cast<size_t>(i * bytesPerLine_)];
    std::fill(colours_.begin(), colours_.end(), color);
    tail_ = 0;
    head_ = 1;
    cursor_ = 0;
}

namespace {

// Where the last character before end begins, stepping over whole
// double-byte characters from the line's start.
int lastCharacterStart(const char* line, int end) {
    // For hex bytes 41 83 83 and end 3 the starts are 0 and 1, so the result is 1: the last 83 is
    // a trail byte, though its value could also be a lead byte.
    int start = 0;
    for (int at = 0; at < end;) {
        start = at;
        at += platform::isCp932LeadByte(static_cast<unsigned char>(line[at])) ? 2 : 1;
    }
    return start;
}

}  // namespace

// The remainder can be negative once head_ has wrapped: head_ 1, tail_ 3 and 5 slots give -2, then
// 3.
int TextConsole::count() const { return ((head_ - tail_) % lineCount_ + lineCount_) % lineCount_; }

void TextConsole::newLine(D3DCOLOR colour) {
    currentLine()[cursor_] = 0;
    cursor_ = 0;
    if (lineCount_ > 1) ++head_;
    if (head_ >= lineCount_) head_ = 0;
    // With 3 slots, the second line feed after a clear brings head_ back to 0, equal to tail_, and
    // tail_ moves to 1: two lines are kept.
    if (head_ == tail_ && ++tail_ >= lineCount_) tail_ = 0;
    std::memset(currentLine(), 0, static_cast<size_t>(bytesPerLine_));
    colours_[static_cast<size_t>(currentSlot())] = colour;
    // At value 1 the window ends at the newest line, so it follows the log from the moment its
    // rows are full until the slider is moved.
    if (count() == static_cast<int>(rows_) && slider_ != nullptr) slider_->setValue(1.0f);
}

// colour is used only if this byte begins a new line; a byte added to the current line shows in
// that line's colour.
void TextConsole::putChar(unsigned char ch, D3DCOLOR colour) {
    Guard guard(*this);
    char* line = currentLine();
    switch (ch) {
    case 0x0A:
        newLine(colour);
        return;
    case 0x0D:
        // The old text stays and is overwritten byte by byte: abc, return, X reads Xbc, until a
        // line feed cuts it at the cursor to X.
        line[cursor_] = 0;
        cursor_ = 0;
        return;
    case 0x08: {
        if (cursor_ == 0) return;
        // Both bytes of a double-byte character go together.
        const int start = lastCharacterStart(line, cursor_);
        std::memset(line + start, 0, static_cast<size_t>(cursor_ - start));
        cursor_ = start;
        return;
    }
    default:
        break;
    }
    // Found by walking the line, since a trail byte may have a lead byte's value.
    const bool completesPair = cursor_ > 0 && lastCharacterStart(line, cursor_) == cursor_ - 1 &&
                               platform::isCp932LeadByte(static_cast<unsigned char>(line[cursor_ - 1])) &&
                               isCp932TrailByte(ch);
    // With wrap_ 10, single bytes fill columns 0 to 8, and column 9 takes only the trail byte of a
    // pair begun at 8.
    if (static_cast<unsigned>(cursor_ + 1) >= wrap_ && !completesPair) newLine(colour);
    // After a size change the cursor may lie past the new wrap column.
    if (static_cast<unsigned>(cursor_) > wrap_) newLine(colour);
    currentLine()[cursor_++] = static_cast<char>(ch);
}

void TextConsole::print(const char* text, D3DCOLOR colour) {
    // putChar takes the lock again for each byte, so the lock must allow the same thread to enter
    // twice.
    Guard guard(*this);
    colours_[static_cast<size_t>(currentSlot())] = colour;
    for (const char* p = text; p != nullptr && *p != 0; ++p) putChar(static_cast<unsigned char>(*p), colour);
}

bool TextConsole::charInput(unsigned char ch) {
    putChar(ch, 0xFFFFFFFF);
    return true;
}

void TextConsole::addIcon(const char* key, int left, int top, int right, int bottom) {
    icons_.emplace(key, RECT{left, top, right, bottom});
}

std::vector<std::string> TextConsole::lines() const {
    Guard guard(*this);
    std::vector<std::string> kept;
    for (int j = 0; j < count(); ++j) kept.emplace_back(lines_[static_cast<size_t>((tail_ + j) % lineCount_)]);
    return kept;
}

std::vector<D3DCOLOR> TextConsole::lineColours() const {
    Guard guard(*this);
    std::vector<D3DCOLOR> kept;
    for (int j = 0; j < count(); ++j) kept.push_back(colours_[static_cast<size_t>((tail_ + j) % lineCount_)]);
    return kept;
}

void TextConsole::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework == nullptr) return;
    ID3DXFont* font = framework->getFont(fontIndex_);
    const D3DXFONT_DESCA desc = fontDescription(fontIndex_);
    Guard guard(*this);
    QZComponent::draw(sprite, parent);
    const int kept = count(), rows = static_cast<int>(rows_);
    int first = 0;
    if (slider_ != nullptr) first = std::max(static_cast<int>(slider_->getValue() * static_cast<float>(kept - rows)), 0);
    for (int r = 0; r < rows && first + r <= kept; ++r) {
        const int slot = (tail_ + first + r) % lineCount_;
        const char* text = lines_[static_cast<size_t>(slot)];
        const LONG top = r * desc.Height;
        RECT place{0, top, width, top + desc.Height};
        bool shifted = false;
        for (const auto& [key, rect] : icons_) {
            if (std::strstr(text, key.c_str()) == nullptr) continue;
            if (iconTexture != nullptr) {
                const D3DXVECTOR3 at(0, static_cast<float>(top - 1), 0);
                sprite->Draw(iconTexture, &rect, nullptr, &at, 0xFFFFFFFF);
                text += std::min(key.size(), std::strlen(text));
                place.left = rect.right - rect.left;
                shifted = true;
            }
            break;
        }
        font->DrawTextA(sprite, text, -1, &place, format_, colours_[static_cast<size_t>(slot)]);
        if (slot == currentSlot() && !shifted && hasFocus())
            drawComposition(sprite, font, cursor_ * static_cast<int>(desc.Width), top, static_cast<int>(desc.Width),
                            desc.Height, false);
    }
}

void TextConsole::scrollBy(QZVarticalProgressBar* slider, float linesDelta) {
    if (slider == nullptr) return;
    int hidden;
    {
        Guard guard(*this);
        hidden = count() - static_cast<int>(rows_);
    }
    if (hidden <= 0) {
        slider->setValue(0);
        return;
    }
    // A step in lines becomes a fraction of the hidden lines: half a page of 10 rows with 40
    // hidden lines is 5 / 40 = 0.125.
    slider->setValue(std::clamp(slider->getValue() + linesDelta / static_cast<float>(hidden), 0.0f, 1.0f));
}

void TextConsole::pageUp(QZVarticalProgressBar* slider) { scrollBy(slider, -0.5f * static_cast<float>(rows_)); }
void TextConsole::pageDown(QZVarticalProgressBar* slider) { scrollBy(slider, 0.5f * static_cast<float>(rows_)); }
void TextConsole::checkScroll(QZVarticalProgressBar* slider) { scrollBy(slider, 0); }
void TextConsole::lineUp(QZVarticalProgressBar* slider) { scrollBy(slider, -1); }
void TextConsole::lineDown(QZVarticalProgressBar* slider) { scrollBy(slider, 1); }

}  // namespace QZCommonLib
