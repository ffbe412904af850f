/*
 * Builds the registry of named effects that the viewer can play. Each register function adds
 * records holding a name, a function that puts the effect into the site's object list, a function
 * that gives its lifetime, and the extent it may cover. Lifetimes are functions because many are
 * summed from the flip-book tables of the PowderMagazine instance, which are read when the
 * lifetime is asked for. An effect that runs until told to end carries a stopAfter and leaves its
 * stop action with the site through whenStopped. spawnHeavyMix works on a finished registry and
 * finds its parts by name.
 */
#include "Spawners.h"

#include "BillboardSetEffect.h"

#include "tests/support/ShotEffectSpawns.h"
#include "tests/support/StatusShapeSpawns.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/BulletHitFxManager.h"
#include "game/3DEffect/Ignition.h"
#include "game/3DEffect/MuzzleShareResource.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/RingEffect.h"
#include "game/3DEffect/SlashHitEffectManager.h"
#include "game/3DEffect/SparkBillboardEffect.h"
#include "game/3DEffect/UnitExplosionEffectManager.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/units/TsubazeriHitEffectManager.h"
#include "game/units/UnitTable.h"
#include "tests/support/HitExplosionSpawns.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <numeric>
#include <string>

namespace effectviewer {

// Keeps names unique: a spawner with a known name takes the place of the earlier one and its
// position in the order, any other goes to the end. When two register functions use one name, the
// later call wins.
void SpawnerRegistry::add(Spawner spawner) {
    for (Spawner& existing : spawners_)
        if (existing.name == spawner.name) {
            existing = std::move(spawner);
            return;
        }
    spawners_.push_back(std::move(spawner));
}

// The pointer leads into the registry, so it must not outlive it. An unknown name gives null,
// which spawnHeavyMix takes as a part to leave out.
const Spawner* SpawnerRegistry::find(const std::string& name) const {
    for (const Spawner& spawner : spawners_)
        if (spawner.name == name) return &spawner;
    return nullptr;
}

namespace {

// Dereferences the instance at once, so it has to exist before a lifetime that reads a table is
// asked for or an effect that uses one is spawned.
PowderMagazine& store() { return *PowderMagazine::getInstance(); }

// The time a flip-book takes to play once through: frames of 0.05, 0.05 and 0.1 s give 0.2 s, an
// empty table 0.
float length(const UvAnimationFrameList& frames) {
    return std::accumulate(frames.begin(), frames.end(), 0.f,
                           [](float sum, const UvAnimationFrame& frame) { return sum + frame.duration; });
}

// A hit's pieces come out at once and 0.05 s later; the longest table ends it.
constexpr float kSlowSparksDelay = 0.05f;

// The pieces play side by side, so the longer table counts and not the sum. With tables of 0.3 and
// 0.4 s the hit lasts 0.05 + 0.4 = 0.45 s.
float machineGunHitLength() {
    return kSlowSparksDelay + std::max(length(store().mcg00Frames), length(store().mcg02Frames));
}
float beamHitLength() {
    return kSlowSparksDelay + std::max(length(store().bmrf00Frames), length(store().bmrf01Frames));
}

// ------------------------------------------------------------ billboard sets

constexpr float kBillboardLife = 1.5f;

void billboardSets(SpawnerRegistry& registry) {
    // The effect and the lifetime function use the same constant, so that the player's deadline
    // follows when the effect's length is changed.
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
    // One set of parameters serves both looks: streaks are thin and have gravity switched on,
    // squares are wider and have it off. The other numbers are shared, so a change to them shows
    // in both spawners.
    SparkParam p;
    // Runs before the assignments, so that the values set here have the last word and the fields
    // not named keep their defaults.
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
    // The sheet and the frame table belong together: this table is also the one that sparkBursts
    // sums for the lifetime, so another table here needs the same change there.
    animation->addSheet(store().mcgTextures.texture(2), 16, false);
    animation->setFrames(store().mcg02Frames);
    // Hands the animation over to the effect; the local pointer is empty from here on.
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
    // Both hit managers take the same constructor arguments, which lets one template serve them.
    // The last argument is the bullet's velocity, 300 units a second along the site's direction.
    site.list.add(new Manager(site.shooter, site.target, nullptr, site.at + D3DXVECTOR3(0, 10, 0),
                              site.direction * 300.f));
}

void bulletHits(SpawnerRegistry& registry) {
    registry.add({"machine-gun-hit", hit<MachineGunHitFxManager>, machineGunHitLength, 50.f});
    registry.add({"beam-hit", hit<BeamRifleHitFxManager>, beamHitLength, 50.f});
}

// ------------------------------------------------------------ ignition bursts

constexpr float kIgnitionLife = 1.5f;

// A burst of count particles starting 8 units above the site. The mode chooses the direction
// handed over as well as being passed on itself.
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
    // The same constant is reported as the spawner's lifetime, so the burst and its deadline
    // change together.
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
    // Registers ignition-mode-0 to ignition-mode-6. The spawn function captures mode by value
    // because it is called long after the loop has ended. spawnHeavyMix looks up ignition-mode-2,
    // so the form of the name matters.
    for (int mode = 0; mode <= 6; ++mode)
        registry.add({"ignition-mode-" + std::to_string(mode),
                      [mode](const SpawnSite& site) { ignition(site, mode, 200); }, [] { return kIgnitionLife; },
                      45.f});
}

// ------------------------------------------------------------ walking units

// Where a unit stands: on the ground, or at the bed under the water.
D3DXVECTOR3 ground(const SpawnSite& site, const D3DXVECTOR3& at) {
    // The height is not raised to the water line: where the bed lies at -12 the unit stands at
    // -12.
    return {at.x, site.terrain.getHeight(at), at.z};
}

// Level and at right angles to the site's direction.
D3DXVECTOR3 across(const SpawnSite& site) { return {site.direction.z, 0.f, -site.direction.x}; }

// A walker from start to end on the ground in seconds.
ICommandUnit* walkBetween(const SpawnSite& site, const D3DXVECTOR3& start, const D3DXVECTOR3& end, float seconds) {
    // Both ends are put on the terrain before the difference is taken, so the velocity also
    // carries the rise or fall between them, spread evenly over the time.
    const D3DXVECTOR3 from = ground(site, start), to = ground(site, end);
    // Ten units in 2 s give a velocity of 5 units a second. seconds is a divisor and must be above
    // zero. Callers that go on to use the walker test it for null first.
    return site.walker(from, (to - from) / seconds, seconds);
}

}  // namespace

