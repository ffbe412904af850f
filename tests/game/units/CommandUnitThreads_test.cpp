// Forty units updated on a logic thread while the main thread takes their
// snapshots, draws them and runs their camera work: the logic thread gives
// them commands that move them and finish, switches their weapons and turns
// their torsos; the main thread copies the published state and draws the
// models and films them from it. Under
// ThreadSanitizer nothing may race, and neither thread may wait for ever.
#include "game/units/CommandUnit.h"

#include "tests/support/DeviceFixture.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/SampleUnitPacks.h"
#include "tests/support/SampleUnitRecords.h"
#include "tests/support/UnitLineup.h"

#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <commonlib/models/TimeKeeper.h>
#include <game/units/BasicCommand.h>
#include <game/units/VantorObject3D.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace QZCommonLib;

namespace {

constexpr size_t kUnits = 40;
constexpr int kTicks = 120;
constexpr int kFrames = 12;
constexpr float kTick = 1.0f / 30;

// Walks the unit a little for a few slices, then finishes.
class StrollCommand : public BasicCommand {
public:
    StrollCommand(CommandUnit& unit, int slices) : unit_(unit), left_(slices) {}
    void update(float dt) override {
        unit_.position.x += dt * 10;
        unit_.setTorsoYaw(unit_.getTorsoYaw() + dt * 3);
        --left_;
    }
    bool isFinished() override { return left_ <= 0; }
    bool isBusy() override { return left_ % 2 == 0; }
    bool isMoving() override { return true; }
    D3DXVECTOR3 getVelocity() override { return {10, 0, 0}; }

private:
    CommandUnit& unit_;
    int left_;
};

class ThreadedCommandUnit : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        if (HasFatalFailure()) return;
        packs = std::make_unique<SampleUnitPacks>();
        for (size_t i = 0; i < kUnits; ++i) {
            const DropPoint drop{static_cast<int32_t>(i), (static_cast<float>(i % 8) - 3.5f) * 14.0f, 0,
                                 static_cast<float>(i / 8) * 16.0f, 180, 0, false};
            const VantorSpec& spec = specs[i % specs.size()];
            auto unit = std::make_unique<CommandUnit>(&game, spec, drop, static_cast<int32_t>(i % 2));
            unit->setModel(new VantorObject3D(spec, cache));
            unit->getObjectFace().onSnapshot();
            units.push_back(std::move(unit));
        }
        UnitLineup(0, cache).look();
    }
    void TearDown() override {
        units.clear();
        cache.clear();
        packs.reset();
        OffscreenFramework::TearDown();
    }

    void logicTick(int tick, AutonomousObjectList& list) {
        for (size_t i = 0; i < kUnits; ++i) {
            CommandUnit& unit = *units[i];
            if ((tick + static_cast<int>(i)) % 7 == 0) unit.setCommand(new StrollCommand(unit, 3 + tick % 4));
            if ((tick + static_cast<int>(i)) % 5 == 0) unit.selectWeapon((tick / 5) % 4 - 1);
            if (unit.isInWalkMotion()) unit.stopWalking();
            else unit.startWalkForward();
            unit.getMoveSpeed();
            unit.getObjectFace().update(list, kTick);
        }
        TimeKeeper::getInstance()->advance(static_cast<int32_t>(kTick * kTimeUnitsPerSecond));
    }

    FakeGameInformation game;
    const SampleUnitRecords specs;
    std::unique_ptr<SampleUnitPacks> packs;
    OndemandSceneCache cache;
    std::vector<std::unique_ptr<CommandUnit>> units;
};

}  // namespace

TEST_F(ThreadedCommandUnit, LogicTicksBesideSnapshotsAndDrawsNeitherRaceNorDeadlock) {
    std::atomic<int> ticks{0};
    for (const auto& unit : units) {
        unit->getCameraInfo()->active = true;
        unit->getCameraInfo()->mode = 7;
    }
    std::thread logic([&] {
        AutonomousObjectList list(4);
        for (int t = 0; t < kTicks; ++t) {
            logicTick(t, list);
            ++ticks;
        }
    });
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    size_t lit = 0;
    for (int f = 0; f < kFrames || ticks.load() < kTicks; ++f) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        AbstractDX9Wrapper::instance()->loadIdentity();
        for (const auto& unit : units) {
            unit->getObjectFace().onSnapshot();
            unit->getObjectFace().draw();
            float at[3];
            unit->getShadowFace().position(at);
            if (unit->getShadowFace().radius() > 0) unit->getShadowFace().drawShadowVolume();
            unit->getObjectFace().drawTranslucent();
            // The camera work and the weapon points drawn at the unit read
            // only what the snapshot took.
            unit->updateCameraWork(1.0f / 60);
            D3DXMATRIX muzzle;
            unit->getDrawnWorldMatrix(&muzzle, 0, -1);
        }
        device->EndScene();
        if (f == 0) {
            for (D3DCOLOR c : d3d9test::readTarget(device)) lit += (c & 0xFFFFFF) != 0;
        }
    }
    logic.join();
    EXPECT_GT(lit, 0u) << "the units were drawn";
    // Every unit ends where its last published position says.
    for (const auto& unit : units) {
        unit->getObjectFace().onSnapshot();
        EXPECT_EQ(unit->drawnPosition.x, unit->position.x);
    }
}
