// A bullet that flies straight and is drawn as a yellow line over its last
// step; the base of the two melee track bullets.
#pragma once

#include "commonlib/base/ISingleton.h"
#include "game/units/AbstractTrackableBullet.h"

#include <d3d9.h>

// The one shared two-vertex line of every simple bullet, made on the first
// draw (main thread) and deleted at exit.
class LinePart : public QZCommonLib::ISingleton<LinePart>, public QZCommonLib::IAutoTermination {
public:
    // Throws std::runtime_error "CreateVertexBuffer" when the buffer cannot
    // be made.
    static LinePart* getInstance() { return lazyInstance(); }
    ~LinePart() override;

    // One line-list primitive from a to b; throws std::runtime_error "Lock"
    // when the buffer cannot be written.
    void draw(const D3DXVECTOR3& a, const D3DXVECTOR3& b);

private:
    friend class QZCommonLib::ISingleton<LinePart>;
    LinePart();

    IDirect3DVertexBuffer9* buffer_ = nullptr;
    D3DMATERIAL9 material_{};
};

class SimpleBullet : public AbstractTrackableBullet {
public:
    static constexpr float kLifetime = 5;  // seconds before a timeout

    SimpleBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start, const D3DXVECTOR3& velocity,
                 ICommandUnit* target);

    // The straight step: moves, then strikes the first unit on the step
    // (enemy or friend hit) or the ground (terrain); after 5 s a timeout.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    // The line of the step the last snapshot took.
    void draw() override;

    float getAge() const { return age; }

protected:
    float age = 0;

private:
    D3DXVECTOR3 drawnFrom{0, 0, 0}, drawnTo{0, 0, 0};
};
