// One effect file of "Resource/effect/fx/", loaded onto the framework's
// device and owned until the manager goes.
#pragma once

#include <d3dx9effect.h>

#include <string>

namespace QZCommonLib {

// The folder of the effect files.
extern const char* const effectFolder;

class CFxObjectManager {
public:
    CFxObjectManager() = default;
    virtual ~CFxObjectManager();
    CFxObjectManager(const CFxObjectManager&) = delete;
    CFxObjectManager& operator=(const CFxObjectManager&) = delete;

    // Reads effectFolder + name through the pack streams and makes the effect
    // (replacing one loaded before). An empty name throws the C string
    // "strFileName is empty."; a file that does not open or an effect that
    // does not build shows an error box and answers false, with no effect.
    bool load(const std::string& name);

    // Null when nothing is loaded or the effect has no such name.
    D3DXHANDLE techniqueByName(const char* name) const;
    D3DXHANDLE parameterByName(const char* name) const;

    ID3DXEffect* effect() const { return effect_; }

private:
    ID3DXEffect* effect_ = nullptr;
};

}  // namespace QZCommonLib
