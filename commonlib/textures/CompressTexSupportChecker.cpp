/*
 * Asks the device's Direct3D object whether DXT5 textures can be created and stores the answer for
 * the texture loaders to read.
 */
#include "commonlib/textures/CompressTexSupportChecker.h"

namespace QZCommonLib {

void CompressTexSupportChecker::check(IDirect3DDevice9* device) {
    if (!device) return;
    IDirect3D9* d3d = nullptr;
    if (FAILED(device->GetDirect3D(&d3d))) return;
    supported_ = SUCCEEDED(
        d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5));
    // GetDirect3D added a reference, given back here.
    d3d->Release();
}

}  // namespace QZCommonLib
