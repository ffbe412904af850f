// Several quads fanned round one axis, like the blades of a paddle wheel,
// each seen from the side: the drawable part an effect owns. The owner
// advances it from its update (logic thread), builds it from its snapshot
// or draw and draws it (main thread), one call per quad.
#pragma once

#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

class UvAnimation;

class PluralPolygonParticle : public EffectToolBox, public AlphaBlendSetter {
public:
    // count quads (none for a negative count).
    explicit PluralPolygonParticle(int count);
    ~PluralPolygonParticle() override;

    // Not owned; the owner keeps it alive as long as the part.
    virtual void setAnimation(UvAnimation* animation);
    // The quads through centre + translation, length along axis, width wide:
    // quad i turned about the axis by i / count of a turn from the part of up
    // at right angles to the axis (negated). A vertical axis has no such part:
    // its quads have no width. The current frame's cell, the colour from
    // fractions and the frame's alpha when it is 0 or more.
    virtual void build(const D3DXVECTOR3& axis, float length, float width, const D3DXVECTOR3& centre,
                       const D3DXVECTOR3& translation, float red, float green, float blue, float alpha);
    // Each quad repeat times, pass 0.
    virtual void draw(bool additive, int repeat);
    virtual void advance(float dt);

    int count() const { return count_; }
    const BillboardVertex* quad(int i) const { return &vertices_[static_cast<size_t>(i) * 4]; }

protected:
    virtual void allocQuads(int count);

    std::vector<BillboardVertex> vertices_;
    std::vector<uint16_t> indices_;
    UvAnimation* animation = nullptr;
    int32_t currentFrame = 0;
    int count_ = 0;
};
