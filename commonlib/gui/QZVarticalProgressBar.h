// A gauge image that shows its lower part: the top is cut away in steps of
// `step` pixels as the value falls.
#pragma once

#include "commonlib/gui/ISlider.h"
#include "commonlib/gui/QZComponent.h"

#include <d3d9.h>

namespace QZCommonLib {

class QZVarticalProgressBar : public QZComponent, public ISlider {
public:
    // At (x, y), w x h, showing the whole source (u, v, u + w, v + h).
    QZVarticalProgressBar(IDirect3DTexture9* texture, int u, int v, int w, int h, int x, int y);

    void setValue(float fraction) override;
    // Always in white; nothing without a texture or when all is hidden.
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;

    float getValue() const { return value_; }
    int hiddenPixels() const { return hidden_; }

    std::int32_t step = 1;

protected:
    // Sets the transform to translation(atX, atY) times parent and draws the
    // shown part at (drawX, drawY).
    void drawShown(ID3DXSprite* sprite, const D3DXMATRIX& parent, float atX, float atY, float drawX, float drawY);
    // step x ((extent - trunc(extent x f)) / step).
    std::int32_t hiddenFor(std::int32_t extent, float fraction) const;

    float value_ = 0;
    RECT full_;
    RECT shown_;
    IDirect3DTexture9* texture_;
    std::int32_t hidden_ = 0;
};

}  // namespace QZCommonLib
