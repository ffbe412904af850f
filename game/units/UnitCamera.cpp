/*
 * Drives the battle camera in three ways: following a unit through its UnitCameraInfo, looking
 * straight down on it, or flying freely by keys and mouse. The unit's info record holds the camera
 * mode and the current eye and target, while this class chooses the unit and mode and copies the
 * result into the view. The per-frame updates first refresh the target, then deal with a fallen
 * unit while the battle runs, and start the end camera once it no longer runs. Switches of unit
 * may be refused, so callers compare unit_ afterwards.
 */
#include "game/units/UnitCamera.h"

#include "commonlib/gui/QZKeyEvent.h"
#include "commonlib/gui/QZMouseEvent.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/IGameInformation.h"
#include "game/units/ICommandUnit.h"
#include "game/units/UnitCameraInfo.h"

#include <algorithm>
#include <cmath>

using QZCommonLib::kRadiansPerDegree;

namespace {

constexpr float kFullTurn = 6.2831855f;
constexpr float kKeyYawStep = 0.10471976f;  // 6 degrees
constexpr float kPitchLimit = 1.0471976f;   // 60 degrees
const D3DXVECTOR3 kUp(0, 1, 0);

// Brings an angle into one turn from 0. fmod keeps the sign of its input, hence the correction:
// -0.1 becomes about 6.183.
float wrappedTurn(float radians) {
    radians = std::fmod(radians, kFullTurn);
    return radians < 0 ? radians + kFullTurn : radians;
}

// Virtual-key codes.
enum Key : uint32_t {
    kShift = 16,
    kCtrl = 17,
    kUnit1 = 49,
    kUnit4 = 52,
    kA = 65,
    kD = 68,
    kE = 69,
    kQ = 81,
    kS = 83,
    kW = 87,
    kX = 88,
    kZ = 90,
    kF1 = 112,
    kF4 = 115,
};

// Mouse buttons of the event record.
constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kWheelAway = 8;
constexpr uint32_t kWheelToward = 16;

}  // namespace

UnitCamera::UnitCamera(IGameInformation* game) : game_(game) {
    const D3DXVECTOR3 eye(300, 100, 0), target(0, 0, 0);
    setLookAt(target, eye, kUp);
    // Start and end of the top-down blend are made equal, so blending before a unit is set gives
    // this same view.
    flatFromEye_ = flatToEye_ = eye;
    flatFromTarget_ = flatToTarget_ = target;
}

// May return null, for no unit as well as for a unit without camera info; callers test the result.
UnitCameraInfo* UnitCamera::workOf(ICommandUnit* unit) { return unit != nullptr ? unit->getCameraInfo() : nullptr; }

// True also guarantees that game_ is set, which the key handling and the following of units rely
// on.
bool UnitCamera::running() const { return game_ != nullptr && game_->getState() == 1; }

// ------------------------------------------------------------ the view

void UnitCamera::updateView() {
    // Free look overrides the unit's camera work. When neither applies the last look-at stays, and
    // the base class builds the view from it afterwards.
    if (freeLook_) {
        updateFreeLook();
    } else if (UnitCameraInfo* work = workOf(unit_)) {
        setLookAt(work->currentTarget, work->currentEye, up_);
    }
    AbstractCamera::updateView();
}

void UnitCamera::orbitUnit() {
    if (unit_ == nullptr) return;
    const D3DXVECTOR3 target = unit_->drawnPosition + D3DXVECTOR3(0, 12, 0);
    // Angle 0 puts the eye on the negative z side. For a unit at the origin, distance 50 and
    // height 10, the target is (0, 12, 0) and the eye (0, 22, -50).
    const D3DXVECTOR3 away(-std::sin(orbitAngle_), 0, -std::cos(orbitAngle_));
    setLookAt(target, target + away * orbitDistance_ + D3DXVECTOR3(0, orbitHeight_, 0), up_);
}

// Also refreshes the forward and right vectors that keyPressed moves along, so key movement
// follows the direction of the last view update.
void UnitCamera::updateFreeLook() {
    D3DXMATRIX turn;
    D3DXMatrixRotationYawPitchRoll(&turn, freeYaw_, freePitch_, 0);
    const D3DXVECTOR3 forward(0, 0, 1), right(1, 0, 0);
    D3DXVec3TransformNormal(&freeForward_, &forward, &turn);
    D3DXVec3TransformNormal(&freeRight_, &right, &turn);
    setLookAt(freePosition_ + freeForward_, freePosition_, up_);
}

// ------------------------------------------------------------ following units

