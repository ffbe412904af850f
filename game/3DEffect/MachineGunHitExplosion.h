// The flash of a machine-gun hit on a unit: one to four rising puffs of an
// animated billboard round the hit point, for the length of its frame table.
// Updated on the logic thread; its snapshot copies the puffs, which the
// translucent pass draws on the main thread.
#pragma once

#include "game/3DEffect/AbstractBulletHitEffect.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/UvAnimation.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

class MachineGunHitExplosion : public AbstractBulletHitEffect {
public:
    // Without the two pictures of its art the flash draws nothing and ends at
    // its first update.
    explicit MachineGunHitExplosion(const HitEffectInfo& info);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    const std::vector<D3DXVECTOR3>& puffs() const { return puffPositions; }
    float size() const { return puffSize; }
    const UvAnimation& flipBook() const { return animation; }

private:
    int32_t puffCount;
    BasicBillboardEffect billboard{1};
    UvAnimation animation;
    std::vector<D3DXVECTOR3> puffPositions;
    float puffSize;
    D3DXVECTOR3 riseVelocity{0, 1, 0};
    // The puffs as the last snapshot saw them: what the draw reads.
    std::vector<D3DXVECTOR3> drawnPuffs;
};
