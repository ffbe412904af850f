/*
 * Moves and fades a fixed number of points and draws them as point sprites. update() works on
 * points_ and alphas_, onSnapshot() copies the points to drawn_, and draw() uploads that copy to a
 * vertex buffer it makes when there is none. The number of points does not change after
 * construction, so a buffer sized at one draw fits the later ones.
 */
#include "game/3DEffect/CParticleSystem.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/textures/Texture.h"
#include "game/3DEffect/VernierArt.h"
#include "game/3DEffect/WhiteMaterial.h"

#include <algorithm>
#include <cstring>

using namespace QZCommonLib;

namespace {

// Needs alpha within 0..255, which the clamp in the constructor and the floor in update() keep.
// The fraction is cut off: 120.7 gives 0x78FFFFFF.
D3DCOLOR whiteWithAlpha(float alpha) { return static_cast<D3DCOLOR>(static_cast<int>(alpha)) << 24 | 0xFFFFFF; }

}  // namespace

CParticleSystem::CParticleSystem(int32_t pointCount, const D3DXVECTOR3& start, const D3DXVECTOR3& velocity,
                                 float pointSize, float lifetime, float startAlpha, bool additive)
    : startPosition(start),
      velocity(velocity),
      pointCount(std::max(pointCount, 0)),
      pointSize(pointSize),
      lifetime(lifetime),
      startAlpha(std::clamp(startAlpha, 0.f, 255.f)),
      additive(additive) {
    // this-> picks the clamped members over the parameters of the same name; a negative count cast
    // to size_t would ask for a huge vector.
    points_.assign(static_cast<size_t>(this->pointCount),
                   {start.x, start.y, start.z, whiteWithAlpha(this->startAlpha)});
    alphas_.assign(points_.size(), this->startAlpha);
}

CParticleSystem::~CParticleSystem() { onLostDevice(); }

// A default-pool buffer must be released before the device can be reset. The null pointer makes
// the next draw create a new one.
void CParticleSystem::onLostDevice() {
    if (vertexBuffer != nullptr) vertexBuffer->Release();
    vertexBuffer = nullptr;
}

void CParticleSystem::update(AutonomousObjectList&, float dt) {
    for (size_t i = 0; i < points_.size(); ++i) {
        PointSpriteVertex& p = points_[i];
        p.x += velocity.x * dt;
        p.y += velocity.y * dt;
        p.z += velocity.z * dt;
        // The drop grows with the age.
        float& alpha = alphas_[i];
        // elapsed is still the age before this update, so the first drop is 0. With lifetime 1.5,
        // startAlpha 120 and dt 0.1 the drops are 0, 8, 16, 24, 32, 40, leaving 120, 112, 96, 72,
        // 40 and about 0.
        alpha -= lifetime > 0 ? elapsed / lifetime * startAlpha : startAlpha;
        if (alpha < 0) {
            alpha = 0;
            finished = true;
        }
        p.colour = whiteWithAlpha(alpha);
    }
    // Also ends a system without points, which the fade above cannot finish.
    if (elapsed >= lifetime) finished = true;
    elapsed += dt;
}

void CParticleSystem::onSnapshot() { drawn_ = points_; }

void CParticleSystem::draw() {
    if (drawn_.empty()) return;
    const Texture* sprite = VernierArt::fireSprite();
    if (sprite == nullptr) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    const auto bytes = static_cast<UINT>(drawn_.size() * sizeof(PointSpriteVertex));
    if (vertexBuffer == nullptr &&
        device->CreateVertexBuffer(bytes, D3DUSAGE_POINTS | D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kPointSpriteFvf,
                                   D3DPOOL_DEFAULT, &vertexBuffer, nullptr) != D3D_OK) {
        vertexBuffer = nullptr;
        return;
    }
    void* data = nullptr;
    // Discarding hands back fresh memory while the device may still read the old contents, so the
    // whole buffer has to be written again.
    if (vertexBuffer->Lock(0, bytes, &data, D3DLOCK_DISCARD) != D3D_OK) return;
    std::memcpy(data, drawn_.data(), bytes);
    vertexBuffer->Unlock();

    beginPointSprites(pointSize, additive);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    applyWhiteMaterial();
    sprite->apply(D3DTOP_MODULATE);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    // The points are already in world coordinates, so they are drawn with an identity world
    // matrix.
    framework->pushMatrix();
    framework->loadIdentity();
    framework->applyWorldMatrix();
    device->SetFVF(kPointSpriteFvf);
    device->SetStreamSource(0, vertexBuffer, 0, sizeof(PointSpriteVertex));
    device->DrawPrimitive(D3DPT_POINTLIST, 0, static_cast<UINT>(drawn_.size()));
    // The device holds a reference to a bound buffer; unbinding drops it, so that Release() can
    // really free the buffer.
    device->SetStreamSource(0, nullptr, 0, 0);
    framework->popMatrix();
    endPointSprites();
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
}
