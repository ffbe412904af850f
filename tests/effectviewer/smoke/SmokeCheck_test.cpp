// The smoke checks over the stage: every registered effect passes them,
// played in fixed steps and with the update thread running; and effects with
// a planted fault each fail the check that is meant to catch it.
#include "EffectStage.h"
#include "SmokeCheck.h"

#include "tests/support/BoxTriangles.h"
#include "tests/support/SceneFixture.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/render/RenderValues.h"
#include "game/3DEffect/EffectRandom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <messagebox.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace effectviewer;
using testing::HasSubstr;

namespace {

class Smoke : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        seedEffectRandom(3);
    }
    void TearDown() override {
        stage.reset();  // before the framework, as the fixture's viewer
        SceneFixture::TearDown();
    }

    EffectStage& make(bool threaded) {
        stage = std::make_unique<EffectStage>(threaded);
        return *stage;
    }
    const Place& open() const { return *findPlace(stage->places(), "open"); }

    // Every effect of the registry at the place, each checked in turn.
    void expectEveryEffectPasses(const Place& place, const PlaySettings& settings, const SpawnerRegistry& registry) {
        ASSERT_FALSE(registry.all().empty());
        for (const Spawner& spawner : registry.all()) {
            const SmokeResult result = smokeCheck(*stage, spawner, place, settings);
            EXPECT_TRUE(result.passed()) << testing::PrintToString(result.faults);
            EXPECT_TRUE(result.play.ended) << spawner.name;
            EXPECT_EQ(stage->effectsLive(), 0) << spawner.name;
        }
    }

    std::unique_ptr<EffectStage> stage;
};

PlaySettings quick() {
    PlaySettings settings;
    settings.ticksPerFrame = 10;
    return settings;
}

// The registry's groups, each checked in a test of its own (a process of
// its own, within the test's time).
struct Group {
    const char* name;
    void (*add)(SpawnerRegistry&);
};
void PrintTo(const Group& group, std::ostream* out) { *out << group.name; }
const Group kGroups[] = {{"Basic", registerBasicEffects},
                         {"Shots", registerShotEffects},
                         {"UnitHits", registerUnitHitEffects},
                         {"StatusShapes", registerStatusShapes},
                         {"HitExplosions", registerHitExplosions},
                         {"StatusVisuals", registerStatusVisuals},
                         {"ItemParts", registerItemParts},
                         {"ItemEffects", registerItemEffects},
                         {"Clashes", registerBladeClashes}};

SpawnerRegistry registryOf(const Group& group) {
    SpawnerRegistry registry;
    group.add(registry);
    return registry;
}

std::string groupName(const testing::TestParamInfo<Group>& info) { return info.param.name; }

class SmokeGroup : public Smoke, public testing::WithParamInterface<Group> {};

}  // namespace

// The groups together are what the viewer registers, in order.
TEST(SmokeGroups, MakeUpTheStandardSpawners) {
    std::vector<std::string> grouped, standard;
    for (const Group& group : kGroups) {
        const SpawnerRegistry registry = registryOf(group);
        for (const Spawner& spawner : registry.all()) grouped.push_back(spawner.name);
    }
    const SpawnerRegistry registry = standardSpawners();
    for (const Spawner& spawner : registry.all()) standard.push_back(spawner.name);
    EXPECT_EQ(grouped, standard);
}

TEST_P(SmokeGroup, EveryEffectPassesInFixedSteps) {
    make(false);
    expectEveryEffectPasses(open(), quick(), registryOf(GetParam()));
}