void registerBasicEffects(SpawnerRegistry& registry) {
    billboardSets(registry);
    sparkBursts(registry);
    bulletHits(registry);
    ignitionBursts(registry);
}

// ------------------------------------------------------------ muzzle effects and ground impacts

namespace {

// The longest table of a kind of ground. Null stands for a ground without tables and gives 0, as
// an empty map does; the player then has its margin alone as the time limit.
float maxLength(const std::map<int, UvAnimationFrameList>* tables) {
    float longest = 0;
    if (tables != nullptr)
        for (const auto& table : *tables) longest = std::max(longest, length(table.second));
    return longest;
}

// The bazooka's smoke starts at 0.2 s; its white puffs one after another,
// 0.1 s apart.
constexpr float kBazookaSmokeStart = 0.2f, kWhitePuffsDelay = 0.4f;
// The cartridge's cap.
constexpr float kCartridgeLife = 10.f;

float bazookaLength() {
    return std::max(length(store().muzzleFire09Frames),
                    kBazookaSmokeStart + std::max(length(store().bazGraySmokeFrames),
                                                  kWhitePuffsDelay + length(store().bazWhiteSmokeFrames)));
}

// Fired from ten units above the site along its direction.
using ShotSpawn = void (*)(shotspawns::List&, const D3DXVECTOR3&, const D3DXVECTOR3&, ICommandUnit*,
                           shotspawns::Map*);
// Turns a shot spawn function into a spawner's function. The closure holds just the function
// pointer; everything about the place comes from the site it is called with.
std::function<void(const SpawnSite&)> muzzle(ShotSpawn spawn) {
    return [spawn](const SpawnSite& site) {
        spawn(site.list, site.at + D3DXVECTOR3(0, 10, 0), site.direction, site.shooter, &site.terrain);
    };
}

// A shot meeting the ground at the site.
std::function<void(const SpawnSite&)> impact(ShotSpawn spawn, const D3DXVECTOR3& shot) {
    // shot arrives as a reference but is captured by value, so the closure does not depend on the
    // caller's vector.
    return [spawn, shot](const SpawnSite& site) { spawn(site.list, site.at, shot, site.shooter, &site.terrain); };
}

}  // namespace

