// The clash of two locked blades, as the blade-clash bullet factory makes it:
// a bullet that hits nothing and draws nothing, but lives in the battle's
// object list for up to 2.5 s while it plays a fixed timeline of flashes,
// energy streaks and sparks between the two fighters. The timeline ends at
// once (what it spawned plays out) when either fighter is no longer active.
//
// Built and updated on the battle logic thread; the spawned effects go to
// the list the update receives.
#pragma once

#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/TsubazeriEffects.h"
#include "game/3DEffect/UvAnimation.h"
#include "game/units/AbstractBullet.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

class AbstractTsubazeriEffectManager : public AbstractBullet, public EffectToolBox {
public:
    // The longest the timeline runs.
    static constexpr float kDuration = 2.5f;

    // The bullet part from the factory's arguments; the anchor (0, 14.5, 0)
    // and the tail (0, 8, 5) turned by the shooter's heading.
    AbstractTsubazeriEffectManager(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                   const D3DXVECTOR3& start, const D3DXVECTOR3& velocity);

    void draw() override {}

    const TsubazeriContext& context() const { return context_; }
    float elapsed() const { return elapsed_; }

protected:
    TsubazeriContext context_;
    D3DXVECTOR3 anchorCopy;  // the centre every spawned effect is given
    float elapsed_ = 0;
};

class TsubazeriHitEffectManager : public AbstractTsubazeriEffectManager {
public:
    // The emitters, in the order each tick checks them.
    enum Emitter : int32_t { kSparks, kEnergy1, kEnergy2, kFlashA1, kFlashA2, kFlashB, kFlashC, kEmitterCount };

    using AbstractTsubazeriEffectManager::AbstractTsubazeriEffectManager;

    // elapsed += dt; ends when a fighter is not active, every emitter is done
    // or the duration has passed. Then every emitter that is not done and
    // whose next spawn time has come spawns one effect (spawning runs in the
    // tick that ends the timeline too).
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

    // The emitter's spawn times in seconds since the clash.
    static std::span<const float> spawnTimes(Emitter emitter);
    int32_t spawned(Emitter emitter) const { return counters[emitter]; }
    bool emitterDone(Emitter emitter) const { return done[emitter]; }

private:
    // The emitter's next effect, its animation made from the clash art.
    AbstractTsubazeriEffect* makeEffect(Emitter emitter, int32_t spawn) const;
    // Square sheets of the clash art's entries, cells each.
    std::unique_ptr<UvAnimation> squareAnimation(std::initializer_list<size_t> entries, int32_t cells,
                                                 const UvAnimationFrameList& frames) const;
    // One grid sheet of the entry, columns x rows, laid a quarter turn.
    std::unique_ptr<UvAnimation> gridAnimation(size_t entry, int32_t columns, int32_t rows,
                                               const UvAnimationFrameList& frames) const;

    int32_t counters[kEmitterCount] = {};
    bool done[kEmitterCount] = {};
};
