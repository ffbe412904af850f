#include "game/3DEffect/PluralPolygonParticle.h"

#include "game/3DEffect/BillboardPass.h"
#include "game/3DEffect/UvAnimation.h"

#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"

#include <algorithm>

using namespace QZCommonLib;

PluralPolygonParticle::PluralPolygonParticle(int count) { allocQuads(count); }

PluralPolygonParticle::~PluralPolygonParticle() = default;

void PluralPolygonParticle::allocQuads(int count) {
    count_ = std::clamp(count, 0, kMaxBillboardQuads);
    vertices_.assign(static_cast<size_t>(count_) * 4, BillboardVertex{});
    indices_ = quadListIndices(count_);
}

void PluralPolygonParticle::setAnimation(UvAnimation* value) { animation = value; }

void PluralPolygonParticle::advance(float dt) {
    if (animation != nullptr) animation->advance(dt);
}

void PluralPolygonParticle::build(const D3DXVECTOR3& axis, float length, float width, const D3DXVECTOR3& centre,
                                  const D3DXVECTOR3& translation, float red, float green, float blue, float alpha) {
    const D3DXVECTOR3 m = centre + translation;
    const D3DXVECTOR3 top = m + axis * (length / 2), bottom = m - axis * (length / 2);
    const float k = width / 2;
    float u = 0, v = 0, s = 1, frameAlpha = -1;
    if (animation != nullptr) currentFrame = animation->currentSquareCellUv(&u, &v, &s, &frameAlpha);
    const D3DCOLOR colour = billboardColour(red, green, blue, frameAlpha >= 0 ? frameAlpha : alpha);

    D3DXVECTOR3 across, base;
    vec3Cross(&across, D3DXVECTOR3(0, 1, 0), axis);
    vec3Cross(&base, axis, -across);
    for (int i = 0; i < count_; ++i) {
        Quaternion turn;
        quaternionFromAxisAngle(&turn, static_cast<float>(i) / static_cast<float>(count_) * 2 * D3DX_PI, axis);
        D3DXVECTOR3 side;
        quaternionRotate(turn, &side, base);
        normalizeSafe(&side);
        BillboardVertex* q = &vertices_[static_cast<size_t>(i) * 4];
        setVertexPosition(q[0], top + side * k);
        setVertexPosition(q[1], top - side * k);
        setVertexPosition(q[2], bottom + side * k);
        setVertexPosition(q[3], bottom - side * k);
        setQuadUvs(q, {{u + s, v}, {u + s, v + s}, {u, v}, {u, v + s}});
        setQuadColour(q, colour);
    }
}

void PluralPolygonParticle::draw(bool additive, int repeat) {
    BillboardPass pass(*this, 0, additive, animation != nullptr ? animation->textureOf(currentFrame) : nullptr);
    pass.setViewProjection();
    for (int i = 0; i < count_; ++i)
        pass.draw(vertices_.data(), static_cast<UINT>(vertices_.size()), &indices_[static_cast<size_t>(i) * 6], 2,
                  repeat);
}
