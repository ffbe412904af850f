// One texture set of the effect resource store: a material per picture that
// matched the set's pattern, in name order, each owning its texture. Effects
// pick pictures by index, so the order of the names fixes which picture an
// effect uses.
#pragma once

#include "commonlib/models/Material.h"

#include <d3d9.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class EffectTextureSet {
public:
    // name says where the pictures come from, for the diagnostics.
    explicit EffectTextureSet(std::string name = {}) : name_(std::move(name)) {}
    EffectTextureSet(const EffectTextureSet&) = delete;
    EffectTextureSet& operator=(const EffectTextureSet&) = delete;

    // The entry, or null past the set: the effect then draws nothing there.
    // A missing index is written to stderr once per set and index (effects ask
    // every frame). Safe from any thread.
    const QZCommonLib::Material* at(size_t index) const;
    // The same entry for an effect that sets its colours and applies it (main
    // thread only).
    QZCommonLib::Material* at(size_t index) {
        return const_cast<QZCommonLib::Material*>(std::as_const(*this).at(index));
    }
    // The entry's texture; null past the set and for a picture that did not
    // load (its entry keeps its index without a texture).
    IDirect3DTexture9* texture(size_t index) const;

    size_t size() const { return materials_.size(); }
    bool empty() const { return materials_.empty(); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Loading and releasing, on the main thread while no effect exists.
    void append(std::unique_ptr<QZCommonLib::Material> material) { materials_.push_back(std::move(material)); }
    // Deletes every material with its texture.
    void clear() { materials_.clear(); }

private:
    std::string name_;
    std::vector<std::unique_ptr<QZCommonLib::Material>> materials_;
    mutable std::mutex reportedLock_;
    mutable std::set<size_t> reported_;
};
