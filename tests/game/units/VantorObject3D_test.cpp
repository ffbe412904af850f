// The unit model over node trees built in the test: which weapon is current,
// the detail levels of each battle mode and model quality, held and built-in
// weapons, the pose face and the pose of one query, the fire frame, the slot
// mapping, the detail switch and its lock, and a level whose model the cache
// could not give.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/MathsMatchers.h"

#include <commonlib/models/LinkedMesh.h>
#include <commonlib/models/Object3DFactory.h>
#include <game/units/AttachableWeaponObject3D.h>
#include <game/units/InplantedWeapon.h>

#include <cp932.h>

#include <chrono>
#include <future>
#include <thread>

using namespace unitmodeltest;
using QZCommonLib::LinkedMesh;

namespace {

// The unit's error texts are checked in code page 932 while the literals here are UTF-8, so the
// Japanese parts are converted before they are joined to the ASCII ones.
std::string cp932(const char* utf8) { return platform::utf8ToCp932(utf8); }

// D3DXMatrixTranslation returns the pointer it was given, so the dereference copies the matrix out
// before the local goes away.
D3DXMATRIX translationMatrix(float x, float y, float z) {
    D3DXMATRIX m;
    return *D3DXMatrixTranslation(&m, x, y, z);
}

// Models of this extension load as nothing.
class NullModelFactory : public QZCommonLib::IObject3DFactory {
public:
    NullModelFactory() : IObject3DFactory(kNullModelExtension) {}
    QZCommonLib::IObject3D* create(const std::string&) override { return nullptr; }
};
// Constructed before main runs, so the extension is already in place when the last test asks for
// "TBODY.NUL" and needs a null model back.
NullModelFactory nullModels;

class VantorObject3DTest : public UnitModelTest {
protected:
    // The body must be on disk before build() loads it. A test that needs other nodes or key
    // tracks writes its own body over this one first.
    void SetUp() override {
        UnitModelTest::SetUp();
        writeBody();
    }
    // A built-in weapon firing from the body's node of that name.
    WeaponSpec& builtIn(int slot, const char* fireNode, float maxRange = 100) {
        // "FIX_A" is an attack motion that makes the weapon built-in. The reference stays open to
        // changes by the test until build() reads the spec.
        WeaponSpec& w = weapon(slot, "W", "FIX_A", maxRange);
        w.muzzleNode = fireNode;
        return w;
    }
    // Keeps just the position of the fire matrix, so orientation goes unchecked here. The
    // dereference relies on getFireMatrix answering with a matrix even for an empty slot, where
    // the position is the origin.
    D3DXVECTOR3 firePoint(VantorObject3D& model, int32_t index, int32_t slot) {
        D3DXMATRIX m;
        return translation(*model.getFireMatrix(&m, &unit, index, slot));
    }
};

}  // namespace

// ---------------------------------------------------------------- the current weapon

TEST_F(VantorObject3DTest, TheCurrentWeaponIsTheFirstSlotThatShoots) {
    struct Case {
        std::vector<float> ranges;  // below 0: no weapon in the slot
        int32_t current;
    };
    const Case cases[] = {
        {{0, 500}, 1},
        {{200, 500, 800}, 0},  // a later larger range does not replace it
        {{-1, 100}, 1},
        {{0, 0, 300}, 2},
    };
    for (const Case& c : cases) {
        // The spec is shared by all cases. Without clearing, the weapon of range 200 from the
        // second case would still sit in slot 0 during {-1, 100}, and slot 0 would be current
        // instead of slot 1.
        spec.weapons[0] = spec.weapons[1] = spec.weapons[2] = nullptr;
        for (size_t slot = 0; slot < c.ranges.size(); ++slot)
            if (c.ranges[slot] >= 0) builtIn(static_cast<int>(slot), "gun", c.ranges[slot]);
        EXPECT_EQ(build()->getCurrentWeaponSlot(), c.current) << c.current;
    }
}

