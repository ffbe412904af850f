// Inside of the device layer: IDirect3D9, the adapter (the SDL display the
// window is on) and the format and capability answers of GL 3.3. Not for code
// above the platform layer.
#pragma once

#include "d3d9.h"

#include <com_object.h>

namespace platform::d3d9 {

// The capabilities the device offers: what GL 3.3 core gives.
void fillCaps(D3DCAPS9& caps);

class Direct3D9 : public ComObject<IDirect3D9> {
public:
    Direct3D9();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    UINT GetAdapterCount() override { return 1; }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT format) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT targetFormat,
                                   D3DFORMAT depthFormat) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override;

    // Whether DXT textures can be made: known once a device has a context.
    static void noteDxtSupport(bool supported);

private:
    ~Direct3D9() override;
    bool validAdapter(UINT adapter, D3DDEVTYPE type) const { return adapter == 0 && type == D3DDEVTYPE_HAL; }
};

}  // namespace platform::d3d9
