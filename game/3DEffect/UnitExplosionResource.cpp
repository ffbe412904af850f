/*
 * Builds the explosion parameters and master animations from the effect store's textures and frame
 * lists, and drops them again.
 */
#include "game/3DEffect/UnitExplosionResource.h"

#include "game/3DEffect/PowderMagazine.h"

namespace {

constexpr int32_t kSheetCells = 16;

}  // namespace

std::unique_ptr<UvAnimation> UnitExplosionResource::explosionAnimation(const UvAnimationFrameList& frames) {
    const EffectTextureSet& set = PowderMagazine::getInstance()->unitexpTextures;
    auto animation = std::make_unique<UvAnimation>();
    // The order fixes the numbering: cells 0 to 15 lie on picture 0, 16 to 31 on picture 1.
    animation->addSheet(set.texture(0), kSheetCells, false);
    animation->addSheet(set.texture(1), kSheetCells, false);
    animation->setFrames(frames);
    return animation;
}

void UnitExplosionResource::setupParams() {
    // The members are made and dropped together, so a second call changes nothing until release
    // has run.
    if (radialParams || crawlParams || coreAnimation) return;
    radialParams = std::make_unique<RadialFireParam>();
    crawlParams = std::make_unique<CrawlFireParam>();
    coreAnimation = explosionAnimation(magazine->unitexp01Frames);
    fireAnimation = explosionAnimation(magazine->unitexp00Frames);
}

void UnitExplosionResource::release() {
    radialParams.reset();
    crawlParams.reset();
    coreAnimation.reset();
    fireAnimation.reset();
}
