/*
 * Turns a bullet's hit on the ground into sparks that suit the terrain. spawnHitGroundFx works out
 * the mirrored direction and the scale of the hit and creates one spawner; its constructor adds
 * all bursts to the list at once and marks the spawner finished. Most bursts pass through
 * addBurst, which pairs a picture of the terrain's set with an animation table. Random values are
 * drawn in the order the code is written, so moving a burst or a draw changes the values that
 * later ones get.
 */
#include "game/3DEffect/HitGroundFx.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/CityAreaGroundFx.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/SparkBillboardEffect.h"
#include "game/units/UnitTable.h"

#include <memory>

using namespace QZCommonLib;

namespace {

// These values are also handed to the store to choose the picture set and the animation table, so
// they must match its numbering.
enum Terrain { kCityArea = 0, kSoil = 1, kSnowyField = 2, kDesert = 3 };

const D3DXVECTOR3 kUp(0, 1, 0);

float u() { return randomUnit(); }

// n + up to half of n more, n = int(c x amount).
int32_t halfMore(float c, float amount) {
    // Both steps cut to whole numbers: c 10 and amount 1.5 give n = 15, and a draw of 0.5 adds
    // int(3.75) = 3, making 18.
    const auto n = static_cast<int32_t>(c * amount);
    return n + static_cast<int32_t>(u() * static_cast<float>(n) * 0.5f);
}

// k of the way from the mirrored direction to straight up (not normalised).
D3DXVECTOR3 kBlend(float k, const GroundHitInfo& info) {
    // With k 0.4 and a mirrored direction of (1, 0, 0) the result is (0.6, 0.4, 0).
    return k * kUp + (1 - k) * info.reflected;
}

// The counts of a group of three thrown bursts: the first gets about 0.6 of
// H, the second 0.3, the third 0.1, each plus up to a third of H.
class ThrowGroup {
public:
    // An amount of 1 gives h_ = 50 and, by whole-number division, t_ = 16.
    explicit ThrowGroup(float amount) : h_(static_cast<int32_t>(50 * amount)), t_(h_ / 3) {}
    int32_t count(int burst) const {
        static constexpr float kShares[3] = {0.6f, 0.3f, 0.1f};
        // Each call draws afresh. With h_ = 50 and a draw of 0.5 every time, the three bursts get
        // 38, 23 and 13 sparks.
        return static_cast<int32_t>(u() * static_cast<float>(t_) + kShares[burst] * static_cast<float>(h_));
    }

private:
    // t_ is computed from h_, and members are initialised in the order declared, so h_ has to stay
    // first.
    int32_t h_, t_;
};

// Where a burst starts and which picture and table of its terrain it shows.
struct BurstArt {
    D3DXVECTOR3 origin;
    size_t entry;
    // Chosen apart from the picture: the soil throws show pictures 2 to 4, all with table 2.
    int variant;
    // When set, the sparks are given the hit's height map; otherwise they get none.
    bool restsOnTerrain;
};

// Adds the sparks of param drawn with the whole picture of the art's entry
// and the art's table; nothing when the set lacks the picture. The bursts'
// parameter blocks below are braced lists, whose values are evaluated in the
// order written: that is the order of their random draws.
void addBurst(AutonomousObjectList& list, const PowderMagazine& store, const GroundHitInfo& info, int kind,
              const SparkParam& param, const BurstArt& art) {
    const EffectTextureSet& set = store.groundSet(kind);
    // Checked before anything is allocated; the lookup itself reports the missing picture.
    if (set.at(art.entry) == nullptr) return;
    auto animation = std::make_unique<UvAnimation>();
    animation->addSheet(set.texture(art.entry), 1, false);
    animation->setFrames(store.getGroundAnimation(kind, art.variant));
    auto* sparks = new SparkBillboardEffect(param, art.origin, D3DXVECTOR3(0, 0, 0));
    if (sparks == nullptr) return;
    // Every burst builds its own animation and hands it over here, so bursts do not share a clock.
    sparks->setAnimation(std::move(animation));
    if (art.restsOnTerrain) sparks->setHeightMap(info.heightMap);
    list.add(sparks);
}

// The additive streaks thrown along the mirrored direction, falling without
// stopping: width and length width + up to width more, start spread
// (0.3u + 0.1) x spreadScale.
SparkParam streaks(const GroundHitInfo& info, float width, float spreadScale) {
    // Three draws are made, for count, spread and scatter in that order. A width of 2 gives
    // streaks 2 to 4 wide and equally 2 to 4 long, each side scaled by its own range, and none of
    // them shrinks.
    const float S = info.speedScale;
    return {.baseDirection = info.reflected, .sparkCount = halfMore(5, info.amountScale), .widthMin = width,
            .widthRange = width, .lengthMin = width, .lengthRange = width, .speedMin = 150 * S,
            .speedRange = 25 * S, .shrinkMin = 0, .shrinkRange = 0, .shrinkStart = 0,
            .spread = (0.3f * u() + 0.1f) * spreadScale, .gravity = true, .additive = true,
            .scatter = (u() + 1) * 0.3f, .streaks = true, .relative = false, .gravityScale = 1,
            .travelTime = 10000};
}

}  // namespace

