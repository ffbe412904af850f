/*
 * Brackets translucent drawing with two independent pairs of calls: one for the device's blend
 * states, one for a pass of the shared effect. Only fog and lighting are remembered between
 * beginBlend and endBlend; the other states return to fixed values. There is one saved copy per
 * setter, so a second beginBlend before endBlend would replace it with the switched-off values.
 */
#include "game/3DEffect/AlphaBlendSetter.h"

#include "commonlib/3Denv/AlphaBlendFxManager.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/render/RenderValues.h"

using QZCommonLib::AbstractDX9Wrapper;

namespace {

DWORD destinationBlend(bool additive) { return additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA; }

}  // namespace

void AlphaBlendSetter::beginBlend(bool additive) {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    DWORD value = 0;
    device->GetRenderState(D3DRS_FOGENABLE, &value);
    // Read before the states are switched off below, since endBlend puts these values back.
    savedFogEnable = value;
    device->GetRenderState(D3DRS_LIGHTING, &value);
    savedLighting = value;
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, destinationBlend(additive));
    // The doubled product makes additive parts brighter: a texture value of 0.5 with a diffuse of
    // 0.5 gives 0.5, where the plain product gives 0.25.
    const DWORD operation = additive ? D3DTOP_MODULATE2X : D3DTOP_MODULATE;
    device->SetTextureStageState(0, D3DTSS_COLOROP, operation);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, operation);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void AlphaBlendSetter::setAdditive(bool additive) {
    AbstractDX9Wrapper::getDevice()->SetRenderState(D3DRS_DESTBLEND, destinationBlend(additive));
}

void AlphaBlendSetter::endBlend() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, savedFogEnable);
    device->SetRenderState(D3DRS_LIGHTING, savedLighting);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // Only the operations are reset; the stage's arguments stay texture and diffuse as beginBlend
    // set them.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void AlphaBlendSetter::beginEffectPass(ID3DXEffect* effect, QZCommonLib::AlphaBlendFxManager* manager, UINT pass) {
    if (effect == nullptr || manager == nullptr) return;
    effect->SetTechnique(manager->getTechnique());
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(pass);
    // The pass is already open here, so the value reaches the device only with the next
    // CommitChanges. Without a current camera the effect keeps its earlier value.
    if (const QZCommonLib::AbstractCamera* camera = QZCommonLib::currentRenderCamera)
        effect->SetFloat(manager->getZmax(), camera->getFar() - camera->getNear());
}

void AlphaBlendSetter::endEffectPass(ID3DXEffect* effect) {
    if (effect == nullptr) return;
    effect->EndPass();
    effect->End();
}
