/*
 * Keeps models, boxes and attribute pointers in tables that run parallel to the catalogue's names,
 * so one index serves them all. Names enter through readCatalog or registerName, which size the
 * tables; loadModel can fill a slot only after that.
 */
#include "commonlib/field/MapObjectCatalog.h"

#include "commonlib/resources/ArcStream.h"

namespace QZCommonLib {

namespace {

std::map<std::string, MapObjectAttribute> readAttributeFile() {
    iweakstream in(kMapObjectAttributeFile, std::ios::in);
    return readMapObjectAttributes(in);
}

}  // namespace

MapObjectCatalog::MapObjectCatalog() : MapObjectCatalog(readAttributeFile()) {}

MapObjectCatalog::MapObjectCatalog(std::map<std::string, MapObjectAttribute> attributes)
    : attributes_(std::move(attributes)) {}

MapObjectCatalog::~MapObjectCatalog() = default;

bool MapObjectCatalog::accept(const std::string& name) { return attributes_.count(name) != 0; }

// The attribute table stays, so the catalogue can be filled again afterwards.
void MapObjectCatalog::clear() {
    models_.clear();
    boxes_.clear();
    attributeOf_.clear();
    CatalogProperty::clear();
}

void MapObjectCatalog::readCatalog(const std::string& fileName) {
    load(kDirectory, fileName);
    sizeTables();
}

void MapObjectCatalog::sizeTables() {
    models_.resize(names.size());
    boxes_.resize(names.size());
    attributeOf_.resize(names.size());
    // These pointers lead into attributes_, whose map nodes stay put, so they hold as long as its
    // rows are not erased. A name without a row would make at() throw.
    for (std::size_t k = 0; k < names.size(); ++k) attributeOf_[k] = &attributes_.at(names[k]);
}

int MapObjectCatalog::registerName(const std::string& name) {
    const auto known = nameIndex.find(name);
    if (known != nameIndex.end()) return known->second;
    if (!accept(name)) return -1;
    // The size before appending is the new index; nameIndex and names must grow together to keep
    // it true.
    const int index = static_cast<int>(names.size());
    nameIndex[name] = index;
    names.push_back(name);
    values.push_back(name);
    sizeTables();
    return index;
}

void MapObjectCatalog::loadModel(int index) {
    const auto k = static_cast<std::size_t>(index);
    if (models_[k] != nullptr) return;
    models_[k] = std::make_unique<MapObject3D>(kDirectory, *attributeOf_[k]);
    // Without a stage-0 model the box keeps its default value.
    if (IObject3D* stage0 = models_[k]->model(0)) boxes_[k] = *stage0->boundingBox();
}

}  // namespace QZCommonLib
