// The item effects behind the script's effect codes: what each code adds to
// the list, in order, and when it is finished; the boost timeline in one long
// update; the counter's and the spirit's 10 s; the spirit's value; the squad
// ring round its group (kept from construction); the snipe target; and, on
// the offscreen device, the flame ring round a group of three seen from above
// and the snipe brackets closing on the unit.
#include "EffectScene.h"
#include "StatusArt.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ItemEffectCodes.h"
#include "game/3DEffect/ItemEffects.h"
#include "game/3DEffect/ItemFxParts.h"
#include "game/3DEffect/LoopingBillboardFx.h"
#include "game/3DEffect/MissileExplosions.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/ScreenMarkerFx.h"
#include "game/3DEffect/SphereEffect.h"
#include "game/3DEffect/UnitEffectParticles.h"
#include "game/3DEffect/UnitEffectShapes.h"
#include "game/3DEffect/UnitExplosionEffectManager.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using QZCommonLib::AutonomousObject;

// A short name for what an effect added.
std::string kindOf(AutonomousObject* o) {
    // The first cast that succeeds names the object. Were one of these classes derived from
    // another, the derived one would have to be tested ahead of its base, or the base's name would
    // hide it.
    if (as<GrowingLines>(o)) return "lines";
    if (as<GatheringParticle>(o)) return "gathering";
    if (as<FlameFx>(o)) return "flames";
    if (as<FlameSparkFx>(o)) return "flame-sparks";
    // One class serves both ring kinds, so the type alone cannot tell them apart and the flag
    // picks the name.
    if (auto* ring = as<BoostRingFx>(o)) return ring->isExpanding() ? "burst-ring" : "closing-ring";
    if (as<BoostLinesFx>(o)) return "boost-lines";
    if (as<BoostParticleFx>(o)) return "boost-sparks";
    if (as<ScreenMarkerFx>(o)) return "marker";
    if (as<LoopExplosionFx>(o)) return "flares";
    if (as<LoopRestoreFx>(o)) return "lights";
    if (as<ParticleEffect>(o)) return "particles";
    if (as<SphereEffect>(o)) return "shell";
    if (as<UnitEffect_SpeedUp>(o)) return "speed-up";
    if (as<UnitEffect_Counter>(o)) return "counter";
    if (as<UnitEffect_IndomitableSpilit>(o)) return "spirit";
    if (as<UnitExplosionEffectManager>(o)) return "unit-explosion";
    // An unlisted type, or a null pointer, on which every cast above gives null, yields a name
    // that no expected list contains, so the comparison fails and prints it.
    return "?";
}

// Keeps the order of the objects, which lets the tests compare sequences and not just sets of
// parts.
std::vector<std::string> kindsOf(const std::vector<AutonomousObject*>& objects) {
    std::vector<std::string> kinds;
    for (AutonomousObject* o : objects) kinds.push_back(kindOf(o));
    return kinds;
}

// Shares one seeded scene between the tests that need no device. The three units are spread so
// that their mean and their highest point differ: x (0 + 30 + 0) / 3 = 10, z (0 + 0 + 60) / 3 =
// 20, and a top of 10 from the third unit.
class ItemEffects : public testing::Test {
protected:
    ItemEffects() {
        seedEffectRandom(5);
        for (FakeCommandUnit& u : units) u.radius = 12;
        units[0].position = {0, 0, 0};
        units[1].position = {30, 4, 0};
        units[2].position = {0, 10, 60};
    }
    // Adds the effect and updates the list once by dt: what the effect (and
    // the parts in their first update) added, after the effect itself.
    std::vector<std::string> firstUpdate(AutonomousObject* effect, float dt = 0.1f) {
        // The record made by adding the effect is thrown away before the update, so what is left
        // afterwards came from the update. Ownership of the effect passes to the list here.
        list.add(effect);
        list.takeAdded();
        list.update(dt);
        return kindsOf(list.takeAdded());
    }

    // Members are destroyed in reverse order: the list goes first, while the units its effects
    // point to and the art store still exist. Keep the list last.
    StatusArt art;
    FakeCommandUnit units[3];
    RecordingList list;
};

using Kinds = std::vector<std::string>;

}  // namespace

