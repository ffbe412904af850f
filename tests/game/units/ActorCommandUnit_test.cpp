// The scripted actor's machines, headless on a flat field with the time
// keeper driven by the test: walking, backstep, jump, hover, watching, the
// guards that keep every coordinate finite, and the attacks of an actor with
// a real unit model at another actor.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/BoxUnitModel.h"
#include "tests/support/CountingObjectList.h"
#include "tests/support/CurrentBattleScope.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/RecordingBulletFactory.h"

#include <commonlib/field/HeightMap.h>
#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/models/TimeKeeper.h>
#include <game/app/SharedCursorsAndFactories.h>
#include <game/units/ActorCommandUnit.h>
#include <game/units/BulletFactories.h>
#include <game/units/Missile2.h>
#include <game/units/PlatoonInfo.h>
#include <game/units/TargetBearing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// At 0.01 s a frame, the frame counts in these tests read as hundredths of a second: 300 frames
// are 3 s, and the 5000 that frameUntil allows by default are 50 s.
constexpr float kDt = 0.01f;

// The clock runs at 5000 units a second, so a normal frame of 0.01 s moves it by 50 units and a
// frame of 0.2 s by 1000. The cast drops the fraction, so a dt below 0.0002 s would not move it at
// all.
void advanceClock(float dt) { QZCommonLib::TimeKeeper::getInstance()->advance(static_cast<int32_t>(dt * 5000)); }

// The actor of a unit record without weapons on a level field 1280 wide at
// height 0, in an object list of its own.
class Actor : public ::testing::Test {
protected:
    Actor() : map(8, 8) {
        game.heightMap = &map;
        game.objects = &objects;
        spec.hp = 1000;
        spec.turnSpeed = 90;
        spec.torsoTurnSpeed = 90;
        spec.torsoTurnLimit = 180;
        spec.forwardSpeed = spec.backSpeed = 60;
        actor = std::make_unique<ActorCommandUnit>(nullptr, &game, spec, DropPoint{50, 0, 0, 0, 0, 0, false}, 0);
        actor->setObjectList(&objects);
        objects.add(&actor->getObjectFace());
    }
    // The list points into the actor, and the actor, declared last, is destroyed before the list.
    // Emptying the list first leaves it no pointer to a dead object.
    ~Actor() override { objects.clear(); }

    // One frame as the scene runs it: the motion clock, the actor's update,
    // the object list.
    void frame(float dt = kDt) {
        // The clock moves first, so that the update and the object list both run at a time already
        // advanced by the dt they are given.
        advanceClock(dt);
        actor->updateCameraWork(dt);
        objects.update(dt);
    }
    // Frames until done answers true; false when it never does in n frames.
    bool frameUntil(const std::function<bool()>& done, int n = 5000) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // the state the caller sees is that of the first frame in which it became true.
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            frame();
        }
        // The last frame of the loop has not been tested yet, hence one more look.
        return done();
    }
    const QZCommonLib::Motion* unitMotion(int32_t slot) const { return actor->motions().at(slot); }
    const QZCommonLib::Motion* own(ActorCommandUnit::OwnMotion m) const { return actor->ownMotion(m); }
    bool finite() const {
        return std::isfinite(actor->position.x) && std::isfinite(actor->position.y) &&
               std::isfinite(actor->position.z) && std::isfinite(actor->heading);
    }

    QZCommonLib::HeightMap map;
    FakeGameInformation game;
    CountingObjectList objects;
    VantorSpec spec{};
    std::unique_ptr<ActorCommandUnit> actor;
};

// ------------------------------------------------------------ walking

TEST_F(Actor, AMoveWithinThreeStopsAtTheNextFrameWithTheStopMotionAndTheActorStays) {
    // The third target is 40 up but only about 1.41 away on the ground (the root of 1 + 1), so it
    // counts as within three: height has no part in the distance.
    for (const D3DXVECTOR3 to : {D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(0, 0, -2.9f), D3DXVECTOR3(1, 40, 1)}) {
        const D3DXVECTOR3 before = actor->position;
        actor->moveTo(to.x, to.y, to.z, 1, true);
        EXPECT_EQ(actor->moveState(), ActorCommandUnit::kWalkingForward);
        frame();
        EXPECT_EQ(actor->moveState(), ActorCommandUnit::kStanding);
        EXPECT_EQ(actor->channelMotion(0), unitMotion(UnitMotionSet::kWalkStop));
        EXPECT_EQ(actor->position, before);
        // Lets the stop motion run out, so that the next target starts from an actor at rest.
        frameUntil([&] { return actor->channelMotion(0)->isFinished(); });
    }
}

