// The self-updating object list and its slab allocator, each beside the plain
// form of the same work: the list's update and snapshot publish against a loop
// over a vector calling the same update, and slab blocks against the general
// heap with the same sizes in the same order.
#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/framework/CacheAllocator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using QZCommonLib::AutonomousObject;
using QZCommonLib::AutonomousObjectList;
using QZCommonLib::CacheAllocator;

namespace {

constexpr int kObjects = 10000;

// An effect-sized object that moves a little each tick and never finishes.
class Mote : public AutonomousObject {
public:
    explicit Mote(int i) : velocity_{0.01f * static_cast<float>(i % 13), 1.0f, -0.5f} {}
    void draw() override {}
    void update(AutonomousObjectList&, float dt) override {
        for (int k = 0; k < 3; ++k) position_[k] += velocity_[k] * dt;
        velocity_[1] -= 9.8f * dt;
    }
    void onSnapshot() override {
        for (int k = 0; k < 3; ++k) drawn_[k] = position_[k];
    }

private:
    float position_[3] = {};
    float velocity_[3];
    float drawn_[3] = {};
};

void BM_ObjectListUpdate(benchmark::State& state) {
    AutonomousObjectList list(2000);
    for (int i = 0; i < kObjects; ++i) list.add(new Mote(i));
    list.update(0.0f);
    for (auto _ : state) list.update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ObjectListUpdate);

void BM_ObjectListFlush(benchmark::State& state) {
    AutonomousObjectList list(2000);
    for (int i = 0; i < kObjects; ++i) list.add(new Mote(i));
    list.update(0.0f);
    for (auto _ : state) list.flush();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ObjectListFlush);

// The reference: the same objects in a vector, the same virtual update and
// finished test, no locks, buffers or compaction.
void BM_PlainVectorUpdate(benchmark::State& state) {
    AutonomousObjectList list(1);  // only passed to update, as the list does
    std::vector<std::unique_ptr<Mote>> motes;
    for (int i = 0; i < kObjects; ++i) motes.emplace_back(new Mote(i));
    for (auto _ : state) {
        int finished = 0;
        for (auto& mote : motes) {
            AutonomousObject& object = *mote;
            object.update(list, 1.0f / 60.0f);
            finished += object.isFinished();
        }
        benchmark::DoNotOptimize(finished);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainVectorUpdate);

// A burst of effect-sized blocks made and then freed, as a tick's sparks are.
constexpr std::size_t kBurstSizes[] = {48, 96, 64, 160, 48, 256, 112, 80};
constexpr int kBurst = 1000;

template <typename Allocate, typename Free>
void burst(benchmark::State& state, Allocate allocate, Free release) {
    std::vector<void*> blocks(kBurst);
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) blocks[i] = allocate(kBurstSizes[i % 8]);
        benchmark::DoNotOptimize(blocks.data());
        for (int i = 0; i < kBurst; ++i) release(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}

void BM_SlabAllocateFree(benchmark::State& state) {
    CacheAllocator allocator;
    burst(state, [&](std::size_t n) { return allocator.allocate(n); },
          [&](void* p) { allocator.deallocate(p); });
}
BENCHMARK(BM_SlabAllocateFree);

void BM_HeapAllocateFree(benchmark::State& state) {
    burst(state, [](std::size_t n) { return ::operator new(n); }, [](void* p) { ::operator delete(p); });
}
BENCHMARK(BM_HeapAllocateFree);

}  // namespace
