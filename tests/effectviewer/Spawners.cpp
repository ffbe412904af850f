#include "Spawners.h"

#include "BillboardSetEffect.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/BulletHitFxManager.h"
#include "game/3DEffect/Ignition.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/SparkBillboardEffect.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>

namespace effectviewer {

void SpawnerRegistry::add(Spawner spawner) {
    for (Spawner& existing : spawners_)
        if (existing.name == spawner.name) {
            existing = std::move(spawner);
            return;
        }
    spawners_.push_back(std::move(spawner));
}

const Spawner* SpawnerRegistry::find(const std::string& name) const {
    for (const Spawner& spawner : spawners_)
        if (spawner.name == name) return &spawner;
    return nullptr;
}

namespace {

PowderMagazine& store() { return *PowderMagazine::getInstance(); }

float length(const UvAnimationFrameList& frames) {
    return std::accumulate(frames.begin(), frames.end(), 0.f,
                           [](float sum, const UvAnimationFrame& frame) { return sum + frame.duration; });
}

// A hit's pieces come out at once and 0.05 s later; the longest table ends it.
constexpr float kSlowSparksDelay = 0.05f;

float machineGunHitLength() {
    return kSlowSparksDelay + std::max(length(store().mcg00Frames), length(store().mcg02Frames));
}
float beamHitLength() {
    return kSlowSparksDelay + std::max(length(store().bmrf00Frames), length(store().bmrf01Frames));
}

// ------------------------------------------------------------ billboard sets

constexpr float kBillboardLife = 1.5f;

void billboardSets(SpawnerRegistry& registry) {
    registry.add({"billboard-set",
                  [](const SpawnSite& site) {
                      site.list.add(new BillboardSetEffect(site.at + D3DXVECTOR3(0, 4, 0), 50, 6.f, 8.f,
                                                           kBillboardLife));
                  },
                  [] { return kBillboardLife; }, 40.f});
}

// ------------------------------------------------------------ spark bursts

// A burst of the machine-gun set's sparks from the site, up and about.
void sparkBurst(const SpawnSite& site, bool streaks) {
    SparkParam p;
    sparkDefaults(p);
    p.baseDirection = D3DXVECTOR3(0, 1, 0);
    p.sparkCount = 30;
    p.widthMin = streaks ? 0.4f : 1.5f;
    p.widthRange = 0.4f;
    p.lengthMin = 2.f;
    p.lengthRange = 2.f;
    p.speedMin = 30.f;
    p.speedRange = 30.f;
    p.shrinkMin = -1.f;
    p.shrinkRange = 1.f;
    p.shrinkStart = 0.1f;
    p.spread = 1.f;
    p.gravity = streaks;
    p.scatter = 0.6f;
    p.streaks = streaks;
    p.relative = false;
    auto* sparks = new SparkBillboardEffect(p, site.at + D3DXVECTOR3(0, 2, 0), site.at);
    auto animation = std::make_unique<UvAnimation>();
    animation->addSheet(store().mcgTextures.texture(2), 16, false);
    animation->setFrames(store().mcg02Frames);
    sparks->setAnimation(std::move(animation));
    sparks->setHeightMap(&site.terrain);
    site.list.add(sparks);
}

void sparkBursts(SpawnerRegistry& registry) {
    auto life = [] { return length(store().mcg02Frames); };
    registry.add({"spark-burst", [](const SpawnSite& site) { sparkBurst(site, true); }, life, 50.f});
    registry.add({"spark-burst-squares", [](const SpawnSite& site) { sparkBurst(site, false); }, life, 50.f});
}

// ------------------------------------------------------------ bullet hits

// A bullet's hit on the target's chest, flying along the site's direction.
template <class Manager>
void hit(const SpawnSite& site) {
    site.list.add(new Manager(site.shooter, site.target, nullptr, site.at + D3DXVECTOR3(0, 10, 0),
                              site.direction * 300.f));
}

void bulletHits(SpawnerRegistry& registry) {
    registry.add({"machine-gun-hit", hit<MachineGunHitFxManager>, machineGunHitLength, 50.f});
    registry.add({"beam-hit", hit<BeamRifleHitFxManager>, beamHitLength, 50.f});
}

// ------------------------------------------------------------ ignition bursts

constexpr float kIgnitionLife = 1.5f;

void ignition(const SpawnSite& site, int mode, uint32_t count) {
    IgnitionParam p;
    p.setDefaults();
    p.count = count;
    p.speedMin = 10;
    p.speedRange = 20;
    p.alphaMin = 200;
    p.alphaRange = 55;
    p.fadeMin = 150;
    p.fadeRange = 50;
    p.startSize = 3;
    p.growMin = 4;
    p.growRange = 2;
    p.damping = 1.5f;
    p.renderFlags = 2 | 4;
    p.timed = true;
    p.duration = kIgnitionLife;
    p.spin = true;
    p.spinRateRange = 90;
    // The cones behind their direction point down, so that every mode's
    // particles rise from the ground.
    const bool behind = mode == Ignition::kWideConeBack || mode == Ignition::kNarrowConeBack || mode == 3;
    const D3DXVECTOR3 direction(0, behind ? -1.f : 1.f, 0);
    site.list.add(new Ignition(p, site.at + D3DXVECTOR3(0, 8, 0), direction, mode));
}

void ignitionBursts(SpawnerRegistry& registry) {
    for (int mode = 0; mode <= 6; ++mode)
        registry.add({"ignition-mode-" + std::to_string(mode),
                      [mode](const SpawnSite& site) { ignition(site, mode, 200); }, [] { return kIgnitionLife; },
                      45.f});
}

}  // namespace

void registerBasicEffects(SpawnerRegistry& registry) {
    billboardSets(registry);
    sparkBursts(registry);
    bulletHits(registry);
    ignitionBursts(registry);
}

void spawnHeavyMix(const SpawnerRegistry& registry, const SpawnSite& site) {
    struct Part {
        const char* name;
        int count;
    };
    static constexpr Part kParts[] = {
        {"ignition-mode-2", 4}, {"machine-gun-hit", 20}, {"beam-hit", 20}, {"billboard-set", 50},
        // The squad ring of flames and the status visuals round the target.
        {"item-flame-ring", 1}, {"status-avoid-up-100", 1}, {"status-avoid-down-100", 1},
        {"status-defense-up-100", 1}, {"status-counter-100", 1}, {"status-defense-down-100", 1},
        {"status-attack-up-100", 1}, {"status-attack-down-100", 1}, {"status-speed-up-100", 1},
        {"status-speed-down-100", 1}, {"status-hit-up-100", 1}, {"status-hit-down-100", 1},
        {"status-indomitable-100", 1}};
    int placed = 0;
    for (const Part& part : kParts) {
        const Spawner* spawner = registry.find(part.name);
        if (spawner == nullptr) continue;
        for (int i = 0; i < part.count; ++i, ++placed) {
            // On a grid of 10 by 10 places 12 apart round the site.
            SpawnSite at = site;
            at.at += D3DXVECTOR3(12.f * static_cast<float>(placed % 10 - 5), 0.f,
                                 12.f * static_cast<float>(placed / 10 % 10 - 5));
            spawner->spawn(at);
        }
    }
}

SpawnerRegistry standardSpawners() {
    SpawnerRegistry registry;
    registerBasicEffects(registry);
    registerStatusVisuals(registry);
    registerItemEffects(registry);
    return registry;
}

}  // namespace effectviewer
