// A one-line cp932 text input in the framework's small font, with the IME
// composition shown at the caret while it holds the focus. The text lives in
// a gap buffer: bytes [0, cursor) before the caret, [gap end, capacity)
// after it.
#pragma once

#include "commonlib/gui/QZActionPerformable.h"
#include "commonlib/gui/QZComponent.h"

#include <string>
#include <vector>

namespace QZCommonLib {

class QZTextField : public QZComponent, public QZActionPerformable {
public:
    // capacity x font width by font height; focusable.
    QZTextField(int x, int y, int capacity);

    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;
    // Enter fires an action, Tab moves the focus to the next field,
    // backspace removes the character before the caret; other bytes are
    // typed while they fit (a two-byte character whole or not at all).
    // Every character is consumed.
    bool charInput(unsigned char character) override;
    // Left, Right, Delete, Home and End; other codes are not taken.
    bool keyInput(int code) override;

    std::string getText() const;
    // Takes as many bytes as fit without splitting a two-byte character,
    // caret at the end; returns the number stored.
    int setText(const char* text);
    void setNextField(QZComponent* next) { next_ = next; }

    int cursor() const { return cursor_; }

private:
    // Whether the character just before the caret has two bytes.
    bool twoBytesBeforeCursor() const;
    // Moves n bytes from just before the caret to just before the gap end.
    void moveLeft(int n);
    // Moves n bytes from the gap end to the caret.
    void moveRight(int n);

    // What the byte after a lead byte is for: stored as its trail, or
    // dropped with a lead that did not fit.
    enum class Trail { None, Store, Drop };

    std::vector<char> buffer_;
    int capacity_;
    int cursor_ = 0;
    int gapEnd_;
    D3DXFONT_DESCA font_;
    QZComponent* next_ = nullptr;
    Trail trail_ = Trail::None;
};

}  // namespace QZCommonLib
