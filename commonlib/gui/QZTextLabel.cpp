/*
 * Keeps a string together with its pixel size and draws it with font 0, using font metrics read
 * once, at construction.
 */
#include "commonlib/gui/QZTextLabel.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/gui/WidgetText.h"

namespace QZCommonLib {

QZTextLabel::QZTextLabel(int px, int py, const char* text) : QZComponent(px, py, 0, 0), font_(fontDescription(0)) {
    setText(text);
}

void QZTextLabel::setText(const char* text) {
    text_ = text != nullptr ? text : "";
    // The count is in bytes, so a double-byte character takes two font widths: 5 bytes at width 8
    // give 40 pixels.
    setSize(static_cast<int>(text_.size() * font_.Width), font_.Height);
}

void QZTextLabel::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    QZComponent::draw(sprite, parent);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework == nullptr) return;
    RECT r{0, 0, width, font_.Height};
    framework->getFont(0)->DrawTextA(sprite, text_.c_str(), static_cast<INT>(text_.size()), &r, DT_LEFT | DT_TOP,
                                     color);
}

}  // namespace QZCommonLib