TEST_F(Actor, ANewMoveAgainstTheWalkSwitchesStraightToTheOtherLoopWithoutAStart) {
    struct Case {
        bool first, second;
        int32_t loop, state;
    };
    // The last argument of moveTo chooses forward (true) or backward (false). The expected loop
    // and state follow from the second order alone.
    for (const Case c : {Case{false, true, UnitMotionSet::kWalk, ActorCommandUnit::kWalkingForward},
                         Case{true, false, UnitMotionSet::kWalkBack, ActorCommandUnit::kWalkingBackward}}) {
        actor->moveTo(0, 0, 500, 1, c.first);
        frame();
        // No frame runs between this order and the checks, so moveTo itself has to change the
        // state and the motion, even though the first walk has only had one frame.
        actor->moveTo(0, 0, -500, 1, c.second);
        EXPECT_EQ(actor->moveState(), c.state) << c.second;
        EXPECT_EQ(actor->channelMotion(0), unitMotion(c.loop)) << c.second;
    }
}

TEST_F(Actor, StopMoveEndsAForwardWalkButLeavesABackwardWalkRunning) {
    // At heading 0 the actor faces -z, so a target at +z lies behind it and a backward walk takes
    // it there. That is why z has to grow after stopMove.
    actor->moveTo(0, 0, 500, 1, false);
    ASSERT_TRUE(frameUntil([&] { return actor->channelMotion(0) == unitMotion(UnitMotionSet::kWalkBack); }));
    actor->stopMove();
    EXPECT_EQ(actor->moveState(), ActorCommandUnit::kWalkingBackward);
    const float z = actor->position.z;
    frame();
    EXPECT_GT(actor->position.z, z);
    EXPECT_EQ(actor->channelMotion(0), unitMotion(UnitMotionSet::kWalkBack));

    // A forward order replaces the backward walk that stopMove left running, and the same call now
    // ends the walk without waiting for a frame.
    actor->moveTo(0, 0, -500, 1, true);
    actor->stopMove();
    EXPECT_EQ(actor->moveState(), ActorCommandUnit::kStanding);
    EXPECT_EQ(actor->channelMotion(0), unitMotion(UnitMotionSet::kWalkStop));
}

TEST_F(Actor, OnTheGroundTheActorStandsWhileTheStartMotionPlaysThenWalksToTheTargetAndStops) {
    actor->moveTo(0, 0, -200, 1, true);
    frame();
    ASSERT_EQ(actor->channelMotion(0), unitMotion(UnitMotionSet::kWalkStart));
    int startFrames = 0;
    while (actor->channelMotion(0) == unitMotion(UnitMotionSet::kWalkStart)) {
        // The comparison is exact: while the start motion plays, the walk may not move the actor
        // even by a rounding error.
        EXPECT_EQ(actor->position, D3DXVECTOR3(0, 0, 0));
        frame();
        ++startFrames;
    }
    EXPECT_GT(startFrames, 10);
    EXPECT_EQ(actor->channelMotion(0), unitMotion(UnitMotionSet::kWalk));
    frame();
    // 5 x speed 1 x factor 5 a second, straight ahead.
    EXPECT_LT(actor->position.z, 0);
    EXPECT_NEAR(actor->walkVelocity().z, -25, 1e-4f);
    ASSERT_TRUE(frameUntil([&] { return actor->moveState() == ActorCommandUnit::kStanding; }));
    // The walk ends once the actor is within three of its target, so it may stop up to 3 short of
    // -200.
    EXPECT_NEAR(actor->position.z, -200, 3.0f);
    EXPECT_FLOAT_EQ(actor->position.y, 0);
}

// ------------------------------------------------------------ jump and hover

