// The shell blast: its three bursts as made at the first update, its end, and
// a blast whose pictures the store lacks.
#include "ExplosionArt.h"

#include "game/3DEffect/GeneralHitExplosion.h"

#include <gtest/gtest.h>

namespace {

const D3DXVECTOR3 kHit(10, 2, -5);
const D3DXVECTOR3 kDown(0, -0.1f, 0);

}  // namespace

TEST(GeneralHitExplosion, MakesSmokeRingAndFlashAtTheFirstUpdateAndEnds) {
    ExplosionArt art;
    RecordingList list;
    auto* blast = new GeneralHitExplosion(nullptr, nullptr, kHit, {3, 0, 4});
    list.add(blast);
    list.takeAdded();
    list.update(0.01f);
    const D3DXVECTOR3 along(0.6f, 0, 0.8f);
    expectBursts(list.added,
                 {{"smoke", kHit, kDown, 2, 24, 10, 6, 30, 15, 30, 15, 30, 30, 5, 6, 2, BurstExpect::kSmoke, 1, 10, 5,
                   7.5f, 1500, false, 1},
                  {"ring", kHit, along, 5, 24, 35, 21, 30, 15, 30, 15, 30, 30, 5, 6, 2, BurstExpect::kSmoke, 0, 10, 5,
                   7.5f, 1500, false, 1},
                  {"flash", kHit, kDown, 2, 3, 1, 0, 225, 25, 281.25f, 31.25f, 25, 12.5f, 1, 10, 1,
                   BurstExpect::kFireSheet, -1, 17.5f, 1, 7.5f, 500, false, 1}});
    EXPECT_TRUE(blast->isFinished());
    // Nothing more on later updates.
    list.takeAdded();
    list.update(0.01f);
    EXPECT_TRUE(list.added.empty());
}

TEST(GeneralHitExplosion, ABurstWithoutItsPictureIsNotMade) {
    // No sixth fire picture: smoke and ring only. No smoke picture: the flash only.
    struct Case {
        size_t smoke, fire, bursts;
    };
    for (const Case& c : {Case{3, 5, 2}, Case{0, 6, 1}, Case{0, 0, 0}}) {
        ExplosionArt art(c.smoke, c.fire);
        RecordingList list;
        auto* blast = new GeneralHitExplosion(nullptr, nullptr, kHit, {0, -1, 0});
        list.add(blast);
        list.update(0.01f);
        EXPECT_EQ(burstsOf(list.added).size(), c.bursts) << c.smoke << " " << c.fire;
        EXPECT_TRUE(blast->isFinished());
    }
}
