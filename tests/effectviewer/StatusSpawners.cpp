// The effect viewer's spawners of the unit status visuals (each kind at
// magnitudes 0, 60 and 100 on the target unit, driven through the card
// code's timeline) and of the item visual parts on and round it.
#include "Spawners.h"

#include "tests/support/StatusVisualSpawns.h"

#include <algorithm>
#include <string>

namespace effectviewer {

namespace {

using namespace statusspawns;

// The longest a status visual lives: its timeline, then the slowest fade.
float statusLifetime() { return StatusTimeline::kFadeAt + StatusTimeline::kLongestFade; }

float itemLength(int kind, int variant) { return lengthOf(store().getItemAnimation(kind, variant)); }

// The looping flares and lights stop looping at 3 s and end by 10 s.
constexpr float kLoopsEnd = 10;
// Screen markers may cover the whole screen.
constexpr float kScreenWide = 2000;

}  // namespace

void registerStatusVisuals(SpawnerRegistry& registry) {
    for (const StatusKind& kind : statusKinds())
        for (int magnitude : {0, 60, 100})
            registry.add({std::string("status-") + kind.name + "-" + std::to_string(magnitude),
                          [&kind, magnitude](const SpawnSite& site) {
                              spawnStatusVisual(site.list, kind, site.target, static_cast<float>(magnitude));
                          },
                          statusLifetime, 45.f});

    registry.add({"item-repair-lines", [](const SpawnSite& site) { spawnRepairLines(site.list, site.target); },
                  [] { return itemLength(0, 0); }, 40.f});
    registry.add({"item-gathering-sparks",
                  [](const SpawnSite& site) { spawnGatheringSparks(site.list, site.target); }, [] { return 2.5f; },
                  45.f});
    registry.add({"item-flame-ring", [](const SpawnSite& site) { spawnFlameRing(site.list, site.at); },
                  [] { return 7.f; }, 50.f});
    registry.add({"item-flame-sparks", [](const SpawnSite& site) { spawnFlameSparks(site.list, site.at); },
                  [] { return 9.f; }, 60.f});
    registry.add({"item-boost-ring-closing",
                  [](const SpawnSite& site) { spawnBoostRing(site.list, site.target, false); }, [] { return 1.f; },
                  40.f});
    registry.add({"item-boost-ring-bursting",
                  [](const SpawnSite& site) { spawnBoostRing(site.list, site.target, true); }, [] { return 0.5f; },
                  80.f});
    registry.add({"item-boost-lines", [](const SpawnSite& site) { spawnBoostLines(site.list, site.target); },
                  [] { return itemLength(2, 0); }, 60.f});
    registry.add({"item-boost-sparks", [](const SpawnSite& site) { spawnBoostSparks(site.list, site.target); },
                  [] { return 4.f; }, 80.f});
    registry.add({"item-flares-cease-fire", [](const SpawnSite& site) { spawnFlares(site.list, site.at, 3); },
                  [] { return kLoopsEnd; }, 70.f});
    registry.add({"item-flares-evacuation", [](const SpawnSite& site) { spawnFlares(site.list, site.at, 6); },
                  [] { return kLoopsEnd; }, 70.f});
    registry.add({"item-restore-lights", [](const SpawnSite& site) { spawnRestoreLights(site.list, site.target); },
                  [] { return kLoopsEnd; }, 40.f});
    registry.add({"item-marker-decoy", [](const SpawnSite& site) { spawnDecoyMarker(site.list, site.target); },
                  [] { return itemLength(6, 0); }, kScreenWide});
    registry.add({"item-marker-snipe",
                  [](const SpawnSite& site) { spawnSnipeBrackets(site.list, site.target, D3DXVECTOR2(512, 384)); },
                  [] { return std::max(itemLength(9, 0), itemLength(9, 1)); }, kScreenWide});
    registry.add({"item-marker-stun", [](const SpawnSite& site) { spawnStunFlash(site.list); },
                  [] { return itemLength(7, 0); }, kScreenWide});
}

}  // namespace effectviewer
