/*
 * Checks the battle unit's rules on a single thread, against a fake game and unit records filled
 * in by hand; the units here get no model. A test adjusts the records first, then builds the unit
 * from them, gives it commands or weapons and steps it by a chosen time. Logic state reaches the
 * drawn side in two stages, the update publishing it and the snapshot copying it, so a test that
 * reads drawn values has to run both in that order. Commands handed to a unit belong to it, and
 * the scripted one reports its slices and its deletion back to the test. The motion tests also
 * advance the shared TimeKeeper, so they measure from where a motion began and not from an
 * absolute time.
 */
#include "game/units/CommandUnit.h"

#include "tests/support/GameDoubles.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/TimeKeeper.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/units/BasicCommand.h"
#include "game/units/SimpleBullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A command that records the slices it is given and finishes when told.
class ScriptedCommand : public BasicCommand {
public:
    // The counter is how a test learns that the unit has deleted the command, since the pointer
    // itself can't be asked any more after that.
    explicit ScriptedCommand(int* deleted = nullptr) : deleted_(deleted) {}
    ~ScriptedCommand() override {
        if (deleted_ != nullptr) ++*deleted_;
    }
    // The slice is recorded before onUpdate runs, so a callback already sees the current slice in
    // the list.
    void update(float dt) override {
        slices.push_back(dt);
        if (onUpdate) onUpdate();
    }
    // Counts slices, not seconds: with finishAfter at 2 the command reports finished as soon as
    // its second update has returned, however short the slices were.
    bool isFinished() override { return finishAfter > 0 && static_cast<int>(slices.size()) >= finishAfter; }
    bool isBusy() override { return busy; }
    bool isMoving() override { return true; }
    D3DXVECTOR3 getVelocity() override { return {1, 0, 0}; }

    std::vector<float> slices;
    int finishAfter = 0;  // 0: never
    bool busy = false;
    std::function<void()> onUpdate;

private:
    int* deleted_;
};

// Unit records with the fields the unit reads, and the weapons they point to.
struct SpecBuilder {
    VantorSpec spec{};
    // The spec points into this array, so the builder has to outlive whatever still reads the
    // weapons through it, and a copied builder's spec would go on pointing at the first builder's
    // weapons.
    WeaponSpec weapons[3]{};

    SpecBuilder() {
        spec.hp = 1000;
        spec.forwardSpeed = 80;
        spec.backSpeed = 40;
        spec.waterSpeed = 20;
        spec.waterBackSpeed = 10;
        spec.torsoTurnLimit = 90;
        spec.sightRange = 300;
    }
    // A weapon in slot w with a model.
    SpecBuilder& weapon(int w, int cardGroup, int rounds, int cartridges) {
        WeaponSpec& weapon = weapons[w];
        weapon.cardGroup = cardGroup;
        weapon.rounds = rounds;
        weapon.cartridges = cartridges;
        // Together with the change time below this gives the 2.5 s reload timer that a loaded
        // weapon starts with.
        weapon.stiffTime = 0.5f;
        weapon.changeTime = 2;
        // Gives each slot a base of its own, 100, 200 and 300, so a motion frame read from the
        // unit shows which slot it was worked out from.
        weapon.motion = 100 * (w + 1);
        weapon.attackMotion = {false, 10, 70, 40, 55};
        spec.weapons[w] = &weapon;
        // Selection goes by the model name: a slot without one is refused even if it has a weapon
        // record.
        spec.weaponModel[w] = "weapon.x";
        return *this;
    }
};

struct UnitFixture : testing::Test {
    FakeGameInformation game;
    SpecBuilder specs;

    // The records have to be filled in before this call; tests that need different values change
    // specs first.
    std::unique_ptr<CommandUnit> make(DropPoint drop = {}) {
        return std::make_unique<CommandUnit>(&game, specs.spec, drop, 0);
    }
    // Runs the logic update without a snapshot, so drawn values stay as they were until the test
    // calls onSnapshot itself.
    static void tick(CommandUnit& unit, float dt) {
        QZCommonLib::AutonomousObjectList list(4);
        unit.getObjectFace().update(list, dt);
    }
};

}  // namespace

// ------------------------------------------------------------ construction and plain operations

