// The bullet-hit managers' timelines and the spark pieces they spawn: what
// comes at the first update and what once 0.05 s have passed, in order; the
// spark parameters of both kinds; the art each piece takes (the beam's by the
// shooter's side); and the pieces that make nothing when their set is short.
#include "EffectScene.h"
#include "HitArt.h"
#include "tests/support/GameDoubles.h"

#include "game/3DEffect/BeamRifleHitBeam.h"
#include "game/3DEffect/BulletHitFxManager.h"
#include "game/3DEffect/BulletHitSparks.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/MachineGunHitExplosion.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

using QZCommonLib::AutonomousObject;

const D3DXVECTOR3 kHit(10, 5, 20);
const D3DXVECTOR3 kVelocity(0, 0, 300);  // the bullet flew along +z

// The kinds of what was added, by name.
std::vector<std::string> kinds(const std::vector<AutonomousObject*>& objects) {
    // The casts are tried from the top, and the first that fits names the object. A kind not
    // listed here falls back to its typeid name, so an unexpected object shows up in the compared
    // list instead of being dropped.
    std::vector<std::string> names;
    for (AutonomousObject* o : objects) {
        if (as<MachineGunHitSpark>(o)) names.push_back("machine-gun sparks");
        else if (as<MachineGunHitExplosion>(o)) names.push_back("machine-gun flash");
        else if (as<BeamRifleHitSpark>(o)) names.push_back("beam sparks");
        else if (as<BeamRifleHitBeam>(o)) names.push_back("beam flash");
        else if (as<SparkBillboardEffect>(o)) names.push_back("spark burst");
        else names.push_back(typeid(*o).name());
    }
    return names;
}

// What a piece adds to a list of its own at its first update.
std::vector<AutonomousObject*> spawnedBy(AutonomousObject* piece, RecordingList& list) {
    // Adding the piece puts it in the list's record as well, so the first takeAdded() empties that
    // record. What the second one returns is then only what the piece itself spawned during the
    // update. Callers keep the list alive for as long as they read the returned pointers.
    list.add(piece);
    list.takeAdded();
    list.update(0.02f);
    return list.takeAdded();
}

template <class Spark>
float speedOf(AutonomousObject* o) {
    // Reads the lower bound of the speed, which is the speed handed to the piece's constructor;
    // the random share on top of it is in speedRange.
    return as<Spark>(o)->params().speedMin;
}

// Members are destroyed in reverse order, so the list goes first, then the units that the hit
// records point to, and the art last.
class HitTimeline : public ::testing::Test {
protected:
    // Three machine-gun and four beam pictures are the smallest sets with which every piece here
    // finds its art: machine-gun sparks take index 2, and beam sparks of a side 0 shooter take
    // index 3.
    HitArt art{3, 4};
    FakeCommandUnit shooter{0}, target{1};
    RecordingList list;
};

using Strings = std::vector<std::string>;

}  // namespace

// ---------------------------------------------------------------- timelines

TEST_F(HitTimeline, MachineGunAtATenthOfASecondAddsSlowSparksFlashAndFastSparksThenEnds) {
    seedEffectRandom(11);
    MachineGunHitFxManager manager(&shooter, &target, nullptr, kHit, kVelocity);
    EXPECT_FALSE(manager.isFinished());
    // One long step passes 0.05 s at once. The delayed slow sparks are then added ahead of the
    // flash and the fast sparks of the first update, and the manager has nothing left to do.
    manager.update(list, 0.1f);
    const std::vector<AutonomousObject*> added = list.takeAdded();
    ASSERT_EQ(kinds(added), (Strings{"machine-gun sparks", "machine-gun flash", "machine-gun sparks"}));
    EXPECT_TRUE(manager.isFinished());
    // Slow ones at (1 + u) x 15, fast ones at 60 + 30 u.
    EXPECT_GT(speedOf<MachineGunHitSpark>(added[0]), 15);
    // The random u lies above 0 and reaches at most 1, hence the open lower and closed upper
    // bounds. With u = 0.5 the slow speed is 22.5 and the fast one 75; the two ranges never meet,
    // so speed alone tells which sparks came first.
    EXPECT_LE(speedOf<MachineGunHitSpark>(added[0]), 30);
    EXPECT_GT(speedOf<MachineGunHitSpark>(added[2]), 60);
    EXPECT_LE(speedOf<MachineGunHitSpark>(added[2]), 90);
    for (AutonomousObject* o : {added[0], added[2]}) {
        // The base count is 15 and the random extra at most a third of it: 15 + 5 = 20.
        EXPECT_GE(as<MachineGunHitSpark>(o)->params().sparkCount, 15);
        EXPECT_LE(as<MachineGunHitSpark>(o)->params().sparkCount, 20);
    }
}

