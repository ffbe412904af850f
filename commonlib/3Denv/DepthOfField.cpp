/*
 * Turns the camera's focus and the viewport size into blur constants and wraps the drawing of one
 * quad in the effect pass that uses them. begin recomputes the constants, so a changed camera,
 * viewport, focus range or mode takes effect at the next begin. The caller draws between begin and
 * end, while this object is the framework's effect hook.
 */
#include "commonlib/3Denv/DepthOfField.h"

#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/render/RenderValues.h"

#include <algorithm>
#include <cmath>

namespace QZCommonLib {

namespace {

// The blur scale: a circle of confusion of 0.018225 at unit focus, in
// 1/27.777777 of the viewport's width.
constexpr float kConfusion = 0.018225f;
constexpr float kWidthScale = 27.777777f;

float eyeToTarget(const AbstractCamera& camera) {
    const D3DXVECTOR3 d = camera.getTarget() - camera.getEye();
    return D3DXVec3Length(&d);
}

}  // namespace

// Both blur factors come to 0.50625 * width / (focus * distance), since 0.018225 * 27.777777 is
// 0.50625. With distance 10, range 1000, width 1024 and both focus values 1, zFocus is 0.01 and
// both factors are 51.84. A larger focus value gives less blur; as divisors, the focus values and
// the viewport sizes must not be zero.
DofParameters computeDofParameters(float focusDistance, float depthRange, float viewportWidth,
                                   float viewportHeight, float nearFocus, float farFocus) {
    const float distance = std::max(focusDistance, kMinimumFocusDistance);
    const float range = std::max(depthRange, 1e-6f);
    DofParameters p;
    p.zFocus = distance / range;
    p.maxForNear = kConfusion / (nearFocus * distance) * (viewportWidth * kWidthScale);
    p.maxForFar = kConfusion / (farFocus * distance) * (viewportWidth * kWidthScale);
    p.maxSamplingRadius = 3.f;
    // Six directions 60 degrees apart. On a 1024 x 768 viewport tap 0 is (0, 1/768) and tap 3 is
    // about (0, -1/768).
    const float angles[DofParameters::kTaps] = {0.f, 1.0471976f, 2.0943952f, 3.1415927f, 4.1887903f, 5.2359877f};
    for (int i = 0; i < DofParameters::kTaps; ++i) {
        p.taps[i] = D3DXVECTOR4(std::sin(angles[i]) / viewportWidth, std::cos(angles[i]) / viewportHeight, 0.f, 0.f);
        p.distances[i] = 2.f;
    }
    return p;
}

DepthOfField::DepthOfField(AbstractCamera*, float nearFocus, float farFocus)
    : nearFocus_(nearFocus), farFocus_(farFocus) {
    fx_.load("dof.fxo");
    technique_ = fx_.techniqueByName("RenderDepthOfField");
    scene_ = fx_.parameterByName("g_txScene");
    viewDepth_ = fx_.parameterByName("g_txViewDepth");
    filterTaps_ = fx_.parameterByName("filterTaps");
    filterDistance_ = fx_.parameterByName("filterDistance");
    maxForNear_ = fx_.parameterByName("d_maxForNear");
    maxForFar_ = fx_.parameterByName("d_maxForFar");
    zFocus_ = fx_.parameterByName("z_focus");
    maxSamplingRadius_ = fx_.parameterByName("g_maxSamplingRadius");
    updateParameters();
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework != nullptr && framework->getCaps().PixelShaderVersion >= D3DPS_VERSION(3, 0)) {
        mode_ = 3;
        pixelShader3_ = true;
    }
}

void DepthOfField::setFocusRange(float nearFocus, float farFocus) {
    nearFocus_ = nearFocus;
    farFocus_ = farFocus;
}

// The mode is also the pass number begin hands to BeginPass, so it must name a pass the device can
// run. Without pixel shader 3, modes 3 and 7 both end as 1; with it, 7 becomes 3.
void DepthOfField::setMode(int mode) {
    if (mode < 0 || mode > 3) mode = pixelShader3_ ? 3 : 1;
    else if (mode >= 2 && !pixelShader3_) mode = 1;
    mode_ = mode;
}

void DepthOfField::updateParameters() {
    // Without a current camera the last focus distance and depth range stay in use; they start at
    // 0, which computeDofParameters raises to its minimums.
    if (currentRenderCamera != nullptr) {
        focusDistance_ = eyeToTarget(*currentRenderCamera);
        depthRange_ = currentRenderCamera->getFar() - currentRenderCamera->getNear();
    }
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (device != nullptr) device->GetViewport(&viewport_);
    // A zero viewport side would be a divisor in the taps.
    if (effect() == nullptr || viewport_.Width == 0 || viewport_.Height == 0) return;
    const DofParameters p =
        computeDofParameters(focusDistance_, depthRange_, static_cast<float>(viewport_.Width),
                             static_cast<float>(viewport_.Height), nearFocus_, farFocus_);
    effect()->SetFloat(zFocus_, p.zFocus);
    effect()->SetFloat(maxForNear_, p.maxForNear);
    effect()->SetFloat(maxForFar_, p.maxForFar);
    effect()->SetFloat(maxSamplingRadius_, p.maxSamplingRadius);
    effect()->SetVectorArray(filterTaps_, p.taps.data(), DofParameters::kTaps);
    effect()->SetFloatArray(filterDistance_, p.distances.data(), DofParameters::kTaps);
}

void DepthOfField::begin(IDirect3DBaseTexture9* scene) {
    AbstractDX9Wrapper::instance()->setEffectHook(this);
    if (effect() != nullptr) {
        effect()->SetTechnique(technique_);
        effect()->Begin(nullptr, 0);
        effect()->BeginPass(static_cast<UINT>(mode_));
        updateParameters();
        effect()->SetTexture(scene_, scene);
        effect()->SetTexture(viewDepth_, DepthBufferTexManager::getInstance()->getTexture());
        // The values were set after BeginPass, so they reach the device only through
        // CommitChanges.
        effect()->CommitChanges();
    }
    if (IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice())
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.f, 0);
}

void DepthOfField::end() {
    if (effect() != nullptr) {
        effect()->EndPass();
        effect()->End();
    }
    // Clears the hook and does not bring back an earlier one, so this pass cannot be nested inside
    // another hook's.
    AbstractDX9Wrapper::instance()->setEffectHook(nullptr);
}

void DepthOfField::onLostDevice() {
    if (effect() != nullptr) effect()->OnLostDevice();
}

void DepthOfField::onResetDevice() {
    if (effect() != nullptr) effect()->OnResetDevice();
}

}  // namespace QZCommonLib
