/*
 * Renders a shadow map from the light and then the scene that receives the shadows, both through
 * one effect. Between begin() and end() the object is the framework's effect hook, so the
 * matrices, textures and materials of ordinary drawing reach the shader. The map pass runs
 * beginMapTarget(), computeLightSpace(), the casters, endPass() and endMapTarget(); the scene pass
 * follows with beginScenePass(), the scene and endPass(). computeLightSpace() leaves the light's
 * matrices and position in members, from which setWorldMatrix() works out the values for an
 * object.
 */
#include "commonlib/3Denv/CLiSPShadowMap.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/3Denv/LightSpaceFit.h"
#include "commonlib/3Denv/ScreenQuad.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/render/CFogParameterManager.h"
#include "commonlib/resources/TextParamReader.h"

#include <dxerr.h>

#include <utility>

namespace QZCommonLib {

namespace {

const char* const source = ".\\3Denv\\LiSPShadowMap";


D3DXVECTOR4 colourOf(const D3DCOLORVALUE& c) { return D3DXVECTOR4(c.r, c.g, c.b, c.a); }

// Transforms a position, translation included, and gives it w = 1, whereas the light direction is
// sent with w = 0.
D3DXVECTOR4 point(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &p, &m);
    return D3DXVECTOR4(out.x, out.y, out.z, 1.f);
}

}  // namespace

// Brings the light and the eye into the object's own space, so that the shader can light
// untransformed vertices. With a world matrix that only moves by (10, 0, 0), an eye at (12, 0, 0)
// becomes (2, 0, 0).
ObjectSpaceLight objectSpaceLight(const D3DXMATRIX& world, const D3DXVECTOR3& lightPosition,
                                  const D3DXVECTOR3& eye) {
    D3DXMATRIX inverse;
    // A world matrix without an inverse, such as one with a zero scale, leaves the light and eye
    // in world space.
    if (D3DXMatrixInverse(&inverse, nullptr, &world) == nullptr) D3DXMatrixIdentity(&inverse);
    const D3DXVECTOR3 travel = lightDirectionOf(lightPosition);
    D3DXVECTOR3 direction;
    D3DXVec3TransformNormal(&direction, &travel, &inverse);
    // The inverse carries the object's scale: under a world scale of 2 a unit direction comes out
    // 0.5 long, so its length is restored here.
    D3DXVec3Normalize(&direction, &direction);
    return {D3DXVECTOR4(direction.x, direction.y, direction.z, 0.f), point(eye, inverse),
            point(lightPosition, inverse)};
}

// Maps an object's vertices to texture coordinates in the projected shadow. Clip space runs from
// -1 to 1 with y up, a texture from 0 to 1 with v down, so the corner (-1, 1) becomes (0, 0) and
// (1, -1) becomes (1, 1). The offsets sit in the last row, where they are multiplied by w and so
// survive the later perspective divide.
D3DXMATRIX projectedTextureMatrix(const D3DXMATRIX& world, const D3DXMATRIX& view, const D3DXMATRIX& projection) {
    const D3DXMATRIX toTexture(0.5f, 0, 0, 0,
                               0, -0.5f, 0, 0,
                               0, 0, 1, 0,
                               0.5f, 0.5f, 0, 1);
    return world * view * projection * toTexture;
}