TEST_F(UnitFixture, StandsOnItsDropPointWithTheSpecsHitPointsAndShield) {
    specs.spec.shieldModel = "shield.x";
    specs.spec.shieldHp = 300;
    const auto unit = make({7, 100, 5, -40, 450, 0, false});
    EXPECT_EQ(unit->position, D3DXVECTOR3(100, 5, -40));
    EXPECT_NEAR(unit->heading, kPi / 2, 1e-5);  // 450 degrees is a quarter turn
    EXPECT_EQ(unit->getHp(), 1000);
    EXPECT_TRUE(unit->hasShield());
    EXPECT_EQ(unit->getShieldHp(), 300);
    EXPECT_TRUE(unit->isActive());
    EXPECT_EQ(unit->torsoCode, 1);
    EXPECT_EQ(unit->getUnitKind(), 1);
    EXPECT_EQ(unit->getRangePenalty(), 50);
    EXPECT_EQ(unit->getRadius(), 12);
    EXPECT_EQ(unit->getAngle(), 90);
    EXPECT_FALSE(unit->isSpecialA());
    EXPECT_FALSE(unit->isSpecialB());
    EXPECT_EQ(unit->getViewPoint(), unit->position);

    unit->setHp(900);
    // 900 + 500 would be 1400; the gain is cut at the spec's 1000.
    unit->addHp(500);
    EXPECT_EQ(unit->getHp(), 1000);  // never above the maximum
    EXPECT_FLOAT_EQ(unit->getHpRatio(), 1);
    // The longer time wins; the two are neither added nor replaced. Still invincible after 1.5 s
    // rules out the later 1 s, and vulnerable after 2.5 s rules out a sum of 3 s.
    unit->extendInvincible(2);
    unit->extendInvincible(1);
    EXPECT_TRUE(unit->isInvincible());
    tick(*unit, 1.5f);
    EXPECT_TRUE(unit->isInvincible());
    tick(*unit, 1.0f);
    EXPECT_FALSE(unit->isInvincible());
}

TEST_F(UnitFixture, ASpecWithoutHitPointsGivesRatioZero) {
    specs.spec.hp = 0;
    // Dividing by a maximum of 0 would give NaN, which would fail this comparison.
    EXPECT_EQ(make()->getHpRatio(), 0);
}

TEST_F(UnitFixture, SetHeadingKeepsWholeTenThousandthsOfADegreeWithinATurn) {
    const auto unit = make();
    // Covers a turn too many, a negative angle, whole turns that must come out as 0, and NaN,
    // which also falls back to 0 and so never reaches the stored heading.
    const struct {
        float in, out;
    } cases[] = {{2 * kPi + 0.1f, 0.1f}, {0.1f, 0.1f}, {-0.1f, 2 * kPi - 0.1f}, {0, 0}, {4 * kPi, 0},
                 {-2 * kPi - 0.5f, 2 * kPi - 0.5f}, {NAN, 0}};
    for (const auto& c : cases) {
        unit->setHeading(c.in);
        // A ten-thousandth of a degree, and the float's rounding near 2 pi.
        EXPECT_NEAR(unit->heading, c.out, 2e-6f + 1e-4f * 0.017453292f) << c.in;
        // The range is half open: a whole turn has to read as 0, and rounding to the
        // ten-thousandth must not lift a value just below it up to 2 pi.
        EXPECT_GE(unit->heading, 0);
        EXPECT_LT(unit->heading, 2 * kPi);
    }
}

TEST_F(UnitFixture, TorsoYawWrapsAndReversesPastTheTurnLimit) {
    const auto unit = make();  // limit 90 degrees
    // The yaw is wrapped to within half a turn either side first, and the limit is judged on the
    // result. 3 pi / 2 + 0.2 is about 281 degrees raw but wraps to about -79, inside the limit of
    // 90, so it isn't reversed; pi + 0.5 wraps to about -151 and is.
    const struct {
        float in, out;
        bool reversed;
    } cases[] = {{0.5f, 0.5f, false}, {2.0f, 2.0f, true},         {2 * kPi + 0.5f, 0.5f, false},
                 {-2.0f, -2.0f, true}, {3 * kPi / 2 + 0.2f, -kPi / 2 + 0.2f, false}, {kPi + 0.5f, -kPi + 0.5f, true}};
    for (const auto& c : cases) {
        unit->setTorsoYaw(c.in);
        EXPECT_NEAR(unit->getTorsoYaw(), c.out, 1e-5f) << c.in;
        // While reversed the pose answers the half turn for the root.
        EXPECT_EQ(unit->localMatrix(nullptr) != nullptr, c.reversed) << c.in;
    }
}

TEST_F(UnitFixture, SetCommandTakesCommandsOnlyWhenActiveOrHeldBySession) {
    for (int state : {0, 1, 2, 3}) {
        const auto unit = make();
        int deleted = 0;
        unit->setLifeState(state);
        auto* command = new ScriptedCommand(&deleted);
        command->busy = true;
        unit->setCommand(command);
        // States 0 and 2 accept a command, and accepting one in state 2 brings the unit back to 0.
        // In states 1 and 3 the command is deleted on the spot and the state stays. Either way the
        // caller has given the pointer up.
        const bool taken = state == 0 || state == 2;
        EXPECT_EQ(deleted, taken ? 0 : 1) << state;
        EXPECT_EQ(unit->isCommandBusy(), taken) << state;
        EXPECT_EQ(unit->getLifeState(), taken ? 0 : state) << state;
        if (taken) {
            EXPECT_EQ(unit->getVelocity(), D3DXVECTOR3(1, 0, 0));
            // This one isn't busy, so the busy answer turning false shows that the unit now asks
            // the new command.
            unit->setCommand(new ScriptedCommand(&deleted));
            EXPECT_EQ(deleted, 1) << "the replaced command is deleted";
            EXPECT_FALSE(unit->isCommandBusy());
        }
    }
}

