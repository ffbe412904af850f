// Built-in weapons: fire points from the body's nodes (the fire node name
// with up to seven suffixes, or the melee nodes), each level's own body,
// the whip node of a heat-rod weapon, and the weapon's own box.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/MathsMatchers.h"

#include <game/units/InplantedWeapon.h>

using namespace unitmodeltest;

namespace {

class InplantedWeaponTest : public UnitModelTest {
protected:
    InplantedWeapon& builtIn(VantorObject3D& model) {
        // The cast is to a reference, so a current weapon of another type throws std::bad_cast and
        // fails the test instead of being misread.
        return dynamic_cast<InplantedWeapon&>(*model.getCurrentWeapon());
    }
    std::vector<D3DXVECTOR3> firePoints(VantorObject3D& model) {
        std::vector<D3DXVECTOR3> points;
        // One matrix serves every index; its translation is copied into the vector before the next
        // pass overwrites it.
        D3DXMATRIX m;
        for (int32_t i = 0; i < builtIn(model).getFirePointCount(); ++i)
            points.push_back(translation(*model.getFireMatrix(&m, &unit, i, 0)));
        return points;
    }
};

void expectPoints(const std::vector<D3DXVECTOR3>& got, const std::vector<D3DXVECTOR3>& want) {
    // A fatal assertion leaves only this helper, which keeps the loop from indexing past the
    // shorter list; the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(vectorNear(got[i], want[i])) << "fire point " << i;
}

// The full body's "gun_k" (k = 0 for "gun").
D3DXVECTOR3 gun(int k) { return {static_cast<float>(k), 17, -2}; }

}  // namespace