CLiSPShadowMap::CLiSPShadowMap(int mapSize) : mapSize_(mapSize) {
    D3DXMatrixIdentity(&lightView_);
    D3DXMatrixIdentity(&lightProjection_);
    // Without the effect nothing more is set up: no handles, no map. The other methods test
    // effect() or the map before using them.
    if (!fx_.load("lspsm.fxo")) return;
    technique_ = fx_.techniqueByName("RenderShadowMap");
    // Pairs a handle member with its parameter name, so a new parameter needs just one more entry.
    // A name the effect lacks leaves its handle null.
    const std::pair<D3DXHANDLE*, const char*> handles[] = {
        {&wvp_, "g_mWVP"}, {&lightWvp_, "g_mLWVP"}, {&scene_, "g_txScene"}, {&shadow_, "g_txShadow"},
        {&lightDir_, "g_vLightDir"}, {&zMax_, "g_Zmax"}, {&fogColor_, "g_FogColor"},
        {&diffuseColor_, "g_diffuseColor"}, {&ambientColor_, "g_ambientColor"},
        {&specularColor_, "g_specularColor"}, {&diffuseMaterial_, "g_diffuseMaterial"},
        {&ambientMaterial_, "g_ambientMaterial"}, {&specularMaterial_, "g_specularMaterial"},
        {&emissiveMaterial_, "g_emissiveMaterial"}, {&specularPower_, "g_specularPower"},
        {&world_, "g_mWorld"}, {&fog_, "g_vFog"}, {&lightPower_, "g_LightPower"},
        {&lightInShadowPower_, "g_LightInShadowPower"}, {&eyePos_, "g_vEyePos"}, {&lightPos_, "g_vLightPos"},
        {&projShadow_, "g_txProjShadow"}, {&wvpt_, "g_mWVPT"}, {&textured_, "g_bTextured"}};
    for (const auto& [handle, name] : handles) *handle = fx_.parameterByName(name);

    const TextParamReader light("Resource\\ShaderEnvParams\\lightinfo.txt");
    float power = 0.f, shadowPower = 0.f, diffuse[3] = {}, ambient[3] = {}, specular[3] = {};
    light.getFloat("light_pow", power);
    light.getFloat("shadow_pow", shadowPower);
    light.getFloat3("light_diff_col", diffuse);
    light.getFloat3("global_amb_col", ambient);
    light.getFloat3("light_spec_col", specular);
    effect()->SetFloat(lightPower_, power);
    effect()->SetFloat(lightInShadowPower_, shadowPower);
    effect()->SetVector(fogColor_, &fogColour_);
    const D3DXVECTOR4 diffuseColour(diffuse[0], diffuse[1], diffuse[2], 1.f);
    const D3DXVECTOR4 specularColour(specular[0], specular[1], specular[2], 1.f);
    const D3DXVECTOR4 ambientColour(ambient[0], ambient[1], ambient[2], 1.f);
    effect()->SetVector(diffuseColor_, &diffuseColour);
    effect()->SetVector(specularColor_, &specularColour);
    effect()->SetVector(ambientColor_, &ambientColour);

    makeMap();
    // Taken while the map target is not bound. endMapTarget() and beginScenePass() set this
    // viewport again.
    if (IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice()) device->GetViewport(&screenViewport_);
}

CLiSPShadowMap::~CLiSPShadowMap() { releaseMap(); }

// Makes the map texture, its surface and a depth buffer in that order, stopping at the first that
// fails and keeping those already made. An unsupported format shows a box, but creation is still
// tried. Without the surface, beginMapTarget() does nothing.
void CLiSPShadowMap::makeMap() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (device == nullptr || framework == nullptr || mapSize_ <= 0) return;
    const auto size = static_cast<UINT>(mapSize_);
    HRESULT result = checkDeviceFormat(device, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_R32F);
    if (FAILED(result)) showSourceErrorBox(DXGetErrorDescriptionA(result), source, 471);
    result = device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R32F, D3DPOOL_DEFAULT, &map_, nullptr);
    if (FAILED(result)) {
        map_ = nullptr;
        showSourceErrorBox(DXGetErrorDescriptionA(result), source, 500);
        return;
    }
    result = map_->GetSurfaceLevel(0, &mapSurface_);
    if (FAILED(result)) {
        mapSurface_ = nullptr;
        showSourceErrorBox(DXGetErrorDescriptionA(result), source, 508);
        return;
    }
    // The map has its own depth buffer because Direct3D 9 needs one at least as large as the
    // render target and with the same multisampling, which the screen's need not be.
    result = device->CreateDepthStencilSurface(size, size, framework->getPresentParameters().AutoDepthStencilFormat,
                                               D3DMULTISAMPLE_NONE, 0, TRUE, &mapDepth_, nullptr);
    if (FAILED(result)) {
        mapDepth_ = nullptr;
        showSourceErrorBox(DXGetErrorDescriptionA(result), source, 524);
    }
}

// The map lives in the default pool, and a device cannot be reset while such resources are held.
// The saved targets are dropped for the same reason.
void CLiSPShadowMap::releaseMap() {
    releaseResource(mapSurface_);
    releaseResource(map_);
    releaseResource(mapDepth_);
    savedTargets_.release();
}

void CLiSPShadowMap::onLostDevice() {
    if (effect() != nullptr) effect()->OnLostDevice();
    releaseMap();
}

