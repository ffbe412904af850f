/*
 * Steers a camera from mouse and keyboard events. A right press picks rotating or, with Shift,
 * panning; mouseMoved() then feeds the pointer to the camera until the right button is released.
 * Separately, mouseDragged() measures left-button movement from the last press to tell a drag from
 * a click.
 */
#include "game/app/OrdinaryScene.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

namespace {

constexpr std::uint32_t kShift = 16, kCtrl = 17;
constexpr std::uint32_t kLeft = 1, kRight = 4, kWheelAway = 8, kWheelToward = 16;

float backBufferAspect() {
    const QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    // Falls back to 4:3 without a framework or with a zero height, which could not be divided by.
    if (framework == nullptr || framework->getPresentParameters().BackBufferHeight == 0) return 1024.0f / 768.0f;
    const D3DPRESENT_PARAMETERS& present = framework->getPresentParameters();
    return static_cast<float>(present.BackBufferWidth) / static_cast<float>(present.BackBufferHeight);
}

}  // namespace

OrdinaryScene::OrdinaryScene() : camera_(&ownCamera_) {
    ownCamera_.setPitchLimits(true, 80, -5);
    ownCamera_.setDistanceLimits(1, 4500);
    ownCamera_.setPanSpeed(0.5f);
    ownCamera_.setPerspective(60, backBufferAspect(), 0.5f, 1000);
}

void OrdinaryScene::enter() {
    cameraMode_ = kNone;
    dragged_ = false;
    // Key releases may have gone to another scene, so the held keys start as up.
    shiftHeld_ = false;
    ctrlHeld_ = false;
}

void OrdinaryScene::keyPressed(const QZCommonLib::QZKeyEvent* event) {
    if (event->virtualKey == kShift) shiftHeld_ = true;
    if (event->virtualKey == kCtrl) ctrlHeld_ = true;
}

void OrdinaryScene::keyReleased(const QZCommonLib::QZKeyEvent* event) {
    if (event->virtualKey == kShift) shiftHeld_ = false;
    if (event->virtualKey == kCtrl) ctrlHeld_ = false;
}

void OrdinaryScene::mousePressed(const QZCommonLib::QZMouseEvent* event) {
    // Stored for every button, because mouseDragged() reads the held buttons and the starting
    // point from it.
    lastPress_ = *event;
    // One zoom step a wheel message, whatever its number of notches.
    if (event->button == kWheelToward) camera_->zoom(10);
    else if (event->button == kWheelAway) camera_->zoom(-10);
    else if (event->button == kRight && shiftHeld_) {
        // Shift counts only at the press: letting go of it during the movement does not switch to
        // rotating.
        cameraMode_ = kPanning;
        camera_->beginDrag(event->x, event->y);
    } else if (event->button == kRight) {
        cameraMode_ = kRotating;
        camera_->setDragAnchor(event->x, event->y);
    }
}

void OrdinaryScene::mouseMoved(const QZCommonLib::QZMouseEvent* event) {
    if (cameraMode_ == kRotating) camera_->rotate(event->x, event->y);
    else if (cameraMode_ == kPanning) camera_->pan(event->x, event->y, false);
}

void OrdinaryScene::mouseReleased(const QZCommonLib::QZMouseEvent* event) {
    dragged_ = false;
    // Releasing another button leaves the rotation or pan running.
    if (cameraMode_ != kNone && event->button == kRight) cameraMode_ = kNone;
}

void OrdinaryScene::mouseDragged(const QZCommonLib::QZMouseEvent* event) {
    lastDrag_ = *event;
    // Once set, the flag holds until a release, even if the pointer returns to its start.
    if (dragged_ || (lastPress_.buttons & kLeft) == 0) return;
    const long dx = event->x - lastPress_.x, dy = event->y - lastPress_.y;
    // Compares squares, so the limit is 16 pixels: a move of 12, 10 gives 244 and is still a
    // click, 12, 11 gives 265 and is a drag.
    if (dx * dx + dy * dy > 256) dragged_ = true;
}
