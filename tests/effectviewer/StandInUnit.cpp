#include "StandInUnit.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/models/Object3D.h"
#include "tools/resgen/SampleModels.h"

#include <cmath>

namespace effectviewer {

namespace {

// The figure is two units tall; a mech about twenty.
constexpr float kScale = 10.f;
// Animation frames per logic second: one stride a second.
constexpr float kFramesPerSecond = static_cast<float>(resgen::kWalkLength);

}  // namespace

StandInUnit::StandInUnit(int32_t side, IGameInformation* game, QZCommonLib::Object3D* figure)
    : FakeCommandUnit(side, game), figure_(figure) {}

void StandInUnit::standAt(const D3DXVECTOR3& foot, const D3DXVECTOR3& direction) {
    position = foot;
    // The facing (0, 0, -1) turned about y by the heading.
    heading = std::atan2(-direction.x, -direction.z);
}

void StandInUnit::update(QZCommonLib::AutonomousObjectList&, float dt) {
    if (walking_) walkClock_ += dt;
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