TEST_F(UnitFixture, ReleaseLiveBulletClearsOnlyThatBullet) {
    const auto unit = make();
    // These are invented addresses with no object behind them, so the register and release calls
    // may store and compare the pointers but must not read through them.
    auto* mine = reinterpret_cast<AbstractBullet*>(0x1000);
    auto* other = reinterpret_cast<AbstractBullet*>(0x2000);
    unit->registerLiveBullet(mine);
    // The return value is the bullet held before the call, whether or not it matched, so a caller
    // can't take a non-null result to mean that something was released.
    EXPECT_EQ(unit->releaseLiveBullet(other), mine);
    EXPECT_EQ(unit->getLiveBullet(), mine);
    EXPECT_EQ(unit->releaseLiveBullet(mine), mine);
    EXPECT_EQ(unit->getLiveBullet(), nullptr);
}

TEST_F(UnitFixture, SelectWeaponTakesOnlySlotsWithAWeaponModel) {
    specs.weapon(0, 0, 30, 3).weapon(2, 0, 10, 2);
    const auto unit = make();
    unit->selectWeapon(2);
    EXPECT_EQ(unit->getWeaponIndex(), 2);
    // Slot 3 is past the last one; like a slot without a model it is ignored and the earlier
    // choice stands.
    unit->selectWeapon(3);
    EXPECT_EQ(unit->getWeaponIndex(), 2);
    unit->selectWeapon(1);  // no model in slot 1
    EXPECT_EQ(unit->getWeaponIndex(), 2);
    unit->selectWeapon(-1);  // put away: still the current weapon
    EXPECT_EQ(unit->getWeaponIndex(), 2);
    unit->selectWeapon(0);
    EXPECT_EQ(unit->getWeaponIndex(), 0);
}

TEST_F(UnitFixture, WithoutAModelTheRayMissesAndTheShadowHasNoRadius) {
    const auto unit = make();
    D3DXVECTOR3 direction(0, 0, -100);
    EXPECT_FALSE(unit->intersectRay(direction, D3DXVECTOR3(0, 5, 50)));
    // A miss leaves the passed direction as it was, length included.
    EXPECT_EQ(direction, D3DXVECTOR3(0, 0, -100));
    // A caller can take radius 0 to mean that there is no shadow volume to draw.
    EXPECT_EQ(unit->getShadowFace().radius(), 0);
}

// ------------------------------------------------------------ terrain

TEST(CommandUnitTerrain, TheClassTableByMoveAndLegType) {
    // Rows are move types and columns leg types. Move type 0 gives class 0 whatever the legs;
    // otherwise leg types 3 and 4 decide alone, giving 1 and 4, and leg types 1 and 2 matter just
    // with move types 4 and 5.
    const int expected[6][5] = {{0, 0, 0, 0, 0}, {0, 0, 0, 1, 4}, {0, 0, 0, 1, 4},
                                {0, 0, 0, 1, 4}, {0, 2, 2, 1, 4}, {0, 3, 3, 1, 4}};
    for (int move = 0; move < 6; ++move)
        for (int leg = 0; leg < 5; ++leg) EXPECT_EQ(CommandUnit::terrainClassOf(move, leg), expected[move][leg]);
    // A type outside the table, above or below, falls back to class 0 and must not index past the
    // array.
    EXPECT_EQ(CommandUnit::terrainClassOf(6, 0), 0);
    EXPECT_EQ(CommandUnit::terrainClassOf(1, -1), 0);
}

