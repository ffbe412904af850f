/*
 * Runs the passes of a 3D scene in the order their results are needed. A frame first makes the
 * projected shadow texture and the view depth, then draws the reflection and the main view, and
 * last copies or blurs the off-screen result onto the back buffer. Shadow makers, scene target and
 * post pass may be absent, and the frame then falls back to plainer drawing. render sets
 * currentRenderCamera before any pass, and the helpers read the camera from there.
 */
#include "commonlib/3Denv/Draw3DEnvironment.h"

#include "commonlib/3Denv/AbstractWater.h"
#include "commonlib/3Denv/CEffectRain.h"
#include "commonlib/3Denv/CEffectSnow.h"
#include "commonlib/3Denv/CLiSPShadowMap.h"
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/3Denv/DepthOfField.h"
#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/3Denv/ProjectionTextureShadowMaker.h"
#include "commonlib/3Denv/SavedRenderTargets.h"
#include "commonlib/3Denv/ShadowCaster.h"
#include "commonlib/3Denv/ViewDepthBufferDraw.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/render/CDofParameterManager.h"
#include "commonlib/render/CFogParameterManager.h"
#include "commonlib/render/CLightParameterManager.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/models/Material.h"
#include "commonlib/render/RenderValues.h"
#include "commonlib/render/SkyObjects.h"
#include "commonlib/maths/ViewFrustum.h"
#include "commonlib/render/glLikeObject.h"

#include <dxerr.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace QZCommonLib {

namespace {

const char* const lightInfoPath = "Resource\\ShaderEnvParams\\lightinfo.txt";
const char* const fogInfoPath = "Resource\\ShaderEnvParams\\foginfo.txt";
const char* const dofPath = "Resource\\ShaderEnvParams\\dof.txt";

constexpr D3DCOLOR kSceneTargetClear = 0xFFFF0000;
constexpr D3DCOLOR kMainPassClear = 0x0080C0FF;
constexpr D3DCOLOR kReflectionClear = 0x00FFFFFF;
constexpr D3DCOLOR kViewDepthClear = 0xFFFFFFFF;  // the far plane
constexpr D3DCOLOR kSceneAmbient = 0x00202020;
constexpr int kProjectedShadowSize = 1024;

// Direct3D takes float render states as their bit pattern in a DWORD: 250.f goes in as 0x437A0000,
// where a plain cast would give the integer 250, which reads back as a float close to zero.
DWORD floatBits(float value) { return std::bit_cast<DWORD>(value); }

// Where the caster stands, and whether its sphere meets the frustum.
bool casterInView(const ShadowCaster& caster, const ViewFrustum& frustum, D3DXVECTOR3& position) {
    float p[3];
    caster.position(p);
    position = D3DXVECTOR3(p[0], p[1], p[2]);
    return frustum.containsSphere(position, caster.radius());
}

// Shared by all environments and read while one is being constructed, so it must be set before
// that; a later change leaves existing water as it is.
Draw3DEnvironment::WaterSurfaceMaker waterSurfaceMaker = nullptr;

}  // namespace

// ---------------------------------------------------------------- the renderer's rules

const float skyFogColour[4] = {0.6627451f, 0.7176471f, 0.8509804f, 1.0f};

// An eye lower than 0.1 gets fog that starts at the eye and is full at 250; at 0.1 or higher it
// runs from 100 to 1000. The second colour is skyFogColour in bytes: 0xA9 is 169, and 169 / 255 is
// 0.6627451.
FixedFog fixedFogFor(float eyeHeight) {
    if (eyeHeight < 0.1f) return {0xFF1E32A2, 0.f, 250.f};
    return {0xFFA9B7D9, 100.f, 1000.f};
}

// Level 1 sets the first flag, 2 and 3 the first two, 4 all three. The last test is an equality,
// so 5 gives the same as 2.
ReflectionContents reflectionContents(int level) { return {level >= 1, level >= 2, level == 4}; }

// A light at the origin has no direction towards the scene. A position within 1e-6 of it, such as
// (0, 0, 0), is replaced by defaultLightPosition; (0, 5, 0) passes unchanged.
void usableLightPosition(const float position[3], float out[3]) {
    const D3DXVECTOR3 p(position[0], position[1], position[2]);
    const float* from = D3DXVec3Length(&p) > 1e-6f ? position : defaultLightPosition;
    std::copy(from, from + 3, out);
}

// ---------------------------------------------------------------- device loss