void spawnHitGroundFx(int32_t kind, const WeaponSpec* weapon, const D3DXVECTOR3& point, const D3DXVECTOR3& direction,
                      AutonomousObjectList& list, HeightMap* map) {
    // A hit below height 0 leaves no ground effect at all.
    if (point.y < 0) return;
    // A unit copy for the mirroring; the GroundHitInfo below still gets the direction as it came
    // in, with its length.
    D3DXVECTOR3 d = direction;
    normalizeSafe(&d);
    // Straight up stands in as the ground's normal when there is no height map.
    D3DXVECTOR3 n(0, 1, 0);
    if (map != nullptr) map->getNormal(&n, point);
    // Mirrors the flight at the ground: d (0.6, -0.8, 0) on level ground has a dot product of -0.8
    // and becomes (0.6, 0.8, 0).
    D3DXVECTOR3 reflected = d - 2 * vec3Dot(d, n) * n;
    normalizeSafe(&reflected);
    const PowderMagazine* store = PowderMagazine::getInstance();
    // Stays null when the weapon or its bullet effect is missing, and the hit then counts as
    // bullet size 0.
    const char* bullet = weapon != nullptr && weapon->bulletEffect != nullptr ? weapon->bulletEffect->name : nullptr;
    // Size 0 gives a scale of 0.5, size 10 gives 1 and size 20 gives 1.5.
    const float size = (bullet != nullptr ? store->getBulletSize(bullet) : 0) * 0.05f + 0.5f;
    // The same value serves as all three scales, for speed, amount and size, so a bigger bullet
    // throws more, larger and faster sparks together.
    const GroundHitInfo info(weapon, point, direction, reflected, size, size, size, map);
    AbstractHitGroundFx* spawner = nullptr;
    switch (kind) {
    case kSoil: spawner = new SoilHitGroundFx(info, list); break;
    case kSnowyField: spawner = new SnowyFieldHitGroundFx(info, list); break;
    case kDesert: spawner = new DesertHitGroundFx(info, list); break;
    // City ground also takes every kind not listed above.
    default: spawner = new CityAreaHitGroundFx(info, list); break;
    }
    // The bursts are already in the list by now, since the constructor added them; the spawner
    // follows them with no work left.
    list.add(spawner);
}

// The list is not used here; it is in the signature for the derived constructors, which add their
// bursts to it.
AbstractHitGroundFx::AbstractHitGroundFx(const GroundHitInfo& info, AutonomousObjectList&) : info(info) {}

// Four parts in order: a slow puff with picture 2, the A sparks, the streaks with picture 3 and
// the flash. The puff's speed does not depend on the hit's scale, but its count, sizes and spread
// do.
CityAreaHitGroundFx::CityAreaHitGroundFx(const GroundHitInfo& info, AutonomousObjectList& list)
    : AbstractHitGroundFx(info, list) {
    const float M = info.amountScale, Z = info.sizeScale;
    const D3DXVECTOR3& P = info.position;
    addBurst(list, *magazine, info, kCityArea,
             {.baseDirection = kUp, .sparkCount = halfMore(10, M), .widthMin = 2.5f * Z, .widthRange = 2.5f * Z,
              .lengthMin = 2.5f * Z, .lengthRange = 2.5f * Z, .speedMin = 3, .speedRange = 3,
              .shrinkMin = 12.5f * Z, .shrinkRange = 2.5f * Z, .shrinkStart = 0, .spread = (2 * u() + 1) * M,
              .gravity = false, .additive = false, .scatter = (u() + 1) * 0.3f, .streaks = false,
              .relative = false, .gravityScale = 1, .travelTime = 10000},
             {P, 2, 2, false});
    const EffectTextureSet& set = magazine->groundSet(kCityArea);
    // This effect and the flash below do not go through addBurst, so the check for their picture
    // is made here.
    if (set.at(CityAreaSparkAFx::kPicture) != nullptr) list.add(new CityAreaSparkAFx(info, list));
    // A spread scale of 1 keeps the streaks' spread independent of the amount, unlike on soil and
    // desert.
    addBurst(list, *magazine, info, kCityArea, streaks(info, 2, 1), {P, 3, 3, false});
    if (set.at(CityAreaFlashFx::kPicture) != nullptr) list.add(new CityAreaFlashFx(info, list));
    finished = true;
}

