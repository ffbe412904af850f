// A burst of sparks that fly out from a point, may fall under gravity and
// stop on the ground, and shrink: one self-updating effect, drawn as streaks
// along their flight or as camera-facing squares, all in one draw call.
//
// The creator fills a SparkParam (from sparkDefaults), builds the effect,
// hands it its animation (owned from then on) and, for falling sparks that
// should stop on the ground, the height map, then adds it to the object
// list. update runs on the logic thread; onSnapshot builds the vertices and
// drawTranslucent draws them on the main thread.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/UvAnimation.h"

#include <d3dx9math.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace QZCommonLib {
class HeightMap;
}
class ICommandUnit;

// The parameter block of a burst; min + randomUnit() x range for each drawn
// value. Copied into the effect.
struct SparkParam {
    D3DXVECTOR3 baseDirection;  // main direction of the sparks
    int32_t sparkCount;
    float widthMin, widthRange;    // streak width, or square size of camera-facing sparks
    float lengthMin, lengthRange;  // streak length
    float speedMin, speedRange;
    float shrinkMin, shrinkRange;  // change of width and length per second (negative shrinks)
    float shrinkStart;             // travel time after which they change
    float spread;                  // start positions within this distance on each axis
    bool gravity;                  // the sparks fall and stop on the ground
    bool additive;
    float scatter;   // 0 every spark along baseDirection, 1 fully random directions
    bool streaks;    // drawn along their direction (else camera-facing squares)
    bool relative;   // positions relative to the owner unit (or the fixed point)
    float gravityScale;  // multiplier of the fall distance
    float travelTime;    // what the eased travel clock approaches
};

// Resets every field to the defaults every creator starts from: no direction,
// 1 spark, width 1 + 1, length -1 - 1, no speed or shrinking, no spread, no
// gravity, additive, fully scattered streaks relative to the owner, gravity
// scale 1, travel time 10000.
void sparkDefaults(SparkParam& param);

struct Spark {
    D3DXVECTOR3 direction;  // current
    D3DXVECTOR3 initialDirection;
    D3DXVECTOR3 startPosition;
    D3DXVECTOR3 position;
    float width;
    float length;
    float shrinkRate;
    float shrinkStart;
    float speed;
    bool flying;
    float travel;  // eased travel time
};

class SparkBillboardEffect : public QZCommonLib::AutonomousObject, public EffectToolBox, public AlphaBlendSetter {
public:
    // The sparks of the block from origin, relative (when the block says so)
    // to the owner's drawn position; owner may be null.
    SparkBillboardEffect(const SparkParam& param, const D3DXVECTOR3& origin, ICommandUnit* owner);
    // The same relative to a fixed point.
    SparkBillboardEffect(const SparkParam& param, const D3DXVECTOR3& origin, const D3DXVECTOR3& fixedPoint);
    ~SparkBillboardEffect() override;

    // Owned from now on. The burst lasts its total length (none without one).
    void setAnimation(std::unique_ptr<UvAnimation> animation);
    // Not owned: falling sparks stop 0.2 above its terrain.
    void setHeightMap(QZCommonLib::HeightMap* map) { heightMap_ = map; }

    bool isFinished() const override { return finished_; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    const SparkParam& param() const { return param_; }
    const std::vector<Spark>& sparks() const { return sparks_; }
    const UvAnimation* animation() const { return animation_.get(); }
    const std::vector<BillboardVertex>& vertices() const { return vertices_; }
    float clock() const { return clock_; }

private:
    void createSparks(const D3DXVECTOR3& origin);
    // The drawn position of the owner, or the fixed point without one.
    D3DXVECTOR3 anchor() const;

    SparkParam param_;
    ICommandUnit* owner_ = nullptr;
    D3DXVECTOR3 fixedPoint_{0, 0, 0};
    QZCommonLib::HeightMap* heightMap_ = nullptr;
    std::vector<Spark> sparks_;
    std::vector<BillboardVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::unique_ptr<UvAnimation> animation_;
    int32_t currentFrame_ = 0;
    // The anchor as the last snapshot saw it; the draw moves relative
    // camera-facing sparks by it.
    D3DXVECTOR3 drawnAnchor_{0, 0, 0};
    bool finished_ = false;
    float clock_ = 0;
};
