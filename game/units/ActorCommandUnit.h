// A scripted actor: a battle unit built from a unit record like any other,
// drawn and shadowed like one, whose moves come from script commands (through
// its command manager) instead of cards. Its per-frame update runs eight
// independent machines (walk, backstep, jump, hover, hover to a point,
// shooting, melee, grenade throw) and then turns body and torso toward the
// watched point. It shoots real bullets and throws grenades into the object
// list it is given.
//
// Turns use the half-angle of the arc between two directions (arcHalfAngle),
// so the backstep's and the grenade's turns end half way round, and the
// torso's watch turn multiplies that radian angle by 720 degrees a second.
//
// Threads: commanded and updated on the thread that runs its scene; drawn on
// the main thread from the published copies, as every battle unit.
#pragma once

#include "game/3DEffect/CVernierFx.h"
#include "game/units/ActorCommandManager.h"
#include "game/units/CommandUnit.h"

#include <atomic>
#include <memory>
#include <string>

namespace QZCommonLib {
class OndemandSceneCache;
class TermMotion;
}  // namespace QZCommonLib

class ActorCommandUnit : public CommandUnit {
public:
    // Machine states.
    enum MoveState { kWalkingForward = 0, kWalkingBackward = 1, kStanding = 2 };
    enum HoverState { kHoverRising = 1, kHoverFlying = 2, kHoverLanding = 3, kToPointRising = 4, kToPointFlying = 5,
                      kToPointLanding = 6 };
    enum AttackState { kAiming = 1, kFiring = 2, kShotEnd = 3, kReadying = 4, kStriking = 5, kRecovering = 6 };

    // The jump's gravity.
    static constexpr float kGravity = 29.41995f;
    // Below this horizontal distance a walk has arrived.
    static constexpr float kArrival = 3.0f;

    // cache: the grenades' models (not owned, may be null); session: not
    // owned, outlives the actor.
    ActorCommandUnit(QZCommonLib::OndemandSceneCache* cache, IGameInformation* session, const VantorSpec& spec,
                     const DropPoint& drop, int32_t side);
    ~ActorCommandUnit() override;

    // ------------------------------------------------------------ what it overrides

    // Walking (or hovering off) while an attack runs.
    bool isCommandBusy() override;
    // The per-frame update: the eight machines, then the watch turns. The
    // life state is not looked at.
    void updateCameraWork(float dt) override;
    // Sets the walk motions' playback speed to the walk speed; 5 x walk speed.
    float getMoveSpeed() override;
    // The thruster flame follows the new model's thrusters.
    void setModel(IVantorObject3D* model) override;

    // ------------------------------------------------------------ its own operations

    void updateMove(float dt);
    // True when the grid blocks under position + step pushed 5 further along
    // the step's x and z, along z only and along x only all exist and none is
    // impassable.
    bool isStepPassable(const D3DXVECTOR3& step);
    // A point beside the first other unit ahead within reach, stored as the
    // avoid point; the origin when none is in the way.
    void findAvoidPoint(float dt);
    void measureMoveTarget(float dt);
    void stepMove(float dt);
    void turnBodyToWatch(float dt);
    void turnTorsoToWatch(float dt);
    void updateBackstep(float dt);
    void updateJump(float dt);
    void updateHover(float dt);
    void updateHover2(float dt);
    // Fires the current weapon once through its factory into the object list
    // (the straight-missile factory for "MIS_FIRE"); nothing without a list,
    // a fire-effect record, a factory or a fire point.
    void fireWeapon();
    void updateShootAttack(float dt);
    void updateMeleeAttack(float dt);
    void updateGrenadeThrow(float dt);
    void setCardEffectNumber(int32_t number) { cardEffectNumber_ = number; }
    int32_t getCardEffectNumber() const { return cardEffectNumber_; }
    QZCommonLib::AutonomousObjectList* getObjectList() const { return objectList_; }
    void setObjectList(QZCommonLib::AutonomousObjectList* list) { objectList_ = list; }
    ActorCommandManager& getCommandManager() { return commandManager_; }
    // Ends a forward walk; a backward walk or a standing actor is left as is.
    void stopMove();
    void moveTo(float x, float y, float z, float speed, bool forward);
    // A turn of the back toward the bearing (degrees), then a slide of the
    // distance at 40 x speed; a distance or a speed of 0 or less slides not.
    void backstep(float bearingDegrees, float distance, float speed);
    void jump(float height);
    // Flight under a thrust in the actor's own frame.
    void hover(float x, float y, float z);
    // Flight to a point.
    void hover2(float x, float y, float z, float speed);
    void clearWatch() { watching_ = false; }
    // rate 0 turns the body at once.
    void watchPoint(float x, float y, float z, float rate);
    // Nothing without a target or a current weapon.
    void attack(ICommandUnit* target, float duration, float intervalFactor, bool bulletFlag);
    void throwGrenade(const std::string& modelName, float x, float y, float z, float flightTime);
    // Plays keys first to last once at the speed on the first controller.
    void playAction(int32_t firstKey, int32_t lastKey, float speed);
    bool alwaysFalse(float, float, float) { return false; }

