// The fire and smoke animations every muzzle effect shares, built from the
// effect resource store: one square sheet of 16 cells each. A singleton that
// lives until the exit sweep; the battle set-up loads it after the store and
// unloads it when the battle ends, while no muzzle effect exists.
//
// load may also run on the logic thread for an effect made before the
// set-up loaded the resource: it builds the animations exactly once and a
// caller sees them only once all four are complete.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/UvAnimation.h"

#include <atomic>
#include <memory>
#include <mutex>

class MuzzleShareResource : public QZCommonLib::ISingleton<MuzzleShareResource>,
                            public QZCommonLib::IAutoTermination,
                            public EffectToolBox {
public:
    // Built empty on the first call.
    static MuzzleShareResource* getInstance() { return lazyInstance(); }

    // Builds the four animations unless they are built. An animation whose
    // picture the store lacks stays empty (no frames: whatever uses it ends at
    // once); the store reports the missing picture once.
    void load();
    // Deletes the animations; harmless when nothing is loaded.
    void unload();
    bool isLoaded() const { return loaded_.load(std::memory_order_acquire); }

    // Null until loaded. Not drawn by any effect: fire8.
    UvAnimation* fire8() const { return fire8_.get(); }
    UvAnimation* fire9() const { return fire9_.get(); }
    UvAnimation* graySmokeAnimation() const { return graySmoke_.get(); }
    UvAnimation* whiteSmokeAnimation() const { return whiteSmoke_.get(); }

private:
    friend class QZCommonLib::ISingleton<MuzzleShareResource>;
    MuzzleShareResource() = default;
    ~MuzzleShareResource() override;

    std::unique_ptr<UvAnimation> fire8_, fire9_, graySmoke_, whiteSmoke_;
    std::mutex building_;
    std::atomic<bool> loaded_{false};
};