// The framework's lost and reset walk reaches the environment through this
// client while no water surface tells it.
class Draw3DEnvironment::DeviceLossRelay : public IUnManagedDeviceClient {
public:
    explicit DeviceLossRelay(Draw3DEnvironment& environment) : environment_(environment) {}
    void onLostDevice() override { environment_.onDeviceLost(); }
    void onResetDevice() override { environment_.onDeviceReset(); }

private:
    Draw3DEnvironment& environment_;
};

// ---------------------------------------------------------------- set-up

void Draw3DEnvironment::setWaterSurfaceMaker(WaterSurfaceMaker maker) { waterSurfaceMaker = maker; }

Draw3DEnvironment::WaterSurfaceMaker Draw3DEnvironment::getWaterSurfaceMaker() { return waterSurfaceMaker; }

// The order of steps matters: the light file is loaded before its position is taken, and
// globalLightPosition is set before createShadowMakers and setupLight read it. camera and terrain
// are dereferenced here and must not be null; casters and objects may be, as their uses test for
// it.
Draw3DEnvironment::Draw3DEnvironment(AbstractCamera* camera, const ShadowCasterSet* casters, HeightMap* terrain,
                                     AutonomousObjectList* objects, Options options)
    : device_(AbstractDX9Wrapper::getDevice()),
      camera_(camera),
      casters_(casters),
      terrain_(terrain),
      objects_(objects),
      options_(options) {
    CLightParameterManager* light = CLightParameterManager::getInstance();
    light->load(lightInfoPath);
    CFogParameterManager::getInstance()->load(fogInfoPath);
    viewDepth_ = std::make_unique<ViewDepthBufferDraw>();
    currentRenderCamera = camera;
    usableLightPosition(light->getLightPosition(), globalLightPosition);
    if (options_.shadows) createShadowMakers(camera);
    terrain_->setShadowColour(terrainShadowColour(light->getShadowPower()));
    camera_->apply();
    buildWaterAndSky();
    setupLight();
    createRenderTargets();
}

Draw3DEnvironment::~Draw3DEnvironment() {
    // The passes before the targets, the targets before the water and the
    // clouds, as they were made the other way round.
    depthOfField_.reset();
    viewDepth_.reset();
    deleteShadowMakers();
    sceneTarget_.release();
    deviceLossRelay_.reset();
    water_.reset();
    flatWater_.reset();
    cloudPieces_.reset();
    cloudFence_.reset();
    weather_.reset();
}

// The light position and shadowMapSize are read at this moment, so a changed map size takes effect
// when the pair is next dropped and remade.
void Draw3DEnvironment::createShadowMakers(AbstractCamera* camera) {
    deleteShadowMakers();
    projectedShadow_ = std::make_unique<ProjectionTextureShadowMaker>(kProjectedShadowSize, kProjectedShadowSize,
                                                                      globalLightPosition, camera);
    shadowMap_ = std::make_unique<CLiSPShadowMap>(shadowMapSize);
}

// The shadow map goes first because it keeps the addresses of the projected shadow's matrices,
// given to it in drawLiSPTerrain.
void Draw3DEnvironment::deleteShadowMakers() {
    shadowMap_.reset();
    projectedShadow_.reset();
}

void Draw3DEnvironment::buildWaterAndSky() {
    // From here on either water_ or flatWater_ exists, not both; a maker that returns null also
    // leads to the flat sheet. With water_ this object is its observer, and with the sheet it gets
    // a relay instead.
    if (!options_.simpleWater && waterSurfaceMaker != nullptr) water_ = waterSurfaceMaker();
    if (water_ != nullptr) {
        water_->addObserver(this);
    } else {
        flatWater_ = std::make_unique<glLikeObject>(false);
        flatWater_->begin(D3DPT_TRIANGLESTRIP);
        flatWater_->color(128, 128, 255, 128);
        flatWater_->vertex(-1000.f, -0.2f, -1000.f);
        flatWater_->vertex(-1000.f, -0.2f, 1000.f);
        flatWater_->vertex(1000.f, -0.2f, -1000.f);
        flatWater_->vertex(1000.f, -0.2f, 1000.f);
        flatWater_->end();
        deviceLossRelay_ = std::make_unique<DeviceLossRelay>(*this);
    }
    sky_ = terrain_->skyHolder();
    if (options_.clouds) {
        cloudPieces_ = std::make_unique<CloudPiece>();
        cloudFence_ = std::make_unique<CloudFence>();
    }
}

// A device reset wipes the material and the light, so onDeviceReset runs this again.
void Draw3DEnvironment::setupLight() {
    D3DMATERIAL9 material;
    initMaterial(material, 1.f, 1.f, 1.f, 1.f);
    device_->SetMaterial(&material);
    D3DLIGHT9 light;
    initDirectionalLight(light, D3DLIGHT_DIRECTIONAL, globalLightPosition[0], globalLightPosition[1],
                         globalLightPosition[2]);
    device_->SetLight(0, &light);
    device_->LightEnable(0, TRUE);
}

