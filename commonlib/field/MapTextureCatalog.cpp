/*
 * Keeps one material per catalogue name, in arrays that run parallel to names, and reads a texture
 * from disk only when its index is first asked for, at the process-wide quality in force at that
 * moment.
 */
#include "commonlib/field/MapTextureCatalog.h"

#include <atomic>

namespace QZCommonLib {

namespace {
std::atomic<int32_t> quality{2};
}  // namespace

void setMapTextureQuality(int32_t value) { quality = value; }
int32_t mapTextureQuality() { return quality; }

MapTextureCatalog::~MapTextureCatalog() = default;

void MapTextureCatalog::clear() {
    materials_.clear();
    loaded_.clear();
    CatalogProperty::clear();
}

void MapTextureCatalog::load(const std::string& directory, const std::string& fileName) {
    CatalogProperty::load(directory, fileName);
    materials_.resize(names.size());
    for (auto& material : materials_) {
        // resize adds null slots; a slot that already holds a material keeps it.
        if (material == nullptr) material = std::make_unique<TexturedMaterial>();
    }
    loaded_.resize(names.size(), false);
}

std::string MapTextureCatalog::texturePath(const std::string& name, int quality) const {
    const char* prefix = quality == 0 ? "L_" : quality == 1 ? "M_" : "";
    return directory + prefix + name;
}

void MapTextureCatalog::loadTexture(int index) {
    // material does the range check, so the indexing after it stays inside the arrays.
    if (material(index) == nullptr || loaded_[static_cast<std::size_t>(index)]) return;
    const std::string path = texturePath(names[static_cast<std::size_t>(index)], mapTextureQuality());
    materials_[static_cast<std::size_t>(index)]->setTexture(std::make_unique<Texture>(path.c_str(), false, 0));
    // Set only once the texture exists: a throw above leaves the index unloaded, and the next call
    // tries again.
    loaded_[static_cast<std::size_t>(index)] = true;
}

TexturedMaterial* MapTextureCatalog::material(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= materials_.size()) return nullptr;
    return materials_[static_cast<std::size_t>(index)].get();
}

}  // namespace QZCommonLib
