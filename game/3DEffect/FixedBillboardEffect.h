// One quad stretched along a fixed axis and turned about that axis towards
// the viewer (a beam, a streak, a slash): the drawable part an effect owns.
// The owner advances it from its update (logic thread), builds it from its
// snapshot or draw and draws it (main thread).
#pragma once

#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

#include <cstdint>

class UvAnimation;

class FixedBillboardEffect : public EffectToolBox, public AlphaBlendSetter {
public:
    FixedBillboardEffect();
    ~FixedBillboardEffect() override;

    virtual void advance(float dt);
    // Not owned; the owner keeps it alive as long as the part.
    virtual void setAnimation(UvAnimation* animation);
    // The quad from centre + translation, halfLength along axis either way,
    // width wide across the line of sight, with the animation's current frame
    // (its cell's u running bottom to top; a quarter turn with swapUv), the
    // colour from fractions and the frame's alpha when it is 0 or more.
    virtual void build(const D3DXVECTOR3& axis, float halfLength, float width, const D3DXVECTOR3& centre,
                       const D3DXVECTOR3& translation, float red, float green, float blue, float alpha);
    // build with the width equal to halfLength.
    virtual void buildSquare(const D3DXVECTOR3& axis, float halfLength, const D3DXVECTOR3& centre,
                             const D3DXVECTOR3& translation, float red, float green, float blue, float alpha);
    // The quad (world coordinates) repeat times: pass 0 (faded where it nears
    // the scene behind) with firstPass, else pass 3.
    virtual void draw(bool additive, int repeat, bool firstPass);
    // draw with firstPass set.
    virtual void drawDefault(bool additive, int repeat);
    virtual void resetIndices();

    const BillboardVertex* quad() const { return vertices_; }

protected:
    BillboardVertex vertices_[4] = {};
    uint16_t indices_[6] = {};
    UvAnimation* animation = nullptr;
    int32_t currentFrame = 0;
};
