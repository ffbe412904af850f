// The shared cache of named textures of the 2D screens and some 3D parts:
// one texture per file name, counted per get, with extra copies of the same
// file at explicit sizes kept beside it.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "commonlib/base/ISingleton.h"

#include <d3d9.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace QZCommonLib {

// A cache entry: the texture and the copies made from the same file.
struct TextureParameter {
    IDirect3DTexture9* texture = nullptr;
    std::vector<IDirect3DTexture9*> copies;
    virtual ~TextureParameter() = default;  // the manager releases the textures
};

// get, loadSizedCopy and release may run on the main thread and on the
// background loader: each holds the manager's (re-entrant) lock throughout.
class TextureManager : public ISingleton<TextureManager>, public IAutoTermination, public CriticalSection {
public:
    static TextureManager* getInstance() { return lazyInstance(); }
    // Releases every cached texture and copy.
    ~TextureManager() override;

    // The named texture, loaded on first use; each call counts one user.
    // Null (nothing counted) when it cannot be loaded.
    IDirect3DTexture9* get(const std::string& name, IDirect3DDevice9* device);
    // A further texture of the file at width x height with filter, kept with
    // the name's entry and counted as one more user of it (also when only the
    // copy fails). Null when the file cannot be loaded.
    IDirect3DTexture9* loadSizedCopy(const std::string& name, IDirect3DDevice9* device, UINT width, UINT height,
                                     DWORD filter);
    // One user less; the last one releases the texture and its copies. False
    // when the name is not cached.
    bool release(const std::string& name);

    // Gates DXT5 for managed textures (the settings' compression allowed).
    void setCompression(bool allowed);
    // Files whose names contain fragment are never compressed.
    void excludeFromCompression(const std::string& fragment);

    // The loader of get and loadSizedCopy: the file at its own size (exact
    // when a side is not a power of two) or at the given one; one level,
    // DXT5 when allowed, both sides powers of two above 64, supported and not
    // excluded, else A8R8G8B8; managed. Error boxes for an unreadable image or
    // a failed creation; null then and when the file does not open or there
    // is no device.
    IDirect3DTexture9* loadTexture(IDirect3DDevice9* device, const std::string& name, bool allowCompression,
                                   DWORD filter, std::optional<std::pair<UINT, UINT>> size = std::nullopt);

private:
    friend class ISingleton<TextureManager>;
    TextureManager() = default;

    bool excluded(const std::string& name) const;

    std::map<std::string, TextureParameter> entries_;
    std::map<IDirect3DTexture9*, int32_t> counts_;
    bool compression_ = false;
    std::set<std::string> excluded_;
};

}  // namespace QZCommonLib
