// The shared muzzle animations: built once however often and from however
// many threads load is called, built again after unload, and with a short
// set the animations it can build while the others stay empty.
#include "ShotArt.h"

#include "game/3DEffect/MuzzleShareResource.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

MuzzleShareResource& shared() { return *MuzzleShareResource::getInstance(); }

}  // namespace

TEST(MuzzleShareResource, LoadBuildsOnceAndAgainAfterUnload) {
    ShotArt art;
    shared().load();
    ASSERT_TRUE(shared().isLoaded());
    UvAnimation* fire = shared().fire9();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->frames().size(), 2u);
    EXPECT_EQ(shared().fire8()->frames().size(), 1u);
    EXPECT_FLOAT_EQ(shared().graySmokeAnimation()->totalLength(), ShotArt::kGraySmokeLength);
    EXPECT_FLOAT_EQ(shared().whiteSmokeAnimation()->totalLength(), ShotArt::kWhiteSmokeLength);
    EXPECT_EQ(shared().fire9()->sheets().at(0).cellCount, 16);

    // A second load keeps what the first built.
    HitArt::store().muzzleFire09Frames = {{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}};
    shared().load();
    EXPECT_EQ(shared().fire9(), fire);
    EXPECT_EQ(shared().fire9()->frames().size(), 2u);

    shared().unload();
    EXPECT_FALSE(shared().isLoaded());
    EXPECT_EQ(shared().fire8(), nullptr);
    EXPECT_EQ(shared().fire9(), nullptr);
    EXPECT_EQ(shared().graySmokeAnimation(), nullptr);
    EXPECT_EQ(shared().whiteSmokeAnimation(), nullptr);
    shared().load();
    ASSERT_NE(shared().fire9(), nullptr);
    EXPECT_EQ(shared().fire9()->frames().size(), 3u);
}

TEST(MuzzleShareResource, AShortSetLeavesItsAnimationsEmptyAndTheResourceLoaded) {
    // Fire 0..8 only, no smoke.
    ShotArt art(9, 0);
    EXPECT_NO_THROW(shared().load());
    EXPECT_TRUE(shared().isLoaded());
    EXPECT_EQ(shared().fire8()->frames().size(), 1u);
    for (const UvAnimation* empty : {shared().fire9(), shared().graySmokeAnimation(), shared().whiteSmokeAnimation()}) {
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->sheets().empty());
        EXPECT_EQ(empty->totalLength(), 0);
    }
}

TEST(ThreadedMuzzleShareResource, LoadsFromSeveralThreadsBuildOnceAndEachSeesAllFour) {
    ShotArt art;
    constexpr int kThreads = 4;
    std::vector<const UvAnimation*> seen(kThreads * 4);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&seen, t] {
            shared().load();
            seen[t * 4] = shared().fire8();
            seen[t * 4 + 1] = shared().fire9();
            seen[t * 4 + 2] = shared().graySmokeAnimation();
            seen[t * 4 + 3] = shared().whiteSmokeAnimation();
            // Complete when seen: the frames are there.
            EXPECT_GT(seen[t * 4 + 3]->totalLength(), 0);
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(seen[t * 4 + i], nullptr);
            EXPECT_EQ(seen[t * 4 + i], seen[i]);
        }
}