void UnitCamera::setUnit(ICommandUnit* unit) {
    unit_ = unit;
    UnitCameraInfo* work = workOf(unit);
    // The opening segment starts only from mode 0; a unit whose camera work is already in another
    // mode is followed as it is.
    if (work == nullptr || work->mode != 0) return;
    work->active = true;
    work->beginSegmentFrom(D3DXVECTOR3(0, 100, 10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0));
}

void UnitCamera::switchUnit(ICommandUnit* unit, bool) {
    UnitCameraInfo* current = workOf(unit_);
    // A locked camera and modes 9 and 10 refuse every request, including one for another unit. The
    // button cycle below passes through these two modes, so a quick second press does not disturb
    // them.
    if (current != nullptr && (current->locked || current->mode == 9 || current->mode == 10)) return;
    if (unit != unit_) {
        UnitCameraInfo* next = workOf(unit);
        if (next == nullptr || !unit->isActive()) return;
        // Read before unit_ changes, because the new segment needs the old unit's position.
        const D3DXVECTOR3 previous = unit_ != nullptr ? unit_->drawnPosition : D3DXVECTOR3(0, 0, 0);
        if (current != nullptr) {
            current->active = false;
            // Mode 11 is the flight between units, so its own return mode is handed on instead.
            // Switching from a unit in mode 7 to a second and at once to a third still leaves 7 as
            // the mode to return to.
            next->returnMode = current->mode == 11 ? current->returnMode : current->mode;
        }
        unit_ = unit;
        unitTarget_ = unit->getDrawnBestTarget();
        next->beginSegmentFrom(eye_, target_, previous);
        next->mode = 11;
        next->restartRequested = false;
        next->active = true;
        return;
    }
    if (current == nullptr) return;
    // The camera button on the followed unit cycles its camera work.
    switch (current->mode) {
    case 4:
        current->mode = 10;
        current->returnMode = 7;
        break;
    case 7:
        current->mode = 9;
        current->returnMode = 6;
        break;
    case 6: current->mode = current->returnMode = 8; break;
    case 8: current->mode = current->returnMode = 4; break;
    default: return;
    }
    current->restartRequested = false;
}

// Starts a half-second blend from wherever the camera is now, so a switch during a blend does not
// jump. Unlike switchUnit it leaves the units' camera info alone.
void UnitCamera::switchUnitTopDown(ICommandUnit* unit, bool) {
    if (unit == nullptr || unit == unit_ || !unit->isActive()) return;
    flatFromEye_ = eye_;
    flatFromTarget_ = target_;
    flatBlendTime_ = 0;
    flatBlendLength_ = 0.5f;
    unit_ = unit;
    unitTarget_ = unit->getDrawnBestTarget();
}

void UnitCamera::refreshTarget() {
    UnitCameraInfo* work = workOf(unit_);
    // Mode 5 keeps the target it has, whatever the unit now regards as its best one.
    if (work == nullptr || work->mode == 5) return;
    ICommandUnit* best = unit_->getDrawnBestTarget();
    if (best != unitTarget_) unitTarget_ = best;
}

ICommandUnit* UnitCamera::firstActivePlayerUnit() const {
    for (ICommandUnit* unit : game_->getPlayerUnits())
        if (unit != nullptr && unit->isActive()) return unit;
    return nullptr;
}

// Needs a followed unit and a game. Tries the deck places after the current one in a ring of four:
// from place 3 it looks at 0, 1, 2 and then 3 itself. The switch is passed in as a member pointer
// so the 3D and top-down battles share the search.
bool UnitCamera::followNextPlayerUnit(void (UnitCamera::*switchTo)(ICommandUnit*, bool)) {
    IGameInformation::UnitList& players = game_->getPlayerUnits();
    const int32_t from = unit_->getDeckIndex();
    for (int32_t step = 1; step <= 4; ++step) {
        // The second modulo keeps the index from 0 to 3 even for a negative deck index.
        const int32_t index = ((from + step) % 4 + 4) % 4;
        if (index >= static_cast<int32_t>(players.size())) continue;
        ICommandUnit* candidate = players[index];
        if (candidate == nullptr || !candidate->isActive()) continue;
        (this->*switchTo)(candidate, false);
        if (unit_ != candidate) return false;  // the switch was refused: try again next frame
        lostTime_ = 0;
        if (UnitCameraInfo* work = workOf(candidate)) work->fresh = true;
        return true;
    }
    return false;
}