// Runs each code through one update on a fresh list and compares the parts by name and order, then
// tries the codes that give nothing for a unit, the effects made at a point, and the parameter
// tables of three of the effects.
TEST_F(ItemEffects, EveryCodeAddsItsPartsInOrderAndTheSingleShotKindsFinishAtOnce) {
    struct Row {
        int code;
        Kinds added;
    };
    const Row rows[] = {
        {1, {"lines", "gathering", "particles"}},   {18, {"lines", "gathering", "particles"}},
        {6, {"lines", "gathering", "particles"}},   {7, {"lines", "gathering", "particles"}},
        {8, {"lines", "gathering", "particles"}},   {3, {"flames", "flame-sparks", "particles"}},
        {12, {"marker"}},                           {13, {"marker"}},
        {14, {"lights"}},                           {15, {"lights"}},
        {16, {"lights"}},                           {17, {"marker"}},
        {19, {"lights"}},                           {20, {"marker", "marker"}},
        {0, {"unit-explosion"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        ItemEffectSubject subject;
        subject.unit = &units[0];
        // Filled for every code alike, so the rows need no setup of their own; an effect built
        // round a group would add nothing if it were empty.
        subject.group = {&units[0], &units[1]};
        AutonomousObject* effect = createItemEffectOnUnit(row.code, subject);
        ASSERT_NE(effect, nullptr);
        const Kinds added = firstUpdate(effect);
        // Code 0 is judged by the type of the effect itself, not by what it adds or by whether it
        // is finished.
        if (row.code == 0) {
            EXPECT_EQ(kindOf(effect), "unit-explosion");
        } else {
            EXPECT_EQ(added, row.added);
            // The pointer can still be read after the update, because finished objects are deleted
            // at the list's flush, which is not called here.
            EXPECT_TRUE(effect->isFinished());
        }
        // The list is shared by all rows. Parts left from one row would go on updating in the next
        // and could add to its record.
        list.clear();
    }
    ItemEffectSubject alone;
    alone.unit = &units[0];
    // Codes 5 and 9 exist, but are made at a point, as shown further down; for a unit they give
    // null just as the unknown 21 and -1 do.
    for (int code : {5, 9, 21, -1}) EXPECT_EQ(createItemEffectOnUnit(code, alone), nullptr) << code;
    // Code 2 is the missile blast, on the unit or at the point.
    for (AutonomousObject* blast : {createItemEffectOnUnit(2, alone), createItemEffectAtPoint(2, {0, 0, 0})}) {
        // These two blasts never enter a list, so nothing else would delete them.
        EXPECT_NE(as<HitMissileExplosion>(blast), nullptr);
        delete blast;
    }
    // Code 12 makes a marker in the table above, so the null here comes from the subject, which
    // names no unit.
    EXPECT_EQ(createItemEffectOnUnit(12, {}), nullptr);
    // At a point.
    for (const auto& [code, flares] : {std::pair{5, 3u}, std::pair{9, 6u}}) {
        list.add(createItemEffectAtPoint(code, {0, 0, 0}));
        list.takeAdded();
        // The list is not cleared between the two codes, so during the second round the first
        // effect and its flares are updated again. The count of one below therefore also requires
        // that they add nothing more.
        list.update(0.1f);
        const std::vector<AutonomousObject*> added = list.takeAdded();
        ASSERT_EQ(added.size(), 1u);
        ASSERT_NE(as<LoopExplosionFx>(added[0]), nullptr);
        EXPECT_EQ(as<LoopExplosionFx>(added[0])->billboards().size(), flares) << code;
    }
    EXPECT_EQ(createItemEffectAtPoint(12, {0, 0, 0}), nullptr);
    // The repair family's tables.
    SparePartsEffect spare(&units[0]);
    // Fills the tables directly, without a list or an update, so the numbers can be read before
    // any part is made from them.
    spare.makeParams();
    EXPECT_EQ(spare.lines().count, 50);
    EXPECT_EQ(spare.gathering().count, 200);
    RecoveryHitPoint recovery(&units[0]);
    recovery.makeParams();
    EXPECT_EQ(recovery.gathering().count, 170);
    AidEffect aid(&units[0]);
    aid.makeParams();
    EXPECT_EQ(aid.lines().count, 30);
    EXPECT_EQ(aid.gathering().count, 140);
    EXPECT_EQ(aid.lines().colour, D3DCOLOR_ARGB(255, 113, 205, 255));
}

// A single step of a whole second passes every start time up to there at once. The parts must
// still come out in timeline order, none skipped because the step jumped over its moment.
TEST_F(ItemEffects, ABoostsFirstUpdateOfOneSecondStartsItsRingsSparksAndLinesInOrder) {
    ItemEffectSubject subject;
    subject.unit = &units[0];
    subject.boostLevel = 40;
    const Kinds added = firstUpdate(createItemEffectOnUnit(4, subject), 1.0f);
    const Kinds expected = {"closing-ring", "burst-ring", "particles",    "particles",
                            "speed-up",     "boost-sparks", "boost-lines", "particles"};
    EXPECT_EQ(added, expected);
}

// Follows three effects on one clock up to their common end at 10 s, then times how long the
// counter's sphere outlives it.
TEST_F(ItemEffects, TheBoostCounterAndSpiritFadeTheirVisualsAtTenSeconds) {
    auto* boost = new BoostItemEffect(&units[0], 40);
    auto* counter = new CounterFx(&units[0]);
    // 6000 / 50 would be 120; the limit makes it 100, the magnitude expected of the cloud below.
    auto* spirit = new IndomitableSpilitFx(&units[0], indomitableValueOf(6000));
    // The list type is spelled out because three different pointer types give the compiler no
    // common element type to deduce.
    for (AutonomousObject* effect : std::initializer_list<AutonomousObject*>{boost, counter, spirit}) list.add(effect);
    // The visuals are fetched after these two steps, which put the clock at 1 s, and not straight
    // after construction.
    list.update(0.5f);
    list.update(0.5f);
    AbstractUnitEffect* shell = counter->visual();
    AbstractUnitEffect* cloud = spirit->visual();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getMagnitude(), 100);
    // A weak handle watches the sphere without keeping it alive, so its end can be noticed without
    // touching a deleted object.
    const std::weak_ptr<SphereEffect> sphere = shell->shell(0)->handle();
    // 1 s so far plus 89 steps of 0.1 s gives 9.9 s, just short of the end.
    for (int i = 0; i < 89; ++i) list.update(0.1f);  // 9.9 s
    EXPECT_FALSE(counter->isFinished());
    EXPECT_FALSE(shell->isFinished());
    float sinceFade = 0;
    // Small steps locate the end to about a hundredth of a second. The bound of 1 s stops the loop
    // if the counter never finishes.
    while (!counter->isFinished() && sinceFade < 1) {
        list.update(0.01f);
        sinceFade += 0.01f;
    }
    // From 9.9 s to 10 s is 0.1 s; the tolerance covers one step and the rounding of the many
    // added floats.
    EXPECT_NEAR(sinceFade, 0.1f, 0.015f);
    EXPECT_TRUE(boost->isFinished());
    EXPECT_TRUE(spirit->isFinished());
    EXPECT_TRUE(shell->isFinished());
    // The shell then takes its own 2 s.
    float fading = 0;
    while (!sphere.expired() && fading < 5) {
        list.update(0.01f);
        fading += 0.01f;
    }
    EXPECT_NEAR(fading, 2, 0.03f);
}

// Covers the upper limit, the plain division (2500 / 50 = 50) and the lower limit, where -300 / 50
// = -6 becomes 0. The last line gives the level 40 that the boost tests use.
TEST_F(ItemEffects, TheSpiritsValueIsAFiftiethOfTheItemsLimitedToAHundred) {
    EXPECT_FLOAT_EQ(indomitableValueOf(6000), 100);
    EXPECT_FLOAT_EQ(indomitableValueOf(2500), 50);
    EXPECT_FLOAT_EQ(indomitableValueOf(-300), 0);
    EXPECT_FLOAT_EQ(boostLevelOf(160), 40);
}

TEST_F(ItemEffects, TheSquadRingCirclesTheGroupsMeanThreeAboveItsHighestUnit) {
    // Created at full size, since growing the vector later could move the units and leave the
    // pointers collected below dangling.
    std::vector<FakeCommandUnit> many(8);
    for (size_t i = 0; i < many.size(); ++i)
        many[i].position = {static_cast<float>(i) * 10, static_cast<float>(i % 3), -static_cast<float>(i) * 4};
    struct Case {
        std::vector<ICommandUnit*> group;
        D3DXVECTOR3 centre;
        float top;
    };
    std::vector<ICommandUnit*> eight;
    for (FakeCommandUnit& u : many) eight.push_back(&u);
    // For three units the flames lie at height 10 + 3 = 13 round (10, 20). For eight, x averages
    // 70 / 8 x 4 = 35, z averages -14 and the top is 2, so the height is 5. The y of each centre
    // is not compared.
    const Case cases[] = {{{&units[0]}, {0, 0, 0}, 0},
                          {{&units[0], &units[1], &units[2]}, {10, 0, 20}, 10},
                          {eight, {35, 0, -14}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.size());
        const std::vector<D3DXVECTOR3> points = ButaiNoKizunaEffect::flamePoints(c.group);
        ASSERT_EQ(points.size(), 240u);
        for (const D3DXVECTOR3& p : points) {
            // Distance is measured in the horizontal plane alone; the height has its own check.
            EXPECT_NEAR(std::hypot(p.x - c.centre.x, p.z - c.centre.z), 35, 1e-3f);
            EXPECT_FLOAT_EQ(p.y, c.top + 3);
        }
    }
    // The scenario refills one array for each squad-bond effect it makes.
    std::vector<ICommandUnit*> shared = {&units[0]};
    // Each effect must copy the group while being constructed. The array is refilled for the
    // second and emptied before the first update, so an effect that merely referred to it would
    // find no units by then.
    auto* first = new ButaiNoKizunaEffect(shared);
    shared = {&units[2]};
    auto* second = new ButaiNoKizunaEffect(shared);
    shared.clear();
    list.add(first);
    list.add(second);
    list.update(0.1f);
    std::vector<float> ringCentresZ;
    for (AutonomousObject* o : list.takeAdded())
        if (auto* flames = as<FlameFx>(o)) {
            float z = 0;
            // Points spread evenly round a circle cancel out, so the mean z of the 240 flames is
            // close to the ring's centre: 0 for the first unit, 60 for the third.
            for (const BillboardParticle& b : flames->billboards()) z += b.position.z;
            ringCentresZ.push_back(z / 240);
        }
    ASSERT_EQ(ringCentresZ.size(), 2u);
    EXPECT_NEAR(ringCentresZ[0], 0, 2);
    EXPECT_NEAR(ringCentresZ[1], 60, 2);
    // An empty group ends with nothing to show.
    EXPECT_TRUE(firstUpdate(new ButaiNoKizunaEffect({})).empty());
}

// The unit stands away from the world origin, so a target of (0, 0) cannot simply be its position.
// Both markers are still made.
TEST_F(ItemEffects, WithoutADeviceTheSnipeTargetIsTheScreenOrigin) {
    auto* snipe = new SnipeFx(&units[1]);
    EXPECT_EQ(firstUpdate(snipe), (Kinds{"marker", "marker"}));
    EXPECT_EQ(snipe->target(), D3DXVECTOR2(0, 0));
}

// ---------------------------------------------------------------- drawing

namespace {

class ItemEffectDraw : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        seedEffectRandom(9);
    }
    FakeCommandUnit units[3];
};

}  // namespace

