/*
 * Carries out script commands for one actor by running small state machines side by side. A
 * command stores its parameters and sets a state; updateCameraWork then advances the machines by
 * dt, and they write position and heading directly. Many transitions wait for the motion on the
 * first channel to finish, and the machines share that channel, so a command given while another
 * machine waits changes what that machine waits for. The two hovers share one state variable, as
 * do shooting and melee. A running attack also sets the watch point, which the body and torso
 * turns read later in the same frame.
 */
#include "game/units/ActorCommandUnit.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/GridAddress.h"
#include "game/app/SharedCursorsAndFactories.h"
#include "game/battle/IGameInformation.h"
#include "game/units/AbstractBullet.h"
#include "game/units/GrenadeObject.h"
#include "game/units/IBulletFactory.h"
#include "game/units/TargetBearing.h"
#include "game/units/VantorObject3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

using QZCommonLib::TermMotion;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegree = kPi / 180;
// The backstep's and the watch's turn rate per unit of speed or rate.
constexpr float kTurnRate = 540 * kDegree;
// Seconds per radian of the grenade's 540 degrees a second.
constexpr float kGrenadeTurnSeconds = 0.10610329f;
// fireWeapon multiplies the barrel's direction by this. updateShootAttack passes solveAim the same
// number as a literal, so a change here does not reach it.
constexpr float kBulletSpeed = 600;

// The key ranges of the actor's own motions, in ticks.
struct TickRange {
    // 160 ticks to a key in the table below: key 81 is tick 12960 and key 89 is tick 14240.
    int32_t first, last;
};
// Indexed by OwnMotion, so the rows must stay in the order of that enum. The hover rise is the
// landing range with its ends swapped, and the hold is a single tick.
constexpr TickRange kOwnRanges[ActorCommandUnit::kOwnMotionCount] = {
    {12960, 14240},   // backstep turn, keys 81-89
    {14400, 15840},   // backstep slide, 90-99
    {16000, 20640},   // backstep end, 100-129
    {112160, 114400}, // jump take-off, 701-715
    {114560, 120800}, // jump air, 716-755
    {120960, 127840}, // landing, 756-799
    {127840, 120960}, // hover rise, 799 back to 756
    {120800, 120800}, // hover hold, 755
    {120960, 127840}, // hover landing, 756-799
    {48000, 50400},   // grenade wind-up, 300-315
    {50560, 55040},   // grenade throw, 316-344
};