TEST_F(UnitFixture, EachTerrainClassKeepsTheUnitOnTheSampleField) {
    const std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    game.heightMap = field.get();
    // A point on land and one over the river, found on the field.
    D3DXVECTOR3 land, water;
    // Samples the field every 40 units and takes the first point of each sort. The margins, above
    // 5 and below -10, keep both points clear of the shoreline, where the classes would give
    // results too close to tell apart.
    bool haveLand = false, haveWater = false;
    const float half = field->fieldWidth() / 2;
    for (float z = -half + 40; z < half && !(haveLand && haveWater); z += 40) {
        for (float x = -half + 40; x < half; x += 40) {
            const float h = field->getHeight({x, 0, z});
            if (!haveLand && h > 5) land = {x, 0, z}, haveLand = true;
            if (!haveWater && h < -10) water = {x, 0, z}, haveWater = true;
        }
    }
    ASSERT_TRUE(haveLand && haveWater) << haveLand << haveWater << field->fieldWidth();
    const float landH = field->getHeight(land), waterH = field->getHeight(water);
    const struct {
        int move, leg, terrainClass;
        float overLand, overWater;  // y from a start of -100
    } cases[] = {
        {0, 0, 0, landH, waterH}, {1, 3, 1, landH, 1}, {4, 1, 2, landH, waterH},
        {5, 1, 3, landH + 40, 40}, {1, 4, 4, landH, waterH},
    };
    for (const auto& c : cases) {
        specs.spec.moveType = c.move;
        specs.spec.legType = c.leg;
        const auto unit = make();
        EXPECT_EQ(unit->getTerrainClass(), c.terrainClass);
        D3DXVECTOR3 at = land;
        // Starting far below means the snap has to lift the unit. Over the river class 1 comes to
        // rest at 1 and class 3 at 40, while the other classes go down to the bed.
        at.y = -100;
        unit->snapToTerrain(at);
        EXPECT_NEAR(at.y, c.overLand, 1e-3) << c.terrainClass;
        at = water;
        at.y = -100;
        unit->snapToTerrain(at);
        EXPECT_NEAR(at.y, c.overWater, 1e-3) << c.terrainClass;
        // From above, the snap works as a floor and doesn't pull the unit down; class 3 is set to
        // its flying height from either side.
        at.y = 500;  // above the ground: kept, except for the flyer
        unit->snapToTerrain(at);
        EXPECT_NEAR(at.y, c.terrainClass == 3 ? 40 : 500, 1e-3) << c.terrainClass;
    }
}

// ------------------------------------------------------------ update and publishing

TEST_F(UnitFixture, TheUpdateSlicesTheStepForTheCommand) {
    const auto unit = make();
    auto* command = new ScriptedCommand;
    // The unit owns the command from here on. The raw pointer stays usable because this command
    // never finishes and isn't replaced.
    unit->setCommand(command);
    tick(*unit, 0.5f);
    ASSERT_EQ(command->slices.size(), 4u);
    EXPECT_FLOAT_EQ(command->slices[0], 0.16f);
    EXPECT_FLOAT_EQ(command->slices[1], 0.16f);
    EXPECT_FLOAT_EQ(command->slices[2], 0.16f);
    // The remainder: 0.5 less three slices of 0.16. It is compared loosely because the repeated
    // subtraction leaves rounding in it.
    EXPECT_NEAR(command->slices[3], 0.02f, 1e-6);
    // A step shorter than a slice goes through whole, and nothing is carried over from the step
    // before.
    tick(*unit, 0.1f);
    ASSERT_EQ(command->slices.size(), 5u);
    EXPECT_FLOAT_EQ(command->slices[4], 0.1f);
}

TEST_F(UnitFixture, AFinishedCommandIsDeletedAndTheRestOfTheStepIsIdle) {
    const auto unit = make();
    int deleted = 0;
    auto* command = new ScriptedCommand(&deleted);
    // Done after 0.32 s of the 0.5 s step. The remaining 0.18 s must not reach the deleted
    // command.
    command->finishAfter = 2;
    unit->setAwaitedCommand(command);
    unit->setCommand(command);
    tick(*unit, 0.5f);
    EXPECT_EQ(deleted, 1);
    // The command is already gone here, so the unit has to answer from its own record and not by
    // asking the command.
    EXPECT_TRUE(unit->isAwaitedCommandDone());
    EXPECT_FALSE(unit->isMoving());
    EXPECT_EQ(unit->getVelocity(), D3DXVECTOR3(0, 0, 0));
}

TEST_F(UnitFixture, MovesWithoutACommandOrByAFinishedCommandAreDrawnAfterTheNextSnapshot) {
    // Moved by the session with no command.
    const auto still = make();
    still->setPosition({30, 2, 40});
    still->setHeading(1);
    // Publishing has to happen in the update even with no command to run, or a unit placed from
    // outside would stay drawn at its old spot.
    tick(*still, 0.05f);
    still->getObjectFace().onSnapshot();
    EXPECT_EQ(still->drawnPosition, D3DXVECTOR3(30, 2, 40));
    EXPECT_FLOAT_EQ(still->drawnHeading, still->heading);

    // Moved by a command that finishes in its first slice.
    const auto moved = make();
    auto* command = new ScriptedCommand;
    command->finishAfter = 1;
    // The unit owns the command and the command holds the callback, so a plain pointer back to the
    // unit is enough while the callback runs.
    CommandUnit* raw = moved.get();
    command->onUpdate = [raw] { raw->position = D3DXVECTOR3(-10, 3, 5); };
    moved->setCommand(command);
    tick(*moved, 0.5f);
    // The command ended in the first of the step's slices, and the move it made there must still
    // be published.
    EXPECT_EQ(moved->publishedPosition, D3DXVECTOR3(-10, 3, 5));
    EXPECT_EQ(moved->drawnPosition, D3DXVECTOR3(0, 0, 0));  // not before the snapshot
    moved->getObjectFace().onSnapshot();
    EXPECT_EQ(moved->drawnPosition, D3DXVECTOR3(-10, 3, 5));
}