// Returns true whenever the running battle has a followed unit, even a fallen one, and the callers
// then skip their end-of-battle part. After the delay the search is repeated on each call until a
// switch succeeds.
bool UnitCamera::followWhileRunning(float dt, void (UnitCamera::*switchTo)(ICommandUnit*, bool)) {
    if (unit_ == nullptr || !running()) return false;
    if (unit_->isActive()) return true;
    lostTime_ += dt;
    if (lostTime_ >= kLostDelay) followNextPlayerUnit(switchTo);
    return true;
}

void UnitCamera::writeBeginCameraMode() {
    UnitCameraInfo* work = workOf(unit_);
    Preference* preference = Application::getPreference();
    if (work != nullptr && preference != nullptr) preference->setBeginCameraMode(work->mode);
}

// ------------------------------------------------------------ the 3D battle

void UnitCamera::update(float dt) {
    flatBlendTime_ = std::min(flatBlendTime_ + dt, flatBlendLength_);
    refreshTarget();
    if (followWhileRunning(dt, &UnitCamera::switchUnit)) return;
    // With no unit there is no mode to keep, and no camera to start.
    if (unit_ != nullptr) writeBeginCameraMode();
    lostTime_ += dt;
    // The pending flag makes this happen once; without a unit it stays set and the start is tried
    // again later.
    if (lostTime_ >= kLostDelay && endCameraPending_ && unit_ != nullptr) {
        startEndCamera();
        endCameraPending_ = false;
    }
}

// Needs a followed unit, as the caller checks.
void UnitCamera::startEndCamera() {
    if (game_ != nullptr && game_->getBattleResult() == 1) {
        // The player's side won: orbit its first unit standing.
        if (ICommandUnit* winner = firstActivePlayerUnit()) switchUnit(winner, false);
        if (UnitCameraInfo* work = workOf(unit_)) {
            // Replaces the mode 11 that switchUnit has just set. If the switch was refused, the
            // unit still followed gets the end camera.
            work->mode = 12;
            work->restartRequested = true;
        }
        return;
    }
    if (unit_->isActive()) return;
    // The followed unit fell: orbit the first enemy standing.
    if (game_ != nullptr) {
        for (ICommandUnit* enemy : game_->getEnemyUnits(unit_)) {
            if (enemy == nullptr || !enemy->isActive() || workOf(enemy) == nullptr) continue;
            // The change is made directly rather than by switchUnit, so no flight is started and
            // the active flags must be moved by hand here and below.
            if (UnitCameraInfo* old = workOf(unit_)) old->active = false;
            unit_ = enemy;
            break;
        }
    }
    // If no enemy qualified, unit_ is unchanged and the orbit is around the fallen unit.
    if (UnitCameraInfo* work = workOf(unit_)) {
        work->mode = 12;
        work->restartRequested = true;
        work->active = true;
    }
}

// ------------------------------------------------------------ the top-down battle

void UnitCamera::updateTopDown(float dt) {
    flatBlendTime_ = std::min(flatBlendTime_ + dt, flatBlendLength_);
    // A length of zero means there is nothing to blend and avoids the division. 0.25 s into a 0.5
    // s blend gives 0.5, halfway.
    const float f = flatBlendLength_ == 0 ? 1 : std::clamp(flatBlendTime_ / flatBlendLength_, 0.0f, 1.0f);
    if (unit_ != nullptr) {
        // The end point is renewed each frame and the start stays fixed, so the blend lands on a
        // moving unit and then keeps to it, 100 above the ground plane.
        const D3DXVECTOR3& p = unit_->drawnPosition;
        flatToEye_ = D3DXVECTOR3(p.x, 100, p.z);
        flatToTarget_ = D3DXVECTOR3(p.x, 0, p.z);
    }
    setLookAt(flatFromTarget_ + (flatToTarget_ - flatFromTarget_) * f, flatFromEye_ + (flatToEye_ - flatFromEye_) * f,
              up_);
    refreshTarget();
    if (followWhileRunning(dt, &UnitCamera::switchUnitTopDown)) return;
    lostTime_ += dt;
    if (lostTime_ < kLostDelay || !endCameraPending_ || unit_ == nullptr) return;
    const bool won = game_ != nullptr && game_->getBattleResult() == 1;
    if (won) {
        if (ICommandUnit* winner = firstActivePlayerUnit()) switchUnitTopDown(winner, false);
    }
    if (UnitCameraInfo* work = workOf(unit_)) {
        // The result picks the mode: 12 after a win, 13 otherwise. In the second case the camera
        // stays with the unit it has.
        work->mode = won ? 12 : 13;
        work->restartRequested = true;
    }
    endCameraPending_ = false;
}

// ------------------------------------------------------------ input

void UnitCamera::keyReleased(const QZCommonLib::QZKeyEvent*) {}