TEST_F(Actor, AJumpPeaksAtItsHeightAfterTheThrowTimeAndLandsOnTheTerrain) {
    // Time to the peak grows with the square root of the height. From 20 to 45 the height is 2.25
    // times as much and the time 1.5 times, so the two cases would expose a peak time that is
    // fixed or linear in the height.
    for (const float h : {20.0f, 45.0f}) {
        actor->jump(h);
        // State 2 is the time in the air, and t counts from its start. State 3 is the landing,
        // with its own motion, and 0 means the jump is over.
        ASSERT_TRUE(frameUntil([&] { return actor->jumpState() == 2; }));
        float peak = 0, peakTime = 0, t = 0;
        while (actor->jumpState() == 2) {
            frame();
            t += kDt;
            // The strict comparison keeps the first frame of the greatest height. The true peak
            // falls between two frames, which is why the time below may be off by one and a half
            // frames.
            if (actor->position.y > peak) {
                peak = actor->position.y;
                peakTime = t;
            }
        }
        EXPECT_NEAR(peak, h, 0.05f) << h;
        EXPECT_NEAR(peakTime, std::sqrt(2 * h / ActorCommandUnit::kGravity), 1.5f * kDt) << h;
        EXPECT_EQ(actor->jumpState(), 3);
        EXPECT_EQ(actor->channelMotion(0), own(ActorCommandUnit::kLanding));
        EXPECT_FLOAT_EQ(actor->position.y, 0);
        ASSERT_TRUE(frameUntil([&] { return actor->jumpState() == 0; }));
        EXPECT_EQ(actor->channelMotion(0), unitMotion(UnitMotionSet::kIdle));
    }
}

// Thrust that is level, downward or zero gives nothing to lift the actor off the field, so the
// take-off still plays but the first flight frame finds it on the ground and starts the landing.
TEST_F(Actor, AHoverWithoutUpwardThrustLandsInItsFirstFlightFrame) {
    for (const D3DXVECTOR3 thrust : {D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(5, -3, 0), D3DXVECTOR3(0, 0, 0)}) {
        actor->hover(thrust.x, thrust.y, thrust.z);
        ASSERT_TRUE(frameUntil([&] { return actor->hoverState() == ActorCommandUnit::kHoverFlying; }));
        // Exactly one frame: a flight that lasted longer would still be in kHoverFlying at the
        // next check.
        frame();
        EXPECT_EQ(actor->hoverState(), ActorCommandUnit::kHoverLanding);
        EXPECT_FLOAT_EQ(actor->position.y, 0);
        ASSERT_TRUE(frameUntil([&] { return actor->hoverState() == 0; }));
    }
}

TEST_F(Actor, AnUpwardHoverRisesNoFasterThanItsThrustDecaysInTheAirAndADownwardHoverLandsIt) {
    actor->hover(0, 10, 0);
    ASSERT_TRUE(frameUntil([&] { return actor->hoverState() == ActorCommandUnit::kHoverFlying; }));
    float y = actor->position.y;
    for (int i = 0; i < 300; ++i) {
        frame();
        // A thrust of 10 may lift the actor by at most 10 x 0.01 = 0.1 in a frame, and the small
        // extra covers rounding. Over the 300 frames that allows at most about 30, and the check
        // after the loop asks for more than 10.
        EXPECT_LE(actor->position.y - y, 10 * kDt + 1e-4f);
        EXPECT_GE(actor->position.y, y);
        y = actor->position.y;
    }
    EXPECT_GT(y, 10);
    // A new Hover takes over the flight: no thrust, the speed decays by dt.
    actor->hover(0, 0, 0);
    EXPECT_EQ(actor->hoverState(), ActorCommandUnit::kHoverFlying);
    const float before = actor->hoverVelocity().y;
    frame();
    // With no thrust a frame keeps 1 - 0.01 = 0.99 of the speed, so the actor drifts on upward and
    // slows down instead of stopping dead.
    EXPECT_NEAR(actor->hoverVelocity().y, before * (1 - kDt), 1e-5f);
    // This order also comes in mid-flight, so it has to bring the actor down from the air to a
    // landing on the field.
    actor->hover(0, -30, 0);
    ASSERT_TRUE(frameUntil([&] { return actor->hoverState() == ActorCommandUnit::kHoverLanding; }));
    EXPECT_FLOAT_EQ(actor->position.y, 0);
    ASSERT_TRUE(frameUntil([&] { return actor->hoverState() == 0; }));
    EXPECT_EQ(actor->channelMotion(0), unitMotion(UnitMotionSet::kIdle));
}

