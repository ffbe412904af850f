// One line of text in the framework's small font over the background.
#pragma once

#include "commonlib/gui/QZComponent.h"

#include <string>

namespace QZCommonLib {

class QZTextLabel : public QZComponent {
public:
    QZTextLabel(int x, int y, const char* text);

    // Keeps a copy; the size becomes (length x font width, font height).
    void setText(const char* text);
    const std::string& getText() const { return text_; }
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;

private:
    std::string text_;
    D3DXFONT_DESCA font_;
};

}  // namespace QZCommonLib
