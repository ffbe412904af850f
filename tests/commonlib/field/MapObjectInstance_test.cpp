/*
 * Drives single map objects through damage, stage animation and toppling, then checks the same
 * ticking through a whole map. Damage and pushes only change an object's state; the stage, frame
 * and angle move on in the later advance calls, so the order of calls matters in each test. The
 * last test reaches the objects through the shared TimeKeeper instead of calling advance itself.
 */
#include "tests/support/FakeFieldCatalogs.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/field/MapObjectInstance.h"

#include <gtest/gtest.h>

#include <sstream>

using QZCommonLib::MapObjectAttribute;
using QZCommonLib::MapObjectInstance;

namespace {

// Stages 1 and 2 get adjoining frame ranges, 1600 to 3200 and 3200 to 4800; stage 0 keeps the
// row's defaults.
MapObjectAttribute attribute(MapObjectAttribute::Kind kind, float hitPoints) {
    MapObjectAttribute row;
    row.kind = kind;
    row.hitPoints = hitPoints;
    row.thresholds[0] = 40.0f;
    row.thresholds[1] = 20.0f;
    row.thresholds[2] = 5.0f;
    row.stageStart[1] = 1600;
    row.stageEnd[1] = 3200;
    row.stageStart[2] = 3200;
    row.stageEnd[2] = 4800;
    return row;
}

}  // namespace

TEST(MapObjectInstance, BulletsWearItDownAndADestroyedOneTakesNothing) {
    const MapObjectAttribute shed = attribute(MapObjectAttribute::kPack, 3.0f);
    MapObjectInstance instance;
    instance.fromAttribute(&shed);
    float power = 5.0f;
    // True means this hit destroyed the object. It uses up 3 of the 5 power, leaving 2 for
    // whatever lies behind, and the hit points become -1, not 3 - 5 = -2.
    EXPECT_TRUE(instance.absorb(&power));
    EXPECT_EQ(power, 2.0f);
    EXPECT_EQ(instance.hitPoints(), -1.0f);
    EXPECT_FALSE(instance.absorb(&power));
    EXPECT_EQ(power, 2.0f);

    const MapObjectAttribute strong = attribute(MapObjectAttribute::kPack, 8.0f);
    instance.fromAttribute(&strong);
    power = 5.0f;
    // False also covers an object that survives: 8 - 5 leaves 3 and the power is spent.
    EXPECT_FALSE(instance.absorb(&power));
    EXPECT_EQ(power, 0.0f);
    EXPECT_EQ(instance.hitPoints(), 3.0f);
    instance.reset();
    EXPECT_EQ(instance.hitPoints(), 8.0f);
}

// A "pack" object steps a stage for each call once its hit points are below
// the threshold; it has only its stage-0 model, so it is then drawn no more.
TEST(MapObjectInstance, DamageStepsThroughTheStages) {
    const MapObjectAttribute pack = attribute(MapObjectAttribute::kPack, 50.0f);
    MapObjectInstance instance;
    instance.fromAttribute(&pack);
    float power = 15.0f;
    instance.absorb(&power);  // 35: below 40
    instance.advance(10);
    EXPECT_EQ(instance.stage(), 1);
    instance.advance(10);
    EXPECT_EQ(instance.stage(), 1);  // 35 is not below 20
    power = 100.0f;
    instance.absorb(&power);
    // The hit points are now below every threshold, yet each call moves one stage only: 2, then 3,
    // where the third call leaves it.
    instance.advance(10);
    instance.advance(10);
    instance.advance(10);
    EXPECT_EQ(instance.stage(), 3);

    // A "destroy" object plays each stage's frames before the next step.
    const MapObjectAttribute house = attribute(MapObjectAttribute::kDestroy, 50.0f);
    instance.fromAttribute(&house);
    power = 100.0f;
    instance.absorb(&power);
    // The step that enters a stage sets the frame to its start, 1600, without adding the 10.
    instance.advance(10);
    EXPECT_EQ(instance.stage(), 1);
    EXPECT_EQ(instance.frame(), 1600u);
    EXPECT_EQ(instance.frameCount(), 3200u);
    instance.advance(1000);
    EXPECT_EQ(instance.stage(), 1);
    EXPECT_EQ(instance.frame(), 2600u);
    // 2600 + 1000 would pass the end, so the frame stops at 3200; the next stage waits for another
    // call.
    instance.advance(1000);
    EXPECT_EQ(instance.frame(), 3200u);
    instance.advance(1);
    EXPECT_EQ(instance.stage(), 2);
    EXPECT_EQ(instance.frame(), 3200u);
    EXPECT_EQ(instance.frameCount(), 4800u);
}

TEST(MapObjectInstance, LoopsItsFramesAndTopplesOverWhenPushed) {
    MapObjectAttribute mill = attribute(MapObjectAttribute::kLoop, 50.0f);
    mill.stageEnd[0] = 800;
    mill.walkThrough = mill.obstacle = true;
    MapObjectInstance instance;
    instance.fromAttribute(&mill);
    EXPECT_EQ(instance.frameCount(), 800u);
    instance.advance(500);
    // 500 + 500 = 1000 wraps at 800 to leave 200.
    instance.advance(500);
    EXPECT_EQ(instance.frame(), 200u);

    ASSERT_TRUE(instance.canBePushed());
    instance.push(D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(instance.canBePushed());
    // The angle grows by 0.0005 rad per unit of time, and sinking starts only beyond a right
    // angle, about 1.571.
    instance.advance(3000);  // 1.5 rad: not yet past a right angle
    EXPECT_FLOAT_EQ(instance.toppleAngle(), 1.5f);
    EXPECT_EQ(instance.sinkDepth(), 0.0f);
    instance.advance(1000);
    EXPECT_FLOAT_EQ(instance.sinkDepth(), 1.0f);
    EXPECT_TRUE(instance.isToppling());
    // 6500 units in all give 3.25 rad, past the half turn of about 3.142 that ends the fall.
    instance.advance(2500);  // 3.25 rad
    EXPECT_FALSE(instance.isToppling());
    EXPECT_TRUE(instance.hasFallen());
    EXPECT_FALSE(instance.canBePushed());
}

// The map's tick moves on only the objects of the blocks the drawing chose.
TEST(MapObjectInstance, TheMapTicksTheObjectsOfTheGatheredBlocks) {
    QZCommonLib::HeightMap map(2, 4, std::make_unique<FakeFieldCatalogs>());
    map.placeObject("tree", D3DXVECTOR3(-35.0f, 0.0f, -35.0f));
    map.placeObject("tree", D3DXVECTOR3(35.0f, 0.0f, 35.0f));
    map.registerObjectsInCells();
    D3DXVECTOR3 a(-35.0f, 0.0f, -35.0f), b(35.0f, 0.0f, 35.0f);
    // Each unit stands exactly on a tree, so the collision pushes it; the trees must already be
    // registered in the cells.
    map.collideUnit(&a);
    map.collideUnit(&b);
    map.setGatheredBlocks({map.getBlock(1, 1)});
    QZCommonLib::TimeKeeper::getInstance()->advance(1000);
    // Both trees were met in the same way, so the difference comes from the gathered list: 1000
    // units turn the one in block (1, 1) by 0.5 rad and leave the other upright.
    EXPECT_EQ(map.getBlock(0, 0)->placements()[0].instance.toppleAngle(), 0.0f);
    EXPECT_FLOAT_EQ(map.getBlock(1, 1)->placements()[0].instance.toppleAngle(), 0.5f);
}
