// Held weapons: their fire points, the blade nodes counted as fire indices,
// the cartridge eject point, and the unit model's box and hit test.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/MathsMatchers.h"

#include <game/units/AttachableWeaponObject3D.h>
#include <game/units/BulletFactories.h>
#include <game/units/CBeamNaginata.h>
#include <game/units/CBeamSaber.h>
#include <game/units/CHeatSaber2.h>
#include <game/units/CHeatSword.h>
#include <game/units/CLargeHeatHawk.h>

#include <typeinfo>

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

TEST_F(AttachableWeaponTest, TheMuzzleEffectChoosesTheBlades) {
    SaberTrackFakeBulletFactory bladeFactory;
    MachineGunBulletFactory2 gunFactory;
    const std::vector<ModelNode> hilt = {node("B_start", {0, 1, 0}), node("B_goal", {0, 1, -9}), node("B_mid", {0, 0, -5})};
    struct Case {
        const char* effect;
        IBulletFactory* factory;
        std::vector<ModelNode> nodes;
        const std::type_info* first;   // null: no blade
        const std::type_info* second;  // null: none
    };
    const Case cases[] = {
        {"SABER-PIN_FIRE", &bladeFactory, hilt, &typeid(CBeamSaber), nullptr},
        {"SABER-YEL_FIRE", &bladeFactory, hilt, &typeid(CBeamSaber), nullptr},
        // In the table, but no factory is registered under it.
        {"BEAMPICK_FIRE", &bladeFactory, hilt, &typeid(CBeamSaber), nullptr},
        {"SLASH-V_NOW", &bladeFactory, hilt, &typeid(CHeatHawk), nullptr},
        {"SLASH-BRG_NOW", &bladeFactory, hilt, &typeid(CLargeHeatHawk), nullptr},
        {"SLASH-DNV_NOW", &bladeFactory, hilt, &typeid(CHeatSword), nullptr},
        {"SLASH-HLK_NOW", &bladeFactory, hilt, &typeid(CHeatSaber2), nullptr},
        {"NAGINATA-YEL_FIRE", &bladeFactory, hilt, &typeid(CBeamNaginata), &typeid(CBeamNaginata)},
        // Registered as a blade effect, but it makes none.
        {"PICK-PIN_FIRE", &bladeFactory, hilt, nullptr, nullptr},
        {"SLASH-MRT_NOW", &bladeFactory, hilt, nullptr, nullptr},
        // Only a blade factory makes blades, whatever the name.
        {"SABER-PIN_FIRE", &gunFactory, hilt, nullptr, nullptr},
        {"SABER-PIN_FIRE", nullptr, hilt, nullptr, nullptr},
        // Two nodes: a beam, but no heat blade; one node: nothing.
        {"SABER-PIN_FIRE", &bladeFactory, {node("B_start", {0, 1, 0}), node("B_goal", {0, 9, 0})}, &typeid(CBeamSaber), nullptr},
        {"SLASH-V_NOW", &bladeFactory, {node("B_start", {0, 1, 0}), node("B_goal", {0, 9, 0})}, nullptr, nullptr},
        {"SABER-PIN_FIRE", &bladeFactory, {node("B_start", {0, 1, 0})}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effect << " with " << c.nodes.size() << " blade nodes");
        cache.clear();
        writeWeapon("TSWORD.GDT", c.nodes);
        weapon(0, "S", "HAND_CC_S", 30, c.effect).cardGroup = 1;
        effects[0].factory = c.factory;
        spec.weaponModel[0] = "TSWORD.GDT";
        auto model = build();
        AttachableWeaponObject3D& sword = held(*model);
        for (int slot = 0; slot < 2; ++slot) {
            const std::type_info* want = slot == 0 ? c.first : c.second;
            IBeamCutlery* blade = sword.blade(slot);
            if (want == nullptr) EXPECT_EQ(blade, nullptr) << "slot " << slot;
            else ASSERT_TRUE(blade != nullptr && typeid(*blade) == *want) << "slot " << slot;
        }
    }
}

TEST_F(AttachableWeaponTest, TheBladesStandOnTheHiltsNodes) {
    SaberTrackFakeBulletFactory bladeFactory;
    writeWeapon("TSWORD.GDT", {node("B_start", {0, 1, 0}), node("B_goal", {0, 2, -9}), node("B_mid", {0, 0, -5})});
    weapon(0, "S", "HAND_CC_G", 30, "SLASH-DNV_NOW").cardGroup = 1;
    effects[0].factory = &bladeFactory;
    spec.weaponModel[0] = "TSWORD.GDT";
    auto model = build();
    auto* sword = dynamic_cast<CHeatHawk*>(held(*model).blade(0));
    ASSERT_NE(sword, nullptr);
    sword->update();
    EXPECT_TRUE(vectorNear(sword->centreLine().front(), {0, 1, 0}));
    EXPECT_TRUE(vectorNear(sword->centreLine().back(), {0, 2, -9}));

    cache.clear();
    writeWeapon("TSWORD.GDT", {node("B_start", {0, 1, 0}), node("B_goal", {0, 7, 0})});
    effects[0].name = "SABER-YEL_FIRE";
    auto beamModel = build();
    auto* beam = dynamic_cast<CBeamSaber*>(held(*beamModel).blade(0));
    ASSERT_NE(beam, nullptr);
    beam->update();
    const BladeVertex& tipCentre = beam->vertices()[0];  // the goal, one radius on
    EXPECT_TRUE(vectorNear({tipCentre.x, tipCentre.y, tipCentre.z}, {0, 7.05f, 0}));
}
