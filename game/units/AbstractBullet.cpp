/*
 * Carries what bullets have in common: finding what they hit, working out the damage, telling the
 * shooter the result and drawing a marker on the map. A hit test works on the segment from
 * previousPosition to position, and findHitTarget moves position to the point of impact.
 * strikeUnit then plays the sound, applies the damage and reports the shot from that state.
 * sideMode decides which units can be hit, and in applyDamage the value 5 sends the damage to the
 * target's shield.
 */
#include "game/units/AbstractBullet.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/FrameworkDevice.h"
#include "commonlib/textures/Texture.h"
#include "game/3DEffect/HitGroundFx.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/app/Preference.h"
#include "game/battle/CurrentBattle.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/ICardEffectObject.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/cards/PilotRecord.h"
#include "game/cards/SpecialProcess.h"
#include "game/units/BattleLog.h"
#include "game/units/CardTerms.h"
#include "game/units/IBulletFactory.h"
#include "game/units/ICommandUnit.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/UnitTable.h"

#include <cp932.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

constexpr float kDegree = 0.017453292f;

// Building a std::string from a null pointer is undefined, so missing names become empty text.
const char* textOr(const char* text) { return text != nullptr ? text : ""; }

// A type outside 0 to 4 is logged as NONE. Index 4, BEAM, is the same value applyDamage tests for
// its beam factor.
const char* kindTextOf(int32_t bulletType) {
    static const char* const kinds[] = {"NONE", "MG", "MIS", "BZ", "BEAM"};
    return bulletType >= 0 && bulletType < 5 ? kinds[bulletType] : kinds[0];
}

// The sum is floored at -100, so effects adding up to -140 count as -100. There is no upper limit
// here; applyDamage clamps the combined total.
float effectSum(ICommandUnit* unit, int key) {
    CardEffectObjectList* effects = unit->getCardEffects();
    return effects != nullptr ? std::max(effects->sumParameter(key, 0), -100.0f) : 0;
}

std::vector<ICardEffectObject*> effectsOf(ICommandUnit* unit, const std::string& name) {
    CardEffectObjectList* effects = unit->getCardEffects();
    return effects != nullptr ? effects->findByName(name) : std::vector<ICardEffectObject*>{};
}

void logHit(ICommandUnit* unit, const BulletHitRecord& record) {
    if (BattleLog* log = unit->getBattleLog()) log->add(record);
}

bool isFiniteVector(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The member order must match kMarkerFvf: Direct3D expects position, then diffuse colour, then
// texture coordinates.
struct MarkerVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD kMarkerFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr float kMarkerHalfSide = 10;

}  // namespace

// The weapon is kept by address, so the WeaponSpec passed in must outlive the bullet. power is a
// copy of its own, which can change in flight without touching the weapon's row.
AbstractBullet::AbstractBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                               const D3DXVECTOR3& velocity)
    : shooter(shooter), position(start), previousPosition(start), velocity(velocity), weapon(&weapon),
      power(weapon.power), drawnPosition(start) {}

bool AbstractBullet::isFinished() const {
    // A NaN or infinite position or velocity ends the bullet too, although finished itself stays
    // false. reportedNotFinite holds the message to one per bullet, since this is asked
    // repeatedly.
    if (!finished && isFiniteVector(position) && isFiniteVector(velocity)) return false;
    if (!finished && !reportedNotFinite) {
        reportedNotFinite = true;
        std::fprintf(stderr, "bullet of %s ended: position %s, velocity %s\n", textOr(weapon->name),
                     QZCommonLib::vec3ToString(position).c_str(), QZCommonLib::vec3ToString(velocity).c_str());
    }
    // The list asks this after every update and deletes a finished bullet at
    // its next flush, so here every kind leaves its shooter's live-bullet slot
    // before the shooter's snapshot could read it deleted.
    if (shooter != nullptr) shooter->releaseLiveBullet(const_cast<AbstractBullet*>(this));
    return true;
}