TEST_P(SmokeGroup, EveryEffectPassesOverTheRiverAndInTheTown) {
    make(false);
    for (const char* name : {"shallows", "town"}) {
        SCOPED_TRACE(name);
        expectEveryEffectPasses(*findPlace(stage->places(), name), quick(), registryOf(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, SmokeGroup, testing::ValuesIn(kGroups), groupName);

// The cartridge comes to rest on the slope; the impacts meet it.
TEST_F(Smoke, TheShotEffectsPassOnTheHillside) {
    make(false);
    expectEveryEffectPasses(*findPlace(stage->places(), "hillside"), quick(), registryOf(kGroups[1]));
}

// The suite that the ThreadSanitizer build runs (its filter is Threaded*).
namespace {
class ThreadedSmoke : public SmokeGroup {};
}  // namespace

TEST_P(ThreadedSmoke, EveryEffectPassesWithTheUpdateThreadRunning) {
    make(true);
    expectEveryEffectPasses(open(), PlaySettings{}, registryOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Threaded, ThreadedSmoke, testing::ValuesIn(kGroups), groupName);

// ---------------------------------------------------------------- planted faults

namespace {

// An effect with its faults chosen: it never finishes (unless stoppable and
// told to stop), draws a box far from where it happens, leaves the colour
// writes masked, makes a self-updating object it never hands to the list,
// or shows a message box.
struct Plant {
    bool neverEnds = false;
    bool stoppable = false;
    bool drawsFar = false;
    bool leavesState = false;
    bool leaksBlock = false;
    bool showsBox = false;
};

class PlantedEffect : public QZCommonLib::AutonomousObject {
public:
    PlantedEffect(const Plant& plant, const D3DXVECTOR3& at) : plant_(plant), near_(at) {}

    bool isFinished() const override { return (!plant_.neverEnds || stopped_) && clock_ >= 0.3f; }
    void stop() { stopped_ = true; }
    void update(QZCommonLib::AutonomousObjectList&, float dt) override {
        if (clock_ == 0.f) {
            if (plant_.leaksBlock) lost_ = new PlantedEffect(Plant{}, near_.foot());
            if (plant_.showsBox) MessageBoxA(nullptr, "planted", "Error", MB_OK);
        }
        clock_ += dt;
    }
    void draw() override {
        if (plant_.drawsFar)
            sceneviewer::ShadowBox(farPoint()).draw();
        else
            near_.draw();
        if (plant_.leavesState)
            QZCommonLib::AbstractDX9Wrapper::getDevice()->SetRenderState(D3DRS_COLORWRITEENABLE,
                                                                          D3DCOLORWRITEENABLE_RED);
    }

private:
    // 120 ahead of the eye, 25 degrees to its right and 12 up: on the
    // screen, well away from the place that the camera looks at.
    static D3DXVECTOR3 farPoint() {
        const QZCommonLib::AbstractCamera* camera = QZCommonLib::currentRenderCamera;
        const D3DXMATRIX& view = camera->getViewMatrix();
        const D3DXVECTOR3 right(view._11, view._21, view._31), up(view._12, view._22, view._32),
            ahead(view._13, view._23, view._33);
        return camera->getEye() + ahead * 120.f + right * 55.f + up * 25.f;
    }

    Plant plant_;
    sceneviewer::ShadowBox near_;
    float clock_ = 0;
    bool stopped_ = false;
    PlantedEffect* lost_ = nullptr;
};

Spawner planted(const Plant& plant) {
    Spawner spawner{"planted",
                    [plant](const SpawnSite& site) {
                        auto* effect = new PlantedEffect(plant, site.at);
                        site.list.add(effect);
                        if (plant.stoppable) site.whenStopped([effect] { effect->stop(); });
                    },
                    [] { return 0.3f; }, 30.f};
    if (plant.stoppable) spawner.stopAfter = 0.2f;
    return spawner;
}

}  // namespace

TEST_F(Smoke, PlantedFaultsFailTheCheckMeantForThem) {
    make(false);
    struct Case {
        const char* what;
        Plant plant;
        const char* fault;  // "" for none
    };
    const Case cases[] = {
        {"sound", {}, ""},
        {"never ends", {.neverEnds = true}, "still running after"},
        {"ends when told to stop", {.neverEnds = true, .stoppable = true}, ""},
        {"draws outside its box", {.drawsFar = true}, "pixels changed outside its box"},
        {"leaves a residue", {.leavesState = true}, "differs from the plain one after the end"},
        {"keeps a slab block", {.leaksBlock = true}, "1 slab blocks still out"},
        {"shows a box", {.showsBox = true}, "showed a message box \"Error\": planted"},
    };
    PlaySettings settings = quick();
    settings.margin = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SmokeResult result = smokeCheck(*stage, planted(c.plant), open(), settings);
        if (*c.fault == '\0') {
            EXPECT_TRUE(result.passed()) << testing::PrintToString(result.faults);
        } else {
            EXPECT_THAT(result.faults, testing::Contains(HasSubstr(c.fault)));
        }
        // What a fault left behind goes before the next case.
        stage->removeEffects();
        QZCommonLib::AbstractDX9Wrapper::getDevice()->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    }
}
