// The slab allocator behind every self-updating object: blocks carved from
// 8 MiB chunks, with a free list per block size, so that the many small,
// short-lived effect objects never reach the general heap.
#pragma once

#include "commonlib/base/CriticalSection.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>

namespace QZCommonLib {

class CacheAllocator {
public:
    // Bytes of one chunk taken from the general heap.
    static constexpr std::size_t kChunkSize = 8u * 1024u * 1024u;
    // Every payload starts on this boundary: a block is a 16-byte header and a
    // payload of a multiple of 16 bytes, and chunks start aligned, so objects
    // holding pointers or doubles are correctly placed.
    static constexpr std::size_t kAlignment = 16;
    static constexpr std::size_t kHeaderSize = 16;
    // The smallest block: the header and one aligned word for the free link.
    static constexpr std::size_t kMinBlockSize = kHeaderSize + kAlignment;

    // Starts the first chunk.
    CacheAllocator();
    // Frees every chunk (last first) and every block still out on the general
    // heap: whatever still lives in them is gone.
    ~CacheAllocator();
    CacheAllocator(const CacheAllocator&) = delete;
    CacheAllocator& operator=(const CacheAllocator&) = delete;

    // A 16-byte aligned payload of at least n bytes, or null when the heap
    // cannot supply a new chunk. A freed block of the same size class is
    // handed out again first. A request whose block would not fit in a chunk
    // is served from the general heap and its block marked so. Thread-safe.
    void* allocate(std::size_t n);
    // Returns a payload from allocate to its class's free list (a general-heap
    // block goes back to the heap). Null is ignored. Thread-safe.
    void deallocate(void* payload);

    // The blocks handed out by allocate and not yet given back. Thread-safe.
    std::size_t blocksOut() const;

    // The size in bytes, header included, of the block that allocate(n) uses.
    static std::size_t blockSize(std::size_t n);

private:
    struct Block;

    Block* carve(std::size_t size);
    bool startChunk();
    void pushFree(Block* block);

    std::uint32_t used_ = 0;  // bytes of the current chunk handed out
    std::uint32_t left_ = 0;  // bytes still free at the end of the current chunk
    std::deque<std::byte*> chunks_;  // the current chunk last
    std::map<std::uint32_t, Block*> freeLists_;  // size class (size / 16) -> head
    std::set<Block*> heapBlocks_;  // blocks too large for a chunk, still out
    std::size_t blocksOut_ = 0;
    CriticalSection lock_;
};

}  // namespace QZCommonLib
