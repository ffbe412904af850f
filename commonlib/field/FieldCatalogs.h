// The two catalogues a map reads with its field file: the map-object
// catalogue (with its attribute table and models) and the map-texture
// catalogue, both under the names the field file set (fieldCatalogNames).
#pragma once

#include "commonlib/resources/CatalogProperty.h"
#include "commonlib/field/IFieldCatalogs.h"
#include "commonlib/field/MapObjectCatalog.h"
#include "commonlib/field/MapTextureCatalog.h"

namespace QZCommonLib {

class FieldCatalogs : public IFieldCatalogs {
public:
    // Reads the attribute file and both catalogues; attribute-file errors throw.
    FieldCatalogs();

    // Registers the name and loads its models on first use (a missing model
    // file throws); -1 without an attribute row.
    int registerObject(const std::string& name) override;
    const MapObjectAttribute& objectAttribute(int index) const override { return objects_.attribute(index); }
    const BoundingBox& objectBox(int index) const override { return objects_.box(index); }
    // The texture names whose files exist.
    int textureCount() const override { return static_cast<int>(textures_.names.size()); }
    MapObject3D* objectModels(int index) const override { return objects_.models(index); }
    void loadTexture(int index) override { textures_.loadTexture(index); }
    SimpleMaterial* textureMaterial(int index) const override { return textures_.material(index); }

    MapObjectCatalog& objects() { return objects_; }
    MapTextureCatalog& textures() { return textures_; }

private:
    MapObjectCatalog objects_;
    MapTextureCatalog textures_;
};

}  // namespace QZCommonLib
