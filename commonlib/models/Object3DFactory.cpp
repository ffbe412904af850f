/*
 * Picks a factory by the extension of a path and lets it build the model. Each factory enters
 * itself in one shared map from its base constructor, so defining a factory object is enough to
 * make its extension loadable. createObject3D looks the path's extension up in that map and passes
 * the whole path to the factory it finds.
 */
#include "commonlib/models/Object3DFactory.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/FileUtil.h"
#include "commonlib/base/ISingleton.h"
#include "commonlib/models/Object3D.h"

#include <map>
#include <stdexcept>
#include <strings.h>

namespace QZCommonLib {

namespace {

struct IgnoringCase {
    // Serves both registration and lookup, so ".gdt" finds the factory registered as ".GDT".
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// The registry, deleted by the exit sweep.
class valueHolder : public ISingleton<valueHolder>, public IAutoTermination {
public:
    static valueHolder* getInstance() { return lazyInstance(); }
    std::map<std::string, IObject3DFactory*, IgnoringCase> factories;

private:
    friend class ISingleton<valueHolder>;
    valueHolder() = default;
};

Object3D* createModel(const std::string& path) {
    return new Object3D(path.c_str());
}

// Built with this file's static objects, before main.
GDTObjectFactory gdtFactory;
GDSObjectFactory gdsFactory;

}  // namespace

IObject3DFactory::IObject3DFactory(std::string extension) : extension_(std::move(extension)) {
    // Uses the member, since the parameter has been moved from. The map holds a bare pointer and
    // does not own the factory, which must therefore outlive every lookup.
    valueHolder::getInstance()->factories.emplace(extension_, this);
}

IObject3D* GDTObjectFactory::create(const std::string& path) {
    return createModel(path);
}

IObject3D* GDSObjectFactory::create(const std::string& path) {
    return createModel(path);
}

IObject3D* createObject3D(const std::string& path) {
    const std::string extension = pathExtension(path);
    auto& factories = valueHolder::getInstance()->factories;
    const auto found = factories.find(extension);
    if (found == factories.end()) throw std::runtime_error("No model factory for '" + path + "'");
    return found->second->create(path);
}

}  // namespace QZCommonLib
