/*
 * Caches textures by file name and counts their users in a second map keyed by texture pointer.
 * get and loadSizedCopy raise the count and release lowers it; at zero the texture, its copies and
 * both map entries go together. Callers balance each counted request with a release by name, not
 * by releasing the pointer. loadTexture stores nothing, so a texture taken from it directly
 * belongs to the caller.
 */
#include "commonlib/textures/TextureManager.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/textures/CompressTexSupportChecker.h"

#include <d3dx9.h>
#include <dxerr.h>

namespace QZCommonLib {

TextureManager::~TextureManager() {
    // User counts are ignored here: the cache holds one reference per texture, whatever the count.
    for (auto& [name, entry] : entries_) {
        if (entry.texture) entry.texture->Release();
        for (IDirect3DTexture9* copy : entry.copies) copy->Release();
    }
}

IDirect3DTexture9* TextureManager::get(const std::string& name, IDirect3DDevice9* device) {
    Guard guard(*this);
    const auto found = entries_.find(name);
    if (found != entries_.end()) {
        ++counts_[found->second.texture];
        return found->second.texture;
    }
    // The lock stays held during the load, so a second thread asking for the same name waits and
    // then finds the entry instead of loading the file twice.
    IDirect3DTexture9* texture = loadTexture(device, name, compression_, D3DX_DEFAULT);
    if (!texture) return nullptr;
    entries_[name].texture = texture;
    counts_[texture] = 1;
    return texture;
}

IDirect3DTexture9* TextureManager::loadSizedCopy(const std::string& name, IDirect3DDevice9* device, UINT width,
                                                 UINT height, DWORD filter) {
    Guard guard(*this);
    auto found = entries_.find(name);
    // get takes the lock again, which its re-entrancy allows, and already counts this caller, so
    // only the other branch counts by hand.
    if (found == entries_.end()) {
        // A file that does not load has no entry to keep the copy in.
        if (!get(name, device)) return nullptr;
        found = entries_.find(name);
    } else {
        ++counts_[found->second.texture];
    }
    IDirect3DTexture9* copy = loadTexture(device, name, compression_, filter, std::make_pair(width, height));
    if (!copy) return nullptr;
    // Existing copies are not searched: asking twice for the same size makes two.
    found->second.copies.push_back(copy);
    return copy;
}

bool TextureManager::release(const std::string& name) {
    Guard guard(*this);
    const auto found = entries_.find(name);
    if (found == entries_.end()) return false;
    IDirect3DTexture9* texture = found->second.texture;
    // Two gets and one loadSizedCopy count 3, so the third release frees the texture and the copy.
    if (--counts_[texture] <= 0) {
        texture->Release();
        for (IDirect3DTexture9* copy : found->second.copies) copy->Release();
        counts_.erase(texture);
        entries_.erase(found);
    }
    return true;
}

void TextureManager::setCompression(bool allowed) {
    Guard guard(*this);
    // Affects later loads only; cached textures keep their format.
    compression_ = allowed;
}

void TextureManager::excludeFromCompression(const std::string& fragment) {
    Guard guard(*this);
    excluded_.insert(fragment);
}

bool TextureManager::excluded(const std::string& name) const {
    // A case-sensitive substring match; an empty fragment would match every name.
    for (const std::string& fragment : excluded_)
        if (name.find(fragment) != std::string::npos) return true;
    return false;
}

IDirect3DTexture9* TextureManager::loadTexture(IDirect3DDevice9* device, const std::string& name,
                                               bool allowCompression, DWORD filter,
                                               std::optional<std::pair<UINT, UINT>> size) {
    size_t length = 0;
    const std::unique_ptr<uint8_t[]> bytes = readWholeFile(name.c_str(), length);
    if (!bytes || !device) return nullptr;
    UINT width, height;
    if (size) {
        std::tie(width, height) = *size;
    } else {
        D3DXIMAGE_INFO info;
        const HRESULT hr = D3DXGetImageInfoFromFileInMemory(bytes.get(), static_cast<UINT>(length), &info);
        if (FAILED(hr)) {
            showHResultError(hr, ".\\TextureManager", 148);
            return nullptr;
        }
        width = info.Width;
        height = info.Height;
    }
    // This tests the size being made, not the file's: a 300 x 200 image copied at 256 x 128 can
    // still be compressed.
    const bool powerOfTwo = isPowerOfTwo(width) && isPowerOfTwo(height);
    const bool compress = allowCompression && powerOfTwo && width > 64 && height > 64 &&
                          CompressTexSupportChecker::getInstance()->isSupported() && !excluded(name);
    // One side that is not a power of two switches both: a 256 x 100 file passes the constant
    // twice and keeps its exact size.
    const UINT w = size ? width : powerOfTwo ? width : D3DX_DEFAULT_NONPOW2;
    const UINT h = size ? height : powerOfTwo ? height : D3DX_DEFAULT_NONPOW2;
    IDirect3DTexture9* texture = nullptr;
    // The 0 after the two filters turns colour keying off, so transparency comes only from the
    // file's own alpha.
    const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        device, bytes.get(), static_cast<UINT>(length), w, h, 1, 0, compress ? D3DFMT_DXT5 : D3DFMT_A8R8G8B8,
        D3DPOOL_MANAGED, filter, filter, 0, nullptr, nullptr, &texture);
    if (FAILED(hr)) {
        const std::string title = std::string(DXGetErrorStringA(hr)) + "\n" + DXGetErrorDescriptionA(hr);
        showErrorBox(title.c_str(), name.c_str());
        return nullptr;
    }
    return texture;
}

}  // namespace QZCommonLib