// With short steps the order turns round: the flash and fast sparks come at 0.02 s, nothing at
// 0.04 s, and the slow sparks at 0.06 s, the first update past 0.05 s.
TEST_F(HitTimeline, MachineGunAtFiftiethsSendsTheSlowSparksAtTheThirdUpdate) {
    MachineGunHitFxManager manager(&shooter, &target, nullptr, kHit, kVelocity);
    manager.update(list, 0.02f);
    EXPECT_EQ(kinds(list.takeAdded()), (Strings{"machine-gun flash", "machine-gun sparks"}));
    EXPECT_FALSE(manager.isFinished());
    manager.update(list, 0.02f);
    EXPECT_TRUE(list.takeAdded().empty());
    EXPECT_FALSE(manager.isFinished());
    manager.update(list, 0.02f);  // timer 0.06
    const std::vector<AutonomousObject*> added = list.takeAdded();
    ASSERT_EQ(kinds(added), (Strings{"machine-gun sparks"}));
    EXPECT_LE(speedOf<MachineGunHitSpark>(added[0]), 30);
    EXPECT_TRUE(manager.isFinished());
}

TEST_F(HitTimeline, BeamRifleFollowsTheSameTimelineWithItsOwnPieces) {
    BeamRifleHitFxManager late(&shooter, &target, nullptr, kHit, kVelocity);
    late.update(list, 0.1f);
    std::vector<AutonomousObject*> added = list.takeAdded();
    ASSERT_EQ(kinds(added), (Strings{"beam sparks", "beam sparks", "beam flash"}));
    // Beam speeds have no random share, so they are compared exactly: 40 for the delayed sparks,
    // 80 for those of the first update.
    EXPECT_EQ(speedOf<BeamRifleHitSpark>(added[0]), 40);
    EXPECT_EQ(speedOf<BeamRifleHitSpark>(added[1]), 80);
    EXPECT_TRUE(late.isFinished());

    BeamRifleHitFxManager early(&shooter, &target, nullptr, kHit, kVelocity);
    // Both updates run before the record is taken, so a first-update piece added a second time at
    // 0.04 s would show up in the comparison.
    for (int i = 0; i < 2; ++i) early.update(list, 0.02f);
    added = list.takeAdded();
    ASSERT_EQ(kinds(added), (Strings{"beam sparks", "beam flash"}));
    EXPECT_EQ(speedOf<BeamRifleHitSpark>(added[0]), 80);
    EXPECT_FALSE(early.isFinished());
    early.update(list, 0.02f);
    EXPECT_EQ(kinds(list.takeAdded()), (Strings{"beam sparks"}));
    EXPECT_TRUE(early.isFinished());
}

TEST_F(HitTimeline, EveryPieceGetsTheManagersHitRecord) {
    int weapon = 0;  // any address: the record is only passed on
    const auto* spec = reinterpret_cast<const WeaponSpec*>(&weapon);
    MachineGunHitFxManager manager(&shooter, &target, spec, kHit, kVelocity);
    EXPECT_EQ(manager.hitInfo().shooter, &shooter);
    EXPECT_EQ(manager.hitInfo().target, &target);
    EXPECT_EQ(manager.hitInfo().weapon, spec);
    EXPECT_EQ(manager.hitInfo().position, kHit);
    // The record keeps the bullet's velocity as it is, length 300 included; the spark pieces
    // reverse and normalize it for themselves.
    EXPECT_EQ(manager.hitInfo().direction, kVelocity);
    manager.update(list, 0.1f);
    const std::vector<AutonomousObject*> added = list.takeAdded();
    ASSERT_EQ(added.size(), 3u);
    // The flash's puffs lie round the hit point.
    for (const D3DXVECTOR3& puff : as<MachineGunHitExplosion>(added[1])->puffs())
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(puff[axis] - kHit[axis]), 2);
}

// ---------------------------------------------------------------- spark pieces