TEST_F(ItemEffectDraw, TheFlameRingOfAGroupOfThreeEnclosesThemSeenFromAbove) {
    // Every picture is plain white, so a drawn flame shows up as lit pixels on the black
    // background.
    StatusArt art([this](const char*, size_t) {
        return std::make_unique<AdoptedTexture>(
            d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
    });
    // The mean of the three is the origin and the highest is at 0, which puts the ring at height
    // 3. The units are at most about 11.2 from the centre, well inside the radius of 35.
    units[0].position = {-10, 0, 0};
    units[1].position = {10, 0, 5};
    units[2].position = {0, 0, -5};
    // Looking straight down, the usual up vector (0, 1, 0) would be parallel to the view and give
    // no valid camera, so z serves as up.
    lookAt({0, 200, 0}, {0, 0, 0}, {0, 0, 1});
    QZCommonLib::AutonomousObjectList list(8);
    list.add(new ButaiNoKizunaEffect({&units[0], &units[1], &units[2]}));
    // The first step makes the flames, the second ages them.
    list.update(0.1f);
    list.update(1.0f);  // every flame past its delay
    list.flush();
    clear(0xFF000000);
    list.drawTranslucentAll();
    const std::vector<D3DCOLOR> image = pixels();
    // Lit on the circle of radius 35 round (0, 3, 0) all the way round, dark
    // at its middle where the units stand.
    int litRound = 0;
    for (int k = 0; k < 16; ++k) {
        // Sixteen steps of an eighth of pi, 22.5 degrees each, make one full turn.
        const float a = static_cast<float>(k) * 3.14159265f / 8;
        litRound += lit(at(image, project({35 * std::sin(a), 3, 35 * std::cos(a)}))) ? 1 : 0;
    }
    // Two of the sixteen samples may fall into gaps between flames.
    EXPECT_GE(litRound, 14);
    for (const FakeCommandUnit& u : units) EXPECT_FALSE(lit(at(image, project(u.position))));
    list.clear();
}

TEST_F(ItemEffectDraw, TheSnipeBracketsSlideOntoTheUnitsScreenPositionAndTheRightOneGrows) {
    StatusArt art([this](const char*, size_t) {
        return std::make_unique<AdoptedTexture>(
            d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
    });
    // Both positions are set alike, so the expected point is the same whichever of them the effect
    // reads.
    units[0].position = units[0].drawnPosition = {5, -3, 0};
    RecordingList recorder;
    auto* snipe = new SnipeFx(&units[0]);
    recorder.add(snipe);
    recorder.takeAdded();
    recorder.update(0.01f);
    // The brackets aim at a point 12 above the unit, projected to the screen.
    const D3DXVECTOR2 expected = project(units[0].position + D3DXVECTOR3(0, 12, 0));
    EXPECT_NEAR(snipe->target().x, expected.x, 0.5f);
    EXPECT_NEAR(snipe->target().y, expected.y, 0.5f);
    std::vector<ScreenMarkerFx*> brackets;
    for (AutonomousObject* o : recorder.takeAdded()) brackets.push_back(as<ScreenMarkerFx>(o));
    ASSERT_EQ(brackets.size(), 2u);
    recorder.flush();
    // One update of 0.01 s into their slide.
    EXPECT_NEAR(brackets[0]->placed().centre.x, expected.x - 250, 5);
    EXPECT_NEAR(brackets[1]->placed().centre.x, expected.x + 250, 5);
    // The item flip-books last 1 s: the slide ends at 0.66 s.
    for (int i = 0; i < 70; ++i) recorder.update(0.01f);
    recorder.flush();
    EXPECT_NEAR(brackets[0]->placed().centre.x, expected.x, 0.5f);
    EXPECT_NEAR(brackets[1]->placed().centre.x, expected.x, 0.5f);
    EXPECT_NEAR(brackets[0]->placed().width, 256, 0.5f);
    // The left bracket keeps its width while the right one must already exceed 307.2.
    EXPECT_GT(brackets[1]->placed().width, 256 * 1.2f);
    clear(0xFF000000);
    // The brackets are drawn in the optional pass, unlike the flames, which belong to the
    // translucent one.
    recorder.drawOptionalAll();
    EXPECT_TRUE(lit(at(pixels(), expected)));
    recorder.clear();
}

// With times of 0 there is no span to divide the elapsed time by. The brackets must take their end
// state directly, centred on the target and with finite sizes, instead of starting 250 pixels
// away.
TEST_F(ItemEffectDraw, WithoutItsFrameTablesTheSnipeBracketsSitOnTheTargetAtOnce) {
    StatusArt art([this](const char*, size_t) {
        return std::make_unique<AdoptedTexture>(
            d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
    });
    art.store().itemAnimations.erase(9);  // slide and total times 0
    units[0].position = units[0].drawnPosition = {0, 0, 0};
    RecordingList recorder;
    auto* snipe = new SnipeFx(&units[0]);
    recorder.add(snipe);
    recorder.takeAdded();
    recorder.update(0.01f);
    std::vector<ScreenMarkerFx*> brackets;
    for (AutonomousObject* o : recorder.takeAdded()) brackets.push_back(as<ScreenMarkerFx>(o));
    ASSERT_EQ(brackets.size(), 2u);
    // Both end at their first update (a flip-book of no length); the last
    // snapshot before the flush that deletes them places them.
    for (ScreenMarkerFx* bracket : brackets) bracket->onSnapshot();
    for (ScreenMarkerFx* bracket : brackets) {
        EXPECT_FLOAT_EQ(bracket->placed().centre.x, snipe->target().x);
        EXPECT_FLOAT_EQ(bracket->placed().centre.y, snipe->target().y);
        EXPECT_TRUE(std::isfinite(bracket->placed().width));
    }
    // 256 x 1.5 = 384 is the right bracket's width at the end of its growth.
    EXPECT_FLOAT_EQ(brackets[1]->placed().width, 256 * 1.5f);
    recorder.clear();
}
