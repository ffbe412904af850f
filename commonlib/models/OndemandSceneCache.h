// Models by exact name, loaded on first request and kept until cleared.
#pragma once

#include "commonlib/models/IObject3D.h"

#include <map>
#include <memory>
#include <string>

namespace QZCommonLib {

class OndemandSceneCache {
public:
    OndemandSceneCache() = default;
    ~OndemandSceneCache();
    OndemandSceneCache(const OndemandSceneCache&) = delete;
    OndemandSceneCache& operator=(const OndemandSceneCache&) = delete;

    // The stored model, or a new one: a detail-level script when the name
    // holds ".lod" or ".LOD", else by its extension (trailing separators
    // stripped). A load that throws stores nothing and passes the error on.
    IObject3D* get(const char* name);
    // Deletes every stored model.
    void clear();

private:
    std::map<std::string, std::unique_ptr<IObject3D>> models_;
};

}  // namespace QZCommonLib