// v turned by h about the vertical axis, as headings turn (0 faces -z).
D3DXVECTOR3 turned(float h, const D3DXVECTOR3& v) {
    // With h at 90 degrees, c is 0 and s is 1, so (0, 0, -1) becomes (-1, 0, 0): a positive turn
    // from -z goes toward -x. Height passes through unchanged.
    const float c = std::cos(h), s = std::sin(h);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

D3DXVECTOR3 flat(D3DXVECTOR3 v) {
    v.y = 0;
    return v;
}

// Takes a reference so that temporaries such as flat(...) can be measured; the D3DX call needs an
// address.
float length(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

}  // namespace

ActorCommandUnit::ActorCommandUnit(QZCommonLib::OndemandSceneCache* cache, IGameInformation* session,
                                   const VantorSpec& spec, const DropPoint& drop, int32_t side)
    : CommandUnit(session, spec, drop, side), cache_(cache) {
    // The manager is a member, so the pointer it is given here lives exactly as long as the
    // manager does.
    commandManager_.bind(this);
    for (int32_t m = 0; m < kOwnMotionCount; ++m)
        ownMotions_[m] = std::make_unique<TermMotion>(kOwnRanges[m].first, kOwnRanges[m].last, 0);
    // The cast yields null when the model is of another type, and the flame is then built with a
    // null model.
    flame_ = std::make_unique<CVernierFx>(this, dynamic_cast<VantorObject3D*>(getModel()));
}

// The motions are members of this class while the channels are inherited, so the channels outlive
// them during destruction and would be left holding pointers to deleted motions.
ActorCommandUnit::~ActorCommandUnit() {
    // The controllers let go of the actor's motions before they are deleted.
    for (QZCommonLib::AnimationControler& channel : channels) channel.setMotion(nullptr);
}

void ActorCommandUnit::setModel(IVantorObject3D* model) {
    CommandUnit::setModel(model);
    flame_ = std::make_unique<CVernierFx>(this, dynamic_cast<VantorObject3D*>(model));
}

// True only while a walk and an attack run together; an attack made standing does not count. Both
// states are atomic because the drawing thread asks this while the scene's thread changes them.
bool ActorCommandUnit::isCommandBusy() { return moveState_.load() != kStanding && attackState_.load() != 0; }

float ActorCommandUnit::getMoveSpeed() {
    // The getter has a side effect: it matches the playback of both walk loops to the commanded
    // speed. Either slot may be empty. A walk speed of 2 returns 10, which stepMove scales again.
    for (int32_t slot : {UnitMotionSet::kWalk, UnitMotionSet::kWalkBack})
        if (QZCommonLib::Motion* walk = motions().at(slot)) walk->setSpeed(walkSpeed_, 0);
    return 5 * walkSpeed_;
}

// ------------------------------------------------------------ the per-frame update

void ActorCommandUnit::updateCameraWork(float dt) {
    commandManager_.update(dt);
    // Movement comes before the attacks and the attacks before the watch turns, so aiming starts
    // from this frame's position and the turns use the watch point an attack has just set.
    updateMove(dt);
    updateBackstep(dt);
    updateJump(dt);
    updateHover(dt);
    updateHover2(dt);
    updateShootAttack(dt);
    updateMeleeAttack(dt);
    updateGrenadeThrow(dt);
    if (watching_) {
        // A forward walk keeps its own heading.
        if (moveState_.load() != kWalkingForward) turnBodyToWatch(dt);
        turnTorsoToWatch(dt);
    }
}

float ActorCommandUnit::terrainHeight(float x, float z) {
    IGameInformation* game = getGameInformation();
    QZCommonLib::HeightMap* map = game != nullptr ? game->getHeightMap() : nullptr;
    // Without a session or a height map the ground is a plane at height 0, so walks, jumps and
    // flights still have something to land on.
    return map != nullptr ? map->getHeight(D3DXVECTOR3(x, 0, z)) : 0;
}

bool ActorCommandUnit::motionFinished(int32_t channel) const {
    const QZCommonLib::Motion* current = channels[channel].currentMotion();
    // An empty channel counts as finished, so a machine waiting on it moves on instead of hanging.
    return current == nullptr || current->isFinished();
}

// Asks whichever motion is on the first channel now, not the one the waiting machine started
// there.
bool ActorCommandUnit::firstMotionFinished() const { return motionFinished(kLegsForward); }

void ActorCommandUnit::playOwn(OwnMotion which) { channels[kLegsForward].setMotion(ownMotions_[which].get()); }

void ActorCommandUnit::playStand() { channels[kLegsForward].setMotion(motions().at(UnitMotionSet::kIdle)); }

// ------------------------------------------------------------ walking

void ActorCommandUnit::moveTo(float x, float y, float z, float speed, bool forward) {
    // The height also picks a mode in stepMove: exactly 0 follows the terrain, above 0 climbs or
    // sinks toward that height.
    moveTarget_ = D3DXVECTOR3(x, y, z);
    walkSpeed_ = speed;
    if (forward) {
        // A reversal in mid-walk swaps the loops directly; otherwise the base's queue call starts
        // the walk. The old state decides this, so it must be overwritten only afterwards.
        if (moveState_.load() == kWalkingBackward) channels[kLegsForward].setMotion(motions().at(UnitMotionSet::kWalk));
        else queueWalkForward();
        moveState_ = kWalkingForward;
    } else {
        if (moveState_.load() == kWalkingForward)
            channels[kLegsForward].setMotion(motions().at(UnitMotionSet::kWalkBack));
        else queueStepBack();
        moveState_ = kWalkingBackward;
    }
}

void ActorCommandUnit::stopMove() {
    if (moveState_.load() != kWalkingForward) return;
    moveTarget_ = position;
    stopWalking();
    moveState_ = kStanding;
}

void ActorCommandUnit::updateMove(float dt) {
    if (moveState_.load() == kStanding) return;
    measureMoveTarget(dt);
    // Only the horizontal distance counts, so a climbing walk can end short of its height. An
    // offset of (2, 8, 2) measures 2.83 and has arrived.
    if (horizontalDistance_ < kArrival) {
        moveTarget_ = position;
        stopWalking();
        moveState_ = kStanding;
        return;
    }
    stepMove(dt);
}

// Must run before stepMove, which reads all three results. updateMove's arrival check in between
// also keeps the horizontal distance at 3 or more, and stepMove divides by it.
void ActorCommandUnit::measureMoveTarget(float) {
    moveOffset_ = moveTarget_ - position;
    horizontalDistance_ = length(flat(moveOffset_));
    distance_ = length(moveOffset_);
}

void ActorCommandUnit::stepMove(float dt) {
    // Avoids a division by zero on top of the target. A target straight above or below leaves no
    // horizontal direction, and the step is then skipped.
    const float distance = distance_ < 0.0001f ? 1.0f : distance_;
    D3DXVECTOR3 dir = flat(moveOffset_ / distance);
    if (length(dir) < 1e-11f) return;
    D3DXVec3Normalize(&dir, &dir);
    // Walking backward, the actor's back is what is steered toward the target and what it moves
    // along.
    const D3DXVECTOR3 facing = moveState_.load() == kWalkingBackward ? -facingOf(heading) : facingOf(heading);
    const float theta = arcHalfAngle(facing, dir);
    // The turn is proportional to the remaining angle, so it slows as the actor lines up. For a
    // target 90 degrees off, theta is 45 degrees.
    turnValue_ = getTurnRate() * theta;
    setHeading(heading + turnValue_ * dt);

    // Slows down over the last 10 units; both branches give 5 at 10, so the speed does not jump
    // there. More than 10 degrees of half angle, 20 degrees off course, quarters it. With walk
    // speed 1 and 6 units to go the speed is 5 x 3 = 15, or 3.75 when off course.
    float factor = distance_ < 10 ? distance_ * 0.5f : 5.0f;
    if (std::fabs(theta) > 0.17453294f) factor *= 0.25f;
    float speed = getMoveSpeed() * factor;
    // On the ground the actor advances only in the walk loops, not while a
    // start motion plays.
    const bool onGround = position.y <= terrainHeight(position.x, position.z) + 1;
    const QZCommonLib::Motion* legs = channels[kLegsForward].currentMotion();
    if (onGround && legs != motions().at(UnitMotionSet::kWalk) && legs != motions().at(UnitMotionSet::kWalkBack))
        speed = 0;

    // The step follows the facing from before this frame's turn, not the direction to the target,
    // so the path curves until the actor is lined up.
    D3DXVECTOR3 velocity = facing * speed;
    // The climb is spread over the horizontal distance left: 20 units up with 40 to go at speed 10
    // rises at 5.
    if (moveTarget_.y > 0) velocity.y = (moveTarget_.y - position.y) / horizontalDistance_ * speed;
    walkVelocity_ = velocity;
    D3DXVECTOR3 next = position + velocity * dt;
    const float h = terrainHeight(next.x, next.z);
    // With a height given the actor may be above the ground, but terrain that rises higher lifts
    // it.
    next.y = moveTarget_.y == 0 ? h : std::max(next.y, h);
    position = next;
}

bool ActorCommandUnit::isStepPassable(const D3DXVECTOR3& step) {
    IGameInformation* game = getGameInformation();
    QZCommonLib::HeightMap* map = game != nullptr ? game->getHeightMap() : nullptr;
    if (map == nullptr) return false;
    const D3DXVECTOR3 at = position + step;
    // A zero component gets no margin. From (100, 100) in x and z, a step of (2, -1) probes (107,
    // 94), (100, 94) and (107, 100); the last two keep a diagonal step from cutting a blocked
    // corner.
    const float px = step.x > 0 ? 5.0f : step.x < 0 ? -5.0f : 0.0f;
    const float pz = step.z > 0 ? 5.0f : step.z < 0 ? -5.0f : 0.0f;
    for (const D3DXVECTOR3& probe : {D3DXVECTOR3(at.x + px, 0, at.z + pz), D3DXVECTOR3(position.x, 0, at.z + pz),
                                     D3DXVECTOR3(at.x + px, 0, position.z)}) {
        QZCommonLib::GridAddress address;
        map->toGridAddress(&address, probe);
        const QZCommonLib::HeightMap::Sector* block = map->getBlockOf(address);
        if (block == nullptr || block->isImpassable()) return false;
    }
    return true;
}

void ActorCommandUnit::findAvoidPoint(float) {
    avoidPoint_ = D3DXVECTOR3(0, 0, 0);
    IGameInformation* game = getGameInformation();
    if (game == nullptr) return;
    const D3DXVECTOR3 ahead = facingOf(heading);
    const D3DXVECTOR3 side(-ahead.z, 0, ahead.x);
    // Takes the first match in list order, not the nearest. The corridor reaches 40 ahead and 20
    // to either side. Facing -z from the origin, a unit at (8, 0, -30) has along 30 and across 8,
    // and the point becomes (-17, 0, -30).
    for (ICommandUnit* other : game->getAllUnits()) {
        if (other == nullptr || other == this || !other->isActive()) continue;
        const D3DXVECTOR3 offset = flat(other->position - position);
        const float along = D3DXVec3Dot(&offset, &ahead);
        const float across = D3DXVec3Dot(&offset, &side);
        if (along <= 0 || along > 40 || std::fabs(across) > 20) continue;
        // Past the unit on the side away from it.
        avoidPoint_ = other->position + side * (across > 0 ? -25.0f : 25.0f);
        return;
    }
}

// ------------------------------------------------------------ backstep

void ActorCommandUnit::backstep(float bearingDegrees, float distance, float speed) {
    backstepSpeed_ = speed;
    backstepBearing_ = bearingDegrees * kDegree;
    backstepDistance_ = distance;
    backstepStart_ = flat(position);
    // The slide goes opposite to the bearing: bearing 0 faces -z, so a distance of 30 from the
    // origin ends at z = 30. Both ends are fixed when the command is given.
    backstepEnd_ = flat(backstepStart_ - facingOf(backstepBearing_) * distance);
    playOwn(kBackstepTurn);
    backstepState_ = 1;
}

void ActorCommandUnit::updateBackstep(float dt) {
    switch (backstepState_) {
    case 1: {
        // The back turns toward the bearing.
        if (!(backstepSpeed_ > 0)) {
            // No speed: neither turn nor slide.
            playOwn(kBackstepEnd);
            backstepState_ = 3;
            return;
        }
        const float theta = arcHalfAngle(-facingOf(heading), -facingOf(backstepBearing_));
        // At speed 1 and 60 frames a second a frame turns up to 9 degrees, and the turn ends once
        // theta fits into one step. With theta 0 the quotient is infinite or not a number; because
        // 1 is the first argument, min returns 1 in both cases.
        const float fraction = std::min(1.0f, dt * backstepSpeed_ * kTurnRate / std::fabs(theta));
        setHeading(heading + theta * fraction);
        if (fraction >= 1) {
            backstepElapsed_ = 0;
            if (backstepDistance_ > 0) {
                playOwn(kBackstepSlide);
                backstepState_ = 2;
            } else {
                playOwn(kBackstepEnd);
                backstepState_ = 3;
            }
        }
        break;
    }
    case 2: {
        const D3DXVECTOR3 path = backstepEnd_ - backstepStart_;
        // A distance of 80 at speed 2 takes 1 second. The position is interpolated from the stored
        // ends instead of accumulated, so the slide ends exactly on its end point and overrides
        // whatever else moved x and z.
        const float duration = length(path) / (backstepSpeed_ * 40);
        backstepElapsed_ = std::min(backstepElapsed_ + dt, duration);
        const float fraction = duration > 0 ? std::min(1.0f, backstepElapsed_ / duration) : 1.0f;
        position.x = backstepStart_.x + path.x * fraction;
        position.z = backstepStart_.z + path.z * fraction;
        position.y = terrainHeight(position.x, position.z);
        if (fraction >= 1) {
            playOwn(kBackstepEnd);
            backstepState_ = 3;
        }
        break;
    }
    case 3:
        if (firstMotionFinished()) backstepState_ = 0;
        break;
    default: break;
    }
}

// ------------------------------------------------------------ jump

void ActorCommandUnit::jump(float height) {
    jumpHeight_ = height;
    jumpElapsed_ = 0;
    // The arc is measured from this height, while the time in the air starts counting only after
    // the take-off motion.
    jumpStartHeight_ = position.y;
    playOwn(kJumpTakeOff);
    jumpState_ = 1;
}

void ActorCommandUnit::updateJump(float dt) {
    switch (jumpState_) {
    case 1:
        // Nothing resets the thrust when the take-off ends; it stays in this mode through the air
        // until touchdown sets mode 0.
        flame_->setThrustMode(1);
        if (firstMotionFinished()) {
            playOwn(kJumpAir);
            jumpState_ = 2;
        }
        break;
    case 2: {
        // The launch speed is sqrt(2gh). A height of 14.71, half the gravity, gives 29.42: the
        // peak comes after 1 second and the start height again after 2. A negative height counts
        // as 0.
        jumpElapsed_ += dt;
        // A throw whose peak lies the jump height above the start.
        const float y = jumpStartHeight_ + jumpElapsed_ * std::sqrt(2 * kGravity * std::max(jumpHeight_, 0.0f)) -
                        jumpElapsed_ * jumpElapsed_ * kGravity / 2;
        // The ground is read under the present x and z, so an actor that also moves sideways lands
        // early on a slope and later over a drop.
        const float ground = terrainHeight(position.x, position.z);
        if (ground >= y) {
            flame_->setThrustMode(0);
            playOwn(kLanding);
            position.y = ground;
            jumpState_ = 3;
        } else {
            position.y = y;
        }
        break;
    }
    case 3:
        if (firstMotionFinished()) {
            playStand();
            jumpState_ = 0;
        }
        break;
    default: break;
    }
}

// ------------------------------------------------------------ hover

void ActorCommandUnit::hover(float x, float y, float z) {
    startFlight(D3DXVECTOR3(x, y, z), kHoverRising, kHoverFlying);
}

void ActorCommandUnit::hover2(float x, float y, float z, float speed) {
    hover2Speed_ = speed;
    startFlight(D3DXVECTOR3(x, y, z), kToPointRising, kToPointFlying);
}

// The vector is a thrust for hover and a destination for hover2; the state decides how it is read.
// Only a forward walk is ended here.
void ActorCommandUnit::startFlight(const D3DXVECTOR3& vector, int32_t rising, int32_t flying) {
    stopMove();
    hoverVector_ = vector;
    if (hoverState_ != 0) {
        // A running flight takes the new values.
        hoverState_ = flying;
        return;
    }
    // Only a fresh flight starts from rest. A running one keeps its velocity, so a new thrust
    // bends the path instead of restarting it.
    hoverVelocity_ = D3DXVECTOR3(0, 0, 0);
    playOwn(kHoverRise);
    hoverState_ = rising;
}

void ActorCommandUnit::holdWhenRisen(int32_t flying) {
    if (!firstMotionFinished()) return;
    playOwn(kHoverHold);
    hoverState_ = flying;
}

// The rise motion does not lift the position, so the first flying step from the ground must gain
// height or the actor touches down at once.
void ActorCommandUnit::flyTo(D3DXVECTOR3 next, int32_t landing) {
    const float ground = terrainHeight(next.x, next.z);
    if (next.y <= ground) {
        next.y = ground;
        playOwn(kHoverTouchdown);
        hoverState_ = landing;
    }
    position = next;
}

void ActorCommandUnit::endLanding() {
    if (!firstMotionFinished()) return;
    playStand();
    hoverState_ = 0;
}

void ActorCommandUnit::updateHover(float dt) {
    switch (hoverState_) {
    case kHoverRising: holdWhenRisen(kHoverFlying); break;
    case kHoverFlying: {
        // Drag and thrust balance when the velocity equals the thrust vector, so that vector is
        // the final velocity. With thrust (0, 10, 0) and dt 0.1 the upward speed goes 0, 1, 1.9
        // and on toward 10.
        hoverVelocity_ -= hoverVelocity_ * dt;
        hoverVelocity_ += turned(heading, hoverVector_) * dt;
        const float limit = length(hoverVector_);
        const float speed = length(hoverVelocity_);
        // Cuts the speed at once when a running flight is given a weaker thrust. A zero vector is
        // exempt: the actor then coasts and the drag slows it.
        if (limit > 0 && speed > limit) hoverVelocity_ *= limit / speed;
        flyTo(position + hoverVelocity_ * dt, kHoverLanding);
        break;
    }
    case kHoverLanding: endLanding(); break;
    default: break;
    }
}

void ActorCommandUnit::updateHover2(float dt) {
    switch (hoverState_) {
    case kToPointRising: holdWhenRisen(kToPointFlying); break;
    case kToPointFlying: {
        const D3DXVECTOR3 d = hoverVector_ - position;
        const float l = length(d);
        // At the destination the direction is not taken (it is not a number).
        D3DXVECTOR3 displacement(0, 0, 0);
        // Within 0.3 of the destination the actor holds its place and the state stays flying; only
        // meeting the ground starts the landing.
        if (l >= 0.3f) {
            const float step = std::min(dt, l * hover2Speed_ * 0.025f);
            displacement = d / l * (40 * hover2Speed_ * step);
        }
        // Holds this frame's displacement here, not units per second as in updateHover.
        hoverVelocity_ = displacement;
        flyTo(position + displacement, kToPointLanding);
        break;
    }
    case kToPointLanding: endLanding(); break;
    default: break;
    }
}

// ------------------------------------------------------------ watching

void ActorCommandUnit::watchPoint(float x, float y, float z, float rate) {
    // Stays in force until clearWatch. A running attack calls this every frame, replacing a point
    // set by the script, and its last point remains watched after the attack.
    watchPoint_ = D3DXVECTOR3(x, y, z);
    watchRate_ = rate;
    watching_ = true;
}

void ActorCommandUnit::turnBodyToWatch(float dt) {
    D3DXVECTOR3 d = flat(watchPoint_ - position);
    float l = length(d);
    if (l <= 1e-6f) l = 1;
    d /= l;
    // Doubling the half angle gives the full bearing from -z, the direction of heading 0.
    const float bearing = 2 * arcHalfAngle(D3DXVECTOR3(0, 0, -1), d);
    float delta = bearing - heading;
    // Takes the short way round: bearing 170 and heading -170 degrees differ by 340, which becomes
    // -20.
    if (delta > kPi) delta -= 2 * kPi;
    else if (delta < -kPi) delta += 2 * kPi;
    // At rate 1 and 60 frames a second, a difference of 90 degrees gives a fraction of 0.1, a turn
    // of 9 degrees. A difference of 0 yields 1, as in the backstep.
    const float fraction = watchRate_ == 0 ? 1.0f : std::min(1.0f, dt * watchRate_ * kTurnRate / std::fabs(delta));
    setHeading(heading + delta * fraction);
}

void ActorCommandUnit::turnTorsoToWatch(float dt) {
    // The torso's yaw is relative to the body. This runs after the body's turn and works on what
    // that turn has left over.
    const D3DXVECTOR3 facing = facingOf(heading + getTorsoYaw());
    D3DXVECTOR3 d = watchPoint_ - position;
    if (length(flat(d)) >= 1) d /= length(d);
    d.y = 0;
    // A point straight overhead gives no direction to turn to.
    if (length(d) < 0.0001f) return;
    D3DXVec3Normalize(&d, &d);
    const float theta = arcHalfAngle(facing, d);
    const float fraction = std::min(1.0f, 720 * dt / std::fabs(theta));
    // A radian angle times degrees, as the actors have always turned.
    setTorsoYaw(getTorsoYaw() + theta * kDegree * fraction);
}

// ------------------------------------------------------------ attacks

void ActorCommandUnit::attack(ICommandUnit* target, float duration, float intervalFactor, bool bulletFlag) {
    const WeaponState* weapon = currentWeaponRecord();
    // A refused command leaves an attack already running untouched.
    if (target == nullptr || weapon == nullptr || !weapon->present) return;
    // Kept as a plain pointer and read in each frame of the attack, so the target must live until
    // the attack ends.
    attackTarget_ = target;
    attackDuration_ = duration;
    shotIntervalFactor_ = intervalFactor;
    bulletFlag_ = bulletFlag;
    attackElapsed_ = 0;
    const bool melee = weapon->isMelee();
    if (melee || !weapon->spec.fireWhileMoving) stopMove();
    playWeaponMotion(UnitMotionSet::kAim);
    attackState_ = melee ? kReadying : kAiming;
}

void ActorCommandUnit::playWeaponMotion(int32_t slot) {
    // While walking, the weapon motion goes to the upper body so that the legs keep their loop.
    // The weapon index picks the motion within the slot's run; a negative index uses the first.
    const int32_t channel = moveState_.load() == kStanding ? kLegsForward : kUpperBody;
    channels[channel].setMotion(motions().at(slot + std::max(getWeaponIndex(), 0)));
}

void ActorCommandUnit::updateShootAttack(float dt) {
    const int32_t state = attackState_.load();
    // Shooting and melee share attackState_ and tell their states apart by range, so the order of
    // AttackState matters.
    if (state < kAiming || state > kShotEnd) return;
    float aim = 1;
    if (state == kAiming) {
        attackElapsed_ += dt;
        // Aim grows from 0 to 1 over the first second, 0.25 after a quarter of it, and is 1 in the
        // later states.
        aim = std::min(1.0f, attackElapsed_);
    }
    if (WeaponState* weapon = currentWeaponRecord()) weapon->reloadTimer = 0;
    TargetBearing bearing;
    bearing.compute(*this, *attackTarget_);
    solveAim(bearing, *attackTarget_, 600, aim, dt);
    watchPoint(attackTarget_->position.x, attackTarget_->position.y, attackTarget_->position.z, 1.0f);
    switch (state) {
    case kAiming:
        if (aim >= 1) {
            attackElapsed_ = 0;
            shotTimer_ = 0;
            attackState_ = kFiring;
        }
        break;
    case kFiring:
        attackElapsed_ += dt;
        // The timer starts at 0, so the first firing frame shoots, even with a duration of 0. A
        // stiffTime of 0.5 with factor 2 then gives a shot a second. The timer is set anew, not
        // added to, so a long frame fires once.
        shotTimer_ -= dt;
        if (shotTimer_ <= 0) {
            const WeaponState* weapon = currentWeaponRecord();
            shotTimer_ = (weapon != nullptr ? weapon->spec.stiffTime : 0) * shotIntervalFactor_;
            playWeaponMotion(UnitMotionSet::kFire);
            fireWeapon();
        }
        if (attackElapsed_ >= attackDuration_) {
            playWeaponMotion(UnitMotionSet::kLower);
            attackState_ = kShotEnd;
        }
        break;
    default:
        if (firstMotionFinished()) attackState_ = 0;
        break;
    }
}

void ActorCommandUnit::updateMeleeAttack(float dt) {
    const int32_t state = attackState_.load();
    if (state < kReadying || state > kRecovering) return;
    watchPoint(attackTarget_->position.x, attackTarget_->position.y, attackTarget_->position.z, 1.0f);
    if (state == kReadying) attackElapsed_ += dt;
    // The weapon motion may be on either channel, depending on whether the actor stood when it
    // began, so both must be finished. The strike itself only plays motions; fireWeapon is not
    // called.
    if (!motionFinished(kLegsForward) || !motionFinished(kUpperBody)) return;
    switch (state) {
    case kReadying:
        attackElapsed_ = 0;
        shotTimer_ = 0;
        playWeaponMotion(UnitMotionSet::kFire);
        attackState_ = kStriking;
        break;
    case kStriking:
        playWeaponMotion(UnitMotionSet::kLower);
        attackState_ = kRecovering;
        break;
    default: attackState_ = 0; break;
    }
}

void ActorCommandUnit::fireWeapon() {
    if (objectList_ == nullptr) return;
    WeaponState* weapon = currentWeaponRecord();
    if (weapon == nullptr || !weapon->present) return;
    const int32_t points = fireNodeCount();
    const EffectNameHandle* effect = weapon->spec.muzzleEffect;
    if (points <= 0 || effect == nullptr) return;
    // Scripted missiles fly straight.
    IBulletFactory* factory = effect->name != nullptr && std::strcmp(effect->name, "MIS_FIRE") == 0
                                  ? getStraightMissileBulletFactory()
                                  : effect->factory;
    if (factory == nullptr) return;
    const int32_t sideMode = bulletFlag_ ? 0 : 3;
    const int32_t shots = weapon->spec.singleShot ? 1 : points;
    for (int32_t k = 0; k < shots; ++k) {
        // Fire points take turns across calls: with 4 points and a counter of 3, point 3 fires and
        // the next shot wraps to point 0. Without singleShot one call fires once from each point.
        const int32_t i = std::max(weapon->fireCounter, 0) % points;
        weapon->fireCounter = i + 1;
        D3DXMATRIX m;
        getWorldMatrix(&m, i, -1);
        D3DXVECTOR3 start, barrel;
        const D3DXVECTOR3 origin(0, 0, 0), ahead(0, 0, -1);
        D3DXVec3TransformCoord(&start, &origin, &m);
        D3DXVec3TransformCoord(&barrel, &ahead, &m);
        // Transforming the origin and a point 1 ahead gives the barrel's direction in the world,
        // so the bullet leaves along the barrel, not straight at the target.
        const D3DXVECTOR3 velocity = (barrel - start) * kBulletSpeed;
        if (AbstractBullet* bullet = factory->fire(this, attackTarget_, weapon->spec, start, velocity, sideMode))
            objectList_->add(bullet);
    }
}

// ------------------------------------------------------------ grenade and action

void ActorCommandUnit::throwGrenade(const std::string& modelName, float x, float y, float z, float flightTime) {
    selectWeapon(0);
    selectWeapon(-1);
    grenadeModelName_ = modelName;
    grenadeTarget_ = D3DXVECTOR3(x, y, z);
    grenadeFlightTime_ = flightTime;
    playOwn(kGrenadeWindUp);
    grenadeState_ = 1;
}

void ActorCommandUnit::updateGrenadeThrow(float dt) {
    if (grenadeState_ == 2) {
        if (firstMotionFinished()) {
            playStand();
            grenadeState_ = 0;
        }
        return;
    }
    if (grenadeState_ != 1) return;
    D3DXVECTOR3 d = grenadeTarget_ - position;
    // A target closer than 0.3 cancels the throw, and no grenade is made.
    if (length(d) < 0.3f) {
        grenadeState_ = 0;
        return;
    }
    d = flat(d);
    float fraction = 1;
    // A target straight above or below needs no turn.
    if (length(d) > 1e-6f) {
        D3DXVec3Normalize(&d, &d);
        const float theta = arcHalfAngle(facingOf(heading), d);
        // With theta at 45 degrees the full turn takes 0.083 seconds, so a frame of 1/60 second
        // covers a fifth of it, 9 degrees.
        fraction = std::min(1.0f, dt / (std::fabs(theta) * kGrenadeTurnSeconds));
        setHeading(heading + theta * fraction);
    }
    // The grenade leaves only when the turn is complete and the wind-up has finished, whichever
    // comes last.
    if (fraction < 1 || !firstMotionFinished()) return;
    // Without an object list the throw motion still plays, but no grenade appears. It starts 12
    // above the actor's position.
    if (objectList_ != nullptr)
        objectList_->add(new GrenadeObject(cache_, grenadeModelName_, position + D3DXVECTOR3(0, 12, 0), grenadeTarget_,
                                           grenadeFlightTime_));
    playOwn(kGrenadeThrow);
    grenadeState_ = 2;
}

void ActorCommandUnit::playAction(int32_t firstKey, int32_t lastKey, float speed) {
    // The action takes over the first channel, so a machine waiting for its motion there now waits
    // for the action to end.
    auto motion = std::make_unique<TermMotion>(firstKey * UnitMotionSet::kKeysPerFrame,
                                               lastKey * UnitMotionSet::kKeysPerFrame, 0);
    motion->setSpeed(speed, 0);
    channels[kLegsForward].setMotion(motion.get());
    // The previous action goes once the controller has let go of it.
    action_ = std::move(motion);
}

// ------------------------------------------------------------ the faces

void ActorCommandUnit::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    flame_->update(list, dt);
    // The flame gets the full dt and the unit a capped one: after a stall of 0.5 seconds the actor
    // advances by kMaxSlice only. A negative dt becomes 0.
    CommandUnit::update(list, dt > 0 ? std::min(dt, kMaxSlice) : 0.0f);
}

void ActorCommandUnit::drawSolid() {
    if (isVisible()) drawModel(DrawKind::solid);
}

void ActorCommandUnit::drawTranslucent() {
    if (!isVisible()) return;
    // The nozzles are placed first so that the flame is drawn where the thrusters are now.
    flame_->placeNozzles();
    flame_->drawTranslucent();
    CommandUnit::drawTranslucent();
}

void ActorCommandUnit::drawShadowVolume() {
    // The shadow hook captures the ordinary draw of the posed model.
    if (isVisible()) drawModel(DrawKind::solid);
}
