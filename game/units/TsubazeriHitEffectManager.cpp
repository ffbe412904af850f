/*
 * Plays the blade clash as a fixed timeline driven by elapsed time. Each emitter has a table of
 * spawn times and a counter into it; update compares the next time with the clock and has
 * makeEffect build the matching effect, which goes to the caller's object list. The constructor
 * fixes the geometry once from the shooter's heading, and the effects receive that shared context
 * and centre. The animations come from the clash textures and frame lists of the magazine, which
 * must be set before the first spawn.
 */
#include "game/units/TsubazeriHitEffectManager.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UvAnimation.h"
#include "game/units/ICommandUnit.h"

#include <iterator>

namespace {

const D3DXVECTOR3 kAnchor(0, 14.5f, 0), kTail(0, 8, 5), kVertical(0, 1, 0);

// Rotates about the vertical axis as a direction, so no translation enters and the length is kept.
D3DXVECTOR3 turnedBy(const D3DXVECTOR3& v, float heading) {
    const D3DXMATRIX turn = axisRotation(kVertical, heading);
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &turn);
    return out;
}

// The timeline: each emitter's spawn times, and the energy streaks' scales.
constexpr float kSparkTimes[] = {0.429f, 0.594f, 0.66f, 1.353f, 1.419f, 1.452f, 1.848f};
constexpr float kEnergy1Times[] = {0.363f, 0.396f, 0.561f, 0.627f, 1.32f, 1.386f, 1.881f, 1.914f};
constexpr float kEnergy2Times[] = {0.429f, 0.594f, 0.66f, 1.353f, 1.419f, 1.452f, 1.848f};
constexpr float kFlashA1Times[] = {0, 0.363f, 0.693f, 1.023f, 1.353f, 1.683f};
constexpr float kFlashA2Times[] = {0.132f, 0.462f, 0.792f, 1.122f, 1.452f, 1.782f};
constexpr float kFlashBTimes[] = {0.099f};
constexpr float kFlashCTimes[] = {0, 0.363f, 0.495f, 1.023f, 1.155f, 1.683f, 1.815f};
// Scales pair with the spawn times by index: the second streak, at 0.396 s, is drawn with 0.5. The
// asserts below keep the tables equally long, because makeEffect indexes the scales with the spawn
// counter and does no range check.
constexpr float kEnergy1Scales[] = {1, 0.5f, 0.5f, 1, 1, 0.5f, 0.5f, 1};
constexpr float kEnergy2Scales[] = {1, 0.5f, 1, 0.5f, 1, 1, 1};
static_assert(std::size(kEnergy1Scales) == std::size(kEnergy1Times));
static_assert(std::size(kEnergy2Scales) == std::size(kEnergy2Times));

// The parameter blocks. The first flash A of the first set grows to 18, the
// first flash C starts at 3.
constexpr TsubazeriFlashParam kFlashABlockFirst{{1, 1, 1, 1}, 6.0f, 18.0f};
constexpr TsubazeriFlashParam kFlashABlock{{1, 1, 1, 1}, 6.0f, 12.0f};
constexpr TsubazeriFlashParam kFlashBBlock{{1, 1, 1, 1}, 8.4f, 8.4f};
constexpr TsubazeriFlashParam kFlashCBlockFirst{{1, 1, 1, 1}, 3.0f, 7.2f};
constexpr TsubazeriFlashParam kFlashCBlock{{1, 1, 1, 1}, 4.2f, 7.2f};
constexpr TsubazeriStreakParam kEnergyBlock{{1, 1, 1, 1}, 6.0f, 1.5f, 0};
constexpr TsubazeriStreakParam kSparkBlock{{1, 1, 1, 1}, 3.0f, 3.0f, 50.0f};

// Entries of the clash art.
enum : size_t { kEnergy1Art, kEnergy2Art, kFlashA1Art, kFlashA2Art, kFlashCArt, kFlashBArt, kFlashBSecondArt, kSparkArt };

}  // namespace

// ---------------------------------------------------------------- base

AbstractTsubazeriEffectManager::AbstractTsubazeriEffectManager(ICommandUnit* shooter, ICommandUnit* target,
                                                               const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                               const D3DXVECTOR3& velocity)
    : AbstractBullet(shooter, weapon, start, velocity) {
    // Without a shooter the offsets stay unturned; update then finishes the timeline on its first
    // call.
    const float heading = shooter != nullptr ? shooter->heading : 0;
    // The context keeps the address of the weapon spec and the bare unit pointers, so these must
    // outlive whatever still reads them through it.
    context_ = {shooter, target, &weapon, turnedBy(kAnchor, heading), turnedBy(kTail, heading)};
    anchorCopy = context_.anchor;
}

// ---------------------------------------------------------------- timeline

std::span<const float> TsubazeriHitEffectManager::spawnTimes(Emitter emitter) {
    // The switch names every enumerator and has no default, so a compiler can warn when a new
    // emitter lacks its table. The count value yields an empty span.
    switch (emitter) {
        case kSparks: return kSparkTimes;
        case kEnergy1: return kEnergy1Times;
        case kEnergy2: return kEnergy2Times;
        case kFlashA1: return kFlashA1Times;
        case kFlashA2: return kFlashA2Times;
        case kFlashB: return kFlashBTimes;
        case kFlashC: return kFlashCTimes;
        case kEmitterCount: break;
    }
    return {};
}

