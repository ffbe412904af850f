#include <commonlib/base/Random.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using QZCommonLib::BasicRandom;
using QZCommonLib::LenearCombinationMethodRandom;

namespace {

// The C run time's rand after srand(seed): state * 214013 + 2531011, bits 16-30.
std::vector<int> crtRand(uint32_t seed, int count) {
    std::vector<int> out;
    uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        state = state * 214013u + 2531011u;
        out.push_back(static_cast<int>((state >> 16) & 0x7FFF));
    }
    return out;
}

}  // namespace

TEST(LenearCombinationMethodRandom, SeededWithZeroContinuesTheRunTimesRandAfterItsFirstCall) {
    const std::vector<int> reference = crtRand(0, 1001);
    // Known values of rand() after srand(0): 38 is the draw the seeding discards.
    ASSERT_EQ(std::vector<int>(reference.begin(), reference.begin() + 4), (std::vector<int>{38, 7719, 21238, 2437}));
    LenearCombinationMethodRandom random(0);
    EXPECT_EQ(random.max(), 0x7FFF);
    for (size_t i = 1; i < reference.size(); ++i) ASSERT_EQ(random.next(), reference[i]) << "draw " << i;

    // Reseeding restarts the sequence.
    random.seed(0);
    EXPECT_EQ(random.next(), 7719);
}

TEST(LenearCombinationMethodRandom, RangedStaysBelowN) {
    // After this seed the two draws of nextReal give 23 bits all set, the
    // largest value: 1 - 2^-46, which must not round up to 1.
    LenearCombinationMethodRandom top(1249578938u);
    const double largest = top.nextReal();
    EXPECT_LT(largest, 1.0);
    EXPECT_GT(largest, 0.9999999);
    top.seed(1249578938u);
    EXPECT_EQ(top.ranged(1 << 20), (1 << 20) - 1);

    LenearCombinationMethodRandom random(12345);
    for (const int n : {1, 2, 7, 100, 32768}) {
        for (int i = 0; i < 20000; ++i) {
            const int v = random.ranged(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    }
}

TEST(BasicRandom, KeepsItsSequenceForOneSeed) {
    // The pack format's keystream: these values are in every scrambled pack
    // written so far, so the generator must never change.
    BasicRandom random(0);
    const std::vector<int> expected = {0x1d50, 0xf81e, 0x1722, 0x502a, 0xcc0e, 0x1fa2, 0x6392, 0xef1f};
    std::vector<int> got;
    for (size_t i = 0; i < expected.size(); ++i) got.push_back(random.next());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(random.max(), 0xFFFF);

    BasicRandom writer(0xC0FFEEu), reader(0xC0FFEEu);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(writer.next(), reader.next());
    reader.seed(0);
    EXPECT_EQ(reader.next(), expected[0]);
}

TEST(BasicRandom, RangedCoversZeroToNAndRangedIndexStaysBelowN) {
    BasicRandom random(7);
    std::set<int> seen, seenIndex;
    for (int i = 0; i < 400000; ++i) {
        const int v = random.ranged(3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen.insert(v);
        seenIndex.insert(random.rangedIndex(3));
    }
    // 3 itself comes only from the draw 0xFFFF: about 6 times in 400000.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(seenIndex, (std::set<int>{0, 1, 2}));
}

TEST(BasicRandom, DrawsAreEvenlySpread) {
    BasicRandom random(99);
    std::vector<int> buckets(16);
    const int draws = 160000;
    for (int i = 0; i < draws; ++i) ++buckets[random.next() >> 12];
    for (const int count : buckets) {
        EXPECT_GT(count, draws / 16 * 9 / 10);
        EXPECT_LT(count, draws / 16 * 11 / 10);
    }
}
