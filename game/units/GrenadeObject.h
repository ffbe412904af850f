// The grenade a scripted actor throws: its model, playing a looping animation,
// flies from the release point to the target point on a ballistic arc that
// takes exactly the flight time, and finishes on arrival. It hits nothing and
// makes no effect of its own.
//
// Threads: updated and drawn only by the passes of the object list that holds
// it; the draw reads the position that the snapshot copied.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/models/AnimationControler.h"
#include "commonlib/models/IPoseControle.h"
#include "commonlib/models/Motion.h"

#include <d3dx9math.h>

#include <memory>
#include <string>

namespace QZCommonLib {
class IObject3D;
class OndemandSceneCache;
}  // namespace QZCommonLib

class GrenadeObject : public QZCommonLib::AutonomousObject, public QZCommonLib::IPoseControle {
public:
    // Five times standard gravity.
    static constexpr float kGravity = 49.03325f;
    // The looping keys 101 to 130, 160 ticks a key.
    static constexpr int32_t kFirstTick = 16160;
    static constexpr int32_t kLastTick = 20800;

    // cache: the model's source by its full name (null: nothing is drawn).
    GrenadeObject(QZCommonLib::OndemandSceneCache* cache, const std::string& modelName, const D3DXVECTOR3& start,
                  const D3DXVECTOR3& end, float flightTime);
    ~GrenadeObject() override;

    bool isFinished() const override { return finished_; }
    // Along the parabola through start and end; a flight time of 0 or less
    // lands the grenade on the end point at once.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override { drawnPosition_ = position_; }
    // The model unturned at the drawn position, posed by the animation.
    void draw() override;

    int32_t frame(const QZCommonLib::LinkedMesh*) override { return animation_.frame(); }
    const D3DXMATRIX* localMatrix(const QZCommonLib::LinkedMesh*) override { return nullptr; }
    const D3DXMATRIX* parentMatrix(const QZCommonLib::LinkedMesh*) override { return nullptr; }

    const D3DXVECTOR3& position() const { return position_; }
    float elapsed() const { return elapsed_; }
    QZCommonLib::IObject3D* model() const { return model_; }
    const QZCommonLib::Motion* motion() const { return loop_.get(); }

private:
    QZCommonLib::IObject3D* model_;  // the cache's
    std::unique_ptr<QZCommonLib::LoopMotion> loop_;
    QZCommonLib::AnimationControler animation_;
    D3DXVECTOR3 position_;
    D3DXVECTOR3 drawnPosition_;
    D3DXVECTOR3 start_;
    D3DXVECTOR3 end_;
    float flightTime_;
    float elapsed_ = 0;
    bool finished_ = false;
};