void TsubazeriHitEffectManager::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    elapsed_ += dt;
    // A null fighter counts as fallen, so the clash needs both units present and active.
    const auto standing = [](ICommandUnit* unit) { return unit != nullptr && unit->isActive(); };
    if (!standing(context_.shooter) || !standing(context_.target)) finished = true;
    bool allDone = true;
    for (int32_t e = 0; e < kEmitterCount; ++e) {
        // An emitter is marked done in the update after its last spawn, since the counter is
        // raised further down. Flash B spawns its one effect once 0.099 s is reached and is done
        // on the next call.
        if (counters[e] >= static_cast<int32_t>(spawnTimes(static_cast<Emitter>(e)).size())) done[e] = true;
        allDone = allDone && done[e];
    }
    // The last spawn time in the tables is 1.914 s, so with ordinary frame times the emitters run
    // out before the duration does; the duration is the upper bound when they lag behind.
    if (allDone || elapsed_ >= kDuration) finished = true;
    for (int32_t e = 0; e < kEmitterCount; ++e) {
        const auto emitter = static_cast<Emitter>(e);
        // The done test must come first: a finished emitter's counter equals the table size and
        // would index past its end. At most one effect per emitter is spawned in a call, so a long
        // frame is caught up over the next ones: if the clock jumps to 0.4 s, the energy streak
        // due at 0.363 comes now and the one due at 0.396 in the next update.
        if (done[e] || spawnTimes(emitter)[static_cast<size_t>(counters[e])] > elapsed_) continue;
        list.add(makeEffect(emitter, counters[e]));
        // Raised after makeEffect, which needs the index of the current spawn to pick its scale
        // and block.
        ++counters[e];
    }
}

AbstractTsubazeriEffect* TsubazeriHitEffectManager::makeEffect(Emitter emitter, int32_t spawn) const {
    const PowderMagazine& art = *magazine;
    // Matters for flash A1 and flash C, whose opening spawn uses a block of its own; A2 uses the
    // common block from the start.
    const bool first = spawn == 0;
    switch (emitter) {
        case kSparks:
            return new TsubazeriParticleEffect(context_, anchorCopy, kSparkBlock,
                                               gridAnimation(kSparkArt, 2, 2, art.tsubaParticleFrames));
        case kEnergy1:
            return new TsubazeriEnergyEffect(context_, anchorCopy, kEnergyBlock, kEnergy1Scales[spawn],
                                             gridAnimation(kEnergy1Art, 4, 1, art.tsubaEnergyFrames));
        case kEnergy2:
            return new TsubazeriEnergyEffect(context_, anchorCopy, kEnergyBlock, kEnergy2Scales[spawn],
                                             gridAnimation(kEnergy2Art, 4, 1, art.tsubaEnergyFrames));
        case kFlashA1:
            return new TsubazeriFlashAEffect(context_, anchorCopy, first ? kFlashABlockFirst : kFlashABlock,
                                             squareAnimation({kFlashA1Art}, 1, art.tsubaFlashAFrames));
        case kFlashA2:
            return new TsubazeriFlashAEffect(context_, anchorCopy, kFlashABlock,
                                             squareAnimation({kFlashA2Art}, 1, art.tsubaFlashAFrames));
        case kFlashB: {
            auto animation = squareAnimation({kFlashBArt, kFlashBSecondArt}, 4, art.tsubaFlashBFrames);
            // Flash B is the one animation set to loop here; the others keep the animation's
            // default.
            animation->loop = true;
            return new TsubazeriFlashBEffect(context_, anchorCopy, kFlashBBlock, std::move(animation));
        }
        case kFlashC:
            return new TsubazeriFlashCEffect(context_, anchorCopy, first ? kFlashCBlockFirst : kFlashCBlock,
                                             squareAnimation({kFlashCArt}, 4, art.tsubaFlashCFrames));
        case kEmitterCount: break;
    }
    // Not reached from update, whose loop stops before the count value.
    return nullptr;
}

std::unique_ptr<UvAnimation> TsubazeriHitEffectManager::squareAnimation(std::initializer_list<size_t> entries,
                                                                        int32_t cells,
                                                                        const UvAnimationFrameList& frames) const {
    auto animation = std::make_unique<UvAnimation>();
    // Sheets are added in the order of the entries, so for flash B the order of the list decides
    // which texture comes first.
    for (size_t entry : entries) animation->addSheet(magazine->tsubazeriTextures.texture(entry), cells, false);
    animation->setFrames(frames);
    return animation;
}

std::unique_ptr<UvAnimation> TsubazeriHitEffectManager::gridAnimation(size_t entry, int32_t columns, int32_t rows,
                                                                      const UvAnimationFrameList& frames) const {
    auto animation = std::make_unique<UvAnimation>();
    // The cell count follows from the grid: 4 x 1 for the energy streaks and 2 x 2 for the sparks
    // both give 4 cells.
    animation->addGridSheet(magazine->tsubazeriTextures.texture(entry), columns * rows, columns, rows, true);
    animation->setFrames(frames);
    return animation;
}