TEST_F(UnitFixture, AUnitInTheShallowsLeavesRingsAtEachSliceItsCommandRuns) {
    struct Row {
        const char* label;
        float y;
        bool command;
        int32_t lifeState;
        size_t rings;
    };
    // 0.5 s is worked in slices of 0.16, 0.16, 0.16 and 0.02; a ring needs
    // 0.05 s since the last one.
    for (const Row& row : {Row{"wading with a command", -5, true, 0, 3}, Row{"wading without", -5, false, 0, 1},
                           Row{"on land", 10, true, 0, 0}, Row{"too deep", -30, true, 0, 0},
                           Row{"destroyed in the shallows", -5, true, 3, 0}}) {
        const auto unit = make({1, 0, row.y, 0, 0, 0, false});
        if (row.command) unit->setCommand(new ScriptedCommand);
        // Set after the command is given, because a unit in state 3 would delete the command
        // instead of holding it.
        unit->setLifeState(row.lifeState);
        tick(*unit, 0.5f);
        // With a command each 0.16 s slice leaves a ring, and the last slice of 0.02 s comes too
        // soon after the third: 3 rings. Without one the 0.5 s pass in a single step, which leaves
        // 1.
        EXPECT_EQ(unit->waterRings().rings().size(), row.rings) << row.label;
    }

    // A unit destroyed while wading keeps ageing its rings without new ones.
    const auto unit = make({1, 0, -5, 0, 0, 0, false});
    tick(*unit, 0.1f);
    ASSERT_EQ(unit->waterRings().rings().size(), 1u);
    unit->setLifeState(3);
    tick(*unit, 0.5f);
    ASSERT_EQ(unit->waterRings().rings().size(), 1u);
    EXPECT_FLOAT_EQ(unit->waterRings().rings()[0].age, 0.5f);  // born at the end of the first tick
}

TEST_F(UnitFixture, TheSnapshotHandsTheMainThreadTheWeaponTypeAndTheCameraWorkFilmsTheDrawnUnit) {
    specs.weapon(0, 0, 30, 3).weapon(1, 0, 10, 3);
    specs.weapons[0].type = 2;
    specs.weapons[1].type = 4;
    const auto unit = make({1, 50, 0, 0, 0, 0, false});
    unit->selectWeapon(1);
    EXPECT_EQ(unit->getDrawnWeaponType(), 0);  // not before the snapshot
    tick(*unit, 0.1f);
    unit->getObjectFace().onSnapshot();
    EXPECT_EQ(unit->getDrawnWeaponType(), 4);
    EXPECT_EQ(unit->getDrawnBestTarget(), nullptr);
    D3DXVECTOR3 bullet;
    EXPECT_FALSE(unit->getDrawnLiveBulletPosition(&bullet));
    D3DXMATRIX drawn;
    // Writes the logic position with no update or snapshot after it, so the drawn matrix must
    // still answer 50.
    unit->position = D3DXVECTOR3(80, 0, 0);  // logic only
    unit->getDrawnWorldMatrix(&drawn, 0, -1);
    EXPECT_EQ(D3DXVECTOR3(drawn._41, drawn._42, drawn._43), D3DXVECTOR3(50, 0, 0));

    UnitCameraInfo* work = unit->getCameraInfo();
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->unit, unit.get());
    work->active = true;
    work->mode = 6;
    work->restartRequested = true;
    unit->updateCameraWork(0.1f);
    // The eye is 20 above the unit and 25 towards positive z, which is behind it at heading 0.
    // Read from the logic position, x would have been 80.
    EXPECT_EQ(work->currentEye, D3DXVECTOR3(50, 20, 25));  // behind the drawn unit, not the logic one
}