// Registers the effects at the muzzle, then two impacts for each kind of ground, one for a shot
// straight down and one for a grazing shot.
void registerShotEffects(SpawnerRegistry& registry) {
    registry.add({"muzzle-flash", muzzle(shotspawns::spawnMuzzleFlash), [] { return 0.1f; }, 30.f});
    // The slope is the hillside place's.
    registry.add({"cartridge", muzzle(shotspawns::spawnCartridge), [] { return kCartridgeLife; }, 40.f});
    registry.add({"bazooka-muzzle", muzzle(shotspawns::spawnBazookaMuzzle), bazookaLength, 50.f});
    struct Kind {
        const char* name;
        int terrain;
        ShotSpawn spawn;
    };
    // terrain is the key under which the lifetime below finds the tables in groundAnimations. It
    // has to fit the ground that the spawn function beside it plays, or the lifetime is measured
    // on another ground's tables.
    static const Kind kKinds[] = {{"city-area", 0, shotspawns::spawnCityAreaImpact},
                                  {"soil", 1, shotspawns::spawnSoilImpact},
                                  {"snowy-field", 2, shotspawns::spawnSnowyFieldImpact},
                                  {"desert", 3, shotspawns::spawnDesertImpact}};
    for (const Kind& kind : kKinds) {
        // The lookup happens when the lifetime is asked for, not at registration. A key that is
        // not there is passed on as null and ends as a lifetime of 0.
        auto life = [terrain = kind.terrain] {
            const auto found = store().groundAnimations.find(terrain);
            return maxLength(found != store().groundAnimations.end() ? found->second.get() : nullptr);
        };
        // The names are put together from the kind, such as impact-soil-down and
        // impact-soil-grazing. Both angles share one lifetime, since it depends on the ground
        // alone.
        registry.add({std::string("impact-") + kind.name + "-down", impact(kind.spawn, shotspawns::kStraightDown),
                      life, 50.f});
        registry.add({std::string("impact-") + kind.name + "-grazing", impact(kind.spawn, shotspawns::kGrazing),
                      life, 50.f});
    }
}

// ------------------------------------------------------------ slash hits, unit explosions, wading

namespace {

// The struck unit walks across in front of the site's target, 10 units a
// second, for as long as the hit lasts.
constexpr float kWalkSpeed = 10.f, kSlashLife = 1.f;

// strikerSideOne chooses who strikes: the site's target when true, its shooter when false. The
// struck unit is a fresh walker in both cases, so that the hit can be watched on a moving unit.
std::function<void(const SpawnSite&)> slash(void (*spawn)(QZCommonLib::AutonomousObjectList&, ICommandUnit*,
                                                          ICommandUnit*),
                                            bool strikerSideOne) {
    return [spawn, strikerSideOne](const SpawnSite& site) {
        // The walk is centred on the site's line. With the direction (0, 0, 1) across is (1, 0,
        // 0), so the walker goes from 5 left to 5 right of the line, 20 units before the site: 10
        // units in 1 s.
        const D3DXVECTOR3 start = site.at - site.direction * 20.f - across(site) * 5.f;
        ICommandUnit* struck = walkBetween(site, start, start + across(site) * (kWalkSpeed * kSlashLife), kSlashLife);
        // Without a walker there is nobody to strike, and nothing is spawned.
        if (struck != nullptr) spawn(site.list, strikerSideOne ? site.target : site.shooter, struck);
    };
}

// Reckons as if the longest flip-book began when the hit's own second is over. With a longest
// table of 0.4 s the result is 1.4 s.
float slashLength(std::initializer_list<const UvAnimationFrameList*> tables) {
    float longest = 0;
    for (const UvAnimationFrameList* table : tables) longest = std::max(longest, length(*table));
    return kSlashLife + longest;
}

// The explosion as the 2D battle map plays it: its manager is updated while
// the settings say battle mode 0 (it reads them in its update); the
// settings before are put back at once.
class MapExplosion : public QZCommonLib::AutonomousObject {
public:
    // The private settings get their battle mode once, here; update merely swaps them in and out.
    explicit MapExplosion(const D3DXVECTOR3& at) : manager_(at), settings_(".") { settings_.setBattleMode(0); }

