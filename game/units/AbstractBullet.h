// The base of every projectile and melee blow of a battle: a self-updating
// object made by a bullet factory, owned by the battle's object list and
// updated on the battle logic thread. It holds the three hit tests (the
// segment against the units, a sphere about the bullet against one unit, the
// segment against the terrain) and the damage rule.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/maths/Geometry.h"

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {
class AutonomousObjectList;
}

class IBulletFactory;
class ICommandUnit;
class IGameInformation;
struct WeaponSpec;

using QZCommonLib::distanceBetween;

// A column of the 2D battle map's bullet marker picture (its u range; the
// marker takes the top half of the picture), one per bullet kind.
struct MapMarkerColumn {
    float left, right;
};
namespace mapmarker {
inline constexpr MapMarkerColumn kMachineGun{0.f, 0.125f};
inline constexpr MapMarkerColumn kShell{0.125f, 0.25f};
inline constexpr MapMarkerColumn kYellowBeam{0.25f, 0.375f};
inline constexpr MapMarkerColumn kPinkBeam{0.375f, 0.5f};
inline constexpr MapMarkerColumn kMissile{0.5f, 0.625f};
}  // namespace mapmarker

class AbstractBullet : public QZCommonLib::AutonomousObject {
public:
    // The weapon (not owned) gives the power; the side mode stays 0 until set.
    AbstractBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                   const D3DXVECTOR3& velocity);

    // Finished, or its position or velocity is no longer finite: such a
    // bullet would never meet its range test and never leave the list, so it
    // ends then, with one line on stderr. A finished bullet is no longer its
    // shooter's live bullet.
    bool isFinished() const override;
    // Copies the position the base's own draw reads; a bullet that copies
    // more calls this first.
    void onSnapshot() override;
    // The marker on the 2D battle map (only the map view runs the late pass):
    // a square of 20 x 20 on the ground under the drawn position, with the
    // column setMapMarker chose; nothing before that or without a picture.
    void drawLate() override;

    // The unit the segment from previousPosition to position strikes first,
    // or null (always for a segment that is not finite); on a hit position
    // moves to the hit point. Only side modes 0
    // (every unit), 1 (the shooter's enemies) and 2 (its friends) test units.
    virtual ICommandUnit* findHitTarget();
    // Whether the unit counts as struck by a blast or blow of that radius
    // about position.
    virtual bool hitTest(ICommandUnit* unit, float radius);
    // Whether the segment meets the ground or stops in a map object, which
    // spends the bullet's power; on the ground position is lifted onto it.
    // A segment that is not finite meets nothing.
    virtual bool hitTerrain();
    // The damage rule: the blow of this power (a blast when blast) on the
    // target, with its bookkeeping and its record in the target's battle log.
    virtual void applyDamage(ICommandUnit* target, float power, bool blast);
    // 0 every unit, 1 the shooter's enemies only, 2 its friends only, 3 a miss
    // (no unit test, no guidance), 4 no unit test and no guidance, 5 a melee
    // blow against a shield.
    virtual void setSideMode(int32_t mode) { sideMode = mode; }

    // What a bullet tells its shooter at its end (ICommandUnit::setLastShotResult).
    enum ShotResult : int32_t { kTimeout = 1, kEnemyHit = 2, kFriendHit = 3, kTerrainHit = 4 };

    const D3DXVECTOR3& getPosition() const { return position; }
    float getPower() const { return power; }

protected:
    // The shooter's battle, or the current one for a bullet without a shooter.
    IGameInformation* battle() const;
    // The unit turns away bullets and blows coming from direction (travel
    // direction, not normalised) through its immunity to attacks from behind.
    static bool shieldedFromBehind(ICommandUnit* unit, const D3DXVECTOR3& direction);
    // The step from height y0 to y1 passes the water surface (height 0): from
    // below to 0 or above, or from above to 0 or below.
    static bool crossesWaterSurface(float y0, float y1) { return (y0 < 0 && y1 >= 0) || (y0 > 0 && y1 <= 0); }
    // The shooter's last shot result; nothing without a shooter.
    void reportShot(ShotResult result);
    // After a unit hit: a friend hit when the struck unit is on the
    // shooter's side, else an enemy hit.
    void reportHit(ICommandUnit* struck);
    // A bullet's blow on the unit it struck: the factory's hit sound (when
    // it has a factory), the damage rule with the bullet's power (no blast),
    // the hit report.
    void strikeUnit(ICommandUnit* struck);
    // The ground impact at position along direction, always of soil, with
    // the shooter's battle field (level ground without one).
    void spawnGroundImpact(QZCommonLib::AutonomousObjectList& list, const D3DXVECTOR3& direction);
    // The map marker's picture, the first of the effect store's bullet-marker
    // set (none when the set is empty), and its column.
    void setMapMarker(MapMarkerColumn column);

    // The factory that fired it (set by IBulletFactory::fire; it plays the hit
    // sound); null for bullets made otherwise.
    IBulletFactory* factory = nullptr;
    ICommandUnit* shooter;  // not owned
    D3DXVECTOR3 position;
    D3DXVECTOR3 previousPosition;  // at the start of the current step
    D3DXVECTOR3 velocity;          // world units per second
    const WeaponSpec* weapon;      // not owned
    bool belowZero = false;        // the bullet has been below the water surface
    bool finished = false;
    float power;
    int32_t sideMode = 0;
    D3DXVECTOR3 drawnPosition;  // position at the last snapshot

private:
    bool finiteSegment() const;

    mutable bool reportedNotFinite = false;
    friend class IBulletFactory;
};