SoilHitGroundFx::SoilHitGroundFx(const GroundHitInfo& info, AutonomousObjectList& list)
    : AbstractHitGroundFx(info, list) {
    const float S = info.speedScale, M = info.amountScale, Z = info.sizeScale;
    const D3DXVECTOR3& P = info.position;
    // The puff at the hit point: at scale 1 it has 10 sparks plus up to 5, and a travel time of
    // 0.13 where the city's puff has 10000.
    addBurst(list, *magazine, info, kSoil,
             {.baseDirection = kUp, .sparkCount = halfMore(10, M), .widthMin = 1.5f * Z, .widthRange = 2 * Z,
              .lengthMin = -1, .lengthRange = -1, .speedMin = 30, .speedRange = 50, .shrinkMin = 3 * Z,
              .shrinkRange = Z, .shrinkStart = 0, .spread = (2 * u() + 1) * M, .gravity = false,
              .additive = false, .scatter = (u() + 1) * 0.1f, .streaks = false, .relative = false,
              .gravityScale = 1, .travelTime = 0.13f * S},
             {P, 1, 1, false});
    addBurst(list, *magazine, info, kSoil, streaks(info, 2 * Z, M), {P, 0, 0, false});
    // Spread, scatter and direction are drawn once, before the loop, so the three throws leave as
    // one plume and differ in count and picture.
    const float spread = (0.3f * u() + 0.1f) * M;
    const float scatter = 0.1f * u() + 0.05f;
    // The blend runs from 0.2 to 0.6, from mostly along the mirrored direction to a little more
    // than half upwards.
    const D3DXVECTOR3 direction = kBlend(0.4f * u() + 0.2f, info);
    const ThrowGroup group(M);
    // Pictures 2, 3 and 4 in turn, with shrinking shares of the sparks, starting 0.3 above the hit
    // point.
    for (int i = 0; i < 3; ++i)
        addBurst(list, *magazine, info, kSoil,
                 {.baseDirection = direction, .sparkCount = group.count(i), .widthMin = 2 * Z,
                  .widthRange = 4 * Z, .lengthMin = -1, .lengthRange = -1, .speedMin = 30 * S,
                  .speedRange = 50 * S, .shrinkMin = 0, .shrinkRange = 0, .shrinkStart = 0, .spread = spread,
                  .gravity = true, .additive = false, .scatter = scatter, .streaks = false, .relative = false,
                  .gravityScale = 0.5f, .travelTime = 10000},
                 {P + D3DXVECTOR3(0, 0.3f, 0), static_cast<size_t>(2 + i), 2, true});
    finished = true;
}

