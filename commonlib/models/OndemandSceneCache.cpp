/*
 * Caches loaded models under the exact name requested and owns them; callers get bare pointers
 * that stay valid until clear() or the cache's destruction.
 */
#include "commonlib/models/OndemandSceneCache.h"

#include "commonlib/base/FileUtil.h"
#include "commonlib/models/LODObject3D.h"
#include "commonlib/models/Object3DFactory.h"

namespace QZCommonLib {

OndemandSceneCache::~OndemandSceneCache() {
    clear();
}

IObject3D* OndemandSceneCache::get(const char* name) {
    // The key keeps its letter case and trailing separators, so two spellings of one path load two
    // models.
    const std::string key(name);
    const auto found = models_.find(key);
    if (found != models_.end()) return found->second.get();
    std::unique_ptr<IObject3D> model;
    if (key.find(".lod") != std::string::npos || key.find(".LOD") != std::string::npos)
        model.reset(loadLODScript(name));
    else
        model.reset(createObject3D(withoutTrailingSeparators(key)));
    // Taken before the move below, which leaves model null.
    IObject3D* result = model.get();
    models_.emplace(key, std::move(model));
    return result;
}

void OndemandSceneCache::clear() {
    models_.clear();
}

}  // namespace QZCommonLib
