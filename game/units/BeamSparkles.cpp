/*
 * Runs the sparkle trails as fixed arrays of vertices with a map of records beside them. A vertex
 * begins with zero alpha, is placed and lit when the clock passes its release time, then drifts
 * and fades until its record is erased. The vertex itself stays in the array, so the number of
 * points drawn does not change. Both kinds of trail share the release, ageing and drawing, and
 * differ in where and when points start and how fast they fade.
 */
#include "game/units/BeamSparkles.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/units/ICommandUnit.h"

#include <vector>

using QZCommonLib::AbstractDX9Wrapper;

namespace {

constexpr D3DCOLOR kTransparentWhite = 0x00FFFFFF;

// randomSignFine x randomUnitFine, the sign drawn first.
float signedUnit() {
    // Drawn in its own statement because C++ leaves the order of a product's operands open, and
    // the random sequence would depend on it.
    const float sign = randomSignFine();
    return sign * randomUnitFine();
}

D3DXVECTOR3 randomOffset(float scale) {
    const float x = signedUnit() * scale;
    const float y = signedUnit() * scale;
    const float z = signedUnit() * scale;
    return {x, y, z};
}

D3DXVECTOR3 unitOf(const D3DXVECTOR3& v) {
    D3DXVECTOR3 u = v;
    QZCommonLib::normalizeSafe(&u);
    return u;
}

// No unit counts as side 0, which takes beam picture 2.
int32_t sideOf(ICommandUnit* unit) { return unit != nullptr ? unit->getSide() : 0; }

}  // namespace

SparkleTrail::SparkleTrail(int count, int32_t side, float speed, float pointSize)
    : points_(static_cast<size_t>(count), PointSpriteVertex{0, 0, 0, kTransparentWhite}), speed_(speed),
      drawn_(points_), side_(side), pointSize_(pointSize) {}

void SparkleTrail::release(int n, SparkleRecord& record, const D3DXVECTOR3& position) {
    PointSpriteVertex& p = points_[static_cast<size_t>(n)];
    p.x = position.x;
    p.y = position.y;
    p.z = position.z;
    // Adds rather than sets, so it relies on the alpha being 0 and on one release per point. The
    // released flag keeps callers from repeating it.
    p.colour += 64u << 24;
    record.released = true;
}

void SparkleTrail::ageReleased(float dt, float fadeRate, bool decayWhilePositive) {
    // Erasing inside the range loop would invalidate its iterator, so finished points are
    // collected and removed afterwards.
    std::vector<int> gone;
    for (auto& [n, record] : pending_) {
        if (!record.released) continue;
        PointSpriteVertex& p = points_[static_cast<size_t>(n)];
        const float a = static_cast<float>(p.colour >> 24) - dt * fadeRate;
        if (a <= 0) {
            gone.push_back(n);
            p.colour &= 0x00FFFFFF;
        } else {
            // The cast drops the fraction, so any positive step costs at least one level of alpha.
            // At rate 128 and dt 0.01, 64 becomes 62.72 and is stored as 62.
            p.colour = (p.colour & 0x00FFFFFF) | static_cast<D3DCOLOR>(a) << 24;
        }
        // Runs once per released point, not once per update. With ten of them and dt 0.01 the
        // speed falls to about 0.904 of its value, and points with lower numbers move a little
        // further in that pass.
        if (!decayWhilePositive || speed_ > 0) speed_ -= dt * speed_;
        const D3DXVECTOR3 step = record.direction * (dt * speed_);
        p.x += step.x;
        p.y += step.y;
        p.z += step.z;
    }
    for (int n : gone) pending_.erase(n);
}

void SparkleTrail::drawTranslucent() {
    QZCommonLib::Material* picture = magazine->beamTextures.at(side_ == 1 ? 1 : 2);
    // Leaves before any render state is changed, so there is nothing to restore.
    if (picture == nullptr) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    beginPointSprites(pointSize_, true);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    picture->apply(D3DTOP_MODULATE2X);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    framework->loadIdentity();
    framework->applyWorldMatrix();
    device->SetFVF(kPointSpriteFvf);
    device->DrawPrimitiveUP(D3DPT_POINTLIST, static_cast<UINT>(drawn_.size()), drawn_.data(),
                            sizeof(PointSpriteVertex));
    framework->popMatrix();
    endPointSprites();
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
}

BeamRifleParticle::BeamRifleParticle(ICommandUnit* shooter, ICommandUnit* target, const D3DXVECTOR3& start,
                                     const D3DXVECTOR3& velocity)
    : SparkleTrail(kPoints, sideOf(shooter), D3DXVec3Length(&velocity), 0.8f), target_(target),
      headPosition_(start) {
    for (int n = 0; n < kPoints; ++n) {
        SparkleRecord record;
        // Staggers the points: with a random value of 0.5, point 250 is due at 0.251 s.
        record.releaseTime = randomUnitFine() * 0.002f + static_cast<float>(n) * 0.001f;
        record.offset = randomOffset(0.75f);
        pending_[n] = record;
    }
}

void BeamRifleParticle::update(float dt, const D3DXVECTOR3& bulletVelocity) {
    clock_ += dt;
    for (auto& [n, record] : pending_) {
        if (record.released || clock_ < record.releaseTime) continue;
        const float e = signedUnit() * 3;
        const D3DXVECTOR3 b = unitOf(bulletVelocity);
        record.spawnPosition = headPosition_ + e * b;
        // The direction is fixed at release, so a later turn of the bullet does not bend the path
        // of points already out.
        record.direction = b;
        release(n, record, record.spawnPosition + record.offset);
    }
    // Points released just above are aged in the same call, so they have already lost some alpha
    // when first copied.
    ageReleased(dt, 128, false);
    if (!pending_.empty() && target_ != nullptr && !target_->isActive()) pending_.clear();
}

DiffuseBeamParticle::DiffuseBeamParticle(ICommandUnit* shooter, const D3DXVECTOR3& start,
                                         const D3DXVECTOR3& velocity)
    : SparkleTrail(kPoints, sideOf(shooter), D3DXVec3Length(&velocity), 1.0f) {
    const D3DXVECTOR3 direction = unitOf(velocity);
    for (int n = 0; n < kPoints; ++n) {
        SparkleRecord record;
        record.releaseTime = randomUnitFine() * 0.01f + static_cast<float>(n) * 0.01f;
        // Start points are laid out in advance, where something flying at launch speed would be at
        // the release time: at speed 200, a point due at 0.05 s starts 10 along the ray.
        record.spawnPosition = start + record.releaseTime * speed_ * direction;
        record.offset = randomOffset(0.5f);
        record.direction = direction;
        pending_[n] = record;
    }
}

void DiffuseBeamParticle::update(float dt) {
    clock_ += dt;
    for (auto& [n, record] : pending_)
        if (!record.released && clock_ >= record.releaseTime)
            release(n, record, record.spawnPosition + record.offset);
    // At this rate 64 levels last 0.0625 s, so an update that long releases and extinguishes a
    // point in one call. The flag stops the decay once the speed is no longer above 0.
    ageReleased(dt, 1024, true);
}
