/*
 * Renders casters into an off-screen texture through an effect hook. Between begin and end the
 * object is installed as the framework's hook, and its setters turn world matrices and textures
 * into effect parameters. View, eye and frustum are worked out afresh from the camera's target at
 * each begin, with the light offset fixed at construction. When the effect did not load, the calls
 * on it are skipped.
 */
#include "commonlib/3Denv/ProjectionTextureShadowMaker.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/render/CLightParameterManager.h"

#include <cmath>

namespace QZCommonLib {

D3DXMATRIX projectedShadowView(const D3DXVECTOR3& target, const D3DXVECTOR3& lightOffset) {
    const D3DXVECTOR3 eye = target + lightOffset;
    const float length = D3DXVec3Length(&lightOffset);
    // The length test is needed beside the ratio, because for a zero offset 0 < 0 would be false.
    // An offset of (0.005, 10, 0) counts as vertical, as 0.005 is below 0.01.
    const bool vertical = length <= 1e-6f || std::hypot(lightOffset.x, lightOffset.z) < 1e-3f * length;
    const D3DXVECTOR3 up = vertical ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0);
    // A light at the target itself looks down from above it.
    const D3DXVECTOR3 from = length <= 1e-6f ? target + D3DXVECTOR3(0, 1, 0) : eye;
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &from, &target, &up);
    return view;
}

ProjectionTextureShadowMaker::ProjectionTextureShadowMaker(int width, int height, const float* lightPosition,
                                                           AbstractCamera* camera)
    : target_(static_cast<UINT>(width), static_cast<UINT>(height), 1, D3DFMT_A8R8G8B8),
      lightOffset_(lightPosition[0], lightPosition[1], lightPosition[2]),
      camera_(camera) {
    target_.create();
    if (fx_.load("ProjTexShadow.fxo")) {
        technique_ = fx_.techniqueByName("ProjTexShadow");
        lightWvp_ = fx_.parameterByName("g_mLWVP");
        scene_ = fx_.parameterByName("g_txScene");
        shadowColour_ = fx_.parameterByName("g_vShadowColor");
        textured_ = fx_.parameterByName("g_bTextured");
        // The shadow power is read once here as a grey level; a later change to it does not reach
        // the effect.
        const float s = CLightParameterManager::getInstance()->getShadowPower();
        const D3DXVECTOR4 colour(s, s, s, 1.f);
        effect()->SetVector(shadowColour_, &colour);
    }
    // Gives the view, eye and frustum values before the first begin.
    updateView();
}

const D3DXMATRIX& ProjectionTextureShadowMaker::orthoProjection() {
    // Covers 128 units to each side of the target, with depth 0 at the eye and 1 at 1000 units
    // along the light. The matrix is rebuilt in the member at each call.
    D3DXMatrixOrthoLH(&projection_, kExtent, kExtent, 0.f, 1000.f);
    return projection_;
}

void ProjectionTextureShadowMaker::updateView() {
    const D3DXVECTOR3 target = camera_ != nullptr ? camera_->getTarget() : D3DXVECTOR3(0, 0, 0);
    eye_ = target + lightOffset_;
    view_ = projectedShadowView(target, lightOffset_);
    // The planes come from view_, so it has to be set first.
    extractFrustumPlanes(&frustum_, orthoProjection(), view_);
}

void ProjectionTextureShadowMaker::begin() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (device != nullptr && target_.surface() != nullptr) {
        // Must come before the Clear, which would otherwise wipe the caller's target.
        savedTargets_.bind(device, target_.surface(), target_.depth());
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.f, 0);
    }
    if (effect() != nullptr) {
        effect()->SetTechnique(technique_);
        effect()->Begin(nullptr, 0);
        effect()->BeginPass(0);
    }
    AbstractDX9Wrapper::instance()->setEffectHook(this);
    // setWorldMatrix reads view_, so this has to happen before the first object is drawn.
    updateView();
}

void ProjectionTextureShadowMaker::end() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (device != nullptr && savedTargets_.held()) savedTargets_.restore(device);
    if (effect() != nullptr) {
        effect()->EndPass();
        effect()->End();
    }
    AbstractDX9Wrapper::instance()->setEffectHook(nullptr);
    // Drops references that are still kept when the restore above was not run; after a restore
    // there is nothing left to give back.
    savedTargets_.release();
}

void ProjectionTextureShadowMaker::onLostDevice() {
    if (effect() != nullptr) effect()->OnLostDevice();
    // The texture lies in the default pool, and a device reset fails while such a resource is
    // alive.
    target_.release();
}

void ProjectionTextureShadowMaker::onResetDevice() {
    if (effect() != nullptr) effect()->OnResetDevice();
    target_.create();
}

void ProjectionTextureShadowMaker::setWorldMatrix(const D3DXMATRIX& world) {
    if (effect() == nullptr) return;
    const D3DXMATRIX lightWvp = world * view_ * orthoProjection();
    effect()->SetMatrix(lightWvp_, &lightWvp);
    // Inside a begun pass, changed parameters reach the device only with this call; it also
    // carries along a texture set before it.
    effect()->CommitChanges();
}

void ProjectionTextureShadowMaker::setTexture(IDirect3DBaseTexture9* texture) {
    if (effect() == nullptr) return;
    effect()->SetTexture(scene_, texture);
    effect()->SetFloat(textured_, texture != nullptr ? 1.f : 0.f);
}

// Only the texture counts for a shadow; the material colours and the specular flag are ignored.
void ProjectionTextureShadowMaker::setMaterial(const D3DMATERIAL9&, bool, IDirect3DBaseTexture9* texture) {
    setTexture(texture);
}

}  // namespace QZCommonLib