    // The wrapper lasts as long as its manager: the object list sees the manager's end through
    // this call.
    bool isFinished() const override { return manager_.isFinished(); }
    void draw() override {}
    // The preference is shared by the whole application, so the swap lasts no longer than the
    // manager's own update. Objects updated before or after this one in the same tick find the
    // usual settings.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override {
        Preference* before = Application::getPreference();
        Application::setPreference(&settings_);
        manager_.update(list, dt);
        Application::setPreference(before);
    }

private:
    // Declared before settings_ and so built first: the manager's constructor runs under the
    // application's own settings, and its updates alone see battle mode 0.
    UnitExplosionEffectManager manager_;
    Preference settings_;
};

// The last fire line starts at 0.09 s and its billboards ignite along it
// for a while before each plays its flip-book.
constexpr float kFireLinesLead = 0.5f;
// From the bank, past the target, into the river's deep water.
constexpr float kWadeLife = 8.f, kRingLife = 2.f;

}  // namespace

void registerUnitHitEffects(SpawnerRegistry& registry) {
    // Shared by both saber spawners, which differ in who strikes but play the same four tables.
    auto saberLife = [] {
        return slashLength({&store().saberSlashFrames, &store().saberExplosionFrames, &store().saberPlasmaFrames,
                            &store().saberHibanaFrames});
    };
    registry.add({"saber-hit-side-0", slash(spawnSaberSlashHit, false), saberLife, 50.f});
    registry.add({"saber-hit-side-1", slash(spawnSaberSlashHit, true), saberLife, 50.f});
    registry.add({"heat-hit", slash(spawnHeatSlashHit, true),
                  [] {
                      return slashLength({&store().heat00Frames, &store().heat02Frames, &store().heat03Frames,
                                          &store().heat04Frames});
                  },
                  50.f});
    registry.add({"unit-explosion",
                  [](const SpawnSite& site) { spawnUnitExplosion(site.list, site.at + D3DXVECTOR3(0, 5, 0)); },
                  [] {
                      return kFireLinesLead +
                             std::max(length(store().unitexp00Frames), length(store().unitexp01Frames));
                  },
                  120.f});
    // Needs a variable of its own because onMap is set after the other fields. playFrame reads
    // that flag and draws the 2D map's view in place of the scene from the camera.
    Spawner map{"unit-explosion-2d",
                [](const SpawnSite& site) { site.list.add(new MapExplosion(site.at)); },
                [] { return length(store().battleMode2dExpFrames); }, 70.f};
    map.onMap = true;
    registry.add(map);
    registry.add({"wading",
                  [](const SpawnSite& site) {
                      // From 20 units beyond the site to 40 units before it: 60 level units in 8
                      // s, or 7.5 a second. The lifetime adds 2 s for rings left near the end of
                      // the walk.
                      walkBetween(site, site.at + site.direction * 20.f, site.at - site.direction * 40.f, kWadeLife);
                  },
                  [] { return kWadeLife + kRingLife; }, 70.f});
}

// ------------------------------------------------------------ particle effects, rings and shells

