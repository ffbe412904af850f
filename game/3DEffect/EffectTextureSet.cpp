/*
 * Both lookups go through at, so a missing index gives null and one message whichever is asked;
 * the lock guards only reported_, since materials_ stays unchanged while effects exist.
 */
#include "game/3DEffect/EffectTextureSet.h"

#include <cstdio>

const QZCommonLib::Material* EffectTextureSet::at(size_t index) const {
    if (index < materials_.size()) return materials_[index].get();
    std::lock_guard hold(reportedLock_);
    if (reported_.insert(index).second)
        std::fprintf(stderr, "effect art: %s has no picture %zu (%zu loaded)\n", name_.c_str(), index,
                     materials_.size());
    return nullptr;
}

IDirect3DTexture9* EffectTextureSet::texture(size_t index) const {
    const QZCommonLib::Material* material = at(index);
    const QZCommonLib::Texture* texture = material != nullptr ? material->texture() : nullptr;
    return texture != nullptr ? texture->texture() : nullptr;
}
