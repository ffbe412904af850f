/*
 * Ages, spawns and draws fading squares on the water plane. update() and draw() share rings_ under
 * each manager's own lock, while the picture and quad belong to all managers and rely on
 * main-thread use instead. draw() makes that art through makeRingArt() when first needed;
 * releaseSharedArt() drops it and permits a new attempt after a failure.
 */
#include "game/3DEffect/WaterRing.h"

#include "commonlib/framework/FrameworkDevice.h"
#include "commonlib/models/Material.h"
#include "commonlib/render/TerminatableGlLikeObject.h"
#include "commonlib/textures/Texture.h"
#include "game/3DEffect/EffectRandom.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr float kLifetime = 2;
constexpr float kSpawnInterval = 0.05f;
constexpr const char* kPicture = "Resource\\effect\\waterRing.dds";

// The shared ring art: the material with the picture and the quad. The
// quad is a terminatable object so that a run that never releases it still
// frees it in the exit sweep; deleting it frees the material with it.
class RingQuad;
std::unique_ptr<QZCommonLib::Material> ringMaterial;
RingQuad* ringQuad = nullptr;
// A picture that failed to load is not tried again until the art is released.
bool ringArtFailed = false;

class RingQuad : public QZCommonLib::TerminatableGlLikeObject {
public:
    RingQuad() : TerminatableGlLikeObject(true) {}
    ~RingQuad() override {
        // Only the quad that was published clears the globals; one dropped before makeRingArt()
        // finishes leaves them alone.
        if (ringQuad == this) {
            ringQuad = nullptr;
            ringMaterial.reset();
        }
    }
};

// One whole-number offset from -2 to 2 out of two draws' low 12 bits.
int ringOffset() {
    const int a = effectRandom().next() & 0xFFF;
    const int b = effectRandom().next() & 0xFFF;
    // Each remainder is 0 to 200, so the sum less 200 runs from -200 to 200. The division
    // truncates toward zero: 150 + 149 - 200 = 99 gives 0, while 2 needs both remainders at 200,
    // so the outer offsets are rare.
    return (a % 201 + b % 201 - 200) / 100;
}

// Makes the picture and the quad at the first draw; false while there are none.
bool makeRingArt() {
    if (ringQuad != nullptr) return true;
    if (ringArtFailed) return false;
    std::unique_ptr<QZCommonLib::Texture> picture;
    const char* reason = "it did not decode";
    try {
        picture = std::make_unique<QZCommonLib::Texture>(kPicture, false, 0);
    } catch (const char* text) {
        reason = text;
    }
    // Covers a constructor that threw, which leaves picture null, as well as one that returned
    // without a texture.
    if (!picture || picture->texture() == nullptr) {
        std::fprintf(stderr, "Water rings: \"%s\" could not be loaded (%s); no rings are drawn\n", kPicture, reason);
        ringArtFailed = true;
        return false;
    }
    auto material = std::make_unique<QZCommonLib::Material>();
    material->setTexture(std::move(picture));
    auto quad = std::make_unique<RingQuad>();
    // The strip's four corners form a square of side 10 around the origin, 0.2 below the ring's
    // position.
    quad->begin(D3DPT_TRIANGLESTRIP);
    quad->normal(0, 1, 0);
    quad->color(255, 255, 255, 255);
    quad->texCoord(0, 0);
    quad->vertex(-5, -0.2f, -5);
    quad->texCoord(0, 1);
    quad->vertex(-5, -0.2f, 5);
    quad->texCoord(1, 0);
    quad->vertex(5, -0.2f, -5);
    quad->texCoord(1, 1);
    quad->vertex(5, -0.2f, 5);
    quad->end();
    // Published only after the quad is fully recorded, so a non-null ringQuad also means that the
    // material exists.
    ringMaterial = std::move(material);
    ringQuad = quad.release();
    return true;
}

}  // namespace

void WaterRingManager::init(float first, float second) {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    rings_.clear();
    // Sorted, so the caller may pass the two depths in either order.
    bandTop_ = std::min(first, second);
    bandBottom_ = std::max(first, second);
    spawnTimer_ = 0;
}

void WaterRingManager::update(float dt, const D3DXVECTOR3& p, bool spawn) {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    for (WaterRing& ring : rings_) ring.age += dt;
    // Runs before the spawn test, so old rings expire even when no new ones are wanted. A ring at
    // exactly 2 s is kept.
    rings_.remove_if([](const WaterRing& ring) { return ring.age > kLifetime; });
    // Depths count downward, hence the signs: a band of 2 to 5 accepts p.y strictly between -5 and
    // -2. Outside it the timer stands still and is not reset.
    if (!spawn || !(-bandBottom_ < p.y && p.y < -bandTop_)) return;
    spawnTimer_ -= dt;
    // With dt 0.02 a fresh timer goes 0.03, 0.01, -0.01, so the third update adds a ring. A call
    // adds one ring at most, however large dt is, and the overshoot is dropped.
    if (spawnTimer_ >= 0) return;
    WaterRing ring;
    const int ox = ringOffset();
    const int oz = ringOffset();
    ring.position = {p.x + static_cast<float>(ox), 0, p.z + static_cast<float>(oz)};
    rings_.push_back(ring);
    spawnTimer_ = kSpawnInterval;
}

// At age 1 this is 0.03125 x 255 = 7.97, truncated to 7. Past 2 s the result can turn negative,
// which draw() clamps.
int WaterRingManager::ringAlpha(float age) { return static_cast<int>((0.0625f - age * 0.03125f) * 255); }

void WaterRingManager::draw() {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    IDirect3DDevice9* device = QZCommonLib::frameworkDeviceOrNull();
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    // makeRingArt() is tested last, so nothing is loaded until there is a ring and a device to
    // draw it with.
    if (rings_.empty() || device == nullptr || framework == nullptr || !makeRingArt()) return;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Without depth writes, overlapping rings blend instead of hiding one another.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (const WaterRing& ring : rings_) {
        // A negative alpha would wrap to a nearly opaque byte in D3DCOLOR_ARGB.
        const int alpha = std::max(ringAlpha(ring.age), 0);
        // The rings share one quad, so its colour is set again right before each draw.
        ringQuad->recolor(D3DCOLOR_ARGB(alpha, 255, 255, 255));
        const float s = ringScale(ring.age);
        framework->pushMatrix();
        framework->loadIdentity();
        framework->translateBy(ring.position);
        // The y factor stays 1, so the quad keeps its height while the ring spreads.
        framework->scale(s, 1, s);
        framework->applyWorldMatrix();
        ringMaterial->apply(D3DTOP_MODULATE);
        ringQuad->draw();
        framework->popMatrix();
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void WaterRingManager::release() {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    // The shared art stays, since other managers may still draw with it.
    rings_.clear();
}

void WaterRingManager::releaseSharedArt() {
    // The destructor nulls ringQuad, so a repeated call deletes a null pointer, which does
    // nothing.
    delete ringQuad;  // frees the material too
    ringArtFailed = false;
}

bool WaterRingManager::sharedArtReady() { return ringQuad != nullptr; }

std::vector<WaterRing> WaterRingManager::rings() const {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    return {rings_.begin(), rings_.end()};
}

float WaterRingManager::timer() const {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    return spawnTimer_;
}
