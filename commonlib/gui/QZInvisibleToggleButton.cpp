/*
 * Turns a press into a flip of the stored value, read with getValue and written back with
 * setValue.
 */
#include "commonlib/gui/QZInvisibleToggleButton.h"

namespace QZCommonLib {

QZInvisibleToggleButton::QZInvisibleToggleButton(int px, int py, int w, int h) : QZComponent(px, py, w, h) {}

void QZInvisibleToggleButton::draw(ID3DXSprite*, const D3DXMATRIX&) {}

bool QZInvisibleToggleButton::mousePressed(const QZMouseEvent*) {
    setValue(!getValue());
    return true;
}

}  // namespace QZCommonLib
