#include "commonlib/framework/CacheAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

using QZCommonLib::CacheAllocator;

namespace {

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

constexpr std::size_t kChunk = CacheAllocator::kChunkSize;

}  // namespace

// Block sizes: a 16-byte header and the payload rounded up to 16 bytes, at
// least one payload word (the free link): 1 to 16 bytes take 32-byte blocks.
TEST(CacheAllocator, BlockSizesAndAlignmentOfEveryPayload) {
    struct Case {
        std::size_t request, block;
    };
    const Case cases[] = {{0, 32}, {1, 32}, {4, 32}, {5, 32}, {16, 32}, {17, 48},
                          {32, 48}, {33, 64}, {100, 128}, {4096, 4112}};
    CacheAllocator allocator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(CacheAllocator::blockSize(c.request), c.block);
        // Two blocks carved one after the other lie one block size apart.
        void* first = allocator.allocate(c.request);
        void* second = allocator.allocate(c.request);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(address(first) % 16, 0u);
        EXPECT_EQ(address(second) % 16, 0u);
        EXPECT_EQ(address(second) - address(first), c.block);
        std::memset(first, 0xAB, c.request);
        std::memset(second, 0xCD, c.request);
    }
}

TEST(CacheAllocator, AFreedBlockIsHandedOutAgainForItsSizeClassOnly) {
    CacheAllocator allocator;
    void* a = allocator.allocate(24);  // 48-byte class
    void* b = allocator.allocate(20);
    allocator.deallocate(a);
    allocator.deallocate(b);
    void* other = allocator.allocate(40);  // 64-byte class: carved anew
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
    EXPECT_EQ(allocator.allocate(32), b);  // last freed, first reused
    EXPECT_EQ(allocator.allocate(17), a);
    void* fresh = allocator.allocate(30);
    EXPECT_EQ(address(fresh), address(other) + 64);
    allocator.deallocate(nullptr);  // ignored
}

// When the chunk has room left but too little for a request, the rest becomes
// a free block of its own class and serves a later request of that class.
TEST(CacheAllocator, TheRestOfAFullChunkServesALaterRequestOfItsClass) {
    CacheAllocator allocator;
    void* big = allocator.allocate(kChunk - 64 - 16);  // leaves 64 bytes
    ASSERT_NE(big, nullptr);
    void* next = allocator.allocate(80);  // a 96-byte block: starts a new chunk
    ASSERT_NE(next, nullptr);
    void* rest = allocator.allocate(40);  // a 64-byte block: the old chunk's rest
    EXPECT_EQ(address(rest), address(big) + (kChunk - 64));
    std::memset(rest, 0, 48);
    EXPECT_EQ(address(allocator.allocate(40)), address(next) + 96);  // the rest is used up
}

TEST(CacheAllocator, ABlockOfExactlyAChunkFitsARequestBeyondGoesToTheHeap) {
    CacheAllocator allocator;
    void* small = allocator.allocate(8);
    void* whole = allocator.allocate(kChunk - 16);  // one block fills a new chunk
    ASSERT_NE(whole, nullptr);
    void* huge = allocator.allocate(kChunk);  // larger than a chunk: general heap
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(address(huge) % 16, 0u);
    std::memset(huge, 0x5A, kChunk);  // the whole request is usable
    allocator.deallocate(huge);
    void* another = allocator.allocate(3 * kChunk);
    ASSERT_NE(another, nullptr);
    std::memset(another, 0, 3 * kChunk);  // left out on purpose: freed with the allocator
    // The heap blocks took nothing from the chunks: a small request is carved
    // from a new chunk, as the last one is full.
    void* after = allocator.allocate(8);
    EXPECT_NE(address(after), address(small) + 32);
    EXPECT_EQ(allocator.allocate(std::numeric_limits<std::size_t>::max()), nullptr);
    EXPECT_EQ(allocator.allocate(std::numeric_limits<std::size_t>::max() - 8), nullptr);
}

// Every block handed out counts until it is given back, reused and heap
// blocks alike; null is no block.
TEST(CacheAllocator, CountsTheBlocksOutUntilTheyComeBack) {
    CacheAllocator allocator;
    EXPECT_EQ(allocator.blocksOut(), 0u);
    void* a = allocator.allocate(24);
    void* b = allocator.allocate(200);
    void* huge = allocator.allocate(kChunk);
    EXPECT_EQ(allocator.blocksOut(), 3u);
    allocator.deallocate(a);
    allocator.deallocate(huge);
    allocator.deallocate(nullptr);
    EXPECT_EQ(allocator.blocksOut(), 1u);
    void* again = allocator.allocate(24);  // a's block, reused
    EXPECT_EQ(again, a);
    EXPECT_EQ(allocator.blocksOut(), 2u);
    EXPECT_EQ(allocator.allocate(std::numeric_limits<std::size_t>::max()), nullptr);
    EXPECT_EQ(allocator.blocksOut(), 2u);
    allocator.deallocate(again);
    allocator.deallocate(b);
    EXPECT_EQ(allocator.blocksOut(), 0u);
}

// Blocks made on two threads at once and freed on a third, as effects are made
// on the logic thread and deleted by the main thread: no block is handed out
// twice (each keeps its maker's bytes).
TEST(ThreadedCacheAllocator, BlocksAllocatedOnOneThreadAndFreedOnAnother) {
    CacheAllocator allocator;
    constexpr int kRounds = 2000;
    struct Made {
        unsigned char* p;
        std::size_t n;
    };
    std::vector<Made> made[2];
    std::thread makers[2];
    for (int t = 0; t < 2; ++t) {
        makers[t] = std::thread([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                const std::size_t n = 8 + (i % 7) * 24;
                auto* p = static_cast<unsigned char*>(allocator.allocate(n));
                std::memset(p, t + 1, n);
                if (i % 3 == 0)  // some go back at once and are reused
                    allocator.deallocate(p);
                else
                    made[t].push_back({p, n});
            }
        });
    }
    for (std::thread& maker : makers) maker.join();
    int damaged = 0;
    std::thread freer([&] {
        for (int t = 0; t < 2; ++t)
            for (const Made& m : made[t]) {
                for (std::size_t i = 0; i < m.n; ++i) damaged += m.p[i] != t + 1;
                allocator.deallocate(m.p);
            }
    });
    freer.join();
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(allocator.blocksOut(), 0u);
}