bool AbstractBullet::finiteSegment() const {
    return isFiniteVector(previousPosition) && isFiniteVector(position);
}

// drawLate reads drawnPosition, so the marker shows the place of the last snapshot, not one from
// the middle of an update.
void AbstractBullet::onSnapshot() { drawnPosition = position; }

void AbstractBullet::reportShot(ShotResult result) {
    if (shooter != nullptr) shooter->setLastShotResult(result);
}

void AbstractBullet::reportHit(ICommandUnit* struck) {
    // Sides are compared at the moment of the hit. struck must not be null when there is a
    // shooter.
    if (shooter != nullptr) reportShot(struck->getSide() == shooter->getSide() ? kFriendHit : kEnemyHit);
}

void AbstractBullet::strikeUnit(ICommandUnit* struck) {
    if (factory != nullptr) factory->playHitSound(position);
    // Passes the bullet's current power, not the weapon's, so a change made in flight counts. The
    // false marks a direct hit, which skips the blast term.
    applyDamage(struck, power, false);
    reportHit(struck);
}

void AbstractBullet::spawnGroundImpact(QZCommonLib::AutonomousObjectList& list, const D3DXVECTOR3& direction) {
    IGameInformation* game = battle();
    spawnHitGroundFx(1, weapon, position, direction, list, game != nullptr ? game->getHeightMap() : nullptr);
}

void AbstractBullet::setMapMarker(MapMarkerColumn column) {
    // at(0) throws if the list of pictures is empty. A null picture leaves mapMarkerTexture null,
    // and drawLate then draws nothing.
    const QZCommonLib::Material* picture = PowderMagazine::getInstance()->battle2dBulletTextures.at(0);
    mapMarkerTexture = picture != nullptr ? picture->texture() : nullptr;
    // The array holds left, right, top and bottom in that order. The column picks the horizontal
    // part; vertically the upper half of the picture is used.
    mapMarkerU[0] = column.left;
    mapMarkerU[1] = column.right;
    mapMarkerU[2] = 0;
    mapMarkerU[3] = 0.5f;
}

void AbstractBullet::drawLate() {
    IDirect3DDevice9* device = QZCommonLib::frameworkDeviceOrNull();
    if (mapMarkerTexture == nullptr || mapMarkerTexture->texture() == nullptr || device == nullptr) return;
    D3DXMATRIX world;
    // The height is dropped, so the marker lies flat at y = 0 wherever the bullet flies. With the
    // depth test off below, draw order alone decides what covers what.
    D3DXMatrixTranslation(&world, drawnPosition.x, 0, drawnPosition.z);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, mapMarkerTexture->texture());
    const float left = mapMarkerU[0], right = mapMarkerU[1], top = mapMarkerU[2], bottom = mapMarkerU[3];
    const float h = kMarkerHalfSide;
    // Strip order, two corners on the left and then two on the right; the +z edge takes the top of
    // the picture.
    const MarkerVertex strip[4] = {{-h, 0, -h, 0xFFFFFFFF, left, bottom},
                                   {-h, 0, h, 0xFFFFFFFF, left, top},
                                   {h, 0, -h, 0xFFFFFFFF, right, bottom},
                                   {h, 0, h, 0xFFFFFFFF, right, top}};
    device->SetFVF(kMarkerFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(MarkerVertex));
    // Unbinds the texture and sets fixed values, not the ones found on entry, so code drawing
    // after this meets lighting and depth on and blending off.
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

IGameInformation* AbstractBullet::battle() const {
    // A bullet without a shooter falls back on the current battle, which may be null as well;
    // callers test the result.
    return shooter != nullptr ? shooter->getGameInformation() : currentGameInformation;
}

