// The shared parameters and animations of the unit explosions: the two fire
// line sets and the master animations of the core and of the fire lines.
// The battle session sets them up before play (after the effect store has
// loaded) and releases them when it ends, on the main thread while no
// explosion is being made; the singleton lives until the exit sweep. Parts
// copy what they need at construction, so the masters are never advanced.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/FireParam.h"
#include "game/3DEffect/UvAnimation.h"

#include <memory>

class UnitExplosionResource : public QZCommonLib::ISingleton<UnitExplosionResource>,
                              public QZCommonLib::IAutoTermination,
                              public EffectToolBox {
public:
    static UnitExplosionResource* getInstance() { return lazyInstance(); }

    // Builds both parameter sets and both animations unless they exist.
    void setupParams();
    // Deletes them (null afterwards); harmless when there are none.
    void release();

    // Two sheets, pictures 0 and 1 of the store's unit explosion set, 16
    // cells each, with the given frames.
    static std::unique_ptr<UvAnimation> explosionAnimation(const UvAnimationFrameList& frames);

    // Null outside setupParams .. release.
    std::unique_ptr<RadialFireParam> radialParams;
    std::unique_ptr<CrawlFireParam> crawlParams;
    std::unique_ptr<UvAnimation> coreAnimation;
    std::unique_ptr<UvAnimation> fireAnimation;

private:
    friend class QZCommonLib::ISingleton<UnitExplosionResource>;
    UnitExplosionResource() = default;
};