namespace {

// What the viewer lets run before it stops an effect that never ends by
// itself, and what the stopped effect takes to end: a particle's longest
// life (1.5 at a decay of 0.5 a second at the slowest), a ring fading at 2
// a second, a passing ring's fade of 1/6 a second.
constexpr float kStopAfter = 2.f;
// 1.5 run down at 0.5 a second takes 3 s, and 1 run down at 1/6 a second takes 6 s. At 2 a second
// 1 is gone in 0.5 s, for which 1 s leaves room.
constexpr float kParticleRunOut = 3.f, kRingFadeOut = 1.f, kPassFadeOut = 6.f;
// The fading ring, the ball-shaped ring and the shells end by themselves.
constexpr float kSpinningFadeOut = 4.f, kBallRingFadeOut = 6.f, kShellFadeOut = 2.f;
// The unit of the jet walks across in front of the target.
constexpr float kJetWalk = kStopAfter + kParticleRunOut;

using ParticleSpawn = ParticleEffect* (*)(QZCommonLib::AutonomousObjectList&, ICommandUnit&);

// A particle effect bound to a unit: the site's target, or with walking set a new walker. Its
// lifetime is the 2 s before the stop and 3 s for the last particles, 5 s in all.
Spawner particles(const char* name, ParticleSpawn spawn, bool walking) {
    Spawner spawner{name,
                    [spawn, walking](const SpawnSite& site) {
                        ICommandUnit* unit = site.target;
                        if (walking) {
                            const D3DXVECTOR3 start = site.at - site.direction * 20.f - across(site) * 20.f;
                            // Forty units in 5 s, so 8 a second, from 20 on one side of the site's
                            // line to 20 on the other. The walk lasts as long as the effect,
                            // run-out included.
                            unit = walkBetween(site, start, start + across(site) * 40.f, kJetWalk);
                        }
                        // Covers both cases, a site without a target and a walker that could not
                        // be had.
                        if (unit == nullptr) return;
                        ParticleEffect* effect = spawn(site.list, *unit);
                        // The action keeps a bare pointer to the effect. It relies on the effect
                        // still being there when the stop comes, which holds as long as the effect
                        // does not end by itself before.
                        site.whenStopped([effect] { effect->stop(); });
                    },
                    [] { return kStopAfter + kParticleRunOut; }, 45.f};
    // Has to be the same time that the lifetime counts from. play calls stopEffects once this much
    // logic time has passed since the spawn.
    spawner.stopAfter = kStopAfter;
    return spawner;
}

// A ring round the target; stop, when given, ends a ring that never ends by itself.
Spawner ring(const char* name, RingEffect* (*spawn)(QZCommonLib::AutonomousObjectList&, ICommandUnit&),
             void (*stop)(RingEffect&), float life) {
    // stop decides three things at once: whether an action is left with the site, whether the
    // lifetime includes the 2 s before the stop, and whether stopAfter is set. ring-up-down gets 2
    // + 6 = 8 s, ring-spinning-fading has no stop and gets 4 s.
    Spawner spawner{name,
                    [spawn, stop](const SpawnSite& site) {
                        if (site.target == nullptr) return;
                        RingEffect* effect = spawn(site.list, *site.target);
                        if (stop != nullptr) site.whenStopped([effect, stop] { stop(*effect); });
                    },
                    [life, stop] { return (stop != nullptr ? kStopAfter : 0.f) + life; }, 45.f};
    // A ring that ends by itself keeps the default stopAfter; play counts a value of 0 or less as
    // already stopped.
    if (stop != nullptr) spawner.stopAfter = kStopAfter;
    return spawner;
}

// The shell ends by itself, so there is no stop action and the fade-out is the whole lifetime.
// Without a target nothing is spawned.
Spawner shell(const char* name, bool secondPass) {
    return {name,
            [secondPass](const SpawnSite& site) {
                if (site.target != nullptr) statusshapes::spawnPulsingFadingSphere(site.list, *site.target, secondPass);
            },
            [] { return kShellFadeOut; }, 45.f};
}

}  // namespace

void registerStatusShapes(SpawnerRegistry& registry) {
    registry.add(particles("particles-diffuse", statusshapes::spawnDiffuseParticles, false));
    registry.add(particles("particles-gathering", statusshapes::spawnGatheringParticles, false));
    // The one particle effect here that is carried by a walker; the others stay with the site's
    // target.
    registry.add(particles("particles-unit-jet", statusshapes::spawnUnitJetParticles, true));
    registry.add(particles("particles-spiral", statusshapes::spawnSpiralParticles, false));
    registry.add(particles("particles-hit-per-up", statusshapes::spawnHitPerUpParticles, false));
    registry.add(particles("particles-hit-per-down", statusshapes::spawnHitPerDownParticles, false));
    // Stopping this ring means giving it a fade rate, after which it fades away. The lambda must
    // capture nothing, because ring takes a plain function pointer.
    registry.add(ring("ring-default", statusshapes::spawnDefaultRing, [](RingEffect& r) { r.setFadeRate(2); }, kRingFadeOut));
    registry.add(ring("ring-spinning-fading", statusshapes::spawnSpinningFadingRing, nullptr, kSpinningFadeOut));
    // This ring is stopped through its parameter object and gets the longer fade-out of 6 s.
    registry.add(ring("ring-up-down", statusshapes::spawnUpDownRing, [](RingEffect& r) { r.parameter().markFinished(); },
                      kPassFadeOut));
    registry.add(ring("ring-sphere-up-down", statusshapes::spawnSphereUpDownRing, nullptr, kBallRingFadeOut));
    registry.add(shell("shell-pass-1", false));
    registry.add(shell("shell-pass-2", true));
}

