/*
 * Builds four animations from the effect store under a mutex and publishes them through an atomic
 * flag, so that callers can test isLoaded without the lock.
 */
#include "game/3DEffect/MuzzleShareResource.h"

#include "game/3DEffect/PowderMagazine.h"

namespace {

constexpr int32_t kSheetCells = 16;

// The sheet of entry of set with frames; empty when the set lacks the entry.
std::unique_ptr<UvAnimation> build(const EffectTextureSet& set, size_t entry, const UvAnimationFrameList& frames) {
    auto animation = std::make_unique<UvAnimation>();
    // Returns an empty animation rather than null, so the getters give a valid pointer after load
    // even without the picture.
    if (set.at(entry) == nullptr) return animation;
    animation->addSheet(set.texture(entry), kSheetCells, false);
    animation->setFrames(frames);
    return animation;
}

}  // namespace

MuzzleShareResource::~MuzzleShareResource() {
    unload();
}

void MuzzleShareResource::load() {
    if (isLoaded()) return;
    std::lock_guard hold(building_);
    // Tested again under the lock, because another thread may have finished the build while this
    // one waited; a second build would delete animations already handed out.
    if (loaded_.load(std::memory_order_relaxed)) return;
    fire8_ = build(magazine->fireTextures, 8, magazine->muzzleFire08Frames);
    fire9_ = build(magazine->fireTextures, 9, magazine->muzzleFire09Frames);
    graySmoke_ = build(magazine->smokeTextures, 5, magazine->bazGraySmokeFrames);
    whiteSmoke_ = build(magazine->smokeTextures, 5, magazine->bazWhiteSmokeFrames);
    // Stored last with release, so a thread that sees true in isLoaded also sees all four
    // pointers.
    loaded_.store(true, std::memory_order_release);
}

void MuzzleShareResource::unload() {
    std::lock_guard hold(building_);
    fire9_.reset();
    graySmoke_.reset();
    whiteSmoke_.reset();
    fire8_.reset();
    loaded_.store(false, std::memory_order_release);
}