void CLiSPShadowMap::onResetDevice() {
    // Without an effect the constructor made no map, so there is none to make again.
    if (effect() == nullptr) return;
    effect()->OnResetDevice();
    makeMap();
}

// Comes before either pass, because BeginPass works only between the effect's Begin and End. The 0
// lets D3DX save the device state here and put it back in end().
void CLiSPShadowMap::begin() {
    AbstractDX9Wrapper::instance()->setEffectHook(this);
    if (effect() != nullptr) {
        effect()->SetTechnique(technique_);
        effect()->Begin(nullptr, 0);
    }
    begun_ = true;
}

void CLiSPShadowMap::end() {
    AbstractDX9Wrapper::instance()->setEffectHook(nullptr);
    if (effect() != nullptr) effect()->End();
    begun_ = false;
}

// Closes the pass opened by computeLightSpace() or beginScenePass(). It must come between the two,
// since an effect can have one pass open at a time.
void CLiSPShadowMap::endPass() {
    if (effect() != nullptr) effect()->EndPass();
}

void CLiSPShadowMap::beginMapTarget() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (device == nullptr || mapSurface_ == nullptr) return;
    // The targets in force are kept for endMapTarget(). The viewport is set after the change of
    // target, since Direct3D 9 resets it to the whole target then.
    savedTargets_.bind(device, mapSurface_, mapDepth_);
    const D3DVIEWPORT9 viewport = {0, 0, static_cast<DWORD>(mapSize_), static_cast<DWORD>(mapSize_), 0.f, 1.f};
    device->SetViewport(&viewport);
}

void CLiSPShadowMap::endMapTarget() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    // With nothing saved, as when beginMapTarget() found no surface, targets and viewport stay as
    // they are.
    if (device == nullptr || !savedTargets_.held()) return;
    savedTargets_.restore(device);
    device->SetViewport(&screenViewport_);
}

// Fits the light's view and projection to the camera and casters, opens pass 0 and clears the map.
// The camera must not be null here, and it has to outlive the drawing, since setWorldMatrix() asks
// it for the eye. The frustum returned is a member that the next call overwrites.
const ViewFrustum& CLiSPShadowMap::computeLightSpace(const D3DXVECTOR3& lightPosition, AbstractCamera* camera,
                                                     const std::vector<D3DXVECTOR3>& casters) {
    camera_ = camera;
    lightPosition_ = lightPosition;
    LightSpace space = fitLightSpace(lightPosition, *camera, casters);
    lightView_ = space.view;
    lightProjection_ = space.projection;
    focusPoints_ = std::move(space.focusPoints);
    extractFrustumPlanes(&lightFrustum_, lightProjection_, lightView_);
    // Clear works on the target bound at the moment, so beginMapTarget() has to come first. White
    // puts 1 in the map, the same value as the cleared depth.
    if (effect() != nullptr) effect()->BeginPass(0);
    if (IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice())
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.f, 0);
    return lightFrustum_;
}

// Opens the pass that draws the scene with shadows: pass 2 with a projected shadow texture, pass 1
// without. The map is read as a texture here, so endMapTarget() must have unbound it as a target.
// A null camera is accepted: the depth range keeps its last value and the eye is taken as the
// origin.
void CLiSPShadowMap::beginScenePass(AbstractCamera* camera, IDirect3DTexture9* projectedShadow) {
    projectedShadow_ = projectedShadow;
    camera_ = camera;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (device != nullptr) device->SetViewport(&screenViewport_);
    if (effect() == nullptr) return;
    effect()->BeginPass(projectedShadow != nullptr ? 2 : 1);
    effect()->SetTexture(shadow_, map_);
    effect()->SetTexture(projShadow_, projectedShadow);
    const CFogParameterManager* fog = CFogParameterManager::getInstance();
    const float fs = fog->getFogStartHeight(), fe = fog->getFogEndHeight();
    // The fog factor of a height h, (fe - h) / (fe - fs), as x + y h; an
    // empty fog band leaves everything clear.
    const D3DXVECTOR4 fogLine = fe != fs ? D3DXVECTOR4(fe / (fe - fs), -1.f / (fe - fs), 0.f, 0.f)
                                         : D3DXVECTOR4(1.f, 0.f, 0.f, 0.f);
    // For a band from 0 to 100 the line is (1, -0.01): height 0 gives 1, height 25 gives 0.75 and
    // height 100 gives 0. Only x and y are sent.
    effect()->SetFloatArray(fog_, &fogLine.x, 2);
    if (camera != nullptr) effect()->SetFloat(zMax_, camera->getFar() - camera->getNear());
    // Parameters set after BeginPass reach the device only through this call.
    effect()->CommitChanges();
    if (device != nullptr) device->SetRenderState(D3DRS_FOGCOLOR, fog->getFogColor());
}

