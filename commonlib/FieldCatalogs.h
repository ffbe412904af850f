// The two catalogues a map reads with its field file: the map-object
// catalogue (with its attribute table and models) and the map-texture
// catalogue, both under the names the field file set (fieldCatalogNames).
#pragma once

#include "commonlib/CatalogProperty.h"
#include "commonlib/IFieldCatalogs.h"
#include "commonlib/MapObjectCatalog.h"

namespace QZCommonLib {

class FieldCatalogs : public IFieldCatalogs {
public:
    static constexpr const char* kTextureDirectory = "Resource\\field\\maptex\\";

    // Reads the attribute file and both catalogues; attribute-file errors throw.
    FieldCatalogs();

    // Registers the name and loads its models on first use (a missing model
    // file throws); -1 without an attribute row.
    int registerObject(const std::string& name) override;
    const MapObjectAttribute& objectAttribute(int index) const override { return objects_.attribute(index); }
    const BoundingBox& objectBox(int index) const override { return objects_.box(index); }
    // The texture names whose files exist.
    int textureCount() const override { return static_cast<int>(textures_.names.size()); }

    MapObjectCatalog& objects() { return objects_; }
    CatalogProperty& textures() { return textures_; }

private:
    MapObjectCatalog objects_;
    CatalogProperty textures_;
};

}  // namespace QZCommonLib
