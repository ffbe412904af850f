/*
 * Times the parts of a unit explosion: the manager adds them to the list that updates it as its
 * clock passes each mark. One flag per part keeps it from being added twice, and the manager
 * finishes when all the flags are set.
 */
#include "game/3DEffect/UnitExplosionEffectManager.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/BattleMode2DExplosion.h"
#include "game/3DEffect/CoreExplosion.h"
#include "game/3DEffect/FireLine.h"
#include "game/3DEffect/UnitExplosionResource.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"

#include <cstdio>

namespace {

constexpr float kShockSpeed = 80;
constexpr float kShockDecay = 16;
// Seconds since the first update began counting. With steps of 0.04 s the core comes at 0.04, the
// radial lines at 0.08 and the crawl lines at 0.12.
constexpr float kRadialAt = 0.05f;
constexpr float kCrawlAt = 0.09f;

}  // namespace

UnitExplosionEffectManager::UnitExplosionEffectManager(const D3DXVECTOR3& position) : position(position) {}

bool UnitExplosionEffectManager::onBattleMap() { return isBattleMap2D(); }

void UnitExplosionEffectManager::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    elapsed += dt;
    // Asked at every update, before the resource is touched, so the flat square needs no fire line
    // parameters.
    if (onBattleMap()) {
        list.add(new BattleMode2DExplosion(position));
        finished = true;
        return;
    }
    const UnitExplosionResource& resource = *UnitExplosionResource::getInstance();
    if (!coreSpawned) {
        list.add(new CoreExplosion(position, kShockSpeed, kShockDecay));
        coreSpawned = true;
    }
    // One missing item suppresses both kinds of line, but this is tested anew at each update.
    const bool linesMissing = !resource.radialParams || !resource.crawlParams || !resource.fireAnimation;
    if (linesMissing && !reportedMissing && elapsed >= kRadialAt) {
        std::fprintf(stderr, "UnitExplosionEffectManager: the fire line parameters are not set up; no fire lines\n");
        reportedMissing = true;
    }
    if (!radialSpawned && elapsed >= kRadialAt) {
        if (!linesMissing) list.add(new RadialFireLine(position, *resource.radialParams, *resource.fireAnimation));
        // Set even when no line was made; otherwise the manager would never finish.
        radialSpawned = true;
    }
    // Not an else branch: one long step can spawn all three parts and finish at once.
    if (!crawlSpawned && elapsed >= kCrawlAt) {
        if (!linesMissing) list.add(new CrawlFireLine(position, *resource.crawlParams, *resource.fireAnimation));
        crawlSpawned = true;
    }
    finished = coreSpawned && radialSpawned && crawlSpawned;
}

void spawnUnitExplosion(QZCommonLib::AutonomousObjectList& list, const D3DXVECTOR3& position) {
    list.add(new UnitExplosionEffectManager(position));
}
