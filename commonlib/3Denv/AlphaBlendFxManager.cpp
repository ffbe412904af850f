/*
 * Loads the alpha-blend effect once, looks up its handles and sets its starting values, then
 * carries the effect through device loss and reset. The texture offset goes through one helper,
 * used at construction and again after a reset.
 */
#include "commonlib/3Denv/AlphaBlendFxManager.h"

namespace QZCommonLib {

AlphaBlendFxManager::AlphaBlendFxManager() {
    fx_.load("alphaBlend.fxo");
    technique_ = fx_.techniqueByName("RenderAlphaBlendFx");
    worldViewProjection_ = fx_.parameterByName("g_mWVP");
    scene_ = fx_.parameterByName("g_txScene");
    alpha_ = fx_.parameterByName("g_vAlpha");
    lightDirection_ = fx_.parameterByName("g_vLightDir");
    depth_ = fx_.parameterByName("g_txDepth");
    zMax_ = fx_.parameterByName("g_Zmax");
    if (getEffect() == nullptr) return;
    getEffect()->SetFloat(alpha_, 1.f);
    const D3DXVECTOR4 light(1.f, 1.f, 1.f, 0.f);
    getEffect()->SetVector(lightDirection_, &light);
    resetUvOffset();
}

// Needs a loaded effect: both callers return before this when there is none.
void AlphaBlendFxManager::resetUvOffset() {
    const float offset[2] = {0.f, 0.f};
    getEffect()->SetFloatArray(getEffect()->GetParameterByName(nullptr, "g_TexUvOffSet"), offset, 2);
}

void AlphaBlendFxManager::onLostDevice() {
    if (getEffect() != nullptr) getEffect()->OnLostDevice();
}

void AlphaBlendFxManager::onResetDevice() {
    if (getEffect() == nullptr) return;
    getEffect()->OnResetDevice();
    resetUvOffset();
}

}  // namespace QZCommonLib
