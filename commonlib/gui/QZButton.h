// An image button: image 0 of its label when off, image 1 when on. A press
// turns it on and fires an action; Ctrl and a press turns it off again.
#pragma once

#include "commonlib/gui/IButtonValue.h"
#include "commonlib/gui/QZActionPerformable.h"
#include "commonlib/gui/QZComponent.h"
#include "commonlib/gui/QZMultiImageLabel.h"

namespace QZCommonLib {

class QZButton : public QZComponent, public IButtonValue, public QZActionPerformable {
public:
    // Focusable and off, the size of the label (not owned).
    QZButton(QZMultiImageLabel* label, int x, int y);

    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;
    // Always consumed; never takes the focus.
    bool mousePressed(const QZMouseEvent* event) override;

private:
    QZMultiImageLabel* label_;
};

}  // namespace QZCommonLib
