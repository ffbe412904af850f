/*
 * Fills flat squares with the cells of a flip-book animation and turns them towards the viewer
 * only when they are drawn. assignFrames or setupQuad must run first, because the draw calls use
 * the vertices and the current frame these leave behind. With perParticle, assignFrames also
 * writes each frame number into the particles it is given, so the same vector and the same flag
 * belong in the draw that follows. Without an animation nothing is filled or drawn.
 */
#include "game/3DEffect/BasicBillboardEffect.h"

#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/BillboardPass.h"
#include "game/3DEffect/UvAnimation.h"

#include <algorithm>

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

// A cell as the animation answers it; a frame it does not know leaves the
// whole picture, opaque as the caller says.
struct Cell {
    // The negative alpha marks a cell without an alpha of its own; the callers then use the
    // particle's or the given one.
    float u = 0, v = 0, size = 1, alpha = -1;
};

D3DXMATRIX translation(const D3DXVECTOR3& v) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, v.x, v.y, v.z);
    return m;
}

}  // namespace

BasicBillboardEffect::BasicBillboardEffect(int count) { allocVertices(count); }

BasicBillboardEffect::~BasicBillboardEffect() = default;

void BasicBillboardEffect::allocVertices(int count) {
    // Every billboard owns four consecutive vertices, so billboard 3 starts at vertex 12. A new
    // allocation discards the quads filled before.
    count_ = std::max(count, 0);
    vertices_.assign(static_cast<size_t>(count_) * 4, BillboardVertex{});
}

void BasicBillboardEffect::setAnimation(UvAnimation* value) { animation = value; }

void BasicBillboardEffect::advance(float dt) {
    if (animation != nullptr) animation->advance(dt);
}

void BasicBillboardEffect::assignFrames(std::vector<BillboardParticle>& particles, bool perParticle) {
    if (animation == nullptr) return;
    Cell current;
    currentFrame = animation->currentSquareCellUv(&current.u, &current.v, &current.size, &current.alpha);
    // Particles beyond the allocated room are passed over here and in draw, which uses the same
    // limit.
    const size_t n = std::min(particles.size(), static_cast<size_t>(count_));
    for (size_t i = 0; i < n; ++i) {
        BillboardParticle& particle = particles[i];
        // A skipped particle keeps its old vertices; draw makes the same test and so never shows
        // them.
        if (particle.finished || !particle.visible) continue;
        // Starts from the current cell, which stands when perParticle is off.
        Cell cell = current;
        if (perParticle)
            particle.frame = animation->squareCellUvAtTime(particle.age, &cell.u, &cell.v, &cell.size, &cell.alpha);
        BillboardVertex* q = &vertices_[i * 4];
        setHorizontalSquare(q, particle.position, particle.size);
        setQuadUv(q, cell.u, cell.v, cell.size, cell.size);
        setQuadColour(q, cell.alpha >= 0 ? withAlpha(particle.colour, cell.alpha) : particle.colour);
    }
}

void BasicBillboardEffect::setupQuad(float size, const D3DXVECTOR3& position, float red, float green, float blue,
                                     float alpha, float time) {
    // With no room there is no first quad to write to.
    if (animation == nullptr || count_ == 0) return;
    Cell cell;
    currentFrame = time >= 0 ? animation->squareCellUvAtTime(time, &cell.u, &cell.v, &cell.size, &cell.alpha)
                             : animation->currentSquareCellUv(&cell.u, &cell.v, &cell.size, &cell.alpha);
    BillboardVertex* q = vertices_.data();
    setHorizontalSquare(q, position, size);
    setQuadUv(q, cell.u, cell.v, cell.size, cell.size);
    setQuadColour(q, billboardColour(red, green, blue, cell.alpha >= 0 ? cell.alpha : alpha));
}

D3DXMATRIX BasicBillboardEffect::quadWorld(const D3DXVECTOR3& centre, const D3DXMATRIX& facing, const D3DXMATRIX& roll,
                                           const D3DXVECTOR3& move) {
    // Read from left to right: the quad is brought to the origin, turned, rolled, put back and
    // then moved. Without the first step the turns would swing it around the world origin. A
    // centre of (5, 0, 0) with a move of (0, 2, 0) ends at (5, 2, 0), whatever the turns.
    return translation(-centre) * facing * roll * translation(centre) * translation(move);
}

bool BasicBillboardEffect::frameAdditive(int32_t frame, bool additive) const {
    const int32_t blend = animation->blendFlagOf(frame);
    // A flag of 0 or 1 decides by itself; with any other value the caller's default holds.
    return blend == 0 || blend == 1 ? blend == 1 : additive;
}

void BasicBillboardEffect::draw(const std::vector<BillboardParticle>& particles, const D3DXVECTOR3& origin,
                                float roll, bool additive, int repeat, bool perParticle) {
    if (animation == nullptr) return;
    BillboardPass pass(*this, 0, additive, animation->textureOf(currentFrame));
    // One viewing direction serves the whole set, so facing and roll are worked out once before
    // the loop.
    const D3DXVECTOR3 viewer = towardsViewer();
    const D3DXMATRIX facing = facingRotation(kUp, viewer);
    const D3DXMATRIX rolled = axisRotation(viewer, roll);
    const size_t n = std::min(particles.size(), static_cast<size_t>(count_));
    for (size_t i = 0; i < n; ++i) {
        const BillboardParticle& particle = particles[i];
        if (particle.finished || !particle.visible) continue;
        const int32_t frame = perParticle ? particle.frame : currentFrame;
        // Without perParticle all quads share the picture the pass was opened with.
        if (perParticle) pass.setPicture(animation->textureOf(frame));
        pass.setAdditive(frameAdditive(frame, additive));
        // The vertices were built around position alone, so offset and origin come in here as the
        // final move.
        pass.setWorld(quadWorld(particle.position, facing, rolled, particle.offset + origin));
        pass.draw(&vertices_[i * 4], 4, indices, 2, repeat);
    }
}

void BasicBillboardEffect::drawSingle(const D3DXVECTOR3& centre, const D3DXVECTOR3& move, float roll, bool additive,
                                      int repeat, const D3DXMATRIX* facing) {
    if (animation == nullptr || count_ == 0) return;
    BillboardPass pass(*this, 0, additive, animation->textureOf(currentFrame));
    const D3DXVECTOR3 viewer = towardsViewer();
    const D3DXMATRIX turn = facing != nullptr ? *facing : facingRotation(kUp, viewer);
    pass.setAdditive(frameAdditive(currentFrame, additive));
    pass.setWorld(quadWorld(centre, turn, axisRotation(viewer, roll), move));
    pass.draw(vertices_.data(), 4, indices, 2, repeat);
}