TEST_F(UnitFixture, TheBulletFollowLocksOnTheSnapshotsCopyOfTheLiveBulletAndHoldsASecondOnceTheBulletIsDeleted) {
    specs.weapon(0, 0, 30, 3);
    specs.weapons[0].type = 4;
    specs.weapons[0].maxRange = 10000;
    const auto unit = make();
    unit->selectWeapon(0);
    QZCommonLib::AutonomousObjectList list(8);
    list.add(&unit->getObjectFace());
    UnitCameraInfo& work = *unit->getCameraInfo();
    work.active = true;
    work.mode = 4;
    work.returnMode = 4;
    constexpr float kStep = 1.0f / 60;
    // A frame: the logic's update, the snapshot, the camera work.
    const auto frames = [&](float seconds) {
        // The small margin absorbs the rounding of the summed steps, so asking for exactly one
        // step runs one frame and not two.
        for (float t = 0; t < seconds - 1e-6f; t += kStep) {
            list.update(kStep);
            // Has to come before the camera work, which otherwise would film the copy from the
            // frame before.
            list.flush();
            unit->updateCameraWork(kStep);
        }
    };
    frames(1.1f);  // the segment blends fully with no bullet to skip
    ASSERT_FALSE(work.fresh);

    // A kind that never releases itself: it times out after 5 s and the
    // flush after that deletes it, with the camera on it.
    auto* bullet = new SimpleBullet(unit.get(), specs.weapons[0], {0, 30, 0}, {0, 0, -100}, nullptr);
    unit->registerLiveBullet(bullet);  // as a type-4 weapon's factory does
    list.add(bullet);
    frames(0.2f);
    EXPECT_TRUE(work.locked);
    D3DXVECTOR3 drawn;
    ASSERT_TRUE(unit->getDrawnLiveBulletPosition(&drawn));
    EXPECT_EQ(drawn, bullet->getPosition());
    // The bullet starts at height 30 and flies level, so the eye stays at 30 + 25 = 55 while z
    // moves on.
    EXPECT_NEAR(work.goalEye.y, 55, 1e-3);  // 25 above the bullet
    const D3DXVECTOR3 earlierView = work.goalEye;
    frames(0.1f);
    EXPECT_TRUE(work.locked);
    EXPECT_NE(work.goalEye, earlierView);  // gone on with it
    ASSERT_TRUE(unit->getDrawnLiveBulletPosition(&drawn));
    // An update without the flush separates the two sides: the bullet has moved, the copy has not.
    list.update(kStep);  // the logic moves the bullet; the copy waits for the snapshot
    D3DXVECTOR3 stillDrawn;
    ASSERT_TRUE(unit->getDrawnLiveBulletPosition(&stillDrawn));
    EXPECT_EQ(stillDrawn, drawn);
    EXPECT_NE(bullet->getPosition(), drawn);

    D3DXVECTOR3 lastView = work.goalEye;
    // The view is noted before each frame, so after the loop it is the one from the last frame
    // that still had a bullet. The bound of 400 frames, about 6.7 s, outlasts the bullet's 5 s and
    // ends the loop if the bullet never goes.
    for (int frame = 0; frame < 400 && unit->getDrawnLiveBulletPosition(&drawn); ++frame) {
        lastView = work.goalEye;
        frames(kStep);
    }
    EXPECT_FALSE(unit->getDrawnLiveBulletPosition(&drawn));
    // Deleting the bullet must clear the unit's registration too, or the next snapshot would read
    // a dead object.
    EXPECT_EQ(unit->getLiveBullet(), nullptr);
    // One frame has already passed without the bullet, so this reaches about 0.87 s of the hold
    // and the 0.2 s below takes it past 1 s.
    frames(0.85f);  // a second's hold on the bullet's last view
    EXPECT_TRUE(work.locked);
    EXPECT_EQ(work.goalEye, lastView);
    frames(0.2f);
    EXPECT_FALSE(work.locked);
}

TEST_F(UnitFixture, AnInactiveUnitKeepsItsTimersButNotItsCommandRunning) {
    const auto unit = make();
    auto* command = new ScriptedCommand;
    unit->setCommand(command);
    // The command goes in first, while the unit still accepts it. Given in state 1 it would be
    // deleted at once, and the check below would read freed memory.
    unit->setLifeState(1);
    tick(*unit, 0.3f);
    EXPECT_TRUE(command->slices.empty());
}

// ------------------------------------------------------------ weapons and motions

namespace {

// Exposes the move-speed memory.
struct SpeedProbe : CommandUnit {
    using CommandUnit::CommandUnit;
    float landForwardPercent() const { return moveSpeedPercent[2]; }
    float waterPercent() const { return moveSpeedPercent[0]; }
};

}  // namespace