void UnitCamera::keyPressed(const QZCommonLib::QZKeyEvent* event) {
    if (event == nullptr || !running()) return;
    const uint32_t key = event->virtualKey;
    const D3DXVECTOR3 flatRight(freeRight_.x, 0, freeRight_.z);
    switch (key) {
    case kShift: shiftHeld_ = true; return;
    case kCtrl: ctrlHeld_ = true; return;
    case kA: freePosition_ -= flatRight * moveStep_; return;
    case kD: freePosition_ += flatRight * moveStep_; return;
    case kE: freeYaw_ = wrappedTurn(freeYaw_ + kKeyYawStep); return;
    case kQ: freeYaw_ = wrappedTurn(freeYaw_ - kKeyYawStep); return;
    case kS: freePosition_ -= freeForward_ * moveStep_; return;
    // Forward includes the pitch, so W and S also climb or sink when the view is tilted, while A
    // and D keep the height.
    case kW: freePosition_ += freeForward_ * moveStep_; return;
    case kX: freePosition_.y -= 5; return;
    case kZ: freePosition_.y += 5; return;
    default: break;
    }
    if (key >= kUnit1 && key <= kUnit4) {
        // Key 1 (49) is deck place 0 and key 4 (52) is place 3. The number of the unit already
        // followed does nothing, so these keys never start the mode cycle in switchUnit.
        const int32_t index = static_cast<int32_t>(key - kUnit1);
        if (unit_ == nullptr || unit_->getDeckIndex() == index) return;
        IGameInformation::UnitList& players = game_->getPlayerUnits();
        if (index >= static_cast<int32_t>(players.size()) || players[index] == nullptr) return;
        Preference* preference = Application::getPreference();
        // Battle mode 0 takes the top-down switch; without preferences the 3D one is used.
        if (preference != nullptr && preference->getBattleMode() == 0) switchUnitTopDown(players[index], false);
        else switchUnit(players[index], false);
        return;
    }
    UnitCameraInfo* work = workOf(unit_);
    if (key < kF1 || key > kF4 || work == nullptr) return;
    // F1 to F4 select modes 6, 7, 8 and 4. Mode and return mode are set alike, so no earlier
    // return remains.
    static constexpr int32_t kModes[] = {6, 7, 8, 4};
    work->mode = work->returnMode = kModes[key - kF1];
    work->restartRequested = true;
    if (key == kF4) {
        // F4's mode starts from the weapon type held at this moment, with its phase time at zero.
        work->weaponType = unit_->getDrawnWeaponType();
        work->phaseTime = 0;
    }
}

// The wheel changes the size of a step, not the view: the move step, or with shift the yaw step
// and with ctrl the pitch step, both in degrees.
void UnitCamera::mousePressed(const QZCommonLib::QZMouseEvent* event) {
    if (event == nullptr || (event->button != kWheelAway && event->button != kWheelToward)) return;
    float* step = &moveStep_;
    float bound = 200, reset = 30;
    if (shiftHeld_) {
        step = &yawStep_;
        bound = 30;
        reset = 6;
    } else if (ctrlHeld_) {
        step = &pitchStep_;
        bound = 20;
        reset = 4;
    }
    if (event->button == kWheelToward) {
        *step = std::max(*step - 1, 0.0f);
    } else {
        *step += 1;
        // Past the bound the step falls back to its reset value instead of stopping: a move step
        // of 200 becomes 30 on the next notch. Downward it stops at 0.
        if (*step > bound) *step = reset;
    }
}

void UnitCamera::mouseDragged(const QZCommonLib::QZMouseEvent* event) {
    if (event == nullptr) return;
    // Compares the whole button mask, so dragging with a second button held does not turn the
    // view.
    if (event->buttons == kLeftButton) {
        // One step per event, whatever the distance moved.
        if (event->x > lastMouseX_) freeYaw_ = wrappedTurn(freeYaw_ + yawStep_ * kRadiansPerDegree);
        else if (event->x < lastMouseX_) freeYaw_ = wrappedTurn(freeYaw_ - yawStep_ * kRadiansPerDegree);
        if (event->y > lastMouseY_) freePitch_ += pitchStep_ * kRadiansPerDegree;
        else if (event->y < lastMouseY_) freePitch_ -= pitchStep_ * kRadiansPerDegree;
        // Pitch stops at 60 degrees up or down, whereas yaw wraps, so the view can circle but not
        // tip over.
        freePitch_ = std::clamp(freePitch_, -kPitchLimit, kPitchLimit);
    }
    // Stored for other buttons too, so the next left drag compares with a recent position.
    lastMouseX_ = event->x;
    lastMouseY_ = event->y;
}
