// An image label with a list of source rectangles: the last added is the one
// it shows; owners (buttons, digit labels) draw any of them by index.
#pragma once

#include "commonlib/gui/QZImageLabel.h"

#include <vector>

namespace QZCommonLib {

class QZMultiImageLabel : public QZImageLabel {
public:
    // 0 x 0 at (x, y), no image.
    QZMultiImageLabel(IDirect3DTexture9* texture, int x, int y);

    // Appends the rectangle, makes it current, grows the label to hold it on
    // each axis and returns its index.
    int addImage(const RECT& rect);
    int addImage(int u, int v, int w, int h);
    // Rectangle number index at the label's position, transform = matrix;
    // an index out of range draws nothing.
    void drawImage(ID3DXSprite* sprite, const D3DXMATRIX& matrix, int index);

private:
    std::vector<RECT> images_;
};

}  // namespace QZCommonLib