// At the destination the vector to the target shrinks to nothing, and scaling such a vector to a
// direction would divide by zero. The 2000 frames, 20 s, cover the approach and a long stay there.
TEST_F(Actor, AFlightToAPointStaysFiniteAtItsDestination) {
    actor->hover2(60, 40, -80, 1);
    ASSERT_TRUE(frameUntil([&] { return actor->hoverState() == ActorCommandUnit::kToPointFlying; }));
    for (int i = 0; i < 2000; ++i) {
        frame();
        // ASSERT stops at the first bad frame and prints its number, instead of repeating the
        // failure for all the frames after it.
        ASSERT_TRUE(finite()) << i;
    }
    // A point in the air is held, not landed on: the flight state stays until another order comes.
    EXPECT_EQ(actor->hoverState(), ActorCommandUnit::kToPointFlying);
    const D3DXVECTOR3 off = actor->position - D3DXVECTOR3(60, 40, -80);
    EXPECT_LT(D3DXVec3Length(&off), 0.3f);
    EXPECT_TRUE(std::isfinite(actor->hoverVelocity().x));
    // A flight to the ground lands there.
    actor->hover2(60, 0, -80, 1);
    ASSERT_TRUE(frameUntil([&] { return actor->hoverState() == 0; }));
    EXPECT_FLOAT_EQ(actor->position.y, 0);
}

// ------------------------------------------------------------ turns

TEST_F(Actor, WatchingAtRateZeroTurnsTheBodyAtOnce) {
    for (const D3DXVECTOR3 point : {D3DXVECTOR3(100, 0, 0), D3DXVECTOR3(-30, 5, 40), D3DXVECTOR3(0, 0, 300)}) {
        actor->watchPoint(point.x, point.y, point.z, 0);
        frame();
        // The body turns about the vertical only, so the 5 of height in the second point must not
        // tilt or shorten the wanted direction.
        D3DXVECTOR3 want(point.x, 0, point.z);
        D3DXVec3Normalize(&want, &want);
        const D3DXVECTOR3 facing = facingOf(actor->heading);
        EXPECT_NEAR(facing.x, want.x, 1e-4f);
        EXPECT_NEAR(facing.z, want.z, 1e-4f);
    }
}

// The turns take the half angle of the arc: a backstep's or a grenade's turn
// that completes in one frame stops half way round; the torso's turns the
// radian angle by 720 degrees a second.
TEST_F(Actor, TheBackstepGrenadeAndTorsoTurnsTakeTheHalfAngleOfTheArc) {
    actor->backstep(90, 30, 50);
    ASSERT_TRUE(frameUntil([&] { return actor->backstepState() == 2; }));
    // The bearing is 90 degrees and half of it is 45, or pi / 4.
    EXPECT_NEAR(actor->heading, kPi / 4, 1e-4f);

    ASSERT_TRUE(frameUntil([&] { return actor->backstepState() == 0; }));
    // The backstep left the body turned. The next arc is measured from the current heading, so it
    // is set back to 0.
    actor->setHeading(0);
    actor->throwGrenade("Resource/Bullet/grenade01.gdt", actor->position.x + 100, 0, actor->position.z, 1);
    // A frame long enough to finish the turn at 540 degrees a second.
    frame(0.2f);
    EXPECT_NEAR(signedAngle(actor->heading), -kPi / 4, 1e-4f);
    ASSERT_TRUE(frameUntil([&] { return actor->grenadeState() == 0; }));

    // A watch so slow that the body stays: one frame turns the torso by the
    // half angle times pi / 180.
    actor->setHeading(0);
    actor->setTorsoYaw(0);
    actor->watchPoint(actor->position.x + 100, 0, actor->position.z, 1e-6f);
    frame();
    // The point is a quarter turn away, so the half angle is pi / 4 = 0.785, and 0.785 x 0.01745
    // gives about 0.0137 radians, negative toward +x.
    EXPECT_NEAR(actor->getTorsoYaw(), -kPi / 4 * kPi / 180, 1e-5f);
}

TEST_F(Actor, ABackstepTurnsItsBackToTheBearingAndSlidesTheDistance) {
    actor->backstep(180, 40, 1);
    EXPECT_EQ(actor->channelMotion(0), own(ActorCommandUnit::kBackstepTurn));
    ASSERT_TRUE(frameUntil([&] { return actor->backstepState() == 3; }));
    // The back faced +z; rotate(pi, +z) is -z: 40 that way.
    EXPECT_NEAR(actor->position.x, 0, 1e-3f);
    // The slide covers the full distance of 40 to within a thousandth, so its last step must be
    // cut to what is left and not overshoot.
    EXPECT_NEAR(actor->position.z, -40, 1e-3f);
    EXPECT_EQ(actor->channelMotion(0), own(ActorCommandUnit::kBackstepEnd));
    ASSERT_TRUE(frameUntil([&] { return actor->backstepState() == 0; }));
}