void Draw3DEnvironment::createRenderTargets() {
    SceneTarget::Failure failure{};
    // create comes first in the test, so after a reported failure it is still tried at the next
    // reset, without another box.
    if (sceneTarget_.create(device_, &failure) || sceneTargetReported_) return;
    // Reported once: the scene goes straight to the back buffer from now on.
    sceneTargetReported_ = true;
    showErrorBox(std::string("Draw3DEnvironment: the scene target could not be made (") + failure.step + ": " +
                     DXGetErrorStringA(failure.result) + ")",
                 "The scene is drawn straight to the back buffer.");
}

void Draw3DEnvironment::onDeviceReset() {
    setupLight();
    createRenderTargets();
}

// Render targets live in the default pool, which must be empty before the device can be reset;
// onDeviceReset makes the target again.
void Draw3DEnvironment::onDeviceLost() { sceneTarget_.release(); }

// ---------------------------------------------------------------- switches

void Draw3DEnvironment::setWeather(int kind, int intensity) {
    weatherKind_ = kind;
    weatherIntensity_ = intensity;
    // The old effect goes whatever the new kind is, so a kind other than 1 or 3 means no weather,
    // and setting the same kind again starts afresh.
    weather_.reset();
    if (kind == 1) weather_ = std::make_unique<CEffectRain>(terrain_, camera_, intensity);
    else if (kind == 3) weather_ = std::make_unique<CEffectSnow>(terrain_, camera_, intensity);
}

void Draw3DEnvironment::setDepthOfField(bool on) {
    CDofParameterManager* dof = CDofParameterManager::getInstance();
    dof->load(dofPath);
    if (on && depthOfField_ == nullptr) depthOfField_ = std::make_unique<DepthOfField>(camera_, dof->getF(), dof->getF());
    else depthOfField_.reset();
}

void Draw3DEnvironment::setDrawTargets(AutonomousObjectList* objects, const ShadowCasterSet* casters) {
    objects_ = objects;
    casters_ = casters;
}

void Draw3DEnvironment::update(float seconds) {
    if (cloudFence_ != nullptr) cloudFence_->update(seconds);
    if (water_ != nullptr) water_->update(seconds);
    if (weather_ != nullptr) weather_->update(seconds);
}

// ---------------------------------------------------------------- the frame

void Draw3DEnvironment::render(AbstractCamera* camera, int shadowMode) {
    camera->updateView();
    currentRenderCamera = camera;
    // Mode 0 draws shadows, 1 also shows the map, and 2 or above draws none and frees the shadow
    // makers, which are remade when a lower mode returns.
    shadowsOn_ = shadowMode <= 1;
    showShadowMap_ = shadowMode == 1;
    if (!shadowsOn_) {
        if (hasShadowMakers()) deleteShadowMakers();
    } else if (!hasShadowMakers()) {
        createShadowMakers(camera);
    }
    if (projectedShadow_ != nullptr) projectedShadow_->setCamera(camera);
    if (objects_ != nullptr) objects_->flush();
    camera_ = camera;
    camera_->apply();
    setFog(false);
    // Both results are read later in the frame, the projected shadow by the terrain pass and the
    // view depth by the post pass, so they are made before the scene target is bound.
    if (hasShadowMakers()) drawProjectedShadow();
    drawViewDepth();

    device_->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device_->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    device_->SetRenderState(D3DRS_ZENABLE, TRUE);
    device_->SetRenderState(D3DRS_AMBIENT, kSceneAmbient);
    setFog(true);

    // Tested once, so that begin and end stay paired. Without the target there is no scene texture
    // to read, and the depth of field is left out.
    const bool offScreen = sceneTarget_.ready();
    if (offScreen) sceneTarget_.begin(device_, kSceneTargetClear);
    drawReflection();
    drawMainPass();
    if (offScreen) {
        sceneTarget_.end(device_);
        // The post pass shades the quad it draws; without it the quad is a copy.
        if (depthOfField_ != nullptr) depthOfField_->begin(sceneTarget_.texture());
        sceneTarget_.drawQuad(device_);
        if (depthOfField_ != nullptr) depthOfField_->end();
    }
    // Drawn after the post pass, so neither these objects nor the map view are blurred.
    if (objects_ != nullptr) objects_->drawOptionalAll();
    if (showShadowMap_ && shadowMap_ != nullptr) shadowMap_->drawMapView();
}

