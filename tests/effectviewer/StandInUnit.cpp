#include "StandInUnit.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/models/Object3D.h"
#include "tools/resgen/SampleModels.h"

#include <algorithm>
#include <cmath>

namespace effectviewer {

namespace {

// The figure is two units tall; a mech about twenty.
constexpr float kScale = 10.f;
// Animation frames per logic second: one stride a second.
constexpr float kFramesPerSecond = static_cast<float>(resgen::kWalkLength);
// The depth band in which a wading unit leaves rings, as the battle's unit.
constexpr float kRingBandTop = 0.f, kRingBandBottom = 18.f;

float headingAlong(const D3DXVECTOR3& direction) {
    // The facing (0, 0, -1) turned about y by the heading.
    return std::atan2(-direction.x, -direction.z);
}

}  // namespace

StandInUnit::StandInUnit(int32_t side, IGameInformation* game, QZCommonLib::Object3D* figure)
    : SphereUnit(side, game), figure_(figure) {
    rings_.init(kRingBandTop, kRingBandBottom);
}

StandInUnit::~StandInUnit() { rings_.release(); }

void StandInUnit::standAt(const D3DXVECTOR3& foot, const D3DXVECTOR3& direction) {
    position = foot;
    heading = headingAlong(direction);
}

void StandInUnit::walk(const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, float seconds) {
    position = start;
    this->velocity = velocity;
    heading = headingAlong(velocity);
    walkLeft_ = seconds;
    walking_ = seconds > 0;
    busy_ = walking_;
}

void StandInUnit::update(QZCommonLib::AutonomousObjectList&, float dt) {
    if (walkLeft_ > 0) {
        const float step = std::min(dt, walkLeft_);
        position += velocity * step;
        walkLeft_ -= step;
        walking_ = walkLeft_ > 0;
    }
    if (walking_) walkClock_ += dt;
    rings_.update(dt, position, walkLeft_ > 0);
    busy_ = walkLeft_ > 0 || !rings_.rings().empty();
}

void StandInUnit::onSnapshot() {
    FakeCommandUnit::onSnapshot();
    drawnHeading = heading;
    drawnFrame_ = static_cast<int32_t>(std::fmod(walkClock_ * kFramesPerSecond, kFramesPerSecond));
}

void StandInUnit::drawSolid() {
    if (figure_ == nullptr) return;
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    framework->loadIdentity();
    framework->translateBy(drawnPosition);
    framework->rotateAxis(D3DXVECTOR3(0, 1, 0), drawnHeading);
    framework->scale(kScale, kScale, kScale);
    figure_->drawAtFrame(drawnFrame_);
    framework->popMatrix();
}

}  // namespace effectviewer
