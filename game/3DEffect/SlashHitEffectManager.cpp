/*
 * Moves a few points along a straight path across the struck unit and spawns effect objects at
 * spaced distances, one manager object per blade hit. The base class turns the path by the
 * striker's heading, fixes speed from length and holds the shared clock and points; each derived
 * constructor must then fill the points, starting with the head. An update first advances the
 * points, then asks a distance schedule for each effect kind whether a spawn is due. The saber
 * manager stops by where its points are, the heat manager by how far its schedules have run. Both
 * report finished through the base's flag.
 */
#include "game/3DEffect/SlashHitEffectManager.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/SlashEffects.h"
#include "game/3DEffect/SparkBillboardEffect.h"
#include "game/units/ICommandUnit.h"

namespace {

const D3DXVECTOR3 kLocalStart(-2, 16, 5), kLocalEnd(2, 8, 5);
// The head covers the path in 0.066 s.
constexpr float kPathSpeedPerLength = 15.151515f;
constexpr int32_t kSheetCells = 16;

// Rotates about the vertical axis only, so heights are unchanged. TransformNormal applies just the
// rotation part of the matrix, which suits an offset as well as a direction.
D3DXVECTOR3 turned(const D3DXVECTOR3& v, float radians) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, radians);
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &turn);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- base

AbstractSlashEffectManager::AbstractSlashEffectManager(ICommandUnit* striker, ICommandUnit* struck,
                                                       const WeaponSpec* weapon) {
    // Without a striker the heading is 0 and the path keeps its unturned local layout.
    const float heading = striker != nullptr ? striker->heading : 0;
    context = {striker, struck, weapon, turned(kLocalStart, heading), turned(kLocalEnd, heading)};
    const D3DXVECTOR3 path = context.pathEnd - context.pathStart;
    // Turning does not alter the length: the local path is (4, -8, 0), so the length is sqrt(80),
    // about 8.94, whatever the heading. The speed below then comes to about 135.5 units per
    // second.
    pathLength_ = D3DXVec3Length(&path);
    head = context.pathStart;
    pathDirection = slashUnit(path);
    pathSpeed = pathLength_ * kPathSpeedPerLength;
}

// A point takes the full step of the first update whose clock reaches its delay, not just the part
// after the delay. Points are not stopped at the path's end; the derived classes decide when to
// stop spawning. The points list must not be empty here, since its front is copied to the head.
void AbstractSlashEffectManager::advancePoints(float dt) {
    clock += dt;
    const D3DXVECTOR3 step = pathDirection * (dt * pathSpeed);
    for (Point& point : points)
        if (clock >= point.delay) point.position += step;
    head = points.front().position;
}

// Points start at pathStart and move in a straight line, so this straight distance equals the
// length travelled.
float AbstractSlashEffectManager::distanceOf(const D3DXVECTOR3& point) const {
    const D3DXVECTOR3 run = point - context.pathStart;
    return D3DXVec3Length(&run);
}

// Grants at most one spawn per call, however far the point jumped. With a step of 0.5 and a first
// distance of 2.26, next goes from 0 to 0.5 only, and the backlog is worked off one spawn per
// update. As next starts at 0, a point still waiting at the start with distance 0 is already due
// once.
bool AbstractSlashEffectManager::due(Schedule& schedule, float distance) {
    if (distance < schedule.next) return false;
    schedule.next += schedule.step;
    return true;
}

// Sheets are added in the order of the entries, so the frame list passed in has to be written for
// that order. The caller receives ownership and passes it on to the new effect.
std::unique_ptr<UvAnimation> AbstractSlashEffectManager::animationOf(const EffectTextureSet& set,
                                                                     std::initializer_list<size_t> entries,
                                                                     int32_t cells,
                                                                     const UvAnimationFrameList& frames) const {
    auto animation = std::make_unique<UvAnimation>();
    for (size_t entry : entries) animation->addSheet(set.texture(entry), cells, false);
    animation->setFrames(frames);
    return animation;
}

SlashExplosionParam AbstractSlashEffectManager::explosionParam() {
    // The braces zero every field that is not set below.
    SlashExplosionParam p{};
    p.sizeMin = 3;
    p.sizeRange = 3;
    p.rollRateMin = 0;
    p.rollRateRange = 0;
    p.growMin = 4;
    p.growRange = 4;
    p.scatter = 1;
    p.speed = 5;
    p.turnAngle = 40;
    p.randomness = 0.2f;
    return p;
}