// Zero and negative values are both covered, as is a zero in both places at once. The step through
// the slide must not divide by them or move the actor backward.
TEST_F(Actor, ABackstepOfNoDistanceOrNoSpeedSkipsTheSlideAndEnds) {
    struct Case {
        float distance, speed;
    };
    for (const Case c : {Case{0, 1}, Case{40, 0}, Case{-5, 1}, Case{40, -2}, Case{0, 0}}) {
        actor->backstep(90, c.distance, c.speed);
        const D3DXVECTOR3 before = actor->position;
        // Waits for the turn, state 1, to end. The next state has to be 3, the end motion, and not
        // 2, the slide.
        ASSERT_TRUE(frameUntil([&] { return actor->backstepState() != 1; }, 500)) << c.distance << " " << c.speed;
        EXPECT_EQ(actor->backstepState(), 3);
        ASSERT_TRUE(frameUntil([&] { return actor->backstepState() == 0; }));
        EXPECT_TRUE(finite());
        EXPECT_EQ(actor->position, before);
    }
}

// ------------------------------------------------------------ actions, busy, manager

TEST_F(Actor, AnActionReplacesTheFirstMotionAndTheWalkGoesOn) {
    actor->moveTo(0, 0, -300, 1, true);
    ASSERT_TRUE(frameUntil([&] { return actor->channelMotion(0) == unitMotion(UnitMotionSet::kWalk); }));
    actor->playAction(400, 420, 2);
    const QZCommonLib::TermMotion* first = actor->actionMotion();
    EXPECT_EQ(actor->channelMotion(0), first);
    // Action frames are stored in clock units, 160 to a frame: 400 becomes 64000 and 420 becomes
    // 67200.
    EXPECT_EQ(first->firstFrame(), 400 * 160);
    EXPECT_EQ(first->lastFrame(), 420 * 160);
    EXPECT_FLOAT_EQ(first->speed(), 2);
    // A first frame after the last one is legal and plays the range in reverse.
    actor->playAction(10, 5, 1);
    // The motion is fetched again and not read through first, since the new action may have put
    // another object in its place.
    EXPECT_NE(actor->actionMotion(), nullptr);
    EXPECT_EQ(actor->channelMotion(0), actor->actionMotion());
    EXPECT_TRUE(actor->actionMotion()->isReverse());
    EXPECT_EQ(actor->moveState(), ActorCommandUnit::kWalkingForward);
}

TEST_F(Actor, TheManagerForwardsToItsActorAndGivesAttacksAndGrenadesOnlyToAVisibleOne) {
    // A manager made without an actor has to accept orders and drop them. Reaching the next check
    // without a crash is the point of these calls.
    ActorCommandManager unbound;
    unbound.moveTo(1, 2, 3, 1, true);
    unbound.attack(actor.get(), 1, 1, 1, true);
    unbound.watchBearing(1, 1);
    EXPECT_EQ(unbound.actor(), nullptr);

    ActorCommandManager& manager = actor->getCommandManager();
    EXPECT_EQ(manager.actor(), actor.get());
    actor->setVisible(false);
    manager.throwGrenade("Resource/Bullet/grenade01.gdt", 100, 0, 0, 1);
    // The order is dropped, not kept for later: making the actor visible starts nothing until the
    // grenade is ordered again.
    EXPECT_EQ(actor->grenadeState(), 0);
    actor->setVisible(true);
    manager.throwGrenade("Resource/Bullet/grenade01.gdt", 100, 0, 0, 1);
    EXPECT_EQ(actor->grenadeState(), 1);

    // Bearings here are in radians, whereas backstep takes degrees. Rate 0 turns the whole arc in
    // one frame.
    manager.watchBearing(kPi / 2, 0);
    frame();
    EXPECT_NEAR(signedAngle(actor->heading), kPi / 2, 1e-4f);
    manager.jump(10);
    EXPECT_EQ(actor->jumpState(), 1);
}

