// A gauge image that shows its left part. Direction 0 shortens it towards
// its left end; direction 1 keeps its right end in place.
#pragma once

#include "commonlib/gui/QZVarticalProgressBar.h"

namespace QZCommonLib {

class QZHorisontalProgressBar : public QZVarticalProgressBar {
public:
    QZHorisontalProgressBar(IDirect3DTexture9* texture, int u, int v, int w, int h, int x, int y,
                            std::uint8_t direction);

    void setValue(float fraction) override;
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;

private:
    std::uint8_t direction_;
};

}  // namespace QZCommonLib
