// The present parameters of a windowed device that presents at once (no wait
// for the vertical blank), as the device tests and the benchmarks create it.
#pragma once

#include <d3d9.h>

namespace d3d9test {

// One back buffer of the given format; an automatic depth-stencil buffer of
// the given format, or none for D3DFMT_UNKNOWN.
inline D3DPRESENT_PARAMETERS windowedPresent(HWND window, D3DFORMAT backBuffer, D3DFORMAT depthStencil) {
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferFormat = backBuffer;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = window;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = depthStencil != D3DFMT_UNKNOWN;
    params.AutoDepthStencilFormat = depthStencil;
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return params;
}

}  // namespace d3d9test
