#include "game/3DEffect/BulletHitSparks.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/units/ICommandUnit.h"

#include <memory>

namespace {

constexpr int32_t kSheetCells = 16;

// What both kinds share: the defaults, the direction back along the bullet,
// the count (drawn first), the speed, gravity and world positions.
SparkParam hitSparkParams(const HitEffectInfo& info, float speed, int count) {
    SparkParam param;
    sparkDefaults(param);
    param.baseDirection = -info.direction;
    QZCommonLib::normalizeSafe(&param.baseDirection);
    param.sparkCount = count + static_cast<int32_t>(randomUnit() * static_cast<float>(count) * 0.33333334f);
    param.speedMin = speed;
    param.speedRange = 0.2f * speed;
    param.gravity = true;
    param.relative = false;
    return param;
}

// The sparks of param from the hit point, relative to nothing (the target is
// their owner), drawn from entry of set with frames; nothing when the set
// has no such entry.
void spawnSparks(QZCommonLib::AutonomousObjectList& list, const HitEffectInfo& info, const SparkParam& param,
                 const EffectTextureSet& set, size_t entry, const UvAnimationFrameList& frames) {
    if (entry >= set.size()) return;
    auto animation = std::make_unique<UvAnimation>();
    animation->addSheet(set.texture(entry), kSheetCells, false);
    animation->setFrames(frames);
    auto* sparks = new SparkBillboardEffect(param, info.position, info.target);
    if (sparks == nullptr) return;
    sparks->setAnimation(std::move(animation));
    list.add(sparks);
}

}  // namespace

// ---------------------------------------------------------------- machine gun

MachineGunHitSpark::MachineGunHitSpark(const HitEffectInfo& info, float speed, int count)
    : AbstractBulletHitEffect(info), sparkParams(hitSparkParams(info, speed, count)) {
    sparkParams.widthMin = 3;
    sparkParams.widthRange = 3;
    sparkParams.lengthMin = 1.5f;
    sparkParams.lengthRange = 2;
    sparkParams.spread = randomUnit() * 0.3f + 0.1f;
    sparkParams.scatter = (randomUnit() + 1) * 0.3f;
}

void MachineGunHitSpark::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    timer += dt;
    spawnSparks(list, info, sparkParams, magazine->mcgTextures, 2, magazine->mcg02Frames);
    finished = true;
}

// ---------------------------------------------------------------- beam rifle

BeamRifleHitSpark::BeamRifleHitSpark(const HitEffectInfo& info, float speed, int count)
    : AbstractBulletHitEffect(info), sparkParams(hitSparkParams(info, speed, count)) {
    sparkParams.widthMin = 5;
    sparkParams.widthRange = 5;
    sparkParams.lengthMin = 2.5f;
    sparkParams.lengthRange = 6;
    sparkParams.spread = randomUnit() + 0.5f;
    sparkParams.gravityScale = 0.2f;
}

void BeamRifleHitSpark::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    timer += dt;
    const bool sideOne = info.shooter != nullptr && info.shooter->getSide() == 1;
    spawnSparks(list, info, sparkParams, magazine->bmrfTextures, sideOne ? 1 : 3, magazine->bmrf01Frames);
    finished = true;
}
