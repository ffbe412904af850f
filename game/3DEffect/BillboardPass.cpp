/*
 * Wraps drawing with the alpha-blend effect in an object's lifetime: the constructor opens the
 * effect pass and the blend, the destructor closes them. In between, callers choose picture, alpha
 * and blend, set a matrix and then draw. When the manager has no effect, every method does
 * nothing, so callers need no check of their own.
 */
#include "game/3DEffect/BillboardPass.h"

#include "commonlib/3Denv/AlphaBlendFxManager.h"
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"

using namespace QZCommonLib;

BillboardPass::BillboardPass(AlphaBlendSetter& setter, UINT pass, bool additive, IDirect3DBaseTexture9* picture)
    : setter_(setter), manager_(AlphaBlendFxManager::getInstance()), effect_(manager_->getEffect()) {
    if (effect_ == nullptr) return;
    setter_.beginEffectPass(effect_, manager_, pass);
    setter_.beginBlend(additive);
    effect_->SetTexture(manager_->getDepth(), DepthBufferTexManager::getInstance()->getTexture());
    effect_->SetFloat(manager_->getAlpha(), 1.f);
    effect_->SetTexture(manager_->getScene(), picture);
    // Both draw methods rely on this vertex format and do not set it again.
    AbstractDX9Wrapper::getDevice()->SetFVF(kBillboardFvf);
}

BillboardPass::~BillboardPass() {
    if (effect_ == nullptr) return;
    // Closed in the reverse order of the constructor.
    setter_.endBlend();
    setter_.endEffectPass(effect_);
}

void BillboardPass::setPicture(IDirect3DBaseTexture9* picture) {
    // Like setAlpha, this only stores the parameter. Inside an open pass it reaches the device at
    // the next CommitChanges, so call setWorld or setViewProjection before drawing.
    if (effect_ != nullptr) effect_->SetTexture(manager_->getScene(), picture);
}

void BillboardPass::setAlpha(float alpha) {
    if (effect_ != nullptr) effect_->SetFloat(manager_->getAlpha(), alpha);
}

void BillboardPass::setAdditive(bool additive) {
    if (effect_ != nullptr) setter_.setAdditive(additive);
}

void BillboardPass::setWorld(const D3DXMATRIX& world) {
    if (effect_ == nullptr) return;
    // Row-vector order: world is applied first, then view and projection.
    commit(world * AbstractDX9Wrapper::instance()->getViewProjectionMatrix());
}

void BillboardPass::setViewProjection() {
    if (effect_ == nullptr) return;
    // For vertices that are already in world space.
    commit(AbstractDX9Wrapper::instance()->getViewProjectionMatrix());
}

void BillboardPass::commit(const D3DXMATRIX& worldViewProjection) {
    effect_->SetMatrix(manager_->getWorldViewProjection(), &worldViewProjection);
    effect_->CommitChanges();
}

void BillboardPass::draw(const BillboardVertex* vertices, UINT vertexCount, const uint16_t* indices, UINT triangles,
                         int repeat) {
    if (effect_ == nullptr || triangles == 0) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    // Each round draws the same triangles again over the last, so with blending a higher repeat
    // strengthens the picture; 0 draws nothing. The indices must hold 3 x triangles entries.
    // Direct3D clears stream 0 and the index buffer binding after such a call.
    for (int i = 0; i < repeat; ++i)
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, vertexCount, triangles, indices, D3DFMT_INDEX16,
                                       vertices, sizeof(BillboardVertex));
}

void BillboardPass::drawStrip(const BillboardVertex* vertices, UINT triangles) {
    if (effect_ == nullptr || triangles == 0) return;
    // A strip of n triangles reads n + 2 vertices, so 2 triangles need 4.
    AbstractDX9Wrapper::getDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, triangles, vertices,
                                                     sizeof(BillboardVertex));
}
