// A horizontal gauge whose lost part stays visible behind the value and
// drains away at a fixed rate (the HUD's hit-point bars).
#pragma once

#include "commonlib/gui/ISlider.h"
#include "commonlib/gui/QZHorisontalProgressBar.h"

#include <memory>

namespace QZCommonLib {

class QZGraduallyHorizontalProgressBar : public QZComponent, public ISlider {
public:
    // rate: fraction drained per second. Both bars at (x, y); this component
    // itself stays 0 x 0 at (0, 0).
    QZGraduallyHorizontalProgressBar(IDirect3DTexture9* texture, float rate, int valueU, int valueV, int valueW,
                                     int valueH, int trailU, int trailV, int trailW, int trailH, int x, int y);

    void setValue(float fraction) override;
    // Drains the trailing part by dt x rate.
    void update(float dt);
    // The trailing bar, then the value bar over it, with the parent's matrix.
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;

    float getTrailing() const { return trailing_; }
    const QZHorisontalProgressBar& trailingBar() const { return *trailingBar_; }

private:
    float value_ = 0;
    std::unique_ptr<QZHorisontalProgressBar> valueBar_;
    std::unique_ptr<QZHorisontalProgressBar> trailingBar_;
    float trailing_ = 0;
    float rate_;
};

}  // namespace QZCommonLib
