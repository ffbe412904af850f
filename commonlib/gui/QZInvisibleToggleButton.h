// A clickable area that draws nothing: each press it takes flips its value
// and tells the value's listeners. Card pictures lay one over themselves.
#pragma once

#include "commonlib/gui/IButtonValue.h"
#include "commonlib/gui/QZComponent.h"

namespace QZCommonLib {

class QZInvisibleToggleButton : public QZComponent, public IButtonValue {
public:
    // Off, no listeners.
    QZInvisibleToggleButton(int x, int y, int width, int height);

    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;
    // Flips the value (listeners told) and consumes the press.
    bool mousePressed(const QZMouseEvent* event) override;
};

}  // namespace QZCommonLib