TEST_F(UnitFixture, WeaponStatesCountRoundsAndMagazines) {
    specs.weapon(0, 0, 30, 99).weapon(1, 0, 0, 0).weapon(2, 0, 10, 3);
    const auto unit = make();
    // A count of 99 is kept whole as the spare count, whereas slot 2's count of 3 includes the
    // loaded magazine and leaves 2 spares.
    const WeaponState& unlimited = unit->weaponState(0);
    EXPECT_EQ(unlimited.roundsInMagazine, 30);
    EXPECT_EQ(unlimited.spareMagazines, 99);
    EXPECT_FLOAT_EQ(unlimited.reloadTimer, 2.5f);
    unit->selectWeapon(0);
    // The ratio can pass 1 here: 30 loaded plus 2970 spare against a full load of 2970 gives about
    // 1.01, so callers can't rely on 1 as the upper bound.
    EXPECT_NEAR(unit->getAmmoRatio(), (30 + 99 * 30) / (30.0f * 99), 1e-5);
    EXPECT_EQ(unit->getRoundsLeft(), 99 * 30 + 30);

    unit->selectWeapon(1);  // no rounds and no magazines: no division by 0
    EXPECT_EQ(unit->getRoundsLeft(), 0);
    EXPECT_EQ(unit->getAmmoRatio(), 0);
    // Stays 0 although this weapon's stiff and change times also add up to 2.5: with nothing to
    // load, no reload runs.
    EXPECT_EQ(unit->weaponState(1).reloadTimer, 0);

    unit->selectWeapon(2);
    EXPECT_EQ(unit->weaponState(2).spareMagazines, 2);
    EXPECT_FLOAT_EQ(unit->getAmmoRatio(), 1);
    unit->weaponState(2).roundsInMagazine = 5;
    // 5 loaded and two spares of 10 make 25, out of a full load of 30.
    EXPECT_EQ(unit->getRoundsLeft(), 25);
    EXPECT_FLOAT_EQ(unit->getAmmoRatio(), 25 / 30.0f);
}

TEST_F(UnitFixture, HitModifierAddsTheDistanceTermByCardGroup) {
    for (int group : {0, 1, 2, 3}) {
        SpecBuilder builder;
        builder.weapon(0, group, 10, 1);
        builder.weapons[0].hitModifier = 5;
        builder.weapons[0].optimalRange = 100;
        CommandUnit unit(&game, builder.spec, {}, 0);
        unit.selectWeapon(0);
        // Both distances are 40 away from the optimal range of 100, so too near costs as much as
        // too far. Group 0 gets 10 - 3.33, group 2 gets 10 - 5, and groups 1 and 3 get 20 - 50 =
        // -30, which turns the modifier of 5 into -25.
        const float expected[] = {10 - 40 * 0.083333336f, 20 - 40 * 1.25f, 10 - 40 * 0.125f, 20 - 40 * 1.25f};
        EXPECT_FLOAT_EQ(unit.getWeaponHitModifier(60, false), 5);
        EXPECT_FLOAT_EQ(unit.getWeaponHitModifier(140, true), 5 + expected[group]) << group;
        EXPECT_FLOAT_EQ(unit.getWeaponHitModifier(60, true), 5 + expected[group]) << group;
    }
}

TEST_F(UnitFixture, UpperBodyMotionsOfAGunAndOfABlade) {
    // The card group decides the motion set: group 0 in slot 0 plays as a gun, group 1 in slot 1
    // as a blade.
    specs.weapon(0, 0, 30, 3).weapon(1, 1, 1, 99);
    const auto unit = make();
    QZCommonLib::AnimationControler* upper = unit->getUpperController();
    unit->selectWeapon(0);
    unit->playAimMotion();
    EXPECT_EQ(upper->currentMotion(), unit->motions().at(5));
    unit->playFireMotion();
    EXPECT_EQ(upper->currentMotion(), unit->motions().at(8));
    unit->playLowerMotion();
    EXPECT_EQ(upper->currentMotion(), unit->motions().at(11));

    unit->selectWeapon(1);
    unit->playAimMotion();  // the blade's swing and recovery are queued
    EXPECT_EQ(upper->currentMotion(), unit->motions().at(6));
    unit->playFireMotion();  // nothing for a blade
    EXPECT_EQ(upper->currentMotion(), unit->motions().at(6));
    // 29 frames at speed 1.5 later the queued swing plays.
    QZCommonLib::TimeKeeper::getInstance()->advance(29 * 160 * 2 / 3 + 20);
    // 29 frames of 160 units are 4640, which at speed 1.5 take 3093 ticks; the extra 20 carry the
    // clock just past the end of the first motion.
    EXPECT_EQ(upper->currentMotion(), unit->motions().at(9));
    // This and the next two motions take over at once, with no time passing, so they must cut in
    // front of what the blade's aim had queued.
    unit->playClashLostMotion();
    EXPECT_EQ(upper->currentMotion(), unit->motions().at(30));
    unit->playParryMotion();
    EXPECT_EQ(upper->currentMotion(), unit->motions().at(28));
    unit->playShieldMotion();
    EXPECT_EQ(upper->currentMotion(), unit->motions().at(38));
    // The base is the weapon's own motion number, 200 for slot 1, in units of 160 per frame, with
    // the upper body's current frame added.
    EXPECT_EQ(unit->getWeaponMotionFrame(), 200 * 160 + upper->frame());
}

