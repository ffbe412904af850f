#include "commonlib/gui/QZButton.h"

namespace QZCommonLib {

namespace {
constexpr std::uint32_t kCtrlBits = 0x04 | 0x08;
}

QZButton::QZButton(QZMultiImageLabel* label, int px, int py)
    : QZComponent(px, py, label->width, label->height), label_(label) {
    focusable = true;
}

void QZButton::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    D3DXMATRIX place, m;
    D3DXMatrixTranslation(&place, x, y, 0);
    D3DXMatrixMultiply(&m, &place, &parent);
    label_->drawImage(sprite, m, getValue() ? 1 : 0);
}

bool QZButton::mousePressed(const QZMouseEvent* event) {
    if (!getValue()) {
        setValue(true);
        fireActionPerformed(QZActionEvent{this, static_cast<std::int32_t>(event->modifiers), nullptr});
    } else if ((event->modifiers & kCtrlBits) != 0) {
        setValue(false);
    }
    return true;
}

}  // namespace QZCommonLib