void Draw3DEnvironment::setFog(bool enable) {
    // While the shadow effect is begun, fog colour is a parameter of the effect, so the colour is
    // passed on and enable has no influence.
    if (shadowMap_ != nullptr && shadowMap_->isBegun()) {
        shadowMap_->setFogColor(skyFogColour);
        return;
    }
    const float eyeHeight = currentRenderCamera != nullptr ? currentRenderCamera->getEye().y : 1.f;
    const FixedFog fog = fixedFogFor(eyeHeight);
    device_->SetRenderState(D3DRS_FOGENABLE, enable ? TRUE : FALSE);
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device_->SetRenderState(D3DRS_FOGCOLOR, fog.colour);
    device_->SetRenderState(D3DRS_FOGSTART, floatBits(fog.start));
    device_->SetRenderState(D3DRS_FOGEND, floatBits(fog.end));
}

// A null frustum or eye stands for that of currentRenderCamera. The two flags split the terrain:
// objects without blocks go into both shadow textures, blocks without objects into the pass that
// receives the projected shadow, and both together into the depth, reflection and unshadowed
// passes. The two address modes, fog and blending are put back afterwards; the cull mode stays
// D3DCULL_CCW.
void Draw3DEnvironment::drawTerrain(const ViewFrustum* frustum, const D3DXVECTOR3* eye, bool drawObjects,
                                    bool drawBlocks) {
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    DWORD addressU = 0, addressV = 0, fog = 0, blend = 0;
    device_->GetSamplerState(0, D3DSAMP_ADDRESSU, &addressU);
    device_->GetSamplerState(0, D3DSAMP_ADDRESSV, &addressV);
    // Clamping keeps filtering at a texture's edge from mixing in texels of the opposite edge.
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device_->GetRenderState(D3DRS_FOGENABLE, &fog);
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    terrain_->drawAround(frustum != nullptr ? frustum : &currentRenderCamera->getFrustum(),
                         eye != nullptr ? *eye : currentRenderCamera->getEye(), drawObjects, drawBlocks);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, addressU);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, addressV);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    device_->SetRenderState(D3DRS_FOGENABLE, fog);
}

// Tests spheres against the frustum of the pass being drawn, so a caster may go into one shadow
// texture and be skipped in the other.
void Draw3DEnvironment::drawShadowCasters(const ViewFrustum& frustum) {
    if (casters_ == nullptr) return;
    D3DXVECTOR3 position;
    for (ShadowCaster* caster : *casters_)
        if (casterInView(*caster, frustum, position)) caster->drawShadowVolume();
}

void Draw3DEnvironment::drawProjectedShadow() {
    projectedShadow_->begin();
    drawShadowCasters(projectedShadow_->getFrustum());
    drawTerrain(&projectedShadow_->getFrustum(), &projectedShadow_->getEye(), true, false);
    projectedShadow_->end();
}

void Draw3DEnvironment::drawViewDepth() {
    // No depth texture on a device of low capability, or where it could not
    // be made: the pass is left out (the depth of field then sees none).
    const DepthBufferTexManager* depth = DepthBufferTexManager::getInstance();
    if (depth->getSurface() == nullptr || depth->getDepthSurface() == nullptr) return;
    SavedRenderTargets saved;
    saved.bind(device_, depth->getSurface(), depth->getDepthSurface());
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kViewDepthClear, 1.f, 0);
    viewDepth_->begin(currentRenderCamera);
    if (objects_ != nullptr) objects_->drawAll();
    drawTerrain(nullptr, nullptr, true, true);
    viewDepth_->end();
    saved.restore(device_);
}

void Draw3DEnvironment::drawReflection() {
    if (water_ == nullptr) return;
    // Terrain and weather go into the reflection at level 0 too; the level decides on the sky and
    // the objects.
    const ReflectionContents contents = reflectionContents(reflectionLevel);
    water_->setPass(1);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kReflectionClear, 1.f, 0);
    camera_->apply();
    reflection_.begin(*currentRenderCamera);
    // Stays true until drawMainPass clears it, so code reached by the draws below can tell which
    // view it is in.
    isDrawingReflection = true;
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    if (contents.sky) drawSkyAndClouds();
    if (contents.solidObjects && objects_ != nullptr) objects_->drawAll();
    drawTerrain(nullptr, nullptr, true, true);
    drawWeather();
    if (contents.translucentObjects && objects_ != nullptr) objects_->drawTranslucentAll();
    water_->setPass(0);
    reflection_.end();
}

void Draw3DEnvironment::drawSkyAndClouds() {
    if (sky_ != nullptr) sky_->draw();
    if (cloudFence_ != nullptr && cloudPieces_ != nullptr) {
        cloudFence_->draw();
        cloudPieces_->draw();
    }
}