// Spawns the parts of one wave on a grid round the site: wave 0 holds the four unit explosions,
// wave 1 everything else, and any other number spawns nothing. It does not wait or draw; the
// caller decides when each wave comes.
void spawnHeavyMix(const SpawnerRegistry& registry, const SpawnSite& site, int wave) {
    struct Part {
        const char* name;
        int count;
        int wave;
    };
    static constexpr Part kParts[] = {{"ignition-mode-2", 4, 1},
                                      {"machine-gun-hit", 20, 1},
                                      {"beam-hit", 20, 1},
                                      {"billboard-set", 50, 1},
                                      {"missile-water-shallow", 1, 1},
                                      {"missile-target-behind", 20, 1},
                                      // The squad ring of flames and the status visuals round the target.
                                      {"item-flame-ring", 1, 1},
                                      {"status-avoid-up-100", 1, 1},
                                      {"status-avoid-down-100", 1, 1},
                                      {"status-defense-up-100", 1, 1},
                                      {"status-counter-100", 1, 1},
                                      {"status-defense-down-100", 1, 1},
                                      {"status-attack-up-100", 1, 1},
                                      {"status-attack-down-100", 1, 1},
                                      {"status-speed-up-100", 1, 1},
                                      {"status-speed-down-100", 1, 1},
                                      {"status-hit-up-100", 1, 1},
                                      {"status-hit-down-100", 1, 1},
                                      {"status-indomitable-100", 1, 1},
                                      {"unit-explosion", 4, 0}};
    // Counts grid places and not effects spawned, so it runs on through the parts that are left
    // out.
    int placed = 0;
    for (const Part& part : kParts) {
        const Spawner* spawner = registry.find(part.name);
        // A part that is skipped still uses up its places, which keeps each part at the same spot
        // whatever the wave and whichever names are registered. The unit explosions therefore take
        // places 128 to 131 even though wave 0 spawns nothing before them.
        if (spawner == nullptr || part.wave != wave) {
            placed += part.count;
            continue;
        }
        for (int i = 0; i < part.count; ++i, ++placed) {
            // On a grid of 10 by 10 places 12 apart round the site.
            SpawnSite at = site;
            // Place 0 lies at (-60, -60) from the site and place 99 at (48, 48). Place 128 has
            // column 8 and row 12, which wraps to 2, and so lies at (36, -36). From 100 on, places
            // are used a second time. The height stays the site's own.
            at.at += D3DXVECTOR3(12.f * static_cast<float>(placed % 10 - 5), 0.f,
                                 12.f * static_cast<float>(placed / 10 % 10 - 5));
            // The copied site differs in its point alone; shooter, target and list are shared by
            // all the parts.
            spawner->spawn(at);
        }
    }
}

// ------------------------------------------------------------ hit explosions and thruster flames

namespace {

constexpr int kThrusterJumps = 2;

// A shooter of each side, for effects that read no more of it than its side.
FakeCommandUnit& sideShooter(int side) {
    // Built at the first call and kept until the program ends, so an effect may hold on to the
    // pointer. side is used as the index and must be 0 or 1.
    static FakeCommandUnit shooters[2] = {FakeCommandUnit(0), FakeCommandUnit(1)};
    return shooters[side];
}

}  // namespace

// Each spawner takes its lifetime from the constant or function that belongs to its spawn helper,
// so the two are to be changed together.
void registerHitExplosions(SpawnerRegistry& registry) {
    using namespace hitspawns;
    registry.add({"shell-blast", [](const SpawnSite& s) { spawnShellBlast(s.list, s.at, s.direction, s.shooter); },
                  [] { return kShellBlastLife; }, 60.f});
    registry.add({"missile-ground-hit",
                  [](const SpawnSite& s) { spawnMissileHit(s.list, s.at, s.direction, s.shooter, nullptr); },
                  [] { return kMissileBlastLife; }, 120.f});
    // Unlike the ground hit this passes the target and lies 10 units higher, at the height where
    // bulletHits places its hits too.
    registry.add({"missile-unit-hit",
                  [](const SpawnSite& s) {
                      spawnMissileHit(s.list, s.at + D3DXVECTOR3(0, 10, 0), s.direction, s.shooter, s.target);
                  },
                  [] { return kMissileBlastLife; }, 120.f});
    // The two water hits differ just in the height constant handed over. The terrain is not
    // passed, so they can be played at a place without water.
    registry.add({"missile-water-shallow",
                  [](const SpawnSite& s) { spawnWaterHit(s.list, s.at, s.direction, s.shooter, kShallowHeight); },
                  [] { return kMissileBlastLife; }, 150.f});
    registry.add({"missile-water-deep",
                  [](const SpawnSite& s) { spawnWaterHit(s.list, s.at, s.direction, s.shooter, kDeepHeight); },
                  [] { return kMissileBlastLife; }, 150.f});
    // The streaks' picture follows the shooter's side.
    for (int side : {0, 1})
        registry.add({"beam-ground-hit-side-" + std::to_string(side),
                      [side](const SpawnSite& s) { spawnBeamHit(s.list, s.at, s.direction, &sideShooter(side)); },
                      [] { return kBeamHitLife; }, 60.f});
    // The number of jumps goes to the spawn and to the lifetime alike; with different numbers the
    // deadline would not fit the effect.
    registry.add({"thruster-jump",
                  [](const SpawnSite& s) { spawnThrusterJump(s.list, s.at, s.direction, kThrusterJumps); },
                  [] { return ThrusterJump::lifetime(kThrusterJumps); }, 60.f});
}

