#include "commonlib/framework/CacheAllocator.h"


#include <cstring>
#include <limits>
#include <new>
#include <sanitizer/asan_interface.h>  // no-op macros outside the sanitizer build

namespace QZCommonLib {

// A block's header; the payload follows it. A free block keeps the link to the
// next free block of its class in its first payload word.
struct CacheAllocator::Block {
    std::size_t size;  // bytes, header included
    std::size_t fromHeap;  // 1: a request too large for a chunk, on the general heap

    std::byte* payload() { return reinterpret_cast<std::byte*>(this) + kHeaderSize; }
    static Block* of(void* payload) {
        return reinterpret_cast<Block*>(static_cast<std::byte*>(payload) - kHeaderSize);
    }
    Block* link() {
        Block* next;
        std::memcpy(&next, payload(), sizeof next);
        return next;
    }
    void setLink(Block* next) { std::memcpy(payload(), &next, sizeof next); }
};
static_assert(sizeof(void*) <= CacheAllocator::kAlignment && 2 * sizeof(std::size_t) == CacheAllocator::kHeaderSize);

namespace {

constexpr std::align_val_t kAlign{CacheAllocator::kAlignment};

std::uint32_t sizeClass(std::size_t size) {
    return static_cast<std::uint32_t>(size / CacheAllocator::kAlignment);
}

// The sanitizer build poisons what is not handed out, so a use of a freed
// object is reported even though its memory stays in the chunk. The header
// and the free link stay readable for the allocator itself.
void poisonFreePayload(std::byte* payload, std::size_t payloadSize) {
    ASAN_POISON_MEMORY_REGION(payload + sizeof(void*), payloadSize - sizeof(void*));
}

}  // namespace

std::size_t CacheAllocator::blockSize(std::size_t n) {
    const std::size_t payload = n == 0 ? 1 : n;
    if (payload > std::numeric_limits<std::size_t>::max() - kHeaderSize - kAlignment)
        return std::numeric_limits<std::size_t>::max();
    return kHeaderSize + (payload + kAlignment - 1) / kAlignment * kAlignment;
}

CacheAllocator::CacheAllocator() {
    if (!startChunk()) throw std::bad_alloc();
}

CacheAllocator::~CacheAllocator() {
    for (Block* block : heapBlocks_) ::operator delete(block, kAlign);
    while (!chunks_.empty()) {
        ASAN_UNPOISON_MEMORY_REGION(chunks_.back(), kChunkSize);
        ::operator delete(chunks_.back(), kAlign);
        chunks_.pop_back();
    }
}

void* CacheAllocator::allocate(std::size_t n) {
    const std::size_t size = blockSize(n);
    try {
        CriticalSection::Guard locked(lock_);
        if (size > kChunkSize) {
            if (size == std::numeric_limits<std::size_t>::max()) return nullptr;
            void* raw = ::operator new(size, kAlign, std::nothrow);
            if (raw == nullptr) return nullptr;
            auto* block = new (raw) Block{size, 1};
            try {
                heapBlocks_.insert(block);
            } catch (const std::bad_alloc&) {
                ::operator delete(raw, kAlign);
                return nullptr;
            }
            ++blocksOut_;
            return block->payload();
        }
        Block* block = nullptr;
        const auto list = freeLists_.find(sizeClass(size));
        if (list != freeLists_.end() && list->second != nullptr) {
            block = list->second;
            list->second = block->link();
            ASAN_UNPOISON_MEMORY_REGION(block->payload(), size - kHeaderSize);
        } else {
            block = carve(size);
            if (block == nullptr) return nullptr;
        }
        ++blocksOut_;
        return block->payload();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CacheAllocator::deallocate(void* payload) {
    if (payload == nullptr) return;
    Block* block = Block::of(payload);
    CriticalSection::Guard locked(lock_);
    --blocksOut_;
    if (block->fromHeap != 0) {
        heapBlocks_.erase(block);
        ::operator delete(block, kAlign);
        return;
    }
    pushFree(block);
}

std::size_t CacheAllocator::blocksOut() const {
    CriticalSection::Guard locked(lock_);
    return blocksOut_;
}

// Links a block in as the head of its class's list, creating the list.
void CacheAllocator::pushFree(Block* block) {
    Block*& head = freeLists_[sizeClass(block->size)];
    block->setLink(head);
    head = block;
    poisonFreePayload(block->payload(), block->size - kHeaderSize);
}

CacheAllocator::Block* CacheAllocator::carve(std::size_t size) {
    if (left_ < size && !startChunk()) return nullptr;
    std::byte* at = chunks_.back() + used_;
    ASAN_UNPOISON_MEMORY_REGION(at, size);
    used_ += static_cast<std::uint32_t>(size);
    left_ -= static_cast<std::uint32_t>(size);
    return new (at) Block{size, 0};
}

// The rest of the old chunk, when it can hold a block, becomes a free block of
// its own class; sizes are multiples of 16, so the rest is one too.
bool CacheAllocator::startChunk() {
    chunks_.push_back(nullptr);  // the queue's own allocation comes first
    auto* chunk = static_cast<std::byte*>(::operator new(kChunkSize, kAlign, std::nothrow));
    if (chunk == nullptr) {
        chunks_.pop_back();
        return false;
    }
    chunks_.back() = chunk;
    if (left_ >= kMinBlockSize) {
        std::byte* at = chunks_[chunks_.size() - 2] + used_;
        ASAN_UNPOISON_MEMORY_REGION(at, kHeaderSize + sizeof(void*));
        pushFree(new (at) Block{left_, 0});
    }
    ASAN_POISON_MEMORY_REGION(chunk, kChunkSize);
    used_ = 0;
    left_ = static_cast<std::uint32_t>(kChunkSize);
    return true;
}

}  // namespace QZCommonLib