bool AbstractBullet::shieldedFromBehind(ICommandUnit* unit, const D3DXVECTOR3& direction) {
    const std::optional<float> value =
        firstSpecialValue(unit->getCardEffects(), SpecialProcessNames::get().backAttackImmunity);
    if (!value) return false;
    D3DXVECTOR3 h(direction.x, 0, direction.z);
    const float length = D3DXVec3Length(&h);
    // A purely vertical blow has no horizontal length. Skipping the division avoids NaN, and its
    // dot product of 0 gives c of about 0.707.
    if (length > 1e-6f) h /= length;
    // The unit's backward direction: its facing (0, 0, -1) reversed, turned
    // by the heading. A blow travelling against it comes from the front.
    const D3DXVECTOR3 backward(std::sin(unit->heading), 0, std::cos(unit->heading));
    // The w of the shortest-arc rotation from backward to h: cos of half
    // the angle between them.
    const float c = std::sqrt(std::max(1 + D3DXVec3Dot(&backward, &h), 0.0f) * 0.5f);
    // At heading 0 backward is (0, 0, 1). A blow travelling (0, 0, -1) gives a dot product of -1
    // and c = 0, so it is shielded by any value from 0 up. One travelling (0, 0, 1) gives c = 1,
    // which takes a value of about 115.
    return c <= *value * 0.5f * kDegree;
}

ICommandUnit* AbstractBullet::findHitTarget() {
    IGameInformation* game = battle();
    // Modes 0, 1 and 2 mean all units, enemies and friends. The last two need a shooter to tell
    // the sides apart, and any other mode, such as 5, finds nothing here.
    if (game == nullptr || sideMode < 0 || sideMode > 2 || (sideMode != 0 && shooter == nullptr)) return nullptr;
    if (!finiteSegment()) return nullptr;
    const IGameInformation::UnitList& candidates = sideMode == 0   ? game->getAllUnits()
                                                   : sideMode == 1 ? game->getEnemyUnits(shooter)
                                                                   : game->getFriendUnits(shooter);
    // From tail to head, so a fast bullet cannot jump over a unit between two steps.
    D3DXVECTOR3 ray = position - previousPosition;
    ICommandUnit* result = nullptr;
    for (ICommandUnit* unit : candidates) {
        // A wreck or an invincible unit neither stops the bullet nor
        // shortens the ray for the units behind it.
        if (unit == nullptr || unit == shooter || !unit->isActive() || unit->isInvincible()) continue;
        if (shieldedFromBehind(unit, ray)) continue;
        // Each hit shortens the ray, so the last unit hit is the nearest.
        if (unit->intersectRay(ray, previousPosition)) result = unit;
    }
    // The shortened ray now ends at the nearest hit. Later steps that use position, such as sound,
    // effects and the terrain test, depend on this.
    if (result != nullptr) position = previousPosition + ray;
    return result;
}

// Measures to the unit's position, not its outline, and a unit at exactly the radius still counts.
// Unlike findHitTarget it does not leave out the shooter, and without a shooter no side is
// filtered.
bool AbstractBullet::hitTest(ICommandUnit* unit, float radius) {
    if (unit == nullptr || !unit->isActive()) return false;
    if (distanceBetween(unit->position, position) > radius) return false;
    if (shooter != nullptr) {
        if (sideMode == 1 && unit->getSide() == shooter->getSide()) return false;
        if (sideMode == 2 && unit->getSide() != shooter->getSide()) return false;
    }
    if (unit->isInvincible()) return false;
    // The blow is taken to travel from the bullet outwards to the unit, not along the bullet's
    // flight.
    return !shieldedFromBehind(unit, unit->position - position);
}

bool AbstractBullet::hitTerrain() {
    IGameInformation* game = battle();
    QZCommonLib::HeightMap* map = game != nullptr ? game->getHeightMap() : nullptr;
    // position and power are passed by address, so the map can alter both; a changed power then
    // feeds the next strikeUnit.
    return map != nullptr && finiteSegment() && map->intersectSegment(previousPosition, &position, &power);
}