TEST_F(VantorObject3DTest, TheErrorTextsNameTheUnit) {
    // Both slots are filled, but with range 0 neither weapon shoots, so the unit counts as
    // unarmed. That text ends with a newline, unlike the ones checked below.
    builtIn(0, "gun", 0);
    builtIn(1, "gun", 0);
    EXPECT_EQ(buildError(), "VTID:12 T" + cp932("には一つも武器が備えられていません") + "\n");

    // A built-in weapon with nowhere to fire from, wrapped with the unit.
    WeaponSpec& stray = builtIn(1, nullptr, 100);
    // Slot 0 keeps its range of 0 and has a fire node, so the text can come from slot 1 alone. A
    // name different from the default "W" shows that the right weapon is named.
    stray.name = "W2";
    EXPECT_EQ(buildError(), "VTID:12 T" + cp932("武器 ") + "W2" + cp932(":発射箇所が特定できません"));
    stray.cardGroup = 1;  // a melee weapon fires from the body's blade nodes
    EXPECT_EQ(buildError(), "");

    // The weapons are valid by now, which leaves the missing torso node as the one reason for the
    // build to fail.
    writeBody({"b_body_angl"});
    // The full body from the earlier builds is still cached under the same path; without this the
    // rewritten file would not be read and the build would succeed.
    cache.clear();
    EXPECT_EQ(buildError(), "VTID:12 T Resource\\VT\\L_TBODY.GDT: the body has no node b_body_angl");
}

// ---------------------------------------------------------------- detail levels

TEST_F(VantorObject3DTest, BattleModeAndModelQualityChooseTheLevels) {
    struct Case {
        int battleMode, quality;
        std::vector<const char*> levels;  // prefixes in load order
        int32_t mode;
        const char* selected;
    };
    // Battle mode 1 loads the low level and then the full one, unless quality 0 leaves just the
    // low one. Modes 0 and 2 load a single level. Mode 1 means the low level and mode 2 the full
    // one, so {1, 2} starts in mode 2 with the unprefixed body selected.
    const Case cases[] = {
        {1, 2, {"L_", ""}, 2, ""},  {1, 1, {"L_", ""}, 2, ""},  {2, 1, {"L_"}, 1, "L_"},  // battle mode 2 reads quality 0
        {1, 0, {"L_"}, 1, "L_"},    {0, 1, {""}, 2, ""},        {0, 2, {""}, 2, ""},
        {0, 0, {"L_"}, 1, "L_"},
    };
    WeaponSpec& gun = weapon(0, "G", "HAND_FIRE", 100);
    gun.muzzleNode = "gun";
    spec.weaponModel[0] = "TGUN.GDT";
    spec.shieldModel = "TSHIELD.GDT";
    writeWeapon("TGUN.GDT", {node("weapon1", {0, 0, -5})});
    writeWeapon("TSHIELD.GDT", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "battle mode " << c.battleMode << ", quality " << c.quality);
        // Must precede build(), since the levels are chosen while the model is constructed.
        setLevels(c.battleMode, c.quality);
        auto model = build();
        ASSERT_EQ(model->getLevelCount(), static_cast<int32_t>(c.levels.size()));
        EXPECT_EQ(model->getDetailMode(), c.mode);
        auto body = [&](const char* prefix) {
            // Asking the cache again for the same path gives the object the model holds, so
            // comparing pointers tells which file a level came from.
            return cache.get(("Resource\\VT\\" + std::string(prefix) + kBody).c_str());
        };
        auto weaponModel = [&](const char* prefix, const char* name) {
            return cache.get(("Resource\\Weapon\\" + std::string(prefix) + name).c_str());
        };
        // The argument true asks for the first level loaded and false for the last. With a single
        // level both calls give the same root.
        EXPECT_EQ(model->getBodyRoot(true), modelRoot(body(c.levels.front())));
        EXPECT_EQ(model->getBodyRoot(false), modelRoot(body(c.levels.back())));
        EXPECT_EQ(model->getBodyModel(), body(c.selected));
        EXPECT_EQ(model->getShieldModel(), weaponModel(c.selected, "TSHIELD.GDT"));
        // One weapon model for every level, "L_" at quality 0.
        auto* held = dynamic_cast<AttachableWeaponObject3D*>(model->getCurrentWeapon());
        ASSERT_NE(held, nullptr);
        // The quality is read back from the preference, not taken from the case: {2, 1} sets
        // quality 1, yet battle mode 2 makes it read as 0, so the "L_" weapon is right there.
        EXPECT_EQ(held->model(), weaponModel(preference->getVTModelQuarity() == 0 ? "L_" : "", "TGUN.GDT"));
        // The crawler description goes with the last level's name.
        EXPECT_EQ(model->getCrawlerDescription(), "Resource\\VT\\" + std::string(c.levels.back()) + "TBODY.csv");
    }
}

