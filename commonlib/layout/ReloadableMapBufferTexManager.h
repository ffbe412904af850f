// The reloadable layout buffers, so that every layout atlas can be given back
// before a battle and loaded again after it.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/CriticalSection.h"
#include "commonlib/base/ISingleton.h"

#include <set>

namespace QZCommonLib {

class CMapBuffer;

class ReloadableMapBufferTexManager : public ISingleton<ReloadableMapBufferTexManager>,
                                      public IAutoTermination,
                                      public CriticalSection {
public:
    static ReloadableMapBufferTexManager* getInstance() { return lazyInstance(); }
    // Null once the exit sweep has deleted the manager: buffers that outlive
    // it have nothing to unregister from.
    static ReloadableMapBufferTexManager* existingInstance() { return liveInstance(); }

    void registerBuffer(CMapBuffer* buffer);
    void unregisterBuffer(CMapBuffer* buffer);

    // Releases the texture of every registered buffer.
    void releaseAll();
    // Loads the stored texture again for every buffer that has none, when the
    // framework has a device.
    void reloadAll();

private:
    friend class ISingleton<ReloadableMapBufferTexManager>;
    ReloadableMapBufferTexManager() = default;

    std::set<CMapBuffer*> buffers_;
};

}  // namespace QZCommonLib