TEST_F(Actor, AGrenadeAtTheActorsFeetIsNotThrownAndOneFarOffFliesFromTwelveAbove) {
    // The target is about 0.22 from the actor's origin, too near to give a direction to throw in,
    // so after one frame the grenade state is back at 0.
    actor->throwGrenade("Resource/Bullet/grenade01.gdt", 0.1f, 0.2f, 0, 1);
    frame();
    EXPECT_EQ(actor->grenadeState(), 0);

    actor->throwGrenade("Resource/Bullet/grenade01.gdt", 0, 0, -100, 1);
    // The wind-up is set by the call itself, before any frame. The throw motion replaces it at
    // state 2, and the idle motion returns when the state is 0.
    EXPECT_EQ(actor->channelMotion(0), own(ActorCommandUnit::kGrenadeWindUp));
    ASSERT_TRUE(frameUntil([&] { return actor->grenadeState() == 2; }));
    EXPECT_EQ(actor->channelMotion(0), own(ActorCommandUnit::kGrenadeThrow));
    ASSERT_TRUE(frameUntil([&] { return actor->grenadeState() == 0; }));
    EXPECT_EQ(actor->channelMotion(0), unitMotion(UnitMotionSet::kIdle));
}

// ------------------------------------------------------------ attacks

// A shooter with a gun (one fire point), a sabre, a missile pod ("MIS_FIRE",
// two fire points firing together) and a gun without fire points, 150 in
// front of a box-shaped target actor of the other side.
class ActorAttack : public unitmodeltest::UnitModelTest {
protected:
    // The slots given to attack count from 1, while getWeaponIndex, the weapon records and
    // weaponModel count from 0: kSabre is 2, its index 1.
    enum Slot { kGun = 1, kSabre = 2, kMissiles = 3 };

    // The body and weapon files must be written and the record filled in before build makes the
    // shooter's model from them.
    void SetUp() override {
        UnitModelTest::SetUp();
        writeBody();
        using unitmodeltest::node;
        writeWeapon("TGUN.GDT", {node("weapon1", {0, 0, -5})});
        writeWeapon("TSABER.GDT", {node("B_start", {0, 0, -1}), node("B_goal", {0, 0, -9})});
        writeWeapon("TPOD.GDT", {node("weapon1", {-1, 0, -3}), node("weapon1_1", {1, 0, -3})});
        writeWeapon("TBARE.GDT", {});
        spec.hp = 1000;
        spec.turnSpeed = spec.torsoTurnSpeed = 90;
        spec.torsoTurnLimit = 180;
        WeaponSpec& gun = weapon(0, "G", "HAND_FIRE", 300);
        gun.controlNode = "arm_r";
        gun.hitModifier = 100;
        gun.power = 12;
        gun.stiffTime = 0.2f;
        gun.fireWhileMoving = true;
        gun.singleShot = true;
        WeaponSpec& sabre = weapon(1, "S", "HAND_CC_S", 30);
        sabre.cardGroup = 1;
        WeaponSpec& pod = weapon(2, "M", "HAND_FIRE", 400, "MIS_FIRE");
        pod.controlNode = "arm_r";
        pod.stiffTime = 0.5f;
        spec.weaponModel[0] = "TGUN.GDT";
        spec.weaponModel[1] = "TSABER.GDT";
        spec.weaponModel[2] = "TPOD.GDT";
        // Shots made through the effects land in the recorder's list instead of becoming bullets,
        // so a test can read their velocity and side mode.
        for (EffectNameHandle& effect : effects) effect.factory = &RecordingBulletFactory::get();
        // The recorder is shared by the whole process, so shots from an earlier test would still
        // be in its list.
        RecordingBulletFactory::get().fired.clear();
        // The shared factories also outlive a test, so they are created only if no earlier test
        // has done so.
        if (getStraightMissileBulletFactory() == nullptr) createSharedCursorsAndFactories();

        game.heightMap = &map;
        game.objects = &objects;
        targetSpec.hp = 1000;
        shooter = std::make_unique<ActorCommandUnit>(&cache, &game, spec, DropPoint{50, 0, 0, 0, 0, 0, false}, 0);
        // release gives up the fixture's hold on the model, which passes to the actor as a raw
        // pointer.
        shooter->setModel(build().release());
        target = std::make_unique<ActorCommandUnit>(&cache, &game, targetSpec, DropPoint{51, 0, 0, -150, 0, 0, false}, 1);
        target->setModel(new BoxUnitModel());
        for (ActorCommandUnit* actor : {shooter.get(), target.get()}) {
            actor->setObjectList(&objects);
            game.addUnit(actor);
            objects.add(&actor->getObjectFace());
        }
    }
    void TearDown() override {
        // As with the single actor, the list is emptied while the actors it points to still exist.
        objects.clear();
        UnitModelTest::TearDown();
    }

