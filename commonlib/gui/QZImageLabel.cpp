/*
 * Draws one source rectangle of a texture through the sprite, under the matrix it is handed.
 */
#include "commonlib/gui/QZImageLabel.h"

namespace QZCommonLib {

QZImageLabel::QZImageLabel(IDirect3DTexture9* texture, const RECT& source)
    : QZComponent(0, 0, source.right - source.left, source.bottom - source.top), source_(source), texture_(texture) {}

QZImageLabel::QZImageLabel(IDirect3DTexture9* texture, int u, int v, int w, int h, int px, int py)
    : QZComponent(px, py, w, h), source_{u, v, u + w, v + h}, texture_(texture) {}

void QZImageLabel::drawRect(ID3DXSprite* sprite, const D3DXMATRIX& matrix, const RECT& rect) {
    if (texture_ == nullptr) return;
    sprite->SetTransform(&matrix);
    // The position is applied here, so the matrix passed in must not already include this label's
    // x and y.
    const D3DXVECTOR3 at(x, y, 0);
    sprite->Draw(texture_, &rect, nullptr, &at, color);
}

void QZImageLabel::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) { drawRect(sprite, parent, source_); }

// Returning false lets a panel offer the press to the next hit child beneath.
bool QZImageLabel::mousePressed(const QZMouseEvent*) { return !clickThrough; }

}  // namespace QZCommonLib
