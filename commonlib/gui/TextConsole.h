// A log window: the newest lines of a cp932 byte stream in a fixed ring of
// line slots, each line in its own colour. Writers may run on another thread
// than the one that draws: writes, clears and the draw take the console's
// lock. Lines starting with the key of a registered icon show that icon.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "commonlib/layout/IScrollBarEventListener.h"
#include "commonlib/gui/QZComponent.h"

#include <d3d9.h>

#include <map>
#include <string>
#include <vector>

namespace QZCommonLib {

class QZVarticalProgressBar;

class TextConsole : public QZComponent, public IScrollBarEventListener, public CriticalSection {
public:
    // lineLength bytes per line (at least 1), lineCount slots (at least 1,
    // one of them always free), drawn in the framework's font fontIndex.
    TextConsole(int x, int y, int width, int height, int lineLength, int lineCount, int fontIndex);

    // One byte: line feed begins a line in colour, carriage return returns
    // to the line's start, backspace removes the character before the
    // cursor; other bytes are written, wrapping before the wrap column
    // without splitting a double-byte character.
    void putChar(unsigned char ch, D3DCOLOR colour);
    // The whole string in one colour, the current line taking it too; held
    // under the lock throughout, so a drawing thread sees it whole.
    void print(const char* text, D3DCOLOR colour);
    // Empties the ring; every line takes the console's colour.
    void clear();
    // An existing key keeps its first rectangle.
    void addIcon(const char* key, int left, int top, int right, int bottom);
    // The slider whose value picks the first visible line, or null.
    void setSlider(QZVarticalProgressBar* slider) { slider_ = slider; }

    using QZComponent::setSize;
    void setSize(const QZSize& size) override;
    void setSize(int w, int h) override;
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;
    // Typed characters are written in white.
    bool charInput(unsigned char ch) override;

    void pageUp(QZVarticalProgressBar* slider) override;
    void pageDown(QZVarticalProgressBar* slider) override;
    void checkScroll(QZVarticalProgressBar* slider) override;
    void lineUp(QZVarticalProgressBar* slider) override;
    void lineDown(QZVarticalProgressBar* slider) override;

    // Read access for owners and tests, under the lock.
    // The kept lines from the oldest, the current one last.
    std::vector<std::string> lines() const;
    std::vector<D3DCOLOR> lineColours() const;
    unsigned wrapColumn() const { return wrap_; }
    unsigned visibleRows() const { return rows_; }

    IDirect3DTexture9* iconTexture = nullptr;

private:
    void updateGeometry();
    void newLine(D3DCOLOR colour);
    int count() const;
    int currentSlot() const { return head_ == 0 ? lineCount_ - 1 : head_ - 1; }
    char* currentLine() { return lines_[static_cast<size_t>(currentSlot())]; }
    // Moves the slider by delta fractions of the hidden lines, within 0..1;
    // to 0 when nothing is hidden.
    void scrollBy(QZVarticalProgressBar* slider, float linesDelta);

    std::vector<char*> lines_;
    std::vector<D3DCOLOR> colours_;
    int head_ = 1;
    int tail_ = 0;
    std::vector<char> text_;
    int lineLength_;
    int bytesPerLine_;
    int lineCount_;
    int cursor_ = 0;
    unsigned wrap_ = 0;
    unsigned rows_ = 1;
    QZVarticalProgressBar* slider_ = nullptr;
    int fontIndex_;
    DWORD format_ = 0;
    std::map<std::string, RECT> icons_;
};

}  // namespace QZCommonLib
