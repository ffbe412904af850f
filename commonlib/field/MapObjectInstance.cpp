/*
 * Runs the state of one placed object. absorb and push only record damage and the start of a fall;
 * advance later turns them into stage changes, frames and topple angle. fromAttribute must come
 * first, because reset and advance read through the attribute pointer.
 */
#include "commonlib/field/MapObjectInstance.h"

#include <algorithm>

namespace QZCommonLib {

namespace {

// A fall to pi takes about 6283 units, and sinking starts past the halfway point, near 3142.
constexpr float kToppleRate = 0.0005f;  // radians a time unit
constexpr float kSinkRate = 0.001f;
constexpr float kPi = 3.14159265358979f;
constexpr std::int32_t kLastStage = 3;

}  // namespace

void MapObjectInstance::fromAttribute(const MapObjectAttribute* attribute) {
    attribute_ = attribute;
    pushDirection_ = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    collidable_ = attribute->collidable();
    frame_ = 0;
    reset();
}

void MapObjectInstance::reset() {
    stage_ = 0;
    frameCount_ = attribute_->kind == MapObjectAttribute::kLoop ? static_cast<std::uint32_t>(attribute_->stageEnd[0]) : 0;
    hitPoints_ = attribute_->hitPoints;
    threshold_ = attribute_->thresholds[0];
    toppleAngle_ = 0.0f;
    toppling_ = false;
    fallen_ = false;
    sinkDepth_ = 0.0f;
}

// With 30 hit points and a power of 50, the object is destroyed and 20 is handed back; a power of
// exactly 30 also destroys it and hands back 0.
bool MapObjectInstance::absorb(float* power) {
    if (hitPoints_ < 0.0f) return false;
    hitPoints_ -= *power;
    if (hitPoints_ > 0.0f) {
        *power = 0.0f;
        return false;
    }
    *power = -hitPoints_;
    hitPoints_ = -1.0f;
    return true;
}

void MapObjectInstance::push(const D3DXVECTOR3& direction) {
    pushDirection_ = direction;
    toppling_ = true;
}

// Stage + 1 with the next threshold (-1 after the last); a "destroy" object
// also takes the frame range of stages 1 and 2.
void MapObjectInstance::nextStage(bool takeFrames) {
    ++stage_;
    if (stage_ < kLastStage) {
        threshold_ = attribute_->thresholds[stage_];
        if (takeFrames) {
            frame_ = static_cast<std::uint32_t>(attribute_->stageStart[stage_]);
            frameCount_ = static_cast<std::uint32_t>(attribute_->stageEnd[stage_]);
        }
    } else if (!takeFrames) {
        threshold_ = -1.0f;
    }
}

void MapObjectInstance::advance(std::int32_t units) {
    // A negative step counts as 0; cast to unsigned it would become a huge one.
    const auto elapsed = static_cast<std::uint32_t>(std::max(units, 0));
    if (toppling_) {
        toppleAngle_ += static_cast<float>(elapsed) * kToppleRate;
        if (toppleAngle_ > kPi / 2.0f) sinkDepth_ = static_cast<float>(elapsed) * kSinkRate;
        if (toppleAngle_ > kPi) {
            toppling_ = false;
            fallen_ = true;
        }
    }
    // Destroyed objects hold -1 hit points, so with thresholds of 0 or more they move on through
    // the stages until the last.
    const bool damaged = hitPoints_ < threshold_ && stage_ < kLastStage;
    // The zero test also guards the modulo below.
    if (attribute_->kind == MapObjectAttribute::kLoop && frameCount_ != 0) {
        frame_ = (frame_ + elapsed) % frameCount_;
        if (damaged) nextStage(false);
    } else if (frame_ < frameCount_) {
        // Stops exactly on the end frame, which the "destroy" case needs: it changes stage only
        // when the two are equal, in a later call.
        frame_ = std::min(frame_ + elapsed, frameCount_);
    } else if (attribute_->kind == MapObjectAttribute::kDestroy) {
        if (damaged && frame_ == frameCount_) nextStage(true);
    } else if (attribute_->kind == MapObjectAttribute::kPack) {
        if (damaged) nextStage(false);
    }
}

}  // namespace QZCommonLib