TEST_F(VantorObject3DTest, TheDetailSwitchSelectsTheLowLevelEverywhere) {
    builtIn(0, "gun");
    auto model = build();
    ASSERT_EQ(model->getLevelCount(), 2);
    // Kept to show that each level has its own built-in weapon object, and that switching back
    // finds this one again instead of making a new one.
    IWeapon* full = model->getCurrentWeapon();
    D3DXMATRIX m;
    EXPECT_TRUE(vectorNear(translation(*model->getMainMatrix(&m, &unit)), {0, 10, 0}));
    // The node offsets add up along the chain: 10 for the main node, 2 for the torso and 5 for the
    // gun give y = 17.
    EXPECT_TRUE(vectorNear(firePoint(*model, 0, 0), {0, 17, -2}));

    model->setDetailMode(1);
    EXPECT_EQ(model->getBodyModel(), cache.get("Resource\\VT\\L_TBODY.GDT"));
    EXPECT_NE(model->getCurrentWeapon(), full);
    EXPECT_TRUE(vectorNear(translation(*model->getMainMatrix(&m, &unit)), {0, 5, 0}));
    // The low body is written at half scale, so 17 becomes 8.5 and -2 becomes -1. An answer still
    // taken from the full level would be off by a factor of two.
    EXPECT_TRUE(vectorNear(firePoint(*model, 0, 0), {0, 8.5f, -1}));
    EXPECT_TRUE(vectorNear(translation(*model->getBpLeftMatrix(&m, &unit)), {-0.5f, 7.5f, 1}));

    model->setDetailMode(2);
    EXPECT_EQ(model->getCurrentWeapon(), full);
}

