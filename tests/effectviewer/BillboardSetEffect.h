// A billboard set played on its own: the viewer's host for the set, which
// the battle's effects otherwise own. Particles start round a point, rise
// and grow for the length of their flip-book; one draw call each.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/BillboardParticle.h"
#include "game/3DEffect/UvAnimation.h"

#include <d3dx9math.h>

#include <vector>

namespace effectviewer {

class BillboardSetEffect : public QZCommonLib::AutonomousObject {
public:
    // count particles within spread of origin, rising at speed; the smoke
    // set's first picture, alpha-blended, for lifetime seconds.
    BillboardSetEffect(const D3DXVECTOR3& origin, int count, float spread, float speed, float lifetime);

    bool isFinished() const override { return finished_; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

private:
    BasicBillboardEffect set_;
    UvAnimation animation_;
    std::vector<BillboardParticle> particles_;
    std::vector<BillboardParticle> drawn_;  // the snapshot's copy: what the draw reads
    bool finished_ = false;
};

}  // namespace effectviewer
