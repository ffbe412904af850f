// The effect viewer's spawners of the unit status visuals (each kind at
// magnitudes 0, 60 and 100 on the target unit, driven through the card
// code's timeline), of the item visual parts on and round it, and of the
// item effects by their script codes.
#include "Spawners.h"

#include "tests/support/StatusVisualSpawns.h"

#include "game/3DEffect/ItemEffectCodes.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/HitExplosionSpawns.h"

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
}

void registerItemParts(SpawnerRegistry& registry) {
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

namespace {

// The squad's two other members, stood beside the target at each spawn: the
// squad bond reads their positions in its first update, on the same thread.
FakeCommandUnit& squadMate(int i) {
    static FakeCommandUnit mates[2];
    return mates[i];
}

// The effect of a script code on the target (the squad's three for code 3),
// as the scenario makes it: boost at level 40, the spirit at 60.
void spawnCode(const SpawnSite& site, int code) {
    ItemEffectSubject subject;
    subject.unit = site.target;
    if (code == 3 && site.target != nullptr) {
        squadMate(0).position = site.target->position + D3DXVECTOR3(14, 0, 6);
        squadMate(1).position = site.target->position + D3DXVECTOR3(-8, 0, -12);
        subject.group = {site.target, &squadMate(0), &squadMate(1)};
    }
    subject.boostLevel = 40;
    subject.spiritValue = indomitableValueOf(3000);
    site.list.add(createItemEffectOnUnit(code, subject));
}

struct CodeRow {
    int code;
    float lifetime;  // the slowest part's end, seconds
    float extent;
};

}  // namespace

void registerItemEffects(SpawnerRegistry& registry) {
    // The missile blast's smoke lasts 6 s; repairs end with their lines or
    // their gathering sparks; the squad's sparks rise 7 s after the flames;
    // boost, counter and spirit fade their visuals at 10 s; the device lights
    // and the flares end by 10 s.
    const float repair = std::max(itemLength(0, 0), 2.5f);
    const CodeRow rows[] = {
        {2, hitspawns::kMissileBlastLife, 120}, {1, repair, 40},   {18, repair, 40},  {6, repair, 40},   {7, repair, 40},   {8, repair, 40},
        {3, 9, 70},        {4, 12, 80},       {10, 12, 45},      {11, 12, 45},      {12, itemLength(6, 0), kScreenWide},
        {13, itemLength(7, 0), kScreenWide},  {14, kLoopsEnd, 40}, {15, kLoopsEnd, 40}, {16, kLoopsEnd, 40},
        {17, itemLength(8, 0), kScreenWide},  {19, kLoopsEnd, 40}, {20, std::max(itemLength(9, 0), itemLength(9, 1)),
                                                                    kScreenWide},
    };
    for (const CodeRow& row : rows) {
        const int code = row.code;
        const float lifetime = row.lifetime;
        registry.add({"item-code-" + std::to_string(code), [code](const SpawnSite& site) { spawnCode(site, code); },
                      [lifetime] { return lifetime; }, row.extent});
    }
    for (int code : {5, 9})
        registry.add({"item-code-" + std::to_string(code),
                      [code](const SpawnSite& site) { site.list.add(createItemEffectAtPoint(code, site.at)); },
                      [] { return kLoopsEnd; }, 70.f});
}

}  // namespace effectviewer