TEST_F(VantorObject3DTest, AnUnchangedDetailModeTakesNoLock) {
    builtIn(0, "gun");
    auto model = build();
    // The first promise reports that the lock is taken, the second tells the holder to let go.
    // Without the first, the calls below could run before the lock is held.
    std::promise<void> held, release;
    std::thread holder([&] {
        // The model is its own critical section, the one that a real change of detail mode has to
        // enter.
        QZCommonLib::CriticalSection::Guard guard(*model);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    // The async policy forces a separate thread. A deferred call would make wait_for report
    // "deferred" and never run during the wait.
    auto same = std::async(std::launch::async, [&] { model->setDetailMode(model->getDetailMode()); });
    // Five seconds is just an upper bound, as the wait ends once the call returns. These checks
    // are EXPECT and not ASSERT because returning early would destroy a joinable thread, which
    // terminates the program.
    EXPECT_EQ(same.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    auto other = std::async(std::launch::async, [&] { model->setDetailMode(1); });
    // The model is in mode 2, so mode 1 is a real change and has to block while the holder keeps
    // the lock. This wait uses its full 100 ms when the test passes.
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // Has to come before the join: the holder waits for this signal, and the blocked setDetailMode
    // waits for the holder.
    release.set_value();
    holder.join();
    other.wait();
    EXPECT_EQ(model->getDetailMode(), 1);
}

// ---------------------------------------------------------------- held and built-in weapons

TEST_F(VantorObject3DTest, TheAttackMotionMakesAWeaponHeldOrBuiltIn) {
    struct Case {
        const char* motion;
        const char* model;
        bool held, attachable;
    };
    // Being held follows from the motion, not from the model: HAND_FIRE without a model is still
    // held. The object's kind needs both, so that same case gives a built-in weapon object
    // although isHeld is true.
    const Case cases[] = {
        {"HAND_FIRE", "TGUN.GDT", true, true},   {"HAND_CC_S", "TGUN.GDT", true, true},
        {"FIX_A", "TGUN.GDT", false, false},     {"FIX_B", "TGUN.GDT", false, false},
        {"HAND_WHIP", nullptr, false, false},    {"HAND_FIRE", nullptr, true, false},
    };
    writeWeapon("TGUN.GDT", {node("weapon1", {0, 0, -5})});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.motion << (c.model ? " with model" : " without model"));
        weapon(0, "W", c.motion, 100).muzzleNode = "gun";
        spec.weaponModel[0] = c.model;
        auto model = build();
        EXPECT_EQ(model->isHeld(0), c.held);
        IWeapon* current = model->getCurrentWeapon();
        const bool builtInWeapon = dynamic_cast<InplantedWeapon*>(current) != nullptr;
        EXPECT_EQ(!builtInWeapon, c.attachable);
        // A built-in weapon with a model draws that model at the grip.
        auto* withModel = dynamic_cast<AttachableWeaponObject3D*>(current);
        // This cast succeeds for built-in weapons too, so it cannot tell the two kinds apart. That
        // is why the check above casts to InplantedWeapon instead.
        ASSERT_NE(withModel, nullptr);
        EXPECT_EQ(withModel->model(), c.model ? cache.get("Resource\\Weapon\\TGUN.GDT") : nullptr);
    }
}

TEST_F(VantorObject3DTest, NoCurrentSlotMeansNoWeapon) {
    builtIn(0, "gun");
    auto model = build();
    model->setCurrentWeaponSlot(-1);
    EXPECT_EQ(model->getCurrentWeapon(), nullptr);
    EXPECT_EQ(model->getWhipValue(), 0);
    // Slot -1 stands for the current slot, and with none current the answer is a matrix without
    // translation, not a null pointer.
    EXPECT_TRUE(vectorNear(firePoint(*model, 0, -1), {0, 0, 0}));
}

// ---------------------------------------------------------------- posing

TEST_F(VantorObject3DTest, TheUpperBodyTakesTheUpperFrameWhileItIsNotZero) {
    builtIn(0, "gun");
    auto model = build();
    const bool upper[] = {true, false};
    for (bool level : upper) {
        auto at = [&](const char* name) { return bodyNode(*model, level, name); };
        // 100 is the lower body's frame and 200 the upper body's. The split lies at the torso
        // node: it and everything checked beneath it take 200, while the main node and the legs
        // take 100.
        VantorObject3D::PoseContext busy(*model, 100, 200, &unit);
        for (const char* name : {"b_body_angl", "arm_r", "w_grip1", "gun_3"}) EXPECT_EQ(busy.frame(at(name)), 200) << name;
        for (const char* name : {"body", "b_main", "leg_r", "foot_r"}) EXPECT_EQ(busy.frame(at(name)), 100) << name;
        // An upper frame of 0 means no separate upper motion, so the arm falls back to 100 and
        // moves with the legs.
        VantorObject3D::PoseContext idle(*model, 100, 0, &unit);
        for (const char* name : {"b_body_angl", "arm_r", "b_main"}) EXPECT_EQ(idle.frame(at(name)), 100) << name;
    }
    // The model's own face answers by the same rule with the frames of the
    // last draw (none yet).
    EXPECT_EQ(model->frame(bodyNode(*model, false, "arm_r")), 0);
}

TEST_F(VantorObject3DTest, TheControlNodeTakesThePitchAndTheBodyAngleTheYaw) {
    WeaponSpec& gun = weapon(0, "G", "HAND_FIRE", 100);
    gun.muzzleNode = "gun";
    gun.controlNode = "ARM_R";  // names match in any case
    spec.weaponModel[0] = "TGUN.GDT";
    writeWeapon("TGUN.GDT", {node("weapon1", {0, 0, -5})});
    auto model = build();
    model->setArmPitch(0.5f);
    model->setTorsoYaw(0.3f);
    LinkedMesh* arm = bodyNode(*model, false, "arm_r");
    LinkedMesh* other = bodyNode(*model, false, "arm_l");
    LinkedMesh* angle = bodyNode(*model, false, "b_body_angl");
    LinkedMesh* root = model->getBodyRoot(false);
    D3DXMATRIX pitch, yaw, reverse;
    D3DXMatrixRotationX(&pitch, 0.5f);
    D3DXMatrixRotationY(&yaw, 0.3f);
    D3DXMatrixRotationY(&reverse, D3DX_PI);
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "torso reversed" : "torso forward");
        unit.setTorsoReversed(reversed);
        // Created anew in each pass, after the unit's torso flag is set, so that the pose is taken
        // with the flag under test.
        VantorObject3D::PoseContext pose(*model, 0, 0, &unit);
        ASSERT_NE(pose.localMatrix(arm), nullptr);
        // Vectors are rows in D3DX, so the left factor acts first: the arm is given its half turn
        // and then pitched. Swapping the factors would reverse the sense of the pitch.
        EXPECT_TRUE(matrixNear(*pose.localMatrix(arm), reversed ? reverse * pitch : pitch));
        ASSERT_NE(pose.localMatrix(angle), nullptr);
        EXPECT_TRUE(matrixNear(*pose.localMatrix(angle), reversed ? reverse * yaw : yaw));
        // Whatever the unit offers, no other node gets a local matrix.
        EXPECT_EQ(pose.localMatrix(other), nullptr);
        EXPECT_EQ(pose.localMatrix(root), nullptr);
        EXPECT_EQ(pose.parentMatrix(arm), nullptr);
        // The root takes the half turn through its parent matrix while its local matrix stays
        // null; with the torso forward it has neither.
        if (reversed) {
            ASSERT_NE(pose.parentMatrix(root), nullptr);
            EXPECT_TRUE(matrixNear(*pose.parentMatrix(root), reverse));
        } else {
            EXPECT_EQ(pose.parentMatrix(root), nullptr);
        }
    }
    // The held weapon's fire point follows the pitched arm and the turned
    // torso.
    unit.setTorsoReversed(false);
    // Reads left to right from the muzzle outwards: the weapon's fire node, the grip in the arm,
    // the pitch, the arm in the torso, the yaw, the torso in the main node and the main node in
    // the body. With both angles 0 it would come to (3, 13, -6).
    const D3DXMATRIX expected = translationMatrix(0, 0, -5) * translationMatrix(0, -3, -1) * pitch *
                                translationMatrix(3, 4, 0) * yaw * translationMatrix(0, 2, 0) *
                                translationMatrix(0, 10, 0);
    D3DXMATRIX fire;
    EXPECT_TRUE(matrixNear(*model->getFireMatrix(&fire, &unit, 0, 0), expected, 1e-4f));
}

