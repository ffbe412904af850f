// The card effect list's parameter sum on a full list of 16 effects: in the
// normal mode, and in the shared mode (効果分配) over the four units of a side,
// each with a full list; beside a plain loop over the same 16 floats, the
// floor of any walk over the effects.
#include "tests/support/CardEffectBattle.h"

#include "game/cards/CardPropertyKey.h"

#include <benchmark/benchmark.h>
#include <cp932.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Four units of one side, each with a full list of running effects carrying
// a hit adjustment; with shared, the first effect of every list is the share.
class FullLists {
public:
    explicit FullLists(bool shared) {
        for (int i = 0; i < 4; ++i) units_.push_back(&battle_.unit(0, 1, i, 10.0f * static_cast<float>(i), 0));
        for (EffectUnit* unit : units_) {
            for (int n = 0; n < CardEffectObjectList::kCapacity; ++n) {
                effects_.push_back(std::make_unique<FakeCardEffect>(unit));
                FakeCardEffect& e = *effects_.back();
                e.floats[kShotHit] = static_cast<float>(n);
                if (shared && n == 0) e.texts[kSpecialProcessName] = platform::utf8ToCp932("効果分配");
                unit->list.add(&e);
            }
        }
    }
    CardEffectObjectList& list() { return units_.front()->list; }

private:
    EffectBattle battle_;
    std::vector<EffectUnit*> units_;
    std::vector<std::unique_ptr<FakeCardEffect>> effects_;
};

void BM_SumParameterNormal(benchmark::State& state) {
    FullLists lists(false);
    for (auto _ : state) benchmark::DoNotOptimize(lists.list().sumParameter(kShotHit, 0));
}
BENCHMARK(BM_SumParameterNormal);

void BM_SumParameterSharedOverFourUnits(benchmark::State& state) {
    FullLists lists(true);
    for (auto _ : state) benchmark::DoNotOptimize(lists.list().sumParameter(kShotHit, 0));
}
BENCHMARK(BM_SumParameterSharedOverFourUnits);

void BM_PlainLoopOverSixteenFloats(benchmark::State& state) {
    std::array<float, 16> values{};
    for (int n = 0; n < 16; ++n) values[static_cast<size_t>(n)] = static_cast<float>(n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(values.data());
        float sum = 0;
        for (float v : values) sum += v;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOverSixteenFloats);

}  // namespace
