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

// What a spawner creates its effect with. Spawners run on the thread that
// updates the list.
struct SpawnSite {
    QZCommonLib::AutonomousObjectList& list;
    QZCommonLib::HeightMap& terrain;
    D3DXVECTOR3 at;         // where the effect happens (a hit point, a burst's origin)
    D3DXVECTOR3 direction;  // of length 1: the shot's or the burst's direction
    ICommandUnit* shooter;
    ICommandUnit* target;   // stands at `at`
};

struct Spawner {
    std::string name;
    std::function<void(const SpawnSite&)> spawn;
    // The logic seconds from the spawn to the last piece's end, read from
    // the loaded art; the smoke run allows a margin beyond it.
    std::function<float()> lifetime;
    // The radius round `at` within which every piece draws.
    float extent;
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

// The unit status visuals, each kind at three magnitudes through the card
// code's timeline, and the item visual parts.
void registerStatusVisuals(SpawnerRegistry& registry);
// Every item effect by its script code, on the target (a squad of three for
// the squad bond) or at the site for the cease-fire and evacuation codes.
void registerItemEffects(SpawnerRegistry& registry);

// The benchmark's heavy mix round site.at, from the registry's spawners: 4
// ignition bursts of 200 particles, 20 machine-gun hits, 20 beam hits and 50
// billboard sets of 50 quads.
void spawnHeavyMix(const SpawnerRegistry& registry, const SpawnSite& site);

// Every group registered, in the order the groups were built.
SpawnerRegistry standardSpawners();

}  // namespace effectviewer
