// The fire lines of a unit explosion: lines of billboards thrown out round
// the unit at even angles, each line's billboards igniting as a fire front
// runs out along it at the line's length per second, then growing, rising
// and burning out. Radial lines are flat and long, crawl lines steeper and
// shorter; the parameter set says which.
#pragma once

#include "game/3DEffect/AbstractExplosionEffect.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/BillboardParticle.h"
#include "game/3DEffect/UvAnimation.h"

#include <memory>
#include <vector>

class AbstractFireParam;

class RadialFireLine : public AbstractExplosionEffect {
public:
    // Takes its own copy of the animation: explosions never share a clock.
    RadialFireLine(const D3DXVECTOR3& position, const AbstractFireParam& params, const UvAnimation& animation);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    int lines() const { return lines_; }
    float spacing() const { return spacing_; }
    // Line m's direction, scaled to the line length.
    const D3DXVECTOR3& lineDirection(int m) const { return directions_[static_cast<size_t>(m)]; }
    // Positions relative to the emitter.
    const std::vector<BillboardParticle>& particles() const { return particles_; }
    bool ignited(size_t i) const { return ignited_[i] != 0; }
    const UvAnimation& animation() const { return animation_; }

private:
    int lines_ = 0;
    int perLine_ = 0;
    float spacing_ = 0;
    std::vector<D3DXVECTOR3> directions_;
    std::vector<BillboardParticle> particles_;
    std::vector<char> ignited_;
    UvAnimation animation_;
    std::unique_ptr<BasicBillboardEffect> billboards_;
    std::vector<BillboardParticle> drawn_;
};

// The same rules; only the parameter set differs.
class CrawlFireLine : public RadialFireLine {
public:
    using RadialFireLine::RadialFireLine;
};
