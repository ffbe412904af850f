// A bullet factory that records every bullet fired through it (start,
// velocity, target and the side mode fire gave it) and makes bullets that
// end at their first update, for the tests of the states that fire.
#pragma once

#include "game/units/AbstractBullet.h"
#include "game/units/IBulletFactory.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

struct FiredBullet {
    D3DXVECTOR3 start, velocity;
    int32_t sideMode = -1;
    ICommandUnit* target = nullptr;
};

class RecordingBulletFactory : public IBulletFactory {
public:
    class Bullet : public AbstractBullet {
    public:
        Bullet(RecordingBulletFactory& owner, ICommandUnit* shooter, const WeaponSpec& weapon,
               const D3DXVECTOR3& start, const D3DXVECTOR3& velocity)
            : AbstractBullet(shooter, weapon, start, velocity), owner_(owner) {}
        void draw() override {}
        void update(QZCommonLib::AutonomousObjectList&, float) override { finished = true; }
        void setSideMode(int32_t mode) override {
            AbstractBullet::setSideMode(mode);
            owner_.fired.back().sideMode = mode;
        }

    private:
        RecordingBulletFactory& owner_;
    };

    float getBulletSpeed() override { return 500; }
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override {
        fired.push_back({start, velocity, -1, target});
        return new Bullet(*this, shooter, weapon, start, velocity);
    }
    void loadSounds() override {}

    // One for the whole test program: the factory table has 64 entries.
    static RecordingBulletFactory& get() {
        static RecordingBulletFactory factory;
        return factory;
    }

    std::vector<FiredBullet> fired;
};
