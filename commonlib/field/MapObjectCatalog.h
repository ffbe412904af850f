// The map-object catalogue of a map: the names its catalogue file lists that
// have an attribute row, each with its attribute, its models (loaded on first
// use) and the collision box of its stage-0 model.
#pragma once

#include "commonlib/maths/BoundingBox.h"
#include "commonlib/resources/CatalogProperty.h"
#include "commonlib/field/MapObject3D.h"
#include "commonlib/field/MapObjectAttribute.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

class MapObjectCatalog : public CatalogProperty {
public:
    static constexpr const char* kDirectory = "Resource\\field\\mapobjects\\";

    // Reads the attribute file (kMapObjectAttributeFile; its errors throw).
    MapObjectCatalog();
    // Uses the given attribute table.
    explicit MapObjectCatalog(std::map<std::string, MapObjectAttribute> attributes);
    ~MapObjectCatalog() override;

    // Admits the names that have an attribute row.
    bool accept(const std::string& name) override;
    void clear() override;

    // Reads the catalogue file of that name from kDirectory and sizes the
    // per-name tables.
    void readCatalog(const std::string& fileName);
    // The name's index, appending it when the catalogue lacks it and accept
    // admits it; -1 otherwise.
    int registerName(const std::string& name);
    // Loads the models of the index (once) and takes its collision box;
    // a missing model file throws.
    void loadModel(int index);

    const MapObjectAttribute& attribute(int index) const { return *attributeOf_[static_cast<std::size_t>(index)]; }
    const BoundingBox& box(int index) const { return boxes_[static_cast<std::size_t>(index)]; }
    MapObject3D* models(int index) const { return models_[static_cast<std::size_t>(index)].get(); }

private:
    void sizeTables();

    std::vector<std::unique_ptr<MapObject3D>> models_;
    std::vector<BoundingBox> boxes_;
    std::vector<const MapObjectAttribute*> attributeOf_;
    std::map<std::string, MapObjectAttribute> attributes_;
};

}  // namespace QZCommonLib
