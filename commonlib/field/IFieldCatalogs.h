// What the terrain asks of its two catalogues: the map-object names with
// their attribute rows and collision boxes, and the number of map-texture
// names. The catalogues themselves belong with the map objects' models and
// the ground's textures; the terrain sees only this face.
#pragma once

#include "commonlib/maths/BoundingBox.h"
#include "commonlib/field/MapObjectAttribute.h"

#include <string>

namespace QZCommonLib {

class MapObject3D;
class SimpleMaterial;

class IFieldCatalogs {
public:
    virtual ~IFieldCatalogs() = default;

    // The catalogue index of a map-object name, registered on first use; -1
    // when the name has no attribute row (the object is then dropped).
    virtual int registerObject(const std::string& name) = 0;
    // Attribute row and collision box (in the object's frame) of an index
    // registerObject returned.
    virtual const MapObjectAttribute& objectAttribute(int index) const = 0;
    virtual const BoundingBox& objectBox(int index) const = 0;

    // Map-texture names in the catalogue; a block's texture index is used only
    // when it is below this.
    virtual int textureCount() const = 0;

    // Drawing (main thread). The models of an object index; null draws nothing.
    virtual MapObject3D* objectModels(int) const { return nullptr; }
    // Gives a texture index's material its texture, once.
    virtual void loadTexture(int) {}
    // The material of a texture index; null: the ground's own.
    virtual SimpleMaterial* textureMaterial(int) const { return nullptr; }
};

}  // namespace QZCommonLib
