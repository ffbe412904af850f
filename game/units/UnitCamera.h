// The camera of the battle screen. It follows one unit at a time: in the 3D
// battle it shows what that unit's camera work computes; in the top-down
// battle it sits 100 above the unit looking straight down (the scene builds
// its own map view round this eye's x and z). It lets the player pick one of
// the four player units with the keys 1 to 4, cycles the followed unit's
// camera work when asked to switch to that same unit, sets the camera-work
// mode with F1 to F4, moves on to the next living player unit 3 s after the
// followed unit is lost, and, 3 s after the battle stops running, starts the
// end-of-battle camera work.
//
// What the battle scene does with it: builds it with setPerspective (70,
// 4/3, 0.5, 1000) as its camera and the current one; setUnit with the first
// player unit at the start; each frame, while the battle has a selected
// unit, update (3D) or updateTopDown (2D), then makes it the listener of the
// 3D sounds and runs every unit's updateCameraWork; forwards key presses,
// key releases, mouse presses and drags; its camera button calls switchUnit
// with the followed unit.
//
// Threads: main thread only. It reads the units' drawn values and their
// camera work, which runs on the main thread too.
#pragma once

#include "commonlib/framework/AbstractCamera.h"

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {
struct QZKeyEvent;
struct QZMouseEvent;
}  // namespace QZCommonLib
class ICommandUnit;
class IGameInformation;
class UnitCameraInfo;

class UnitCamera : public QZCommonLib::AbstractCamera {
public:
    // game: the running battle (not owned; null reads as not running). Eye
    // (300, 100, 0), target the origin, up y.
    explicit UnitCamera(IGameInformation* game);
    ~UnitCamera() override = default;

    // Eye and target from the followed unit's camera work (or the free look),
    // then the view as the base builds it. Keeps the last ones with no unit.
    void updateView() override;
    // Round the unit at orbitDistance, raised by orbitHeight (unused here).
    virtual void orbitUnit();
    // The free-look eye and its axes from freeYaw and freePitch.
    virtual void updateFreeLook();

    // ------------------------------------------------------------ the 3D battle

    // The blend clock, the followed unit's best target, the lost-unit search
    // and the end-of-battle camera.
    virtual void update(float dt);
    // Flies to another active unit (mode 11 on its camera work); asked for
    // the followed unit, cycles its camera work 4, 10, 7, 9, 6, 8. Dropped
    // while the camera work is locked or swinging (9, 10).
    virtual void switchUnit(ICommandUnit* unit, bool flag);
    virtual ICommandUnit* getUnit() { return unit_; }

    // ------------------------------------------------------------ input

    virtual void keyReleased(const QZCommonLib::QZKeyEvent* event);
    // While the battle runs: Shift, Ctrl, the unit keys 1-4, the free-look
    // keys and F1-F4 (camera-work modes 6, 7, 8 and 4, cut in).
    virtual void keyPressed(const QZCommonLib::QZKeyEvent* event);
    // Attaches to a unit; a camera work that never ran starts from above the
    // field.
    virtual void setUnit(ICommandUnit* unit);
    // The wheel changes the free-look steps.
    virtual void mousePressed(const QZCommonLib::QZMouseEvent* event);
    // A left drag turns the free look.
    virtual void mouseDragged(const QZCommonLib::QZMouseEvent* event);

    // ------------------------------------------------------------ the top-down battle

    // Blends over 0.5 s to above another active unit.
    virtual void switchUnitTopDown(ICommandUnit* unit, bool flag);
    virtual void updateTopDown(float dt);

    // ------------------------------------------------------------ for the scene and the tests

    // The running battle the camera asks (not owned; null reads as not
    // running): the battle scene builds the camera before it is bound.
    void setGame(IGameInformation* game) { game_ = game; }
    float getLostTime() const { return lostTime_; }
    bool isEndCameraPending() const { return endCameraPending_; }
    // The free look's steps (degrees, and units a key press) and angles.
    float getYawStep() const { return yawStep_; }
    float getPitchStep() const { return pitchStep_; }
    float getMoveStep() const { return moveStep_; }
    float getFreeYaw() const { return freeYaw_; }
    float getFreePitch() const { return freePitch_; }

    static constexpr float kLostDelay = 3;  // seconds before the camera moves on

private:
    // The session's state is 1 (running).
    bool running() const;
    // The lost-unit search: the next active player unit after the followed
    // one, through switchTo; true when one was found.
    bool followNextPlayerUnit(void (UnitCamera::*switchTo)(ICommandUnit*, bool));
    // While a unit is followed and the battle runs: after the unit has been
    // inactive for 3 s, the lost-unit search; false otherwise.
    bool followWhileRunning(float dt, void (UnitCamera::*switchTo)(ICommandUnit*, bool));
    // The first active player unit (index 0 first), or null.
    ICommandUnit* firstActivePlayerUnit() const;
    // Refreshes unitTarget from the followed unit unless its camera work runs
    // the fixed point.
    void refreshTarget();
    void startEndCamera();
    void writeBeginCameraMode();
    static UnitCameraInfo* workOf(ICommandUnit* unit);

    IGameInformation* game_;
    ICommandUnit* unit_ = nullptr;
    ICommandUnit* unitTarget_ = nullptr;
    D3DXVECTOR3 flatFromEye_, flatToEye_;
    D3DXVECTOR3 flatFromTarget_, flatToTarget_;
    float flatBlendTime_ = 0.5f;
    float flatBlendLength_ = 0.5f;
    float lostTime_ = 0;
    bool freeLook_ = false;
    float orbitAngle_ = 0;
    float orbitDistance_ = 50;
    float orbitHeight_ = 0;
    bool endCameraPending_ = true;
    int32_t lastMouseX_ = 0;
    int32_t lastMouseY_ = 0;
    D3DXVECTOR3 freePosition_{0, 0, 0};
    D3DXVECTOR3 freeForward_{0, 0, 0};
    D3DXVECTOR3 freeRight_{0, 0, 0};
    float freePitch_ = 0;
    float freeYaw_ = 0;
    float pitchStep_ = 4;  // degrees
    float yawStep_ = 6;    // degrees
    float moveStep_ = 20;
    bool shiftHeld_ = false;
    bool ctrlHeld_ = false;
};
