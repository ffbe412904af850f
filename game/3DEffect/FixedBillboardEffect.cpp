/*
 * Builds one quad in world space and hands it to a BillboardPass. advance moves the animation's
 * clock, build reads the current cell and fills vertices_ and currentFrame, and draw uses both, so
 * a build has to come before the draw that shows it. Without an animation the quad spans the full
 * texture range, takes the caller's alpha and is drawn with a null texture.
 */
#include "game/3DEffect/FixedBillboardEffect.h"

#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/BillboardPass.h"
#include "game/3DEffect/UvAnimation.h"

#include "commonlib/maths/Geometry.h"

#include <algorithm>

FixedBillboardEffect::FixedBillboardEffect() { resetIndices(); }

FixedBillboardEffect::~FixedBillboardEffect() = default;

void FixedBillboardEffect::resetIndices() {
    const std::vector<uint16_t> quad = quadListIndices(1);
    // Copies into a fixed array of six, so one quad must not yield more indices than that.
    std::copy(quad.begin(), quad.end(), indices_);
}

void FixedBillboardEffect::advance(float dt) {
    if (animation != nullptr) animation->advance(dt);
}

void FixedBillboardEffect::setAnimation(UvAnimation* value) { animation = value; }

void FixedBillboardEffect::build(const D3DXVECTOR3& axis, float halfLength, float width, const D3DXVECTOR3& centre,
                                 const D3DXVECTOR3& translation, float red, float green, float blue, float alpha) {
    const D3DXVECTOR3 m = centre + translation;
    D3DXVECTOR3 side;
    // Perpendicular to both the axis and the line of sight, which is what turns the quad about its
    // axis towards the viewer.
    QZCommonLib::vec3Cross(&side, axis, directionFromEye(m));
    QZCommonLib::normalizeSafe(&side);
    setAxisQuad(vertices_, m - axis * halfLength, m + axis * halfLength, side, width / 2);

    // The -1 survives when there is no animation and means that no frame alpha is set; a frame
    // alpha of 0 still counts.
    float u = 0, v = 0, w = 1, h = 1, frameAlpha = -1;
    if (animation != nullptr) {
        currentFrame = animation->gridSheets() ? animation->currentGridCellUv(&u, &v, &w, &h, &frameAlpha)
                                               : animation->currentSquareCellUv(&u, &v, &w, &frameAlpha);
        // The square lookup returns a single size, so the height has to be copied from the width.
        if (!animation->gridSheets()) h = w;
    }
    if (animation != nullptr && animation->swapUv()) {
        // The cell lies a quarter turn round: v runs top to bottom, u across.
        setQuadUvs(vertices_, {{u, v + h}, {u, v}, {u + w, v + h}, {u + w, v}});
    } else {
        setQuadUv(vertices_, u, v, w, h);
    }
    setQuadColour(vertices_, billboardColour(red, green, blue, frameAlpha >= 0 ? frameAlpha : alpha));
}

void FixedBillboardEffect::buildSquare(const D3DXVECTOR3& axis, float halfLength, const D3DXVECTOR3& centre,
                                       const D3DXVECTOR3& translation, float red, float green, float blue,
                                       float alpha) {
    // A halfLength of 10 gives a quad 20 long and 10 wide.
    build(axis, halfLength, halfLength, centre, translation, red, green, blue, alpha);
}

void FixedBillboardEffect::draw(bool additive, int repeat, bool firstPass) {
    BillboardPass pass(*this, firstPass ? 0 : 3, additive,
                       animation != nullptr ? animation->textureOf(currentFrame) : nullptr);
    pass.setViewProjection();
    pass.draw(vertices_, 4, indices_, 2, repeat);
}

void FixedBillboardEffect::drawDefault(bool additive, int repeat) { draw(additive, repeat, true); }
