// The machine-gun flash: one to four puffs of 4 to 8 round the hit that rise
// a unit a second for the length of the frame table, and, on the offscreen
// device, a draw that shows the puffs where the last snapshot saw them while
// the logic thread moves them on.
#include "EffectScene.h"
#include "HitArt.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/MachineGunHitExplosion.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const D3DXVECTOR3 kHit(0, 0, 0);

}  // namespace

TEST(MachineGunHitExplosion, OneToFourPuffsRoundTheHitRiseForTheTablesLength) {
    HitArt art(3, 4);
    RecordingList list;
    std::set<size_t> counts;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        seedEffectRandom(seed);
        MachineGunHitExplosion flash({nullptr, nullptr, nullptr, kHit, {0, 0, 1}});
        counts.insert(flash.puffs().size());
        EXPECT_GT(flash.size(), 4);
        EXPECT_LE(flash.size(), 8);
        const std::vector<D3DXVECTOR3> start = flash.puffs();
        for (const D3DXVECTOR3& puff : start)
            for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(puff[axis] - kHit[axis]), 2);
        // The table lasts 1 s.
        for (int i = 0; i < 3; ++i) {
            flash.update(list, 0.25f);
            EXPECT_FALSE(flash.isFinished());
        }
        flash.update(list, 0.25f);
        EXPECT_TRUE(flash.isFinished());
        for (size_t i = 0; i < start.size(); ++i) {
            EXPECT_FLOAT_EQ(flash.puffs()[i].y, start[i].y + 1);
            EXPECT_EQ(flash.puffs()[i].x, start[i].x);
        }
    }
    EXPECT_TRUE(counts.count(1) && counts.count(2) && counts.count(3));
    EXPECT_LE(*counts.rbegin(), 4u);
}

namespace {

class FlashDraw : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        art = std::make_unique<HitArt>(3, 4, [this](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(
                d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
        });
        // One long frame, so the picture stays while the puffs move.
        HitArt::store().mcg00Frames = {{0, 10, 1, 0}};
    }
    void TearDown() override {
        art.reset();
        EffectScene::TearDown();
    }
    std::vector<D3DCOLOR> drawn(MachineGunHitExplosion& flash) {
        clear(0xFF000000);
        flash.drawTranslucent();
        return pixels();
    }

    std::unique_ptr<HitArt> art;
};

}  // namespace

TEST_F(FlashDraw, TheDrawShowsThePuffsOfTheLastSnapshot) {
    RecordingList list;
    MachineGunHitExplosion flash({nullptr, nullptr, nullptr, kHit, {0, 0, 1}});
    flash.update(list, 0.1f);
    flash.onSnapshot();
    const std::vector<D3DCOLOR> before = drawn(flash);
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](D3DCOLOR c) { return lit(c); }));
    // The logic thread moves the puffs 3 units up; the frame still shows the snapshot.
    flash.update(list, 3);
    EXPECT_EQ(drawn(flash), before);
    flash.onSnapshot();
    EXPECT_NE(drawn(flash), before);
}