void Draw3DEnvironment::drawMainPass() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kMainPassClear, 1.f, 0);
    camera_->apply();
    isDrawingReflection = false;
    // Turns off all user clip planes, so that none left enabled cuts the main view.
    device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    AbstractDX9Wrapper::instance()->applyWorldMatrix();
    drawSkyAndClouds();
    if (shadowsOn_ && hasShadowMakers()) {
        // The effect stays begun across three passes. The map is written first, since the two
        // scene passes read it: the terrain's blocks with the projected shadow, then the objects
        // without it.
        shadowMap_->begin();
        drawLiSPShadowMap();
        drawLiSPTerrain();
        shadowMap_->beginScenePass(currentRenderCamera, nullptr);
        if (objects_ != nullptr) objects_->drawAll();
        drawTerrain(nullptr, nullptr, true, false);
        shadowMap_->endPass();
        shadowMap_->end();
    } else {
        device_->SetRenderState(D3DRS_LIGHTING, TRUE);
        if (objects_ != nullptr) objects_->drawAll();
        drawTerrain(nullptr, nullptr, true, true);
    }
    // Blended drawing follows the solid drawing, so that it mixes with finished pixels and is
    // tested against their depth. The shadow effect must have ended by now, since water_ installs
    // a hook of its own.
    drawWater();
    drawWeather();
    if (objects_ != nullptr) objects_->drawTranslucentAll();
}

void Draw3DEnvironment::drawLiSPShadowMap() {
    // Casters in the camera's view shape the light space, but which casters are drawn into the map
    // is decided with the frustum that results. A caster outside the view can thus still throw its
    // shadow into it.
    casterPoints_.clear();
    if (casters_ != nullptr) {
        const ViewFrustum& view = currentRenderCamera->getFrustum();
        D3DXVECTOR3 position;
        for (ShadowCaster* caster : *casters_)
            if (casterInView(*caster, view, position)) casterPoints_.push_back(position);
    }
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The map must be bound before computeLightSpace, which clears the bound target and begins the
    // pass that endPass closes below.
    shadowMap_->beginMapTarget();
    const D3DXVECTOR3 light(globalLightPosition[0], globalLightPosition[1], globalLightPosition[2]);
    const ViewFrustum& frustum = shadowMap_->computeLightSpace(light, currentRenderCamera, casterPoints_);
    drawTerrain(&frustum, nullptr, true, false);
    drawShadowCasters(frustum);
    shadowMap_->endPass();
    shadowMap_->endMapTarget();
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
}

void Draw3DEnvironment::drawLiSPTerrain() {
    shadowMap_->setProjectedShadow(&projectedShadow_->getView(), &projectedShadow_->orthoProjection());
    shadowMap_->beginScenePass(currentRenderCamera, projectedShadow_->shadowTexture());
    drawTerrain(nullptr, nullptr, false, true);
    shadowMap_->endPass();
}

void Draw3DEnvironment::drawWater() {
    if (water_ != nullptr) {
        water_->drawSurface();  // it installs itself as the effect hook meanwhile
        return;
    }
    if (flatWater_ == nullptr) return;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->loadIdentity();
    framework->applyWorldMatrix();
    device_->SetTexture(0, nullptr);
    Material material;
    material.setAmbient(0.f, 0.f, 1.f, 0.3f);
    material.setDiffuse(0.f, 0.f, 1.f, 0.4f);
    material.setEmissive(0.f, 0.f, 0.f, 0.f);
    material.setSpecular(0.f, 0.f, 0.f, 0.f, 0.3f);
    material.apply(D3DTOP_MODULATE);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // The sheet is see-through, so it leaves the depth buffer alone; weather and translucent
    // objects drawn afterwards are then not hidden behind it.
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    framework->pushMatrix();
    // Keeps the sheet centred on what the camera looks at. With a target of (300, 5, -40) it
    // covers x from -700 to 1300 and z from -1040 to 960, and its height stays -0.2.
    const D3DXVECTOR3& target = camera_->getTarget();
    framework->translate(target.x, 0.f, target.z);
    framework->applyWorldMatrix();
    flatWater_->draw();
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    framework->popMatrix();
}

// Runs twice a frame when water_ exists, once for each view. The effect was built with the camera
// of the time setWeather was called, and render may have changed camera_ since, hence
// followCamera.
void Draw3DEnvironment::drawWeather() {
    if (weather_ == nullptr) return;
    weather_->followCamera(camera_);
    weather_->draw();
}

}  // namespace QZCommonLib
