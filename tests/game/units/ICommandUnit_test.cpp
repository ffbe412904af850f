/*
 * Drives a fake unit through what it gets from the unit interface: stored values, the faces it
 * lends to an object list and to shadow code, and the pose queries. The faces are reached through
 * references obtained from the unit, so the unit has to outlive the list that holds one. The pose
 * queries follow the torso flag at the time of the call, so one unit can be asked before and after
 * the flag changes.
 */
#include "tests/support/GameDoubles.h"

#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/models/TimeKeeper.h>

#include <gtest/gtest.h>

#include <numbers>

// The plain accessors and the faces that the interface itself gives every unit.
TEST(CommandUnitInterface, StartsUnnumberedOnItsSide) {
    FakeCommandUnit unit(1);
    EXPECT_EQ(unit.getUnitNumber(), -1);
    EXPECT_EQ(unit.getDeckIndex(), -1);
    EXPECT_EQ(unit.getSide(), 1);
    EXPECT_EQ(unit.getGroup(), 0);
    EXPECT_FALSE(unit.getDropFlag());
    EXPECT_EQ(unit.shotsFired, 0);
    EXPECT_EQ(unit.damageFrom[31], 0);
    EXPECT_EQ(unit.position, D3DXVECTOR3(0, 0, 0));
    unit.setUnitNumber(5);
    unit.setDeckIndex(2);
    unit.setSide(0);
    unit.setGroup(3);
    unit.setDropFlag(true);
    unit.setPosition({1, 2, 3});
    EXPECT_EQ(unit.getUnitNumber(), 5);
    EXPECT_EQ(unit.getDeckIndex(), 2);
    EXPECT_EQ(unit.getSide(), 0);
    EXPECT_EQ(unit.getGroup(), 3);
    EXPECT_TRUE(unit.getDropFlag());
    EXPECT_EQ(unit.position, D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(unit.getTargetMemory(), nullptr);
}

TEST(CommandUnitInterface, TheObjectFaceStaysInTheListAndTheShadowFaceCastsFromTheUnit) {
    FakeCommandUnit unit;
    unit.setPosition({4, 5, 6});
    {
        // The inner scope destroys the list while the unit is still alive on the stack, so the
        // shadow checks below also run on a unit that has already been through a list's clean-up.
        QZCommonLib::AutonomousObjectList list(4);
        list.add(&unit.getObjectFace());
        list.update(0.1f);
        list.flush();
        EXPECT_EQ(unit.drawnPosition, D3DXVECTOR3(4, 5, 6));  // the snapshot pass reached the unit
        EXPECT_FALSE(unit.getObjectFace().isListOwned());
        EXPECT_FALSE(unit.getObjectFace().isFinished());
        // The list is cleared here; a unit is never deleted by it.
    }
    float at[3] = {};
    unit.getShadowFace().position(at);
    EXPECT_FLOAT_EQ(at[0], 4);
    EXPECT_FLOAT_EQ(at[2], 6);
    EXPECT_FLOAT_EQ(unit.getShadowFace().radius(), 12);
}

namespace {

// Exposes the torso flag of the base.
struct PoseProbe : FakeCommandUnit {
    void reverse(bool value) { torsoReversed = value; }
    QZCommonLib::AnimationControler& channel(int index) { return channels[index]; }
};

}  // namespace

TEST(CommandUnitInterface, ThePoseTakesTheBackwardLegsAndTheHalfTurnWhileTheTorsoIsReversed) {
    PoseProbe unit;
    // Different frames on the two channels let the returned number tell which one was read: 10 for
    // the forward legs, 20 for the backward.
    unit.channel(AnimatedObject::kLegsForward).setFrame(10);
    unit.channel(AnimatedObject::kLegsBackward).setFrame(20);
    EXPECT_EQ(unit.frame(nullptr), 10);
    EXPECT_EQ(unit.localMatrix(nullptr), nullptr);
    unit.reverse(true);
    EXPECT_EQ(unit.frame(nullptr), 20);
    const D3DXMATRIX* turn = unit.localMatrix(nullptr);
    ASSERT_NE(turn, nullptr);
    // A half turn about the vertical takes (0, 0, -1) to (0, 0, 1). Float sine of pi is not
    // exactly zero, hence the tolerance on x.
    D3DXVECTOR3 forward(0, 0, -1), turned;
    D3DXVec3TransformNormal(&turned, &forward, turn);
    EXPECT_NEAR(turned.z, 1, 1e-6);
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_EQ(unit.parentMatrix(nullptr), nullptr);
}
