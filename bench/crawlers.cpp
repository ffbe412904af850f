// Tracked sample units on the sample field's device (SampleField.h): ten of
// them drawn per presented frame, driving on along their headings over the
// field, so that their tracks turn and follow the ground. Reported per
// frame: the time and the main thread's CPU time, and as counters the last
// frame's draw calls, GL calls and program switches.
//
//   Crawlers/tracked   VantorObject3D::draw: each crawler follows the ground
//                      under its unit, lays its belts and draws their links,
//                      then the tilted body and its parts
//   Crawlers/update    the crawlers' share of that on the CPU alone: the
//                      ground under each unit, the slack and the links laid
//                      along both belts, nothing drawn
//   Crawlers/hullOnly  the same units' bodies drawn posed through the
//                      model's pose face at the same places, as a legged
//                      body is drawn: what the tracks add (the face still
//                      answers the wheels' and axles' matrices)
#include "support/SampleField.h"

#include "tests/support/PosedUnit.h"
#include "tests/support/SampleUnitRecords.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "game/units/Crawler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace QZCommonLib;
using bench::SampleField;

namespace {

constexpr size_t kUnits = 10;
constexpr float kStep = 0.3f;    // world units a frame
constexpr float kCourse = 60.f;  // driven, then back to the start

struct Convoy {
    OndemandSceneCache cache;
    const SampleUnitRecords specs;
    std::vector<std::unique_ptr<PosedUnit>> units;
    std::vector<D3DXVECTOR3> starts;
    int32_t step = 0;

    static Convoy& instance() {
        static Convoy* convoy = new Convoy;  // lives with the field, which is never destroyed
        return *convoy;
    }
    // Every unit a step further along its heading, on the ground.
    void advance() {
        ++step;
        HeightMap& map = SampleField::instance().map();
        for (size_t i = 0; i < units.size(); ++i) {
            FakeCommandUnit& unit = units[i]->unit;
            const float driven = std::fmod(kStep * static_cast<float>(step), kCourse);
            D3DXVECTOR3 at = starts[i] + D3DXVECTOR3(-std::sin(unit.drawnHeading), 0, -std::cos(unit.drawnHeading)) * driven;
            at.y = map.getHeight(at);
            unit.drawnPosition = at;
        }
    }
    // A unit at its drawn place and heading, drawn by draw.
    template <class Draw>
    static void atUnit(PosedUnit& unit, Draw draw) {
        AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
        framework->pushMatrix();
        framework->translateBy(unit.unit.drawnPosition);
        framework->rotateAxis(D3DXVECTOR3(0, 1, 0), unit.unit.drawnHeading);
        draw();
        framework->popMatrix();
    }

private:
    Convoy() {
        std::vector<size_t> tracked;
        for (size_t kind = 0; kind < specs.size(); ++kind)
            if (resgen::sampleUnits()[kind].tracked) tracked.push_back(kind);
        HeightMap& map = SampleField::instance().map();
        for (size_t i = 0; i < kUnits; ++i) {
            // Two ranks across the open ground before the camera, heading north.
            const D3DXVECTOR3 start(-100.f + 40.f * static_cast<float>(i % 5), 0, 20.f + 50.f * static_cast<float>(i / 5));
            units.push_back(std::make_unique<PosedUnit>(specs[tracked[i % tracked.size()]], cache, start, 3.14159f));
            PosedUnit& unit = *units.back();
            unit.unit.drawnHeading = 3.14159f;
            unit.model().setOwnerUnit(&unit.unit);
            unit.model().setHeightMap(&map);
            starts.push_back(start);
        }
        advance();
    }
};

template <class Draw>
void convoyFrames(benchmark::State& state, Draw draw) {
    if (!bench::fieldReady(state)) return;
    SampleField& field = SampleField::instance();
    Convoy& convoy = Convoy::instance();
    for (auto _ : state) {
        convoy.advance();
        field.frame([&] {
            for (const auto& unit : convoy.units) draw(*unit);
        });
    }
    bench::reportFrameCounters(state, field.device());
}

void tracked(benchmark::State& state) {
    convoyFrames(state, [](PosedUnit& unit) { Convoy::atUnit(unit, [&] { unit.model().draw(&unit.unit); }); });
}

void update(benchmark::State& state) {
    if (!bench::fieldReady(state)) return;
    Convoy& convoy = Convoy::instance();
    for (auto _ : state) {
        convoy.advance();
        for (const auto& unit : convoy.units) {
            Crawler& crawler = *unit->model().getCrawler();
            crawler.updateTerrain();
            crawler.placeLinks(0);
            crawler.placeLinks(1);
        }
    }
}

void hullOnly(benchmark::State& state) {
    convoyFrames(state, [](PosedUnit& unit) {
        Convoy::atUnit(unit, [&] { unit.model().getBodyModel()->drawPosed(&unit.model()); });
    });
}

}  // namespace

BENCHMARK(tracked)->Name("Crawlers/tracked")->Unit(benchmark::kMillisecond);
BENCHMARK(update)->Name("Crawlers/update")->Unit(benchmark::kMicrosecond);
BENCHMARK(hullOnly)->Name("Crawlers/hullOnly")->Unit(benchmark::kMillisecond);
