// Held weapons: their fire points, the blade nodes counted as fire indices,
// the cartridge eject point, and the unit model's box and hit test.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/MathsMatchers.h"

#include <game/units/AttachableWeaponObject3D.h>

using namespace unitmodeltest;

namespace {

class AttachableWeaponTest : public UnitModelTest {
protected:
    void SetUp() override {
        UnitModelTest::SetUp();
        writeBody();
    }
    // The unit with one held weapon of that model.
    std::unique_ptr<VantorObject3D> holding(const std::vector<ModelNode>& points,
                                            const char* motion = "HAND_FIRE") {
        writeWeapon("TGUN.GDT", points);
        weapon(0, "G", motion, 100);
        spec.weaponModel[0] = "TGUN.GDT";
        return build();
    }
    AttachableWeaponObject3D& held(VantorObject3D& model) {
        return dynamic_cast<AttachableWeaponObject3D&>(*model.getCurrentWeapon());
    }
};

// Where "w_grip1" stands in the full body.
const D3DXVECTOR3 kGrip{3, 13, -1};

}  // namespace

TEST_F(AttachableWeaponTest, FirePointsAreTheNamedNodesThatExistInOrder) {
    struct Case {
        const char* label;
        std::vector<ModelNode> points;
        std::vector<D3DXVECTOR3> fire;  // fire indices 0.. in the weapon's space
        int32_t count;
    };
    const Case cases[] = {
        {"a gap", {node("weapon1", {0, 0, -5}), node("weapon1_3", {1, 0, -5})}, {{0, 0, -5}, {1, 0, -5}}, 2},
        {"all five and a sixth name",
         {node("weapon1_4", {4, 0, 0}), node("weapon1", {0, 0, 0}), node("weapon1_1", {1, 0, 0}),
          node("weapon1_2", {2, 0, 0}), node("weapon1_3", {3, 0, 0}), node("weapon1_5", {5, 0, 0})},
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
         5},
        // A sword hilt: no fire point, but the blade nodes answer the fire
        // indices 0 to 2 (the melee strike fires from them).
        {"blade nodes only",
         {node("B_mid", {0, 5, 0}), node("B_start", {0, 1, 0}), node("B_goal", {0, 9, 0})},
         {{0, 1, 0}, {0, 9, 0}, {0, 5, 0}},
         0},
        // Blade node i is fire index i, not i minus the fire point count.
        {"a fire point and blade nodes",
         {node("weapon1", {0, 0, -5}), node("B_start", {0, 1, 0}), node("B_goal", {0, 9, 0})},
         {{0, 0, -5}, {0, 9, 0}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cache.clear();
        auto model = holding(c.points);
        EXPECT_EQ(held(*model).getFirePointCount(), c.count);
        D3DXMATRIX m;
        for (size_t i = 0; i < c.fire.size(); ++i)
            EXPECT_TRUE(vectorNear(translation(*model->getFireMatrix(&m, &unit, static_cast<int32_t>(i), 0)),
                                   c.fire[i] + kGrip)) << "fire index " << i;
        // Past the points and blade nodes, and below 0: the identity.
        for (int32_t index : {static_cast<int32_t>(c.fire.size()), -1})
            EXPECT_TRUE(vectorNear(translation(*model->getFireMatrix(&m, &unit, index, 0)), {0, 0, 0})) << index;
    }
}

TEST_F(AttachableWeaponTest, TheCartridgeEjectPointAndTheUnitModelsBox) {
    auto model = holding({node("weapon1", {0, 0, -5}), node("ct1", {0.5f, 1, 0})});
    AttachableWeaponObject3D& gun = held(*model);
    D3DXMATRIX m;
    EXPECT_EQ(gun.getCt1Count(), 1);
    EXPECT_TRUE(vectorNear(translation(*gun.getCt1Matrix(&m)), {0.5f, 1, 0}));
    EXPECT_EQ(gun.boundingBox(), model->boundingBox());
    EXPECT_FALSE(gun.hasWhip());
    EXPECT_EQ(gun.getWhipValue(), 0);

    cache.clear();
    auto plain = holding({node("weapon1", {0, 0, -5})});
    EXPECT_EQ(held(*plain).getCt1Count(), 0);
    EXPECT_TRUE(vectorNear(translation(*held(*plain).getCt1Matrix(&m)), {0, 0, 0}));
}

TEST_F(AttachableWeaponTest, AGunWithBladeNodesMakesNoBlades) {
    // The blade nodes are found, but only a blade effect's factory makes
    // blades (there is none bound here): the translucent pass draws nothing.
    auto model = holding({node("weapon1", {0, 0, -5}), node("B_start", {0, 1, 0}), node("B_goal", {0, 9, 0})});
    EXPECT_EQ(held(*model).getBladeNodeCount(), 2);
    held(*model).drawBlades(&unit);  // no framework needed: nothing to draw
}
