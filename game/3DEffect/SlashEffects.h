// The five parts a slash hit spawns along its path. Main streaks and energy
// sparks stay where the struck unit was when they were made; explosions,
// particles and plasma flecks follow the unit's drawn position. Each lives
// until its animation has played once.
#pragma once

#include "game/3DEffect/AbstractSlashEffect.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/FixedBillboardEffect.h"
#include "game/3DEffect/UvAnimation.h"

#include <memory>

// A streak along the path from the point, flying along it.
class SlashMainEffect : public AbstractSlashEffect {
public:
    // The animation is owned from now on.
    SlashMainEffect(const SlashContext& context, const D3DXVECTOR3& point, const SlashStreakParam& param,
                    std::unique_ptr<UvAnimation> animation);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    const D3DXVECTOR3& position() const { return position_; }
    const D3DXVECTOR3& direction() const { return direction_; }
    const UvAnimation& animation() const { return *animation_; }
    const FixedBillboardEffect& billboard() const { return billboard_; }

protected:
    // For the energy sparks, which hold their own animation and hand it over
    // with useAnimation.
    SlashMainEffect(const SlashContext& context, const D3DXVECTOR3& point);
    void useAnimation(UvAnimation* animation);

    D3DXVECTOR3 position_;
    D3DXVECTOR3 direction_{0, 0, 0};
    float halfLength_ = 0;
    float speed_ = 0;
    FixedBillboardEffect billboard_;

private:
    std::unique_ptr<UvAnimation> owned_;
    UvAnimation* animation_ = nullptr;
};

// A spark of energy: a streak of its own half length, flying along the path
// (or back), tilted at random about the line of the blow.
class SlashEnergyEffect : public SlashMainEffect {
public:
    SlashEnergyEffect(const SlashContext& context, const D3DXVECTOR3& point, const SlashEnergyParam& param);

private:
    UvAnimation ownAnimation_;
};

// A billboard scattered round the point that drifts, grows and is drawn
// where the struck unit is drawn: the common part of the explosions and the
// particles.
class SlashDriftEffect : public AbstractSlashEffect {
public:
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

    const D3DXVECTOR3& position() const { return position_; }
    const UvAnimation& animation() const { return *animation_; }

protected:
    // The animation is owned from now on.
    SlashDriftEffect(const SlashContext& context, const D3DXVECTOR3& point, float scatter,
                     std::unique_ptr<UvAnimation> animation);
    // The quad of the current frame with the colour, and what the draw reads.
    void snapshot(float red, float green, float blue, float alpha);
    // The quad about its drawn position, moved by the struck unit's drawn position.
    void drawAt(float roll, bool additive, int repeat);

    D3DXVECTOR3 position_;
    D3DXVECTOR3 direction_{0, 0, 0};
    float size_ = 0;
    float growRate_ = 0;
    float speed_ = 0;

private:
    std::unique_ptr<UvAnimation> animation_;
    BasicBillboardEffect billboard_{1};
    D3DXVECTOR3 drawnPosition_{0, 0, 0};
};

// A small explosion that drifts back along the path, tilted about the line
// of the blow, grows and rolls.
class SlashExplosionEffect : public SlashDriftEffect {
public:
    SlashExplosionEffect(const SlashContext& context, const D3DXVECTOR3& point, const SlashExplosionParam& param,
                         std::unique_ptr<UvAnimation> animation);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

private:
    float rollAngle_ = 0;
    float rollRate_ = 0;
    float alpha_ = 0;
    float drawnRoll_ = 0;
};

// A fleck drifting in a random direction about the line of the blow.
class SlashParticleEffect : public SlashDriftEffect {
public:
    SlashParticleEffect(const SlashContext& context, const D3DXVECTOR3& point, const SlashParticleParam& param,
                        std::unique_ptr<UvAnimation> animation);

    void onSnapshot() override;
    void drawTranslucent() override;

protected:
    SlashParticleParam param_;
};

// A particle whose every draw picks additive or plain blending at random.
class SlashPlasmaEffect : public SlashParticleEffect {
public:
    using SlashParticleEffect::SlashParticleEffect;

    void drawTranslucent() override;
};
