/*
 * Shows modal error boxes, loads resources through iweakstream and fills in Direct3D light and
 * material records. The functions share no state, so they can be called in any order. The two
 * loaders open the stream alike but fail differently: readWholeFile quietly answers null, while
 * createTextureFromResource puts up a box when the stream's size check fails.
 */
#include "commonlib/3Denv/DxUtils.h"

#include "commonlib/resources/ArcStream.h"

#include <cp932.h>
#include <dxerr.h>
#include <windows.h>

#include <cstdio>
#include <vector>

namespace QZCommonLib {

void showSourceErrorBox(const std::string& message, const std::string& source, int line) {
    char where[32];
    std::snprintf(where, sizeof where, "Line%4d", line);
    MessageBoxA(nullptr, message.c_str(), (source + "->" + where).c_str(), MB_OK);
}

void showErrorBox(const std::string& title, const std::string& message) {
    MessageBoxA(nullptr, (title + "\n" + message).c_str(), "Error", MB_OK);
}

// The box text is three lines: the symbolic name, the description, then the source with the line
// number run on directly behind it.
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
    // GetDirect3D adds a reference to the object it hands out, so it has to be given back here or
    // each check would leak one.
    d3d->Release();
    return result;
}

// Subtracting 1 flips the lowest set bit and all bits below it: 8 & 7 is 0, but 6 & 5 is 4. Zero
// would pass that test, hence the separate check.
bool isPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

std::unique_ptr<uint8_t[]> readWholeFile(const char* name, size_t& size) {
    size = 0;
    iweakstream in(name, std::ios::in | std::ios::binary);
    if (!in) return nullptr;
    const size_t length = in.size();
    // An empty resource still gets a one-byte buffer, so null means only that the open failed;
    // size is 0 then.
    auto buffer = std::make_unique<uint8_t[]>(length ? length : 1);
    in.read(reinterpret_cast<char*>(buffer.get()), static_cast<std::streamsize>(length));
    // The size is what was really read, so a short read gives a smaller size than the buffer.
    size = static_cast<size_t>(in.gcount());
    return buffer;
}

HRESULT createTextureFromResource(IDirect3DDevice9* device, const char* name, UINT width, UINT height,
                                  UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                  DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                  IDirect3DTexture9** texture) {
    iweakstream in(name, std::ios::in | std::ios::binary);
    // A stream that did not open measures -1 and never matches its size.
    std::streamoff measured = -1;
    if (in && in.seekg(0, std::ios::end)) {
        measured = in.tellg();
        // Without this seek back the read below would start at the end of the stream.
        in.seekg(0, std::ios::beg);
    }
    const uint32_t reported = in.size();
    if (measured < 0 || static_cast<uint64_t>(measured) != reported) {
        const std::string text =
            platform::utf8ToCp932("テクスチャの読み込みに失敗しました") + "\n" + name + "\n";
        MessageBoxA(nullptr, text.c_str(), "Error", MB_OK);
        return E_FAIL;
    }
    std::vector<char> bytes(reported);
    if (reported && !in.read(bytes.data(), reported)) return E_FAIL;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), reported, width, height, mipLevels, usage,
                                               format, pool, filter, mipFilter, colorKey, info, palette, texture);
}

void initDirectionalLight(D3DLIGHT9& light, D3DLIGHTTYPE type, float x, float y, float z) {
    light = {};
    light.Type = type;
    light.Diffuse = {0.99f, 0.99f, 0.99f, 0.f};
    light.Specular = {1.f, 1.f, 1.f, 0.f};
    light.Ambient = {0.3f, 0.3f, 0.3f, 0.f};
    light.Position = {x, y, z};
    // The direction is the negated position at unit length: a light at (3, 4, 0) shines along
    // (-0.6, -0.8, 0).
    D3DXVECTOR3 direction(-x, -y, -z);
    D3DXVec3Normalize(&direction, &direction);
    light.Direction = direction;
    light.Range = 1000.f;
}

void initMaterial(D3DMATERIAL9& material, float r, float g, float b, float a) {
    material = {};
    material.Diffuse = {r, g, b, a};
    material.Ambient = {r, g, b, a};
}

}  // namespace QZCommonLib
