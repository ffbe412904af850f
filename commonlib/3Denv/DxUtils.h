// The engine's error boxes and the Direct3D helpers its textures and render
// passes share: whole-file reads through the pack-aware stream, textures made
// from resource files, the device-format check and two record builders.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace QZCommonLib {

// ------------------------------------------------------------ error boxes (modal, OK button)

// Text message; caption source + "->" + "Line%4d" of line.
void showSourceErrorBox(const std::string& message, const std::string& source, int line);
// Text title + line feed + message; caption "Error".
void showErrorBox(const std::string& title, const std::string& message);
// The result's symbolic name + line feed + its description as title, source
// followed by "Line : %d" as message, through showErrorBox.
void showHResultError(HRESULT result, const std::string& source, int line);

// ------------------------------------------------------------ resources

// Releases a Direct3D object and nulls the pointer; a null one is left.
template <class Resource>
void releaseResource(Resource*& resource) {
    if (resource != nullptr) resource->Release();
    resource = nullptr;
}

// ------------------------------------------------------------ device checks

// Whether the device's adapter can make a resource of that type, usage and
// format (adapter 0, hardware device, X8R8G8B8 display). Without the device's
// Direct3D object: the box of ".\3Denv\DxUtils" line 56 and E_FAIL.
HRESULT checkDeviceFormat(IDirect3DDevice9* device, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format);

// ------------------------------------------------------------ files and records

// True when value is non-zero and has exactly one bit set.
bool isPowerOfTwo(uint32_t value);

// The whole resource (a packed entry, else the loose file) and its size; null
// when it cannot be opened.
std::unique_ptr<uint8_t[]> readWholeFile(const char* name, size_t& size);

// D3DXCreateTextureFromFileInMemoryEx over the resource. A resource that does
// not open or whose measured size differs from the size its stream reports
// shows "テクスチャの読み込みに失敗しました" with the name (caption "Error") and
// answers E_FAIL.
HRESULT createTextureFromResource(IDirect3DDevice9* device, const char* name, UINT width, UINT height,
                                  UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                  DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                  IDirect3DTexture9** texture);

// A light of the type at (x, y, z) shining towards the origin: diffuse 0.99,
// specular 1, ambient 0.3 (alpha 0 each), range 1000, everything else 0.
void initDirectionalLight(D3DLIGHT9& light, D3DLIGHTTYPE type, float x, float y, float z);
// Diffuse and ambient (r, g, b, a); specular, emissive and power 0.
void initMaterial(D3DMATERIAL9& material, float r, float g, float b, float a);

}  // namespace QZCommonLib
