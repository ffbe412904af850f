// A set of camera-facing square billboards drawn from one flip-book
// animation: the drawable part of the effects made of flames, puffs and
// flashes. Owned by an effect, which advances it from its update (logic
// thread), builds its quads from its snapshot and draws it in its draw pass
// (main thread). Each visible billboard is one draw call.
#pragma once

#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/BillboardParticle.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

class UvAnimation;

class BasicBillboardEffect : public EffectToolBox, public AlphaBlendSetter {
public:
    // Room for count billboards (none for a negative count).
    explicit BasicBillboardEffect(int count);
    ~BasicBillboardEffect() override;

    // Not owned; the owner keeps it alive as long as the set.
    virtual void setAnimation(UvAnimation* animation);
    // Fills the quad of every particle that is not finished and visible (one
    // block per particle index below count): a horizontal square of the
    // particle's size at its position, with the animation's current frame,
    // or, with perParticle, the frame shown at the particle's age (written
    // into the particle's frame). The colour is the particle's, its alpha the
    // frame's when that is 0 or more.
    virtual void assignFrames(std::vector<BillboardParticle>& particles, bool perParticle);
    // Fills the first quad alone for one billboard: the frame shown at time
    // (the current one for a negative time), colour from fractions, the
    // frame's alpha in place of alpha when it is 0 or more.
    virtual void setupQuad(float size, const D3DXVECTOR3& position, float red, float green, float blue, float alpha,
                           float time);
    // Draws the quads of the particles that are not finished and visible,
    // each turned to face the viewer about its position, rolled about the
    // view axis, moved by its offset plus origin; repeat times each; pass 0.
    // additive is the default blend, overridden by a frame's own. The
    // particles must be the owner's snapshot copy: the logic thread never
    // writes them while this runs.
    virtual void draw(const std::vector<BillboardParticle>& particles, const D3DXVECTOR3& origin, float roll,
                      bool additive, int repeat, bool perParticle);
    // The first quad, turned about centre by facing (the rotation towards the
    // viewer when null) and rolled, then moved by translation.
    virtual void drawSingle(const D3DXVECTOR3& centre, const D3DXVECTOR3& translation, float roll, bool additive,
                            int repeat, const D3DXMATRIX* facing = nullptr);
    virtual void advance(float dt);

    int count() const { return count_; }
    // The four vertices of billboard i, as last filled.
    const BillboardVertex* quad(int i) const { return &vertices_[static_cast<size_t>(i) * 4]; }
    int32_t frame() const { return currentFrame; }

protected:
    virtual void allocVertices(int count);

    // The world matrix of a quad built around centre.
    static D3DXMATRIX quadWorld(const D3DXVECTOR3& centre, const D3DXMATRIX& facing, const D3DXMATRIX& roll,
                                const D3DXVECTOR3& translation);
    // The default blend unless the frame has its own.
    bool frameAdditive(int32_t frame, bool additive) const;

    std::vector<BillboardVertex> vertices_;
    static constexpr uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
    UvAnimation* animation = nullptr;
    int32_t currentFrame = 0;
    int count_ = 0;
};
