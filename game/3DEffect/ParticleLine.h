// A streak of point sprites flying from a start point: the head moves with
// its velocity, the other points trail behind it at gaps that widen toward
// the tail, and the whole line fades at a fixed rate. The beam hits send
// twenty of them.
//
// Threads: update moves the head by the dt it is given (logic thread); the
// snapshot copies the head and opacity and lays the tail; the draw reads only
// that copy.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/PointSprites.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

class ICommandUnit;
namespace QZCommonLib {
class Material;
}

class ParticleLine : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    // The shooter is not used; material (not owned) holds the sprite picture;
    // colour is red, green, blue and an unused alpha.
    ParticleLine(ICommandUnit* shooter, int32_t pointCount, float pointSize, float lifetime,
                 QZCommonLib::Material* material, bool additive, float fadeRate, const float (&colour)[4],
                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity);

    bool isFinished() const override { return finished; }
    void draw() override {}
    // The head moves by velocity x dt; the opacity drops by fadeRate x dt;
    // finished at the end of the lifetime or of the opacity.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    const D3DXVECTOR3& head() const { return head_; }
    const std::vector<PointSpriteVertex>& points() const { return points_; }
    float getPointSize() const { return pointSize; }
    const D3DXVECTOR3& getVelocity() const { return velocity; }
    QZCommonLib::Material* getMaterial() const { return material; }

private:
    bool finished = false;
    float lifetime;
    float timer = 0;
    float pointSize;
    QZCommonLib::Material* material;
    D3DXVECTOR3 start, velocity;
    int32_t pointCount;
    std::vector<PointSpriteVertex> points_;  // laid at the snapshot
    bool additive;
    float alpha = 1;
    float fadeRate;
    float colour[4];
    D3DXVECTOR3 head_;
};