    // ------------------------------------------------------------ read by the tests and the scene

    int32_t moveState() const { return moveState_.load(); }
    int32_t backstepState() const { return backstepState_; }
    int32_t jumpState() const { return jumpState_; }
    int32_t hoverState() const { return hoverState_; }
    int32_t attackState() const { return attackState_.load(); }
    int32_t grenadeState() const { return grenadeState_; }
    bool isWatching() const { return watching_; }
    bool bulletFlag() const { return bulletFlag_; }
    float turnValue() const { return turnValue_; }
    const D3DXVECTOR3& walkVelocity() const { return walkVelocity_; }
    const D3DXVECTOR3& hoverVelocity() const { return hoverVelocity_; }
    const D3DXVECTOR3& avoidPoint() const { return avoidPoint_; }
    CVernierFx& thrusterFlame() { return *flame_; }
    // The current motion of a controller (0 first, 2 third).
    const QZCommonLib::Motion* channelMotion(int32_t channel) const { return channels[channel].currentMotion(); }
    // The motions of the actor's own key ranges.
    enum OwnMotion { kBackstepTurn, kBackstepSlide, kBackstepEnd, kJumpTakeOff, kJumpAir, kLanding, kHoverRise,
                     kHoverHold, kHoverTouchdown, kGrenadeWindUp, kGrenadeThrow, kOwnMotionCount };
    QZCommonLib::TermMotion* ownMotion(OwnMotion which) const { return ownMotions_[which].get(); }
    QZCommonLib::TermMotion* actionMotion() const { return action_.get(); }

protected:
    // The thruster flame, then the unit's own update with dt cut to 0.16.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // While visible, whatever the life state.
    void drawSolid() override;
    void drawTranslucent() override;
    void drawShadowVolume() override;

private:
    float terrainHeight(float x, float z);
    bool firstMotionFinished() const;
    bool motionFinished(int32_t channel) const;
    void playOwn(OwnMotion which);
    void playStand();
    // The current weapon's motion of that slot (ready, fire, end) on the
    // first controller while standing, else on the third.
    void playWeaponMotion(int32_t slot);
    // The hover machines' steps: a flight starts rising (or a running one
    // takes the new values), holds once risen, moves and lands where the
    // ground meets it, and stands once the landing ends.
    void startFlight(const D3DXVECTOR3& vector, int32_t rising, int32_t flying);
    void holdWhenRisen(int32_t flying);
    void flyTo(D3DXVECTOR3 next, int32_t landing);
    void endLanding();

    int32_t cardEffectNumber_ = 0;
    ActorCommandManager commandManager_;
    QZCommonLib::OndemandSceneCache* cache_;
    QZCommonLib::AutonomousObjectList* objectList_ = nullptr;
    std::unique_ptr<CVernierFx> flame_;
    // Read by the model's draw through isCommandBusy.
    std::atomic<int32_t> moveState_{kStanding};
    D3DXVECTOR3 moveTarget_{0, 0, 0};
    D3DXVECTOR3 moveOffset_{0, 0, 0};
    float horizontalDistance_ = 0;
    float distance_ = 0;
    float turnValue_ = 0;
    D3DXVECTOR3 avoidPoint_{0, 0, 0};
    D3DXVECTOR3 walkVelocity_{0, 0, 0};
    float walkSpeed_ = 0;
    int32_t backstepState_ = 0;
    float backstepSpeed_ = 0;
    float backstepElapsed_ = 0;
    float backstepBearing_ = 0;
    float backstepDistance_ = 0;
    D3DXVECTOR3 backstepStart_{0, 0, 0};
    D3DXVECTOR3 backstepEnd_{0, 0, 0};
    bool watching_ = false;
    D3DXVECTOR3 watchPoint_{0, 0, 0};
    float watchRate_ = 0;
    int32_t jumpState_ = 0;
    float jumpStartHeight_ = 0;
    float jumpElapsed_ = 0;
    float jumpHeight_ = 0;
    int32_t hoverState_ = 0;
    D3DXVECTOR3 hoverVector_{0, 0, 0};
    D3DXVECTOR3 hoverVelocity_{0, 0, 0};
    float hover2Speed_ = 0;
    std::atomic<int32_t> attackState_{0};
    ICommandUnit* attackTarget_ = nullptr;
    float attackElapsed_ = 0;
    float attackDuration_ = 0;
    float shotIntervalFactor_ = 0;
    float shotTimer_ = 0;
    bool bulletFlag_ = true;
    int32_t grenadeState_ = 0;
    std::string grenadeModelName_;
    D3DXVECTOR3 grenadeTarget_{0, 0, 0};
    float grenadeFlightTime_ = 0;
    std::unique_ptr<QZCommonLib::TermMotion> ownMotions_[kOwnMotionCount];
    std::unique_ptr<QZCommonLib::TermMotion> action_;
};
