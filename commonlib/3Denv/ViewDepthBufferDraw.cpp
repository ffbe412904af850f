/*
 * Runs a depth pass as an effect hook between begin and end: begin opens the effect's pass 0, and
 * the hook methods then feed world matrices and textures into it while models are drawn. Each
 * method checks for a missing effect, so a failed load leaves only the hook's installation and
 * removal.
 */
#include "commonlib/3Denv/ViewDepthBufferDraw.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/render/RenderValues.h"

namespace QZCommonLib {

ViewDepthBufferDraw::ViewDepthBufferDraw() {
    fx_.load("viewDepth.fxo");
    technique_ = fx_.techniqueByName("RenderViewDepth");
    scene_ = fx_.parameterByName("g_txScene");
    worldViewProjection_ = fx_.parameterByName("g_mWVP");
    zMax_ = fx_.parameterByName("g_Zmax");
}

void ViewDepthBufferDraw::begin(AbstractCamera*) {
    AbstractDX9Wrapper::instance()->setEffectHook(this);
    if (effect() == nullptr) return;
    effect()->SetTechnique(technique_);
    effect()->Begin(nullptr, 0);
    effect()->BeginPass(0);
    // The range is set once per begin, so the camera must be current by then; near 1 and far 1000
    // give 999. Without a camera the effect keeps its earlier value.
    if (currentRenderCamera != nullptr)
        effect()->SetFloat(zMax_, currentRenderCamera->getFar() - currentRenderCamera->getNear());
    effect()->CommitChanges();
}

void ViewDepthBufferDraw::end() {
    if (effect() != nullptr) {
        effect()->EndPass();
        effect()->End();
    }
    AbstractDX9Wrapper::instance()->setEffectHook(nullptr);
}

void ViewDepthBufferDraw::onLostDevice() {
    if (effect() != nullptr) effect()->OnLostDevice();
}

void ViewDepthBufferDraw::onResetDevice() {
    if (effect() != nullptr) effect()->OnResetDevice();
}

void ViewDepthBufferDraw::setWorldMatrix(const D3DXMATRIX& world) {
    if (effect() == nullptr) return;
    // Row-vector order: world comes first, then view and projection.
    const D3DXMATRIX wvp = world * AbstractDX9Wrapper::instance()->getViewProjectionMatrix();
    effect()->SetMatrix(worldViewProjection_, &wvp);
    effect()->CommitChanges();
}

void ViewDepthBufferDraw::setTexture(IDirect3DBaseTexture9* texture) {
    if (effect() != nullptr) effect()->SetTexture(scene_, texture);
}

void ViewDepthBufferDraw::setMaterial(const D3DMATERIAL9&, bool, IDirect3DBaseTexture9* texture) {
    // A material without a texture leaves the one set before in place.
    if (texture != nullptr) setTexture(texture);
}

}  // namespace QZCommonLib
