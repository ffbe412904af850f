// The effect viewer's registry of spawners: a name for every battle visual
// and what creates it (one effect or a short sequence) at a place, with the
// logic time it takes to end and how far round the place it may draw. The
// smoke run plays every registered spawner; each group of effects registers
// its own.
#pragma once

#include <d3dx9math.h>

#include <functional>
#include <string>
#include <vector>

namespace QZCommonLib {
class AutonomousObjectList;
class HeightMap;
}  // namespace QZCommonLib
class ICommandUnit;

namespace effectviewer {

// What the stage lends a spawner beyond the list (on the thread that updates
// it): units that walk for its effect, and the stop it gives effects that
// end only when told to.
class SpawnHooks {
public:
    virtual ~SpawnHooks() = default;
    // A stand-in unit that walks from start at velocity (units per second)
    // for seconds, leaving water rings where it wades, then stands. It counts
    // as live while it walks or its rings last, and leaves the field (after
    // the effects, as the battle releases its units) once nothing is live.
    virtual ICommandUnit* walker(const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, float seconds) = 0;
    // stop runs on the updating thread once the spawner's stopAfter has
    // passed, while everything the spawn made is still in the list.
    virtual void whenStopped(std::function<void()> stop) = 0;
};

// What a spawner creates its effect with. Spawners run on the thread that
// updates the list.
struct SpawnSite {
    QZCommonLib::AutonomousObjectList& list;
    QZCommonLib::HeightMap& terrain;
    D3DXVECTOR3 at;         // where the effect happens (a hit point, a burst's origin)
    D3DXVECTOR3 direction;  // of length 1: the shot's or the burst's direction
    ICommandUnit* shooter;
    ICommandUnit* target;   // stands at `at`
    SpawnHooks* hooks = nullptr;  // none outside the stage (the benchmark)

    // Null without hooks.
    ICommandUnit* walker(const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, float seconds) const {
        return hooks != nullptr ? hooks->walker(start, velocity, seconds) : nullptr;
    }
    // Without hooks the effect runs until its list is emptied.
    void whenStopped(std::function<void()> stop) const {
        if (hooks != nullptr) hooks->whenStopped(std::move(stop));
    }
};

struct Spawner {
    std::string name;
    std::function<void(const SpawnSite&)> spawn;
    // The logic seconds from the spawn to the last piece's end, read from
    // the loaded art; the smoke run allows a margin beyond it.
    std::function<float()> lifetime;
    // The radius round `at` within which every piece draws.
    float extent;
    // For effects that end only when told to: the logic seconds from the
    // spawn to the stop (SpawnSite::whenStopped); 0 for the others.
    float stopAfter = 0;
    // Drawn in the late pass only: watched through the 2D map's view.
    bool onMap = false;
};

class SpawnerRegistry {
public:
    // A name taken already replaces that spawner.
    void add(Spawner spawner);
    // Null for a name not registered.
    const Spawner* find(const std::string& name) const;
    // In the order registered.
    const std::vector<Spawner>& all() const { return spawners_; }

private:
    std::vector<Spawner> spawners_;
};

// Billboard sets, spark bursts, the machine-gun and beam-rifle hits and an
// ignition burst of every emission mode.
void registerBasicEffects(SpawnerRegistry& registry);

// The muzzle flash, the cartridge (on open ground and on a slope), the
// bazooka's fire and smoke, and a ground impact of each terrain kind, shot
// straight down and at a grazing angle.
void registerShotEffects(SpawnerRegistry& registry);

// Saber hits from each side and a heat hit on a walking unit, the unit
// explosion in 3D and on the 2D map, and a unit wading from the bank into
// deep water.
void registerUnitHitEffects(SpawnerRegistry& registry);

// A particle effect of each kind round a unit (a walking one for the jet),
// the default ring, a spinning and fading ring, each ring kind, and a shell
// pulsing and fading in each pass.
void registerStatusShapes(SpawnerRegistry& registry);

// Shell and missile blasts on the ground, on a unit and in shallow and deep
// water, the beam's ground hit of each side, and a unit double's thrusters
// in jumps.
void registerHitExplosions(SpawnerRegistry& registry);

// The unit status visuals, each kind at three magnitudes through the card
// code's timeline.
void registerStatusVisuals(SpawnerRegistry& registry);
// The item visual parts.
void registerItemParts(SpawnerRegistry& registry);
// Every item effect by its script code, on the target (a squad of three for
// the squad bond) or at the site for the cease-fire and evacuation codes.
void registerItemEffects(SpawnerRegistry& registry);

// Two sabre fighters drifting sideways in a clash of blades.
void registerBladeClashes(SpawnerRegistry& registry);

// The benchmark's heavy mix round site.at, from the registry's spawners, in
// two waves: wave 0 the 4 unit explosions, which want kHeavyMixLeadIn logic
// seconds to light most of their billboards (the shock front reaches the
// core's, the fire lines ignite); wave 1 then 4 ignition bursts of 200
// particles, 20 machine-gun hits, 20 beam hits, 50 billboard sets of 50
// quads, a missile hit in the shallows, the squad ring of flames and
// every status visual at full magnitude.
constexpr float kHeavyMixLeadIn = 1.f;
void spawnHeavyMix(const SpawnerRegistry& registry, const SpawnSite& site, int wave);

// Every group registered, in the order the groups were built.
SpawnerRegistry standardSpawners();

}  // namespace effectviewer