TEST_F(HitTimeline, SparkPiecesFlyBackTowardTheShooterWithTheirKindsParameters) {
    const HitEffectInfo info{&shooter, &target, nullptr, kHit, kVelocity};
    // Spread, scatter and spark count are drawn anew for each piece, so the ranges are checked
    // over twenty pairs.
    for (int round = 0; round < 20; ++round) {
        const MachineGunHitSpark mg(info, 50, 15);
        const SparkParam& m = mg.params();
        // The velocity (0, 0, 300) reversed and brought to length 1 gives (0, 0, -1).
        EXPECT_EQ(m.baseDirection, D3DXVECTOR3(0, 0, -1));
        EXPECT_EQ(m.speedMin, 50);
        // The speed range is a fifth of the base speed: 50 / 5 = 10 here, and 40 / 5 = 8 for the
        // beam sparks below.
        EXPECT_FLOAT_EQ(m.speedRange, 10);
        EXPECT_EQ(m.widthMin, 3);
        EXPECT_EQ(m.widthRange, 3);
        EXPECT_EQ(m.lengthMin, 1.5f);
        EXPECT_EQ(m.lengthRange, 2);
        EXPECT_GT(m.spread, 0.1f);
        // The small allowance covers float rounding when the random draw is at its top.
        EXPECT_LE(m.spread, 0.4f + 1e-6f);
        EXPECT_GT(m.scatter, 0.3f);
        EXPECT_LE(m.scatter, 0.6f + 1e-6f);
        EXPECT_TRUE(m.gravity && m.additive && m.streaks);
        EXPECT_FALSE(m.relative);
        EXPECT_EQ(m.gravityScale, 1);
        EXPECT_EQ(m.shrinkMin + m.shrinkRange + m.shrinkStart, 0);

        const BeamRifleHitSpark beam(info, 40, 19);
        const SparkParam& b = beam.params();
        EXPECT_EQ(b.baseDirection, D3DXVECTOR3(0, 0, -1));
        EXPECT_GE(b.sparkCount, 19);
        EXPECT_LE(b.sparkCount, 25);  // a third more at most
        EXPECT_FLOAT_EQ(b.speedRange, 8);
        EXPECT_EQ(b.widthMin, 5);
        EXPECT_EQ(b.widthRange, 5);
        EXPECT_EQ(b.lengthMin, 2.5f);
        EXPECT_EQ(b.lengthRange, 6);
        EXPECT_GT(b.spread, 0.5f);
        EXPECT_LE(b.spread, 1.5f);
        EXPECT_EQ(b.scatter, 1);
        EXPECT_EQ(b.gravityScale, 0.2f);
        EXPECT_FALSE(b.relative);
    }
    // A bullet that did not move gives no base direction.
    const MachineGunHitSpark still({&shooter, &target, nullptr, kHit, {0, 0, 0}}, 50, 15);
    // Compared with an exact zero vector, so a NaN from dividing by a length of zero would fail
    // here.
    EXPECT_EQ(still.params().baseDirection, D3DXVECTOR3(0, 0, 0));
}

TEST_F(HitTimeline, ASparkPieceHandsItsSparksToABurstAtItsFirstUpdateAndEnds) {
    const HitEffectInfo info{&shooter, &target, nullptr, kHit, kVelocity};
    list.add(new MachineGunHitSpark(info, 50, 15));
    list.add(new BeamRifleHitSpark(info, 40, 10));
    // Drops the two pieces from the record, leaving only their bursts to be taken after the
    // update.
    list.takeAdded();
    list.update(0.02f);
    const std::vector<AutonomousObject*> bursts = list.takeAdded();
    ASSERT_EQ(kinds(bursts), (Strings{"spark burst", "spark burst"}));
    const auto* mg = as<SparkBillboardEffect>(bursts[0]);
    EXPECT_GE(mg->sparks().size(), 15u);
    EXPECT_EQ(mg->animation()->frames().size(), HitArt::store().mcg02Frames.size());
    EXPECT_EQ(mg->animation()->totalLength(), 0.5f);
    EXPECT_EQ(mg->animation()->sheets().at(0).cellCount, 16);
    EXPECT_FALSE(mg->animation()->swapUv());
    // Sparks start round the hit point.
    for (const Spark& s : mg->sparks())
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(s.startPosition[axis] - kHit[axis]), 0.4f + 1e-5f);
    EXPECT_EQ(as<SparkBillboardEffect>(bursts[1])->animation()->totalLength(), 0.5f);
    // Both pieces are finished and never run again; the bursts live on.
    list.update(0.02f);
    // The list still updates the bursts here, so this also shows that a burst adds no objects of
    // its own in that step.
    EXPECT_TRUE(list.takeAdded().empty());
}