// ---------------------------------------------------------------- saber

SaberSlashHitEffectManager::SaberSlashHitEffectManager(ICommandUnit* striker, ICommandUnit* struck,
                                                       const WeaponSpec* weapon)
    : AbstractSlashEffectManager(striker, struck, weapon), plasmaAlpha(0.2f + 0.3f * randomUnit()) {
    // The order must match the enum that indexes the points, with the head first because
    // advancePoints copies the front point. The opacity drawn above is fixed once per hit, so its
    // plasma flecks share it; a random value of 0.5 gives 0.35.
    points = {{0, context.pathStart}, {0.05f, context.pathStart}, {0.1f, context.pathStart}};
}

// A missing striker counts as not being side 1, so the sheets of the other side are used.
bool SaberSlashHitEffectManager::sideOne() const {
    return context.striker != nullptr && context.striker->getSide() == 1;
}

void SaberSlashHitEffectManager::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    // The points move before the distances are measured, so an undelayed point has already left
    // the start when it first spawns.
    advancePoints(dt);
    const float headRun = distanceOf(head);
    const float plasmaRun = distanceOf(points[kPlasmaPoint].position);
    const float explosionRun = distanceOf(points[kExplosionPoint].position);
    // Passing the end stops a kind at once, even if its schedule lags behind. At 60 updates per
    // second the head is at about 2.26, 4.52 and 6.78, then at 9.03 beyond the end, so it lays
    // three streaks although steps of 0.5 would fit eighteen. The number of parts therefore
    // depends on the update rate.
    const bool headDone = headRun >= pathLength_;
    const bool plasmaDone = plasmaRun >= pathLength_;
    const bool explosionDone = explosionRun >= pathLength_;
    // The explosion point has the longest delay, so it is normally the last: 0.1 s of waiting plus
    // 0.066 s of travel. The flag is set in the same update in which the last point passes the
    // end.
    finished = headDone && plasmaDone && explosionDone;
    // The magazine is dereferenced on each update, so it must be set before the first one.
    const PowderMagazine& art = *magazine;
    if (!headDone) {
        if (due(main, headRun))
            list.add(new SlashMainEffect(context, head, {10, 10},
                                         animationOf(art.saberTextures, {sideOne() ? 4u : 7u}, kSheetCells,
                                                     art.saberSlashFrames)));
        if (due(reversedEnergy, headRun))
            list.add(new SlashEnergyEffect(context, head, {true, 3, 3, 40, 10, 0.5f}));
        if (due(energy, headRun)) list.add(new SlashEnergyEffect(context, head, {false, 3, 3, 30, 5, 0.2f}));
    }
    if (!explosionDone && due(explosion, explosionRun))
        list.add(new SlashExplosionEffect(context, points[kExplosionPoint].position, explosionParam(),
                                          animationOf(art.saberTextures, {0, 1}, kSheetCells,
                                                      art.saberExplosionFrames)));
    if (!plasmaDone && due(plasma, plasmaRun)) {
        // The per-hit opacity goes in as the fourth component of the colour; the other three stay
        // at 1.
        const SlashParticleParam p{{1, 1, 1, plasmaAlpha}, false, 3, 2, 5, 1, 5, 0.25f, 0.1f};
        list.add(new SlashPlasmaEffect(context, points[kPlasmaPoint].position, p,
                                       animationOf(art.saberTextures, {sideOne() ? 3u : 6u}, kSheetCells,
                                                   art.saberPlasmaFrames)));
    }
}

// ---------------------------------------------------------------- heat

HeatSlashHitEffectManager::HeatSlashHitEffectManager(ICommandUnit* striker, ICommandUnit* struck,
                                                     const WeaponSpec* weapon)
    : AbstractSlashEffectManager(striker, struck, weapon) {
    // The first three points have no delay and so move together: streaks, particles and sparks
    // that fall due in one update appear at the same place. They are separate entries only so that
    // each kind can be given its own delay.
    points = {{0, context.pathStart}, {0, context.pathStart}, {0, context.pathStart}, {0.1f, context.pathStart}};
}

