// The battle unit with a real unit model: the world places of its weapon
// points, its main node and its cartridge eject point, for the logic thread
// and as drawn.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/MathsMatchers.h"

#include <commonlib/framework/AutonomousObjectList.h>
#include <game/units/CommandUnit.h>

#include <numbers>

using namespace unitmodeltest;

namespace {

// A unit holding a gun with its muzzle 5 ahead of the grip and its eject
// point beside it, standing at (100, 5, -40).
class CommandUnitModel : public UnitModelTest {
protected:
    void SetUp() override {
        UnitModelTest::SetUp();
        writeBody();
        writeWeapon("TGUN.GDT", {node("weapon1", {0, 0, -5}), node("ct1", {0.5f, 1, 0})});
        weapon(0, "G", "HAND_FIRE", 100).type = 2;
        spec.weaponModel[0] = "TGUN.GDT";
        spec.hp = 100;
    }
    std::unique_ptr<CommandUnit> make(int32_t headingDegrees) {
        auto made = std::make_unique<CommandUnit>(&game, spec, DropPoint{1, 100, 5, -40, headingDegrees, 0, false}, 0);
        made->setModel(build().release());
        made->selectWeapon(0);
        return made;
    }
    static void tickAndSnapshot(CommandUnit& unit) {
        QZCommonLib::AutonomousObjectList list(4);
        unit.getObjectFace().update(list, 0.1f);
        unit.getObjectFace().onSnapshot();
    }
    FakeGameInformation game;
};

}  // namespace

TEST_F(CommandUnitModel, TheEjectPointAndTheMainNodeStandWhereTheHeadingAndPositionPutThem) {
    struct Row {
        int32_t heading;
        D3DXVECTOR3 eject, main;
    };
    // At rest "w_grip1" stands at (3, 13, -1) and "b_main" at (0, 10, 0) in
    // the unit's space; the eject point is 0.5 right of and 1 above the grip.
    // A quarter turn takes (x, y, z) to (z, y, -x).
    for (const Row& row : {Row{0, {103.5f, 19, -41}, {100, 15, -40}}, Row{90, {99, 19, -43.5f}, {100, 15, -40}}}) {
        const auto unit = make(row.heading);
        D3DXVECTOR3 eject;
        ASSERT_TRUE(unit->getCartridgeEjectPoint(&eject));
        EXPECT_TRUE(vectorNear(eject, row.eject)) << row.heading;
        D3DXMATRIX main;
        EXPECT_TRUE(vectorNear(translation(*unit->getNodeWorldMatrix(&main)), row.main)) << row.heading;
    }

    writeWeapon("TGUN.GDT", {node("weapon1", {0, 0, -5})});
    cache.clear();
    const auto plain = make(0);
    D3DXVECTOR3 eject;
    EXPECT_FALSE(plain->getCartridgeEjectPoint(&eject));  // a gun without an eject point
    plain->selectWeapon(-1);
}

TEST_F(CommandUnitModel, TheDrawnFormOfAWeaponPointStaysWithTheDrawnUnitUntilTheNextSnapshot) {
    const auto unit = make(0);
    tickAndSnapshot(*unit);
    D3DXMATRIX logic, drawn;
    unit->getWorldMatrix(&logic, 0, -1);
    unit->getDrawnWorldMatrix(&drawn, 0, -1);
    EXPECT_TRUE(vectorNear(translation(logic), translation(drawn)));
    EXPECT_EQ(unit->getDrawnWeaponType(), 2);

    unit->setPosition({130, 5, -40});
    unit->getWorldMatrix(&logic, 0, -1);
    unit->getDrawnWorldMatrix(&drawn, 0, -1);
    EXPECT_TRUE(vectorNear(translation(logic) - translation(drawn), {30, 0, 0}));
    tickAndSnapshot(*unit);
    unit->getDrawnWorldMatrix(&drawn, 0, -1);
    EXPECT_TRUE(vectorNear(translation(logic), translation(drawn)));
}