// Builds the damage as a product of percentages around a power term, applies it to shield or unit,
// logs it, and then runs the target's own card effects. Without a shooter, a battle or a platoon
// for the shooter, nothing happens and nothing is logged.
void AbstractBullet::applyDamage(ICommandUnit* target, float blowPower, bool blast) {
    if (target == nullptr || target->isInvincible() || shooter == nullptr) return;
    IGameInformation* game = battle();
    if (game == nullptr || game->getPlatoonOf(shooter) == nullptr) return;
    const SpecialProcessNames& names = SpecialProcessNames::get();
    const int32_t group = weapon->cardGroup;

    BulletHitRecord record;
    record.timeLeft = game->getRemainingTime();
    record.targetNumber = target->getUnitNumber();
    record.targetName = textOr(target->getSpec().name);
    record.shooterNumber = shooter->getUnitNumber();
    record.shooterName = textOr(shooter->getSpec().name);
    record.weaponName = textOr(weapon->name);
    record.power = blowPower;

    float m = 100;
    // For weapons with the lowest group bit set, each point of reaction below 3 adds 5 per cent:
    // reaction 1 gives 110, and 3 or more gives 100.
    if (group & 1) m = (3 - std::min(pilotOf(shooter).reaction, 3.0f)) * 5 + 100;
    float d = 100;
    if (blast) {
        const float e = distanceBetween(target->position, position);
        // Falls with distance: 39.2 at the centre, 20 at 80 units, 16.2 at 100 and 0 beyond. A
        // direct hit keeps 100.
        d = e <= 100 ? (280 - e) * (280 - e) * 0.0005f : 0;
        record.blastDistance = e;
    }
    // Defence 20 is neutral at 100; each point above or below moves the term by 2.
    const float t = static_cast<float>((pilotOf(target).defence - 20) * 2 + 100);
    const float armour = target->getSpec().armour;
    if (sideMode == 5) record.resultText = platform::utf8ToCp932("ｼｰﾙﾄﾞ防御");
    // A tenth of the unreduced power, so that armour cannot bring the power term to zero or below.
    const float floor = m * blowPower * 0.001f;
    // With m = 100, power 300 and t = 100, armour 100 gives 300 - 90 = 210. Armour 400 would give
    // -60, so the floor of 30 is used.
    const float p = std::trunc(std::max(m * blowPower * 0.01f - t * armour * 0.009f, floor));
    record.kindText = kindTextOf(weapon->bulletType);

    // The attack key is read from the shooter's cards and effects, the damage key from the
    // target's; both depend on the weapon's card group.
    const int attackKey = keyForCardGroup(kCcAtk, group);
    const int damageKey = keyForCardGroup(kCcDmg, group);
    CardDeckEntry* shooterEntry = deckEntryOf(game, shooter);
    CardDeckEntry* targetEntry = deckEntryOf(game, target);
    const float vt = effectSum(target, damageKey);
    const float vs = effectSum(shooter, attackKey);
    const float a1 = shooterEntry != nullptr ? cardValue(shooterEntry->getTargetCard(), attackKey) : 0;
    const float a2 = targetEntry != nullptr ? cardValue(targetEntry->getTargetCard(), damageKey) : 0;
    const float a3 = shooterEntry != nullptr ? cardValue(shooterEntry->getActionCard(shooter), attackKey) : 0;
    const float a4 = targetEntry != nullptr ? cardValue(targetEntry->getActionCard(target), damageKey) : 0;
    // Bonuses add up around 100 and do not multiply: +30 on the attack side and -50 on the damage
    // side give 80. The clamp keeps the total between a twentieth and double.
    const float s = std::clamp((a3 + a1 + vs) + (a4 + a2 + vt) + 100, 5.0f, 200.0f);

    const float k = belowZero && weapon->bulletType == 4 ? 7.0f : 10.0f;
    // A weapon without an optimal range (melee rows) takes no distance term.
    const float optimal = weapon->optimalRange;
    // Loses up to 20 points on the way from the optimal range to point-blank, and as fast beyond
    // it. With an optimal range of 500, a distance of 250 or 750 gives 90. The distance runs from
    // the shooter's present place, not from the muzzle.
    const float a =
        optimal > 0 ? 100 - std::fabs(optimal - distanceBetween(target->position, shooter->position)) / optimal * 20
                    : 100;
    // The neutral factors 100 * 10 * 100 * 100 make 1e7, so the scale leaves dmg equal to p: 210
    // stays 210, or 147 with a k of 7.
    float dmg = a * k * s * p * d * 1e-7f;
    // Anything under 10, including zero or a negative product, becomes 1: 9.9 gives 1, while 10
    // stays 10.
    if (dmg < 10) dmg = 1;

    bool oneHitKill = false;
    if (const std::optional<float> v = firstSpecialValue(shooter->getCardEffects(), names.oneHitKill)) {
        // v / 100 rather than v x 0.01, so that a target at exactly v per
        // cent (hp / max) meets the threshold in floats.
        if (target->getHpRatio() <= *v / 100) {
            // The remaining hit points replace the computed damage. The flag also sends the blow
            // past the shield branch below.
            dmg = target->getHp();
            record.resultText = platform::utf8ToCp932("一撃死");
            oneHitKill = true;
        }
    }

    record.armour = armour;
    record.defenceTerm = t;
    record.beamFactor = k;
    record.baseFactor = 10;
    record.distanceFactor = a;
    record.powerTerm = p;
    record.powerFloor = floor;
    record.pilotFactor = m;
    record.blastFactor = d;
    record.attackBonusEffects = vs;
    record.damageBonusEffects = vt;
    record.attackBonusTargetCard = a1;
    record.damageBonusTargetCard = a2;
    record.attackBonusActionCard = a3;
    record.damageBonusActionCard = a4;
    record.bonusFactor = s;

    // A shield hit drains the shield alone. Damage beyond what it has left is not passed on to the
    // unit: 80 against a shield of 50 breaks it and ends there.
    if (!oneHitKill && sideMode == 5) {
        target->setShieldHp(target->getShieldHp() - dmg);
        if (target->getShieldHp() <= 0) target->setHasShield(false);
    } else {
        target->takeDamage(shooter, dmg, false, blast);
        if (isBattleMap2D()) target->setHitFlash(true);
    }
    record.damage = dmg;
    logHit(target, record);

    if (PlatoonInfo* platoon = game->getPlatoonOf(target)) {
        // The target's platoon gains points for damage suffered, shield hits included: 200 damage
        // with a value of 50 adds 4. A value of 0 is skipped, as it would divide by zero.
        for (ICardEffectObject* effect : effectsOf(target, names.damageToPoints)) {
            const float v = effect->getFloat(kSpecialValue);
            if (v != 0) platoon->setPoints(platoon->getPoints() + dmg / v);
        }
    }

    // Each counter effect returns a percentage of the damage, so 30 per cent of 200 is 60. It
    // calls takeDamage directly and not applyDamage, so a counter cannot set off another counter.
    for (ICardEffectObject* effect : effectsOf(target, names.counter)) {
        // Tested again for each effect, because the loop deals damage to the shooter as it goes.
        if (shooter->isInvincible()) break;
        const float v = effect->getFloat(kSpecialValue);
        BulletHitRecord counter;
        counter.timeLeft = game->getRemainingTime();
        // Roles are swapped in this record: the shooter is now the one struck, and the log entry
        // goes to its log.
        counter.targetNumber = shooter->getUnitNumber();
        counter.targetName = record.shooterName;
        counter.shooterNumber = target->getUnitNumber();
        counter.shooterName = record.targetName;
        counter.weaponName = record.weaponName;
        std::ostringstream text;
        text << platform::utf8ToCp932("ｶｳﾝﾀｰ(") << v << "%)";
        counter.resultText = text.str();
        shooter->takeDamage(target, v * dmg * 0.01f, false, false);
        logHit(shooter, counter);
    }
}