// Builds one burst in which each direction is a blend of the given one and a random one. The
// position is relative to the struck unit, so the burst follows it. No height map is set, so
// gravity bends the flight but nothing stops the sparks at the ground. The shrink rates keep their
// default of 0, so the sparks hold their size.
void HeatSlashHitEffectManager::spawnSparks(QZCommonLib::AutonomousObjectList& list, const D3DXVECTOR3& at,
                                            int32_t count, const D3DXVECTOR3& direction, float scatter) const {
    SparkParam p;
    // Has to come before the assignments: the declaration above leaves the fields unset, and this
    // call would overwrite values set earlier.
    sparkDefaults(p);
    p.baseDirection = direction;
    p.sparkCount = count;
    p.scatter = scatter;
    p.widthMin = 1.5f;
    p.widthRange = 3;
    p.lengthMin = 0.5f;
    p.lengthRange = 3;
    p.speedMin = 50;
    p.speedRange = 10;
    p.spread = 0.5f;
    p.gravity = true;
    p.additive = true;
    p.streaks = true;
    p.relative = true;
    auto* burst = new SparkBillboardEffect(p, at, context.struck);
    burst->setAnimation(animationOf(magazine->heatTextures, {3}, kSheetCells, magazine->heat03Frames));
    list.add(burst);
}

void HeatSlashHitEffectManager::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    advancePoints(dt);
    // Judged by the schedule, not by the point: a kind is done when its next distance lies at or
    // beyond the path's end. A lagging schedule thus still delivers its remaining parts, one per
    // update, while its point runs on past the end. For the explosions next goes 0, 1.5, 3, 4.5,
    // 6, 7.5, then 9, which exceeds 8.94 and ends them after six.
    const bool mainDone = done(main), particleDone = done(particle), sparksDone = done(sparks),
               explosionDone = done(explosion);
    // Read before this update's spawns, so the manager finishes one update after its last part was
    // added.
    finished = mainDone && particleDone && sparksDone && explosionDone;
    const PowderMagazine& art = *magazine;
    // This sheet is added as a single cell, unlike the others of this kind, which are split into
    // kSheetCells.
    if (!mainDone && due(main, distanceOf(head)))
        list.add(new SlashMainEffect(context, head, {10, 10},
                                     animationOf(art.heatTextures, {4}, 1, art.heat04Frames)));
    const D3DXVECTOR3& particleAt = points[kParticlePoint].position;
    if (!particleDone && due(particle, distanceOf(particleAt))) {
        const SlashParticleParam p{{1, 1, 1, 1}, false, 1, 2, 5, 5, 5, 0.75f, 0.1f};
        list.add(new SlashParticleEffect(context, particleAt, p,
                                         animationOf(art.heatTextures, {2}, kSheetCells, art.heat02Frames)));
    }
    const D3DXVECTOR3& sparkAt = points[kSparkPoint].position;
    if (!sparksDone && due(sparks, distanceOf(sparkAt))) {
        // Each due distance makes two bursts, 50 sparks in total. The larger one is thrown back
        // against the blade's motion and scatters widely, the smaller goes forward in a tighter
        // cone.
        spawnSparks(list, sparkAt, 30, -pathDirection, 0.65f);
        spawnSparks(list, sparkAt, 20, pathDirection, 0.35f);
    }
    const D3DXVECTOR3& explosionAt = points[kExplosionPoint].position;
    if (!explosionDone && due(explosion, distanceOf(explosionAt)))
        list.add(new SlashExplosionEffect(context, explosionAt, explosionParam(),
                                          animationOf(art.heatTextures, {0, 1}, kSheetCells, art.heat00Frames)));
}

// The weapon is null here; the base constructor only stores it in the context.
void spawnSaberSlashHit(QZCommonLib::AutonomousObjectList& list, ICommandUnit* striker, ICommandUnit* struck) {
    list.add(new SaberSlashHitEffectManager(striker, struck, nullptr));
}

void spawnHeatSlashHit(QZCommonLib::AutonomousObjectList& list, ICommandUnit* striker, ICommandUnit* struck) {
    list.add(new HeatSlashHitEffectManager(striker, struck, nullptr));
}
