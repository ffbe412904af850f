// The map-texture catalogue of a map: the names its catalogue file lists
// whose files exist, each with a material that gets its texture on first use.
#pragma once

#include "commonlib/resources/CatalogProperty.h"
#include "commonlib/textures/TexturedMaterial.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

// The texture quality the map textures are chosen by, as the settings publish
// it (the option's value before any repair; 2 until they do).
void setMapTextureQuality(int32_t quality);
int32_t mapTextureQuality();

class MapTextureCatalog : public CatalogProperty {
public:
    static constexpr const char* kDirectory = "Resource\\field\\maptex\\";

    ~MapTextureCatalog() override;
    void clear() override;
    // The base's load, then one untextured material per name.
    void load(const std::string& directory, const std::string& fileName) override;

    // Gives the name's material its texture, once: at texture quality 0 the
    // file "L_" + name, at 1 "M_" + name, else the name itself. A file that
    // is missing or cannot be read throws from the texture, after its box.
    void loadTexture(int index);
    // Null when the index is outside the catalogue.
    TexturedMaterial* material(int index) const;

    // The file loadTexture reads for the name at that texture quality.
    std::string texturePath(const std::string& name, int quality) const;

private:
    std::vector<std::unique_ptr<TexturedMaterial>> materials_;
    std::vector<bool> loaded_;
};

}  // namespace QZCommonLib
