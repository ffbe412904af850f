// A firing range for the tests of the bullets that spawn effects: a shooter
// of side 0 at the origin, units that a bullet's step strikes when it passes
// within their radius, level ground at a height the test sets, and an object
// list that keeps what the bullet adds (it deletes them with itself).
#pragma once

#include "tests/support/GameDoubles.h"
#include "tests/support/SphereUnit.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "game/units/AbstractBullet.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/UnitTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Struck where the step passes within radius of its position.
// Keeps every object added, in order, and deletes them with itself.
class KeepingObjectList : public QZCommonLib::AutonomousObjectList {
public:
    KeepingObjectList() : AutonomousObjectList(8) {}
    ~KeepingObjectList() override {
        for (QZCommonLib::AutonomousObject* object : kept) delete object;
    }
    void add(QZCommonLib::AutonomousObject* object) override {
        if (object != nullptr) kept.push_back(object);
    }
    // The objects of a kind, in the order added.
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        for (QZCommonLib::AutonomousObject* object : kept)
            if (auto* t = dynamic_cast<T*>(object)) found.push_back(t);
        return found;
    }
    template <class T>
    int countOf() const {
        return static_cast<int>(all<T>().size());
    }

    std::vector<QZCommonLib::AutonomousObject*> kept;
};

class BulletFlight : public testing::Test {
protected:
    BulletFlight() {
        weapon.power = 100;
        weapon.optimalRange = 0;  // no distance term: a plain blow takes 100
        weapon.maxRange = 1000;
        game.playerPlatoon = &platoon;
        game.heightMap = &field;
        shooter.setUnitNumber(30);
        game.addUnit(&shooter);
        groundAt(-100);
    }

    // Level ground at height over the whole field (2560 units a side about
    // the origin).
    void groundAt(float height) {
        for (int j = 0; j < kVertices; ++j)
            for (int i = 0; i < kVertices; ++i) field.vertex(i, j).y = height;
        field.updateBlockBounds();
        field.computeNormals();
    }
    // A unit of the side at the place, in the battle.
    SphereUnit& place(int32_t side, const D3DXVECTOR3& at) {
        units.push_back(std::make_unique<SphereUnit>(side, &game));
        SphereUnit& unit = *units.back();
        unit.position = at;
        unit.setUnitNumber(static_cast<int32_t>(units.size()));
        game.addUnit(&unit);
        return unit;
    }
    // Updates in steps of dt until the bullet finishes or n steps have run;
    // the steps run.
    int fly(AbstractBullet& bullet, float dt, int n) {
        int steps = 0;
        for (; steps < n && !bullet.isFinished(); ++steps) bullet.update(list, dt);
        return steps;
    }

    static constexpr int kVertices = 4 * 32 + 1;

    FakeGameInformation game;
    FakeCommandUnit shooter{0, &game};
    PlatoonInfo platoon{&game, 0, 0, 4};
    WeaponSpec weapon{};
    QZCommonLib::HeightMap field{4, 32};
    std::vector<std::unique_ptr<SphereUnit>> units;
    KeepingObjectList list;
};
