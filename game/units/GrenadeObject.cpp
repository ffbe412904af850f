#include "game/units/GrenadeObject.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/models/IObject3D.h"
#include "commonlib/models/OndemandSceneCache.h"

#include <algorithm>

GrenadeObject::GrenadeObject(QZCommonLib::OndemandSceneCache* cache, const std::string& modelName,
                             const D3DXVECTOR3& start, const D3DXVECTOR3& end, float flightTime)
    : model_(cache != nullptr ? cache->get(modelName.c_str()) : nullptr),
      loop_(std::make_unique<QZCommonLib::LoopMotion>(kFirstTick, kLastTick, 0)),
      position_(start),
      drawnPosition_(start),
      start_(start),
      end_(end),
      flightTime_(flightTime) {
    animation_.setMotion(loop_.get());
}

GrenadeObject::~GrenadeObject() {
    // The controller lets go of the motion before it is deleted.
    animation_.setMotion(nullptr);
}

void GrenadeObject::update(QZCommonLib::AutonomousObjectList&, float dt) {
    const float t = flightTime_;
    if (!(t > 0)) {
        // No time to fly: the grenade arrives at once.
        position_ = end_;
        finished_ = true;
        return;
    }
    elapsed_ = std::min(elapsed_ + dt, t);
    const float r = std::min(1.0f, elapsed_ / t);
    position_.x = start_.x + (end_.x - start_.x) * r;
    position_.z = start_.z + (end_.z - start_.z) * r;
    // Through start at 0 and through end at t.
    position_.y = start_.y + elapsed_ * ((end_.y - start_.y) + t * t * kGravity / 2) / t -
                  elapsed_ * elapsed_ * kGravity / 2;
    if (elapsed_ >= t) {
        // On arrival exactly at the end point, free of rounding.
        position_ = end_;
        finished_ = true;
    }
}

void GrenadeObject::draw() {
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    if (model_ == nullptr || framework == nullptr) return;
    framework->pushMatrix();
    framework->loadIdentity();
    framework->translate(drawnPosition_.x, drawnPosition_.y, drawnPosition_.z);
    model_->drawPosed(this);
    framework->popMatrix();
}
