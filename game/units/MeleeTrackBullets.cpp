/*
 * Carries out melee blows as bullets that do not fly: the damage goes straight to the target given
 * at construction. The blade's bullet settles everything in its first update, while the rod's is
 * stepped until the shooter's whip value falls or its time limit passes. Both set finished when
 * they are done, after which an update only adds to age.
 */
#include "game/units/MeleeTrackBullets.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/SlashHitEffectManager.h"
#include "game/units/CommandUnit.h"
#include "game/units/IBulletFactory.h"
#include "game/units/IVantorObject3D.h"
#include "game/units/UnitTable.h"

#include <cstring>
#include <initializer_list>

namespace {

D3DXVECTOR3 originOf(const D3DXMATRIX& m) { return {m._41, m._42, m._43}; }

// A null name matches nothing, and the early return keeps it away from strcmp, which must not be
// given null.
bool named(const char* name, std::initializer_list<const char*> names) {
    if (name == nullptr) return false;
    for (const char* candidate : names)
        if (std::strcmp(name, candidate) == 0) return true;
    return false;
}

}  // namespace

BladeTrackFakeBullet::BladeTrackFakeBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                           const D3DXVECTOR3& velocity, ICommandUnit* target)
    : SimpleBullet(shooter, weapon, start, velocity, target), target(target) {}

void BladeTrackFakeBullet::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    age += dt;
    if (finished) return;
    if (shooter == nullptr) {
        finished = true;
        return;
    }
    D3DXMATRIX from, to;
    // The segment's ends go into the bullet's own previousPosition and position, so the hit sound
    // below plays at node 1.
    previousPosition = originOf(*shooter->getWorldMatrix(&from, 0, -1));
    position = originOf(*shooter->getWorldMatrix(&to, 1, -1));
    applyDamage(target, power, false);
    if (sideMode != 5 && target != nullptr) {
        if (factory != nullptr) factory->playHitSound(position);
        const char* hit = weapon->hitEffect != nullptr ? weapon->hitEffect->name : nullptr;
        if (named(hit, {"SLASH-V_HIT", "SLASH-H_HIT", "SLASH-P_HIT"}))
            list.add(new HeatSlashHitEffectManager(shooter, target, weapon));
        else if (named(hit, {"SABER-PIN-V_HIT", "SABER-PIN-P_HIT", "SABER-YEL-H_HIT", "SABER-YEL-P_HIT",
                             "SABER-YEL-V_HIT"}))
            list.add(new SaberSlashHitEffectManager(shooter, target, weapon));
        // 3 reports a blow on the shooter's own side, 2 one on another side.
        shooter->setLastShotResult(shooter->getSide() == target->getSide() ? 3 : 2);
    }
    finished = true;
}

HeatRodTrackFakeBullet::HeatRodTrackFakeBullet(ICommandUnit* shooter, const WeaponSpec& weapon,
                                               const D3DXVECTOR3& start, const D3DXVECTOR3& velocity,
                                               ICommandUnit* target)
    : SimpleBullet(shooter, weapon, start, velocity, target), target(target) {}

void HeatRodTrackFakeBullet::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    age += dt;
    if (finished) return;
    // A shooter that is not a CommandUnit gives null here and takes the last branch, which ends
    // the bullet without a blow.
    auto* striker = dynamic_cast<CommandUnit*>(shooter);
    if (striker != nullptr && striker->isActive() && target != nullptr && target->isActive()) {
        if (sideMode == 3) {
            finished = true;
            return;
        }
        IVantorObject3D* model = striker->getModel();
        const float phase = model != nullptr ? model->getWhipValue() : 0;
        // With whip values of 0.3, 0.7 and then 0.1 the blow lands on the third update. Without a
        // model the phase stays 0 and never falls, so the age limit triggers it.
        if (lastRodPhase > phase || age > kStrikeAge) {
            applyDamage(target, power, false);
            if (factory != nullptr) factory->playHitSound(striker->position);
            list.add(new HeatSlashHitEffectManager(shooter, target, weapon));
            finished = true;
        }
        lastRodPhase = phase;
    } else if (age > kStrikeAge) {
        // With a fighter missing or inactive the bullet waits out the limit and ends without
        // damage.
        finished = true;
    }
}