    void frame(float dt = kDt) {
        advanceClock(dt);
        shooter->updateCameraWork(dt);
        target->updateCameraWork(dt);
        objects.update(dt);
    }
    // Frames until the attack ends; the seconds it took, or -1.
    float attackSeconds(int n = 2000) {
        for (int i = 0; i < n; ++i) {
            if (shooter->attackState() == 0) return static_cast<float>(i) * kDt;
            frame();
        }
        return -1;
    }
    // The count covers everything added so far, including the two actors from SetUp, which are
    // taken off here.
    long bullets() const { return objects.added - 2; }

    QZCommonLib::HeightMap map{8, 8};
    FakeGameInformation game;
    CountingObjectList objects;
    // Declared after the list and the game it points to, so it is destroyed before them.
    CurrentBattleScope current{&objects, &game};
    VantorSpec targetSpec{};
    std::unique_ptr<ActorCommandUnit> shooter, target;
};

TEST_F(ActorAttack, AMeleeAttackReadiesStrikesAndRecoversAndFiresNothing) {
    shooter->getCommandManager().attack(target.get(), kSabre, 5, 1, true);
    EXPECT_EQ(shooter->getWeaponIndex(), 1);
    EXPECT_EQ(shooter->attackState(), ActorCommandUnit::kReadying);
    // Each weapon has its own aim motion, found by its index from 0: kAim for the gun, kAim + 1
    // for the sabre.
    EXPECT_EQ(shooter->channelMotion(0), shooter->motions().at(UnitMotionSet::kAim + 1));
    std::vector<int32_t> states{shooter->attackState()};
    for (int i = 0; i < 1000 && shooter->attackState() != 0; ++i) {
        frame();
        // Only changes are recorded, so the list shows the order of the states whatever time each
        // one takes.
        if (shooter->attackState() != states.back()) states.push_back(shooter->attackState());
    }
    EXPECT_EQ(states, (std::vector<int32_t>{4, 5, 6, 0}));
    EXPECT_EQ(bullets(), 0);
    EXPECT_TRUE(RecordingBulletFactory::get().fired.empty());
    EXPECT_FLOAT_EQ(target->getHp(), 1000);
}

TEST_F(ActorAttack, AnAttackOfNoDurationFiresOneShotRightAfterTheOneSecondAimAndEnds) {
    struct Case {
        bool flag;
        int32_t sideMode;
    };
    // The flag reaches the bullet as its side mode: 0 when it is set, 3 when it is not.
    for (const Case c : {Case{true, 0}, Case{false, 3}}) {
        RecordingBulletFactory::get().fired.clear();
        shooter->getCommandManager().attack(target.get(), kGun, 0, 1, c.flag);
        EXPECT_EQ(shooter->attackState(), ActorCommandUnit::kAiming);
        int frames = 0;
        while (RecordingBulletFactory::get().fired.empty() && frames < 500) {
            frame();
            ++frames;
        }
        // One second is 100 frames. The two and a half frames of slack allow for the steps between
        // the order, the end of the aim and the shot.
        EXPECT_NEAR(static_cast<float>(frames) * kDt, 1.0f, 2.5f * kDt);
        // With no duration the attack leaves the firing state in the very frame of its shot, so no
        // second shot can follow.
        EXPECT_EQ(shooter->attackState(), ActorCommandUnit::kShotEnd);
        EXPECT_GT(attackSeconds(), 0);
        ASSERT_EQ(RecordingBulletFactory::get().fired.size(), 1u);
        const FiredBullet& shot = RecordingBulletFactory::get().fired.front();
        EXPECT_EQ(shot.sideMode, c.sideMode);
        EXPECT_EQ(shot.target, target.get());
        EXPECT_NEAR(D3DXVec3Length(&shot.velocity), 600, 0.5f);
        // Toward the target, in front (-z).
        EXPECT_LT(shot.velocity.z, -500);
    }
}