namespace {

// The body with position tracks on "b_main" (lower body) and "gun" (upper
// body) whose keys tell the key frame they were read at.
ModelNode trackedBody(float s) {
    // The nodes below are reached by position: child 0 of the body is the main node and child 1 of
    // that is the torso holding the gun. A new order in testBody would put the tracks on other
    // nodes.
    ModelNode body = testBody(s);
    ModelNode& main = body.children[0];
    // The height gives the frame away: at scale 1 it is 10 at frame 0, 20 at 4800 and 30 at 54400.
    main.positionKeys = {{0, {0, 10 * s, 0}}, {4800, {0, 20 * s, 0}}, {54400, {0, 30 * s, 0}}, {60000, {0, 10 * s, 0}}};
    // The gun's y stays at 5 in every key, so the total height depends on the main node alone, and
    // z = -9 shows that the gun itself was read at 54400.
    for (ModelNode& n : main.children[1].children)
        if (n.name == "gun") n.positionKeys = {{0, {0, 5 * s, -2 * s}}, {54400, {0, 5 * s, -9 * s}}, {60000, {0, 5 * s, -2 * s}}};
    return body;
}

}  // namespace

TEST_F(VantorObject3DTest, TheFireMatrixIsReadAtTheWeaponsFireFrame) {
    for (const auto& [prefix, scale] : {std::pair<std::string, float>{"", 1.f}, {"L_", 0.5f}})
        writeModel("Resource/VT/" + prefix + kBody, trackedBody(scale));
    WeaponSpec& gun = weapon(0, "G", "HAND_FIRE", 100);
    gun.muzzleNode = "gun";
    gun.motion = 10;  // (10 + 330) x 160 = 54400
    auto model = build();

    // Idle: every node at the fire frame.
    EXPECT_TRUE(vectorNear(firePoint(*model, 0, 0), {0, 30 + 2 + 5, -9}));
    // Busy: the upper body at the fire frame over the legs' frame + 10 x 160.
    unit.commandBusy = true;
    // The legs are read at 3200 + 1600 = 4800, where the main node is 20 high, while the gun stays
    // at its fire frame: y = 20 + 2 + 5 = 27 and z = -9.
    unit.setLegFrame(3200);
    EXPECT_TRUE(vectorNear(firePoint(*model, 0, 0), {0, 20 + 2 + 5, -9}));
    // The frames of the model are left as they were.
    EXPECT_EQ(model->getLowerFrame(), 0);
    // The query poses the nodes with frames of its own; storing them in the model would make the
    // next draw jump to the fire pose.
    EXPECT_EQ(model->getUpperFrame(), 0);
    // With the weapon put away its fire matrices are still answered.
    model->setWeaponDrawn(false);
    EXPECT_TRUE(vectorNear(firePoint(*model, 0, 0), {0, 20 + 2 + 5, -9}));
}

