// Frames and clicks as the run loop and the input routing make them, for the
// tests that drive a framework's layers by hand.
#pragma once

#include "tests/support/MouseEvent.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/IScreenManager.h"

#include <d3d9.h>

// One frame of every layer, dt fixed, over black.
inline void stepFrame(QZCommonLib::AbstractDX9Wrapper& framework, IDirect3DDevice9* device, float dt) {
    for (int i = 0; i < framework.layerCount(); ++i) framework.layer(i)->update(dt);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    for (int i = 0; i < framework.layerCount(); ++i) framework.layer(i)->draw();
}

// A left click through the layer's input routing.
inline void clickLayer(QZCommonLib::IScreenManager& layer, int x, int y) {
    const QZCommonLib::QZMouseEvent press = mouse(1, 1, x, y), release = mouse(2, 1, x, y);
    layer.mousePressed(&press);
    layer.mouseReleased(&release);
}
