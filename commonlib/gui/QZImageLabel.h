// A picture cut from a texture (not owned), drawn at the label's position in
// the label's colour.
#pragma once

#include "commonlib/gui/QZComponent.h"

#include <d3d9.h>

namespace QZCommonLib {

class QZImageLabel : public QZComponent {
public:
    // At (0, 0), the size of the rectangle.
    QZImageLabel(IDirect3DTexture9* texture, const RECT& source);
    // Source (u, v, u + w, v + h) at (x, y), w x h.
    QZImageLabel(IDirect3DTexture9* texture, int u, int v, int w, int h, int x, int y);

    // No background; nothing without a texture.
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;
    // Consumed unless click-through; never takes the focus.
    bool mousePressed(const QZMouseEvent* event) override;

    // Replaces the texture (not owned); null draws nothing.
    void setTexture(IDirect3DTexture9* texture) { texture_ = texture; }

    bool clickThrough = false;

protected:
    // Sets the transform to matrix and draws rect at the label's position.
    void drawRect(ID3DXSprite* sprite, const D3DXMATRIX& matrix, const RECT& rect);

    RECT source_;
    IDirect3DTexture9* texture_;
};

}  // namespace QZCommonLib