TEST_F(HitTimeline, PiecesWhoseSetIsTooShortMakeNothing) {
    const HitEffectInfo side0{&shooter, &target, nullptr, kHit, kVelocity};
    FakeCommandUnit sideOneShooter{1};
    const HitEffectInfo side1{&sideOneShooter, &target, nullptr, kHit, kVelocity};
    struct Case {
        const char* name;
        size_t mcg, bmrf;
        // Making the piece is put off until the loop calls this, so that it is constructed with
        // the case's short set in place and not with the fixture's full one.
        std::function<AutonomousObject*()> make;
        bool makesSparks;
    };
    // Each limit is tried from both sides or just below it. Machine-gun sparks need index 2, so 3
    // pictures do and 2 don't; beam sparks need index 3 for side 0, so 3 pictures are one short,
    // and index 1 for side 1, so 2 are enough.
    const Case cases[] = {
        {"machine gun, 2 pictures", 2, 4, [&] { return new MachineGunHitSpark(side0, 50, 15); }, false},
        {"machine gun, 3 pictures", 3, 4, [&] { return new MachineGunHitSpark(side0, 50, 15); }, true},
        {"beam side 0, 3 pictures", 3, 3, [&] { return new BeamRifleHitSpark(side0, 40, 10); }, false},
        {"beam side 1, 2 pictures", 3, 2, [&] { return new BeamRifleHitSpark(side1, 40, 10); }, true},
        {"beam side 1, 1 picture", 3, 1, [&] { return new BeamRifleHitSpark(side1, 40, 10); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HitArt shortArt(c.mcg, c.bmrf);
        RecordingList pieces;
        EXPECT_EQ(spawnedBy(c.make(), pieces).size(), c.makesSparks ? 1u : 0u);
    }
    // The flashes: without their pictures they end at once.
    HitArt noPictures(1, 0);
    // One machine-gun picture is one short of the two this flash uses, and the beam flash of side
    // 1 lacks even entry 0. Both live on the stack and are updated directly, never added to the
    // list.
    MachineGunHitExplosion flash(side0);
    BeamRifleHitBeam beam(side1);
    flash.update(list, 0.01f);
    beam.update(list, 0.01f);
    EXPECT_TRUE(flash.isFinished());
    EXPECT_TRUE(beam.isFinished());
}

// ---------------------------------------------------------------- art by side

namespace {

// Entry i of a set is a picture of its own, so the sheets tell which was taken.
class HitPictures : public EffectScene {
protected:
    void SetUp() override {
        // The base set-up comes first because the texture maker below needs its device.
        EffectScene::SetUp();
        // All the textures are plain white; the tests compare their pointers, not their pixels.
        art = std::make_unique<HitArt>(3, 4, [this](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8,
                                                                           [](UINT, UINT) { return kWhite; }));
        });
    }
    void TearDown() override {
        // The textures are let go before the base class takes down the scene they were made in.
        art.reset();
        EffectScene::TearDown();
    }

    IDirect3DTexture9* entryTexture(EffectTextureSet& set, size_t index) { return set.texture(index); }

    std::unique_ptr<HitArt> art;
    FakeCommandUnit target{0};
};

}  // namespace

TEST_F(HitPictures, BeamPiecesTakeTheirPictureByTheShootersSide) {
    PowderMagazine& store = HitArt::store();
    struct Case {
        int32_t side;
        size_t sparkEntry, flashEntry;
    };
    // Side 1 takes entries 1 and 0, the others 3 and 1. Side 2 is there to show that the choice
    // hangs on being side 1, not on being side 0.
    for (const Case& c : {Case{1, 1, 0}, Case{0, 3, 1}, Case{2, 3, 1}}) {
        SCOPED_TRACE(c.side);
        FakeCommandUnit shooter(c.side);
        const HitEffectInfo info{&shooter, &target, nullptr, kHit, kVelocity};
        RecordingList pieces;
        const std::vector<AutonomousObject*> bursts = spawnedBy(new BeamRifleHitSpark(info, 40, 10), pieces);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(as<SparkBillboardEffect>(bursts[0])->animation()->sheets().at(0).texture,
                  entryTexture(store.bmrfTextures, c.sparkEntry));
        // The flash is never updated: it has already chosen its picture when it is constructed.
        const BeamRifleHitBeam flash(info);
        EXPECT_EQ(flash.flipBook().sheets().at(0).texture, entryTexture(store.bmrfTextures, c.flashEntry));
    }
}

TEST_F(HitPictures, MachineGunPiecesTakeTheThirdPictureAndTheFirstTwo) {
    PowderMagazine& store = HitArt::store();
    FakeCommandUnit shooter(1);
    const HitEffectInfo info{&shooter, &target, nullptr, kHit, kVelocity};
    RecordingList pieces;
    const std::vector<AutonomousObject*> bursts = spawnedBy(new MachineGunHitSpark(info, 40, 10), pieces);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(as<SparkBillboardEffect>(bursts[0])->animation()->sheets().at(0).texture,
              entryTexture(store.mcgTextures, 2));
    const MachineGunHitExplosion flash(info);
    // Stops the test before the two sheets are indexed; their order matters, picture 0 first and
    // then picture 1.
    ASSERT_EQ(flash.flipBook().sheets().size(), 2u);
    EXPECT_EQ(flash.flipBook().sheets()[0].texture, entryTexture(store.mcgTextures, 0));
    EXPECT_EQ(flash.flipBook().sheets()[1].texture, entryTexture(store.mcgTextures, 1));
}
