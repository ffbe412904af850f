// The status visuals made of particle effects: attack up (a cloud of
// sparks), the indomitable spirit (the same cloud in the item's colours),
// speed up (an inner and an outer jet behind the unit), speed down (grey
// puffs spiralling in), accuracy up (a helix rising round the unit) and down
// (one sinking). Each takes (unit, the battle's object list, magnitude),
// builds its particle effects and hands them to the list; the caller then
// adds the controller to the same list. Threads and ownership as in
// AbstractUnitEffect.h.
#pragma once

#include "game/3DEffect/AbstractUnitEffect.h"

#include <cstdint>
#include <utility>
#include <vector>

class BasicParticleParam;
namespace QZCommonLib {
class Material;
}

// What the particle kinds share: fadeOut stops every particle effect, and
// resize shows 20 + 0.8 |m| % of each one's particles.
class AbstractParticleUnitEffect : public AbstractUnitEffect {
public:
    void fadeOut() override;
    void resize(float magnitude) override;

protected:
    using AbstractUnitEffect::AbstractUnitEffect;
    // Keeps a particle effect on param over the points, at percent of its particles.
    void keepParticles(BasicParticleParam* param, const std::vector<D3DXVECTOR3>& points, float percent);
};

// The spark cloud of attack up and the indomitable spirit: 25 points in a
// cube round the unit, 40 + 0.6 |m| % of the particles shown.
class AbstractSparkCloudEffect : public AbstractParticleUnitEffect {
public:
    void resize(float magnitude) override;

protected:
    using Pictures = std::vector<std::pair<const QZCommonLib::Material*, int32_t>>;
    using AbstractParticleUnitEffect::AbstractParticleUnitEffect;
    // The cloud within the unit's radius / spreadDivisor of it.
    void buildCloud(float magnitude, float spreadDivisor, const Pictures& pictures);
};

class UnitEffect_AttackUp : public AbstractSparkCloudEffect {
public:
    UnitEffect_AttackUp(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
};

class UnitEffect_IndomitableSpilit : public AbstractSparkCloudEffect {
public:
    UnitEffect_IndomitableSpilit(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
};

class UnitEffect_SpeedUp : public AbstractParticleUnitEffect {
public:
    UnitEffect_SpeedUp(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
    void resize(float magnitude) override;
};

class UnitEffect_SpeedDown : public AbstractParticleUnitEffect {
public:
    UnitEffect_SpeedDown(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
    void resize(float magnitude) override;
};

class UnitEffect_HitPerUp : public AbstractParticleUnitEffect {
public:
    UnitEffect_HitPerUp(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
};

class UnitEffect_HitPerDown : public AbstractParticleUnitEffect {
public:
    UnitEffect_HitPerDown(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
};
