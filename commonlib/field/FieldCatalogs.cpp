/*
 * Reads a map's object and texture catalogues under the names set at that moment, and loads an
 * object's models only once its name is registered.
 */
#include "commonlib/field/FieldCatalogs.h"

#include "commonlib/field/FieldFile.h"

namespace QZCommonLib {

FieldCatalogs::FieldCatalogs() {
    objects_.readCatalog(fieldCatalogNames().objects);
    textures_.load(MapTextureCatalog::kDirectory, fieldCatalogNames().textures);
}

int FieldCatalogs::registerObject(const std::string& name) {
    const int index = objects_.registerName(name);
    if (index >= 0) objects_.loadModel(index);
    return index;
}

}  // namespace QZCommonLib
