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
// The sphere bullets strike: about the middle of the figure.
constexpr float kBodyHeight = 10.f, kBodyRadius = 8.f;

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

bool StandInUnit::intersectRay(D3DXVECTOR3& ray, const D3DXVECTOR3& origin) {
    const D3DXVECTOR3 centre = position + D3DXVECTOR3(0, kBodyHeight, 0);
    const D3DXVECTOR3 o = origin - centre;
    // |o + t ray|^2 = r^2 for the first t in [0, 1].
    const float a = D3DXVec3Dot(&ray, &ray), b = D3DXVec3Dot(&o, &ray);
    const float c = D3DXVec3Dot(&o, &o) - kBodyRadius * kBodyRadius;
    const float discriminant = b * b - a * c;
    if (a <= 0 || discriminant < 0) return false;
    const float t = std::max((-b - std::sqrt(discriminant)) / a, 0.f);
    if (t > 1 || (c > 0 && b > 0)) return false;
    ray *= t;
    return true;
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