TEST_F(InplantedWeaponTest, TheFireNodeAndItsSevenSuffixes) {
    struct Case {
        const char* label;
        std::vector<std::string> without;
        std::vector<D3DXVECTOR3> points;
    };
    // The search does not stop at a gap: without gun_3, gun_4 moves up to index 3 and the count
    // drops from eight to seven.
    const Case cases[] = {
        {"eight nodes, a ninth ignored", {}, {gun(0), gun(1), gun(2), gun(3), gun(4), gun(5), gun(6), gun(7)}},
        {"a missing suffix is skipped", {"gun_3"}, {gun(0), gun(1), gun(2), gun(4), gun(5), gun(6), gun(7)}},
        {"the base name missing", {"gun"}, {gun(1), gun(2), gun(3), gun(4), gun(5), gun(6), gun(7)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeBody(c.without);
        // The body is rewritten on each pass, so cached models are dropped before the next build;
        // otherwise a case could be checked against the previous body.
        cache.clear();
        weapon(0, "W", "FIX_B", 100).muzzleNode = "gun";
        auto model = build();
        expectPoints(firePoints(*model), c.points);
    }
}

TEST_F(InplantedWeaponTest, AMeleeWeaponWithoutFireNodeFiresFromTheBladeNodes) {
    writeBody({"b_goal"});
    weapon(0, "W", "HAND_WHIP", 40).cardGroup = 1;
    auto model = build();
    expectPoints(firePoints(*model), {{0, 18, -1}, {0, 20, -1}});
    D3DXMATRIX m;
    // The two blade points take indices 0 and 1. Index 2 is past the count, yet still yields a
    // matrix, one with no translation.
    EXPECT_TRUE(vectorNear(translation(*model->getFireMatrix(&m, &unit, 2, 0)), {0, 0, 0}));
}

TEST_F(InplantedWeaponTest, EachLevelFiresFromItsOwnBody) {
    writeBody();
    weapon(0, "W", "FIX_A", 100).muzzleNode = "gun_2";
    auto model = build();
    ASSERT_EQ(model->getLevelCount(), 2);
    expectPoints(firePoints(*model), {gun(2)});
    // The same node name is looked up in each level's body, so the single fire point moves from
    // (2, 17, -2) to (1, 8.5, -1) without rebuilding the model.
    model->setDetailMode(1);
    expectPoints(firePoints(*model), {{1, 8.5f, -1}});
}

TEST_F(InplantedWeaponTest, AHeatRodWeaponFindsTheWhipNode) {
    struct Case {
        const char* effect;
        bool heatRodNode;
        int32_t whipNodes;
    };
    // A whip needs both a registered effect name and the HeatRod node; the last three rows each
    // take away one of the two.
    const Case cases[] = {
        {"HEATROD-GRM_FIRE", true, 1},
        {"HEATROD-ZRK_FIRE", true, 1},
        {"HEATROD-GRM_FIRE", false, 0},  // no node, no whip
        {"HEATROD-XXX_FIRE", true, 0},   // not a registered heat-rod effect
        {"SLASH-V_NOW", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effect << (c.heatRodNode ? " with" : " without") << " HeatRod");
        // The vector types are spelled out because bare braces cannot be operands of a
        // conditional. The empty list leaves no node out.
        writeBody(c.heatRodNode ? std::vector<std::string>{} : std::vector<std::string>{"HeatRod"});
        cache.clear();
        weapon(0, "W", "HAND_WHIP", 40, c.effect).cardGroup = 1;
        auto model = build();
        EXPECT_EQ(builtIn(*model).getWhipNodeCount(), c.whipNodes);
        EXPECT_EQ(builtIn(*model).hasWhip(), c.whipNodes == 1);
    }
}

TEST_F(InplantedWeaponTest, TheUnitModelPassesOwnerUpdatesAndReachToTheWhip) {
    writeBody();
    weapon(0, "W", "HAND_WHIP", 40, "HEATROD-GRM_FIRE").cardGroup = 1;
    auto model = build();
    InplantedWeapon& rod = builtIn(*model);
    // Fatal, because the next check dereferences whip().
    ASSERT_TRUE(rod.hasWhip());
    // The whip's links are not in this folder: the whip works, undrawn.
    EXPECT_FALSE(rod.whip()->hasModels());
    EXPECT_FLOAT_EQ(model->getWhipValue(), 300);
    // The update takes the motion frame from this owner: frame 100 shrinks the reach from 300 to
    // 0.1, and frame 217000 brings it back to 300.
    model->setOwnerUnit(&unit);
    unit.weaponMotionFrame = 100;  // outside the lash: coiled
    model->updateWhips(0.016f);
    EXPECT_FLOAT_EQ(model->getWhipValue(), 0.1f);
    unit.weaponMotionFrame = 217000;
    model->updateWhips(0.016f);
    EXPECT_FLOAT_EQ(model->getWhipValue(), 300);
    D3DXVECTOR3 a, b;
    EXPECT_TRUE(vectorNear(*rod.getWhipPointA(&a), {0, 0, 0}));
    // The tip hangs the full reach of 300 below point A. Floats near 300 are about 3e-5 apart, so
    // a wider tolerance is given here.
    EXPECT_TRUE(vectorNear(*rod.getWhipPointB(&b), {0, -300, 0}, 1e-3f));
}

TEST_F(InplantedWeaponTest, ABuiltInWeaponsBoxIsItsModelsOrTheUnits) {
    writeBody();
    writeWeapon("TPOD.GDT", {node("pod", {0, 0, 0})});
    weapon(0, "W", "FIX_A", 100).muzzleNode = "gun";
    // Built before the spec names a weapon model, so this weapon has no box of its own and answers
    // with the unit's.
    auto bare = build();
    EXPECT_EQ(builtIn(*bare).boundingBox(), bare->boundingBox());
    spec.weaponModel[0] = "TPOD.GDT";
    auto withModel = build();
    EXPECT_EQ(builtIn(*withModel).boundingBox(), cache.get("Resource\\Weapon\\TPOD.GDT")->boundingBox());
    // The weapon file holds the single node pod, so there is no ct1 node to count.
    EXPECT_EQ(builtIn(*withModel).getCt1Count(), 0);
}