// ------------------------------------------------------------ blade clashes

namespace {

// The locked pair drifts sideways, 4 units a second, while the clash plays.
constexpr float kClashDrift = 4.f;

// From the clash to the end of the last effect its timeline spawns.
float clashLength() {
    using Manager = TsubazeriHitEffectManager;
    // Pairs each emitter of the clash's timeline with how long one of its effects lasts. Flash B
    // takes its time from a constant of its class, the others from their flip-book tables.
    const struct {
        Manager::Emitter emitter;
        float life;
    } kinds[] = {{Manager::kSparks, length(store().tsubaParticleFrames)},
                 {Manager::kEnergy1, length(store().tsubaEnergyFrames)},
                 {Manager::kEnergy2, length(store().tsubaEnergyFrames)},
                 {Manager::kFlashA1, length(store().tsubaFlashAFrames)},
                 {Manager::kFlashA2, length(store().tsubaFlashAFrames)},
                 {Manager::kFlashB, TsubazeriFlashBEffect::kLifetime},
                 {Manager::kFlashC, length(store().tsubaFlashCFrames)}};
    float end = 0;
    // Takes the last spawn time of each emitter, so the times must not be empty and must rise. An
    // emitter last used at 0.8 s with a table of 0.5 s ends at 1.3 s; the latest such end is the
    // clash's length.
    for (const auto& kind : kinds) end = std::max(end, Manager::spawnTimes(kind.emitter).back() + kind.life);
    return end;
}

}  // namespace

void registerBladeClashes(SpawnerRegistry& registry) {
    registry.add({"blade-clash",
                  [](const SpawnSite& site) {
                      // Two sabre fighters 12 apart along the site's direction.
                      const D3DXVECTOR3 half = site.direction * 6.f, drift = across(site) * kClashDrift;
                      // The walks last exactly as long as the clash, so the fighters keep drifting
                      // until its last effect is over. For 2 s the drift covers 8 units.
                      const float seconds = clashLength();
                      // Both walkers get the same sideways drift and time, from points 6 units on
                      // either side of the site, so their level distance stays 12.
                      ICommandUnit* attacker = walkBetween(site, site.at - half, site.at - half + drift * seconds, seconds);
                      ICommandUnit* defender = walkBetween(site, site.at + half, site.at + half + drift * seconds, seconds);
                      if (attacker == nullptr || defender == nullptr) return;
                      // Static, so that the weapon outlives this call while the clash is still
                      // playing.
                      static const WeaponSpec sabre{};
                      site.list.add(new TsubazeriHitEffectManager(attacker, defender, sabre, attacker->position,
                                                                  site.direction));
                  },
                  // Fighters in shallow water leave rings that outlast the clash.
                  [] { return clashLength() + kRingLife; }, 50.f});
}

// Calls the register functions one after another, so a name used twice belongs to the later one.
// spawnHeavyMix draws on several of them, such as missile-water-shallow from the hit explosions
// and missile-target-behind from the missiles; without one of these calls its parts would drop out
// silently.
SpawnerRegistry standardSpawners() {
    SpawnerRegistry registry;
    registerBasicEffects(registry);
    registerShotEffects(registry);
    registerUnitHitEffects(registry);
    registerStatusShapes(registry);
    registerHitExplosions(registry);
    registerStatusVisuals(registry);
    registerItemParts(registry);
    registerItemEffects(registry);
    registerBladeClashes(registry);
    registerMissilesAndShells(registry);
    registerBullets(registry);
    return registry;
}

}  // namespace effectviewer