// Keeps the pointers, not copies, so both matrices must live as long as objects are drawn with
// them. A null for either stops setWorldMatrix() from sending the texture matrix.
void CLiSPShadowMap::setProjectedShadow(const D3DXMATRIX* view, const D3DXMATRIX* projection) {
    projectedView_ = view;
    projectedProjection_ = projection;
}

void CLiSPShadowMap::setFogColor(const float colour[4]) {
    fogColour_ = D3DXVECTOR4(colour[0], colour[1], colour[2], colour[3]);
    if (effect() != nullptr) effect()->SetVector(fogColor_, &fogColour_);
}

void CLiSPShadowMap::drawMapView() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (device == nullptr) return;
    ScreenVertex quad[4];
    screenQuad(kDebugViewRect, kWholeTexture, 0.f, quad);
    drawScreenQuad(device, map_, quad, kQuadFixedFunction);
}

// Runs for an object's world matrix while a pass is open. It needs the light space of this frame,
// so computeLightSpace() must have run before the first object. Vectors are rows here, which is
// why the world matrix stands first in the products.
void CLiSPShadowMap::setWorldMatrix(const D3DXMATRIX& world) {
    if (effect() == nullptr) return;
    effect()->SetMatrix(world_, &world);
    const D3DXMATRIX lightWvp = world * lightView_ * lightProjection_;
    effect()->SetMatrix(lightWvp_, &lightWvp);
    const D3DXMATRIX wvp = world * AbstractDX9Wrapper::instance()->getViewProjectionMatrix();
    effect()->SetMatrix(wvp_, &wvp);
    if (projectedShadow_ != nullptr && projectedView_ != nullptr && projectedProjection_ != nullptr) {
        const D3DXMATRIX toTexture = projectedTextureMatrix(world, *projectedView_, *projectedProjection_);
        effect()->SetMatrix(wvpt_, &toTexture);
    }
    const D3DXVECTOR3 eye = camera_ != nullptr ? camera_->getEye() : D3DXVECTOR3(0, 0, 0);
    const ObjectSpaceLight light = objectSpaceLight(world, lightPosition_, eye);
    effect()->SetVector(lightDir_, &light.lightDirection);
    effect()->SetVector(eyePos_, &light.eyePosition);
    effect()->SetVector(lightPos_, &light.lightPosition);
    effect()->CommitChanges();
}

void CLiSPShadowMap::setTexture(IDirect3DBaseTexture9* texture) {
    if (effect() == nullptr) return;
    effect()->SetTexture(scene_, texture);
    // Tells the shader whether there is a texture to sample: 0 for an object drawn with its
    // material colours alone.
    effect()->SetFloat(textured_, texture != nullptr ? 1.f : 0.f);
}

void CLiSPShadowMap::setMaterial(const D3DMATERIAL9& material, bool specular, IDirect3DBaseTexture9* texture) {
    if (effect() == nullptr) return;
    const D3DXVECTOR4 diffuse = colourOf(material.Diffuse), ambient = colourOf(material.Ambient);
    const D3DXVECTOR4 emissive = colourOf(material.Emissive);
    // Without specular the colour is sent as black rather than skipped, or the last material's
    // highlight would stay in the effect.
    const D3DXVECTOR4 specularColour = specular ? colourOf(material.Specular) : D3DXVECTOR4(0, 0, 0, 1);
    effect()->SetVector(diffuseMaterial_, &diffuse);
    effect()->SetVector(ambientMaterial_, &ambient);
    effect()->SetVector(emissiveMaterial_, &emissive);
    effect()->SetVector(specularMaterial_, &specularColour);
    effect()->SetFloat(specularPower_, material.Power);
    // Set before the commit, so that the texture and colours reach the device together.
    setTexture(texture);
    effect()->CommitChanges();
}

}  // namespace QZCommonLib