TEST_F(UnitFixture, LegMotionsAndTheWalkQueries) {
    const auto unit = make();
    EXPECT_FALSE(unit->isInWalkMotion());  // standing on slot 1
    unit->startWalkForward();
    EXPECT_TRUE(unit->isInWalkMotion());
    EXPECT_TRUE(unit->isWalking());
    EXPECT_FALSE(unit->isWalkingBackward());
    unit->stopWalking();
    EXPECT_FALSE(unit->isInWalkMotion());
    unit->startWalkBackward();
    EXPECT_TRUE(unit->isInWalkMotion());
    EXPECT_FALSE(unit->isWalking());
    EXPECT_TRUE(unit->isWalkingBackward());

    // Deep water for a class 2 unit: the underwater motions.
    specs.spec.moveType = 4;
    specs.spec.legType = 1;
    const auto diver = make({0, 0, -30, 0, 0, 0, false});
    diver->startWalkForward();
    // Under water the same motion slots serve both directions, so these queries can't tell forward
    // from backward there.
    EXPECT_TRUE(diver->isWalking());
    EXPECT_TRUE(diver->isWalkingBackward());  // slots 15 and 16 count both ways
}

TEST_F(UnitFixture, MoveSpeedOnLandInWaterWithCardsAndWeather) {
    SpeedProbe unit(&game, specs.spec, {}, 0);
    auto cards = std::make_unique<FakeCardEffects>();
    // Keeps a way to change the card sums after the unit has taken ownership; valid as long as the
    // unit keeps these effects.
    FakeCardEffects* sums = cards.get();
    unit.setCardEffects(std::move(cards));
    unit.startWalkForward();
    EXPECT_FLOAT_EQ(unit.getMoveSpeed(), 80 * 0.25f);
    sums->cardSums[36] = 50;
    EXPECT_FLOAT_EQ(unit.getMoveSpeed(), 80 * 1.5f * 0.25f);
    EXPECT_FLOAT_EQ(unit.landForwardPercent(), 150);
    // Asking for the speed also sets the pace of the walk loop: 80 at 150 percent and a quarter is
    // 30, and a fifth of that makes 6. The legs follow the cards' bonus only once the speed has
    // been asked for.
    EXPECT_FLOAT_EQ(unit.motions().at(3)->speed(), 80 * 1.5f * 0.25f * 0.2f);

    // Snow strong enough to take the percentage below 0: speed 0, the stored
    // percentage without the weather.
    sums->cardSums[36] = 0;
    game.weatherKind = 3;
    game.weatherStrength = 600;
    EXPECT_EQ(unit.getMoveSpeed(), 0);
    // The stored percentage holds the cards' share alone, so weather that stops the unit doesn't
    // wipe it out.
    EXPECT_FLOAT_EQ(unit.landForwardPercent(), 100);
    game.weatherKind = 1;
    game.weatherStrength = 100;
    EXPECT_FLOAT_EQ(unit.getMoveSpeed(), 80 * 0.9f * 0.25f);

    // In water the weather has no say.
    unit.position.y = -5;
    sums->cardSums[38] = -20;
    // The weather that cost a tenth on land is still set here, yet the result is a plain 20 * 0.8
    // * 0.25 = 4.
    EXPECT_FLOAT_EQ(unit.getMoveSpeed(), 20 * 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(unit.waterPercent(), 80);

    // Legs walking forward with the torso reversed: the backward speed.
    unit.position.y = 0;
    game.weatherKind = 0;
    // 2.5 radians is about 143 degrees, past the limit of 90. The legs still play the forward
    // motion, but the speed is the backward 40, and the water sum of -20 no longer counts on land.
    unit.setTorsoYaw(2.5f);
    EXPECT_FLOAT_EQ(unit.getMoveSpeed(), 40 * 0.25f);
}

TEST_F(UnitFixture, AWalkingUnitsFrameAdvancesWithTheTimeKeeper) {
    const auto unit = make();
    unit->startWalkForward();
    // Needed before the clock moves: without this call the walk loop would not be running at the
    // pace that the last check works out.
    const float speed = unit->getMoveSpeed();  // sets the walk loop's speed
    const int32_t start = unit->frame(nullptr);
    EXPECT_EQ(start, 20 * 160);
    const float dt = 0.1f;
    QZCommonLib::TimeKeeper::getInstance()->advance(static_cast<int32_t>(dt * 5000));
    // 0.1 s is 500 ticks; at speed 20 the loop runs at 4, so the frame moves on by 2000 units, or
    // 12.5 frames.
    EXPECT_EQ(unit->frame(nullptr), start + static_cast<int32_t>(dt * 5000 * speed * 0.2f));
}