SnowyFieldHitGroundFx::SnowyFieldHitGroundFx(const GroundHitInfo& info, AutonomousObjectList& list)
    : AbstractHitGroundFx(info, list) {
    const float S = info.speedScale, M = info.amountScale, Z = info.sizeScale;
    // Shared by the puff and all three throws, which start 0.4 above the hit point. Snow has no
    // streaks.
    const D3DXVECTOR3 origin = info.position + D3DXVECTOR3(0, 0.4f, 0);
    addBurst(list, *magazine, info, kSnowyField,
             {.baseDirection = kUp, .sparkCount = halfMore(10, M), .widthMin = 3 * Z, .widthRange = 2 * Z,
              .lengthMin = -1, .lengthRange = -1, .speedMin = 40, .speedRange = 50, .shrinkMin = 6 * Z,
              .shrinkRange = 4 * Z, .shrinkStart = 0, .spread = (2 * u() + 1) * M, .gravity = false,
              .additive = false, .scatter = 0.1f * u() + 0.3f, .streaks = false, .relative = false,
              .gravityScale = 1, .travelTime = 0.25f * S},
             {origin, 1, 1, true});
    // The three throws: count (no draw), spread, scatter, then the blend k.
    struct Throw {
        // One number for both, so each throw has a table of its own; 1 is left out because the
        // puff uses it.
        int art;  // the picture and the table
        float count, kMin, kRange, width, widthRange, speed, speedRange, spreadMin, spreadRange, scatterMin,
            gravityScale;
    };
    // Read across, the first row throws 100 sparks at scale 1 with a blend of 0.3 to 0.6, width 4
    // to 6, speed 25 to 100, spread 0.5 to 0.8, scatter 0.25 to 0.35 and gravity scale 0.3.
    static constexpr Throw kThrows[3] = {
        {0, 100, 0.3f, 0.3f, 4, 2, 25, 75, 0.5f, 0.3f, 0.25f, 0.3f},
        {2, 50, 0.3f, 0.4f, 3, 3, 15, 35, 0.3f, 0.3f, 0.15f, 1},
        {3, 150, 0.2f, 0.4f, 2, 4, 25, 125, 0.2f, 0.3f, 0.25f, 0.5f},
    };
    for (const Throw& t : kThrows) {
        // Fixed by the scale alone: at 0.5 the three throws have 50, 25 and 75 sparks.
        const auto count = static_cast<int32_t>(t.count * M);
        // Drawn ahead of the list below, where baseDirection stands first and would otherwise take
        // its draw before spread and scatter. Unlike on soil, every throw draws its own three
        // values.
        const float spread = (t.spreadRange * u() + t.spreadMin) * M;
        const float scatter = 0.1f * u() + t.scatterMin;
        const D3DXVECTOR3 direction = kBlend(t.kRange * u() + t.kMin, info);
        addBurst(list, *magazine, info, kSnowyField,
                 {.baseDirection = direction, .sparkCount = count, .widthMin = t.width * Z,
                  .widthRange = t.widthRange * Z, .lengthMin = -1, .lengthRange = -1, .speedMin = t.speed * S,
                  .speedRange = t.speedRange * S, .shrinkMin = 0, .shrinkRange = 0, .shrinkStart = 0,
                  .spread = spread, .gravity = true, .additive = false, .scatter = scatter, .streaks = false,
                  .relative = false, .gravityScale = t.gravityScale, .travelTime = 10000},
                 {origin, static_cast<size_t>(t.art), t.art, true});
    }
    finished = true;
}

DesertHitGroundFx::DesertHitGroundFx(const GroundHitInfo& info, AutonomousObjectList& list)
    : AbstractHitGroundFx(info, list) {
    const float S = info.speedScale, M = info.amountScale, Z = info.sizeScale;
    const D3DXVECTOR3& P = info.position;
    // The widest puff of the four terrains, with widths of 6 to 10 and a spread of 3 to 5 at scale
    // 1, where the others spread 1 to 3.
    addBurst(list, *magazine, info, kDesert,
             {.baseDirection = kUp, .sparkCount = halfMore(10, M), .widthMin = 6 * Z, .widthRange = 4 * Z,
              .lengthMin = -1, .lengthRange = -1, .speedMin = 10, .speedRange = 10, .shrinkMin = 6 * Z,
              .shrinkRange = 4 * Z, .shrinkStart = 0, .spread = (2 * u() + 3) * M, .gravity = false,
              .additive = false, .scatter = 0.3f * u() + 0.5f, .streaks = false, .relative = false,
              .gravityScale = 1, .travelTime = 10000},
             {P + D3DXVECTOR3(0, 0.4f, 0), 4, 4, true});
    // Drawn once for all three throws, as on soil, but with a scatter of 0.2 to 0.3 instead of
    // 0.05 to 0.15.
    const float spread = (0.3f * u() + 0.1f) * M;
    const float scatter = 0.1f * u() + 0.2f;
    const D3DXVECTOR3 direction = kBlend(0.4f * u() + 0.2f, info);
    const ThrowGroup group(M);
    // The desert has one table for all three: variant 0.
    for (int i = 0; i < 3; ++i)
        addBurst(list, *magazine, info, kDesert,
                 {.baseDirection = direction, .sparkCount = group.count(i), .widthMin = 2 * Z,
                  .widthRange = 4 * Z, .lengthMin = -1, .lengthRange = -1, .speedMin = 25 * S,
                  .speedRange = 125 * S, .shrinkMin = 0, .shrinkRange = 0, .shrinkStart = 0, .spread = spread,
                  .gravity = true, .additive = false, .scatter = scatter, .streaks = false, .relative = false,
                  .gravityScale = 0.5f, .travelTime = 10000},
                 {P + D3DXVECTOR3(0, 0.3f, 0), static_cast<size_t>(i), 0, true});
    // The streaks come after the throws here and before them on soil; the throws use pictures 0 to
    // 2, the streaks 3 and the puff 4.
    addBurst(list, *magazine, info, kDesert, streaks(info, 2 * Z, M), {P, 3, 3, false});
    finished = true;
}
