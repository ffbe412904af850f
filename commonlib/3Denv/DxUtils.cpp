#include "commonlib/3Denv/DxUtils.h"

#include <dxerr.h>
#include <windows.h>

#include <cstdio>

namespace QZCommonLib {

void showSourceErrorBox(const std::string& message, const std::string& source, int line) {
    char where[32];
    std::snprintf(where, sizeof where, "Line%4d", line);
    MessageBoxA(nullptr, message.c_str(), (source + "->" + where).c_str(), MB_OK);
}

void showErrorBox(const std::string& title, const std::string& message) {
    MessageBoxA(nullptr, (title + "\n" + message).c_str(), "Error", MB_OK);
}

void showHResultError(HRESULT result, const std::string& source, int line) {
    char where[32];
    std::snprintf(where, sizeof where, "Line : %d", line);
    showErrorBox(std::string(DXGetErrorStringA(result)) + "\n" + DXGetErrorDescriptionA(result), source + where);
}

HRESULT checkDeviceFormat(IDirect3DDevice9* device, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format) {
    IDirect3D9* d3d = nullptr;
    const HRESULT got = device != nullptr ? device->GetDirect3D(&d3d) : D3DERR_INVALIDCALL;
    if (FAILED(got) || d3d == nullptr) {
        showSourceErrorBox(DXGetErrorDescriptionA(got), ".\\3Denv\\DxUtils", 56);
        return E_FAIL;
    }
    const HRESULT result = d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, usage, type, format);
    d3d->Release();
    return result;
}

}  // namespace QZCommonLib