TEST_F(VantorObject3DTest, SlotsPastTheLastMeanSlotZeroAndMinusOneTheCurrentOne) {
    builtIn(0, "gun");
    builtIn(1, "gun_1");
    auto model = build();
    // Slot 1 is made current so that -1 gives a different point from slot 0, which is what slots
    // past the last fall back to.
    model->setCurrentWeaponSlot(1);
    const D3DXVECTOR3 slot0{0, 17, -2}, slot1{1, 17, -2}, none{0, 0, 0};
    // Slots 0 to 3 exist. 2 and 3 are in range but empty, so they give the origin and do not fall
    // back to slot 0 as 4 and 7 do. Below zero, -1 alone has a meaning.
    const std::pair<int32_t, D3DXVECTOR3> cases[] = {{0, slot0}, {1, slot1}, {-1, slot1}, {4, slot0},
                                                     {7, slot0}, {2, none},  {3, none},   {-2, none}};
    for (const auto& [slot, expected] : cases) EXPECT_TRUE(vectorNear(firePoint(*model, 0, slot), expected)) << slot;
}

TEST_F(VantorObject3DTest, NodeMatricesOfTheSelectedLevel) {
    builtIn(0, "gun");
    auto model = build();
    D3DXMATRIX m;
    EXPECT_EQ(model->getThrusterCount(), 3);
    const D3DXVECTOR3 thrusters[] = {{-1, 13, 3}, {1, 13, 3}, {0, 14, 3}};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(vectorNear(translation(*model->getThrusterMatrix(&m, &unit, i)), thrusters[i])) << i;
    // Index 3 is one past the last of the three thrusters and gives the identity, so a caller gets
    // a usable matrix for a bad index.
    EXPECT_TRUE(matrixNear(*model->getThrusterMatrix(&m, &unit, 3), translationMatrix(0, 0, 0)));
    EXPECT_TRUE(vectorNear(translation(*model->getBpRightMatrix(&m, &unit)), {1, 15, 2}));
    EXPECT_TRUE(vectorNear(translation(*model->getBpLeftMatrix(&m, &unit)), {-1, 15, 2}));
    EXPECT_TRUE(vectorNear(translation(*model->getWeaponGripMatrix(&m)), {3, 13, -1}));
    // Compares pointers: the box is the selected body's own, not a copy.
    EXPECT_EQ(model->boundingBox(), model->getBodyModel()->boundingBox());
}

// ---------------------------------------------------------------- a level without model

TEST_F(VantorObject3DTest, ALevelWithoutModelDrawsNothingAndAnswersIdentities) {
    spec.bodyModel = "TBODY.NUL";
    // The named fire node cannot be found without a body, yet the build goes through. The error
    // for a weapon without a fire place is not raised for a level that has no model.
    builtIn(0, "gun");
    auto model = build();
    ASSERT_EQ(model->getBodyModel(), nullptr);
    D3DXMATRIX m, identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_TRUE(matrixNear(*model->getFireMatrix(&m, &unit, 0, 0), identity));
    // The weapon object exists even so, but without fire points, so callers must not take a
    // non-null weapon to mean that index 0 is there.
    EXPECT_EQ(model->getCurrentWeapon()->getFirePointCount(), 0);
    EXPECT_TRUE(matrixNear(*model->getMainMatrix(&m, &unit), identity));
    EXPECT_TRUE(matrixNear(*model->getWeaponGripMatrix(&m), identity));
    EXPECT_TRUE(matrixNear(*model->getBpLeftMatrix(&m, &unit), identity));
    EXPECT_EQ(model->getThrusterCount(), 0);
    const QZCommonLib::BoundingBox* box = model->boundingBox();
    // The box is never null for callers, even with no model behind it; its checked corner lies at
    // the origin.
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(vectorNear(box->corner(0), {0, 0, 0}));
    QZCommonLib::Segment ray{{0, 0, 100}, {0, 0, -50}};
    EXPECT_FALSE(model->hitTest(&ray, identity, &unit));
    // No part to draw: these return without touching the framework (there
    // is none here).
    model->draw(&unit);
    model->drawShadowVolumes(&unit);
    model->drawKeepMaterial(&unit);
}
