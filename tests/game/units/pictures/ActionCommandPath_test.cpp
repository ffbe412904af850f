// A unit's walk on the sample field under its action command, drawn by the
// scene renderer: it charges its target across the open ground, meets the
// wall band, takes the route the background worker finds through the gap
// and stops at its card distance. The walked path is drawn as a line over
// the field with the unit at its start, middle and end, written as
// walked_path.png in the test's working folder. The test checks that the
// line shows along the path and that each of the three units shows.
#include "tests/support/ActionBattle.h"
#include "tests/game/units/pictures/UnitPictureFixture.h"

#include <commonlib/base/HeavyTaskQueue.h>
#include <game/units/ActionCommand.h>
#include <game/units/ActionCommand_pimpl.h>
#include <game/units/MapPathFindProvider.h>
#include <game/units/RouteQueue.h>
#include <game/units/SimpleBullet.h>
#include <game/units/VantorObject3D.h>
#include <tools/resgen/SampleBattlefield.h>

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <thread>
#include <vector>

using namespace QZCommonLib;
using sceneviewer::CameraPose;
using sceneviewer::SceneViewer;

namespace {

constexpr float kTick = 1 / 30.0f;

// The walked path as lines a little above the ground (the bullets' line part).
class PathLine : public AutonomousObject {
public:
    explicit PathLine(std::vector<D3DXVECTOR3> points) : points_(std::move(points)) {}
    bool isListOwned() const override { return false; }
    void draw() override {
        const D3DXVECTOR3 lift(0, 2, 0);
        for (size_t i = 0; i + 1 < points_.size(); ++i) LinePart::getInstance()->draw(points_[i] + lift, points_[i + 1] + lift);
    }
    void update(AutonomousObjectList&, float) override {}

private:
    std::vector<D3DXVECTOR3> points_;
};

class ActionCommandPath : public UnitPictureFixture {
protected:
    // Objects of the list come from the framework's pool: they go before it.
    void releaseUnits() override {
        shown.clear();
        line.reset();
    }

    // The walk of a model-less unit on the background worker: its position
    // at every tick.
    std::vector<D3DXVECTOR3> walk() {
        MapPathFindProvider provider;
        provider.setHeightMap(&viewer->terrain());
        HeavyTaskQueue worker;
        EXPECT_TRUE(worker.start(&provider));
        HeavyTaskRouteQueue routes(worker);
        ActionBattle battle(&viewer->terrain());
        ActionUnitSpec kind;
        kind.forwardSpeed = 60;
        kind.maxRange = 700;
        CommandUnit& unit = battle.addUnit(0, -300, 0, kind);
        CommandUnit& target = battle.addUnit(1, 300, 0);
        unit.setHeading(-std::numbers::pi_v<float> / 2);
        battle.action(unit).moveAiType = 5;
        battle.action(unit).range = 150;
        auto* command = new ActionCommand(&unit, nullptr, &battle.entryOf(unit), routes);
        unit.setCommand(command);
        std::vector<D3DXVECTOR3> path{unit.position};
        int still = 0;
        for (int tick = 0; tick < 3000 && still < 10; ++tick) {
            battle.see(unit, target);
            battle.tick(kTick);
            while (unit.legCode == 13 &&
                   command->impl().routeStatus.load() == ActionCommand_pimpl::RouteStatus::pending)
                std::this_thread::yield();
            // Stopped for good once it stands ten ticks in a row.
            still = unit.position == path.back() ? still + 1 : 0;
            if (still == 0) path.push_back(unit.position);
        }
        battle.units.clear();
        worker.stop();
        return path;
    }

    // A sample unit standing at foot, in the drawn list (casting no shadow:
    // the picture is about the path).
    void show(const D3DXVECTOR3& foot, int32_t headingDegrees) {
        const DropPoint point{0, foot.x, foot.y, foot.z, headingDegrees, 0, false};
        shown.push_back(std::make_unique<CommandUnit>(&game, specs[0], point, 0));
        CommandUnit& unit = *shown.back();
        unit.setModel(new VantorObject3D(specs[0], cache));
        unit.selectWeapon(0);
        objects.add(&unit.getObjectFace());
    }

    FakeGameInformation game;
    std::vector<std::unique_ptr<CommandUnit>> shown;
    std::unique_ptr<PathLine> line;
};

}  // namespace

TEST_F(ActionCommandPath, TheWalkedPathRoundTheWallBandIsDrawnWithTheUnitAtItsStartMiddleAndEnd) {
    game.heightMap = &viewer->terrain();
    const std::vector<D3DXVECTOR3> path = walk();
    ASSERT_GT(path.size(), 100u);
    EXPECT_GT(path.back().x, resgen::SampleObstacleBand::kX);  // beyond the band

    const D3DXVECTOR3 middle = path[path.size() / 2];
    const CameraPose above{"path", D3DXVECTOR3(0, middle.y + 520, middle.z - 420), D3DXVECTOR3(0, middle.y, middle.z)};
    const std::vector<D3DCOLOR> field = viewer->frame(above, 0, 0.f);
    line = std::make_unique<PathLine>(path);
    objects.add(line.get());
    for (const D3DXVECTOR3& at : {path.front(), middle, path.back()}) show(at, 270);
    objects.update(0.05f);
    const std::vector<D3DCOLOR> pixels = viewer->frame(above, 0, 0.f);

    for (size_t i = path.size() / 16; i < path.size(); i += path.size() / 8)  // along the line, off the units
        EXPECT_GT(changedAround(pixels, field, path[i], 3), 0) << "no line at " << path[i].x << "," << path[i].z;
    for (const auto& unit : shown)
        EXPECT_GT(changedAround(pixels, field, unit->drawnPosition + D3DXVECTOR3(0, 9, 0), 12), 40)
            << "no unit at " << unit->drawnPosition.x << "," << unit->drawnPosition.z;
    EXPECT_TRUE(sceneviewer::writePng(dir.previous() / "walked_path.png", pixels, SceneViewer::kWidth, SceneViewer::kHeight));
}
