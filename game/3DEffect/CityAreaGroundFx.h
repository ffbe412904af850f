// The two parts of a city-area ground impact besides its spark bursts: a
// flash standing over the hit and a jet of billboards thrown out of it in
// streams. Made by the city-area spawner on the logic thread; update runs
// there too, onSnapshot copies what the draw reads on the main thread.
#pragma once

#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/BillboardParticle.h"
#include "game/3DEffect/HitGroundFx.h"
#include "game/3DEffect/UvAnimation.h"

#include <cstddef>
#include <vector>

// One additive billboard of size 10 Z a third of its size above the hit,
// playing the 16-cell flash sheet, drawn twice over.
class CityAreaFlashFx : public AbstractHitGroundFx {
public:
    // The city-area picture it shows.
    static constexpr size_t kPicture = 0;

    CityAreaFlashFx(const GroundHitInfo& info, QZCommonLib::AutonomousObjectList& list);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    const BillboardParticle& getParticle() const { return particle; }
    const BasicBillboardEffect& getBillboard() const { return billboard; }

private:
    BillboardParticle particle;
    BasicBillboardEffect billboard{1};
    UvAnimation animation;
};

// int(10 M) streams of int(10 M) additive billboards each: every stream
// leaves a point near the hit, half along a random upward direction and half
// along the mirrored bullet direction, and falls; its billboards leave one
// after another within 0.1 s.
class CityAreaSparkAFx : public AbstractHitGroundFx {
public:
    static constexpr size_t kPicture = 1;

    CityAreaSparkAFx(const GroundHitInfo& info, QZCommonLib::AutonomousObjectList& list);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    int32_t getStreamCount() const { return streamCount; }
    int32_t getPerStream() const { return perStream; }
    // Stream after stream.
    const std::vector<BillboardParticle>& getParticles() const { return particles; }
    const std::vector<BillboardParticle>& getDrawnParticles() const { return drawnParticles; }
    const UvAnimation& getAnimation() const { return animation; }

private:
    int32_t streamCount;
    int32_t perStream;
    BasicBillboardEffect billboards;
    std::vector<BillboardParticle> particles;
    UvAnimation animation;
    // The snapshot's copy, with each billboard's frame.
    std::vector<BillboardParticle> drawnParticles;
};