TEST_F(ActorAttack, RealBulletsDamageTheTargetActorOnlyWithTheBulletFlag) {
    effects[0].factory = IBulletFactory::at(kMachineGunFactory);
    ASSERT_NE(effects[0].factory, nullptr);
    // The damage rule counts hits only for a shooter in a platoon.
    PlatoonInfo platoon(&game, 0, 0, 2);
    game.playerPlatoon = &platoon;
    // The harmless round has to come first: after the round with the flag, the target would no
    // longer have its 1000 hit points.
    for (const bool flag : {false, true}) {
        const int32_t before = shooter->shotsFired;
        shooter->getCommandManager().attack(target.get(), kGun, 3, 1, flag);
        ASSERT_GT(attackSeconds(), 3);
        // At 600 a second a bullet needs about 0.25 s for the 150 to the target, so one second is
        // ample.
        for (int i = 0; i < 100; ++i) frame();  // the last bullets arrive
        // shotsFired keeps counting over both rounds, hence the difference.
        EXPECT_GE(shooter->shotsFired - before, 10) << flag;
        if (flag) EXPECT_LT(target->getHp(), 1000);
        else EXPECT_FLOAT_EQ(target->getHp(), 1000);
    }
    // The platoon is a local of this test, so the bullets that are left go while it still exists.
    objects.clear();
}

TEST_F(ActorAttack, AMissilePodFiresEveryFirePointThroughTheStraightMissileFactory) {
    shooter->getCommandManager().attack(target.get(), kMissiles, 0, 1, true);
    // The model fires from the weapon it shows, which the draw sets.
    dynamic_cast<VantorObject3D&>(*shooter->getModel()).setCurrentWeaponSlot(2);
    ASSERT_GT(attackSeconds(), 0);
    // One volley sends a missile from each of the pod's two fire points, and each counts as a
    // shot. The recorder stays empty although the effects all point to it, so the missiles took
    // another way.
    EXPECT_EQ(objects.addedOf<StraightMissile>(), 2);
    EXPECT_TRUE(RecordingBulletFactory::get().fired.empty());
    EXPECT_EQ(shooter->shotsFired, 2);
}

TEST_F(ActorAttack, AWeaponWithoutFirePointsOrWithoutAListFiresNothing) {
    spec.weaponModel[0] = "TBARE.GDT";
    // build reads the weapon files named in the record, so the changed name takes effect only with
    // a new model.
    shooter->setModel(build().release());
    shooter->getCommandManager().attack(target.get(), kGun, 0, 1, true);
    ASSERT_GT(attackSeconds(), 0);
    EXPECT_EQ(bullets(), 0);
    // With no fire point there is no muzzle to aim from. The attack must still run to its end
    // without spoiling the position or the torso angle.
    EXPECT_TRUE(std::isfinite(shooter->position.x) && std::isfinite(shooter->getTorsoYaw()));

    spec.weaponModel[0] = "TGUN.GDT";
    shooter->setModel(build().release());
    // Without a list there is nowhere to put a bullet. The gun has its fire point back, so the
    // missing list alone must hold the shot back.
    shooter->setObjectList(nullptr);
    shooter->getCommandManager().attack(target.get(), kGun, 0, 1, true);
    ASSERT_GT(attackSeconds(), 0);
    EXPECT_EQ(bullets(), 0);
    EXPECT_TRUE(RecordingBulletFactory::get().fired.empty());
}

TEST_F(ActorAttack, AnInvisibleActorTakesNoAttackAndAWalkingOneShootsWithItsUpperBody) {
    shooter->setVisible(false);
    shooter->getCommandManager().attack(target.get(), kGun, 0, 1, true);
    EXPECT_EQ(shooter->attackState(), 0);
    shooter->setVisible(true);
    shooter->moveTo(300, 0, 0, 1, true);
    // A walk alone does not make the actor busy. The attack does so at once, before any frame.
    EXPECT_FALSE(shooter->isCommandBusy());
    shooter->getCommandManager().attack(target.get(), kGun, 1, 1, true);
    EXPECT_TRUE(shooter->isCommandBusy());
    // The aim plays on channel 2, the upper body, and leaves the walk on channel 0 alone.
    EXPECT_EQ(shooter->channelMotion(2), shooter->motions().at(UnitMotionSet::kAim));
    EXPECT_EQ(shooter->moveState(), ActorCommandUnit::kWalkingForward);
}

}  // namespace
