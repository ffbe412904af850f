// The scene renderer: draws one 3D battle scene per frame around the scene
// objects, in a fixed order: the projected shadow texture, the view depth,
// the water's reflection, then into an off-screen scene target the sky and
// clouds, the terrain and the objects (through the shadow map while shadows
// are on), the water, the weather and the translucent objects; finally the
// scene target is copied to the back buffer (through the depth of field when
// it is on) and the screen-space markers go over it.
//
// Driving a frame (main thread, the framework created, inside BeginScene and
// EndScene; the terrain, camera, object list and casters outlive the
// environment):
//
//   Draw3DEnvironment env(&camera, &casters, terrain, &objects, {false, true, true});
//   each frame:  env.update(seconds);  env.render(&camera, shadowMode);
//
// The object list and the casters may be null (nothing of theirs is drawn).
// The light and fog parameters are read again by every environment.
#pragma once

#include "commonlib/3Denv/ReflectionView.h"
#include "commonlib/3Denv/SceneTarget.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <d3d9.h>

#include <memory>
#include <set>
#include <vector>

namespace QZCommonLib {

class AbstractCamera;
class AbstractWater;
class AutonomousObjectList;
class CLiSPShadowMap;
class CloudFence;
class CloudPiece;
class DepthOfField;
class HeightMap;
class IWeatherEffect;
class ProjectionTextureShadowMaker;
class ShadowCaster;
class SkyObjectHolder;
class ViewDepthBufferDraw;
struct ViewFrustum;
class glLikeObject;

// ---------------------------------------------------------------- the renderer's rules

// The fixed-function fog of a frame: an eye under the water plane (below
// 0.1) sees dark blue water close round it, else the sky's haze far off.
struct FixedFog {
    D3DCOLOR colour;
    float start;
    float end;
};
FixedFog fixedFogFor(float eyeHeight);
// The haze of the sky, also handed to the light-space shadow effect.
extern const float skyFogColour[4];

// What the water reflects at a reflection level: 0 the terrain and the
// weather only, 1 adds the sky and clouds, 2 and 3 the solid objects, 4
// the translucent objects as well.
struct ReflectionContents {
    bool sky;
    bool solidObjects;
    bool translucentObjects;
};
ReflectionContents reflectionContents(int level);

// The light position the scene is lit from: the given one, or the default
// slanted one when it is (nearly) the origin and so gives no direction.
void usableLightPosition(const float position[3], float out[3]);

// ---------------------------------------------------------------- the renderer

class Draw3DEnvironment : public IDeviceLostObserver {
public:
    using ShadowCasterSet = std::set<ShadowCaster*>;

    struct Options {
        bool simpleWater;  // the flat translucent quad in place of the reflecting water surface
        bool shadows;      // make the shadow passes at once (any frame of mode 0 or 1 makes them)
        bool clouds;
    };

    // What makes the reflecting water surface of the environments built
    // without the simple-water option; null (or a maker answering null)
    // gives the flat quad instead.
    using WaterSurfaceMaker = std::unique_ptr<AbstractWater> (*)();
    static void setWaterSurfaceMaker(WaterSurfaceMaker maker);
    static WaterSurfaceMaker getWaterSurfaceMaker();

    // Reads "lightinfo.txt" and "foginfo.txt", builds the view-depth pass
    // (and the shadow passes with the option), sets the terrain's shadow
    // colour from the shadow power, the water, sky and clouds, the light and
    // the render targets. A render target that cannot be made is reported
    // once (an error box) and the scene is then drawn straight to the back
    // buffer.
    Draw3DEnvironment(AbstractCamera* camera, const ShadowCasterSet* casters, HeightMap* terrain,
                      AutonomousObjectList* objects, Options options);
    virtual ~Draw3DEnvironment();
    Draw3DEnvironment(const Draw3DEnvironment&) = delete;
    Draw3DEnvironment& operator=(const Draw3DEnvironment&) = delete;

    // One frame with the camera. Shadow mode 0: shadows on; 1: on, with the
    // shadow map shown at 500..756 x 0..256; 2: off (the shadow passes are
    // deleted; a later frame of mode 0 or 1 makes them again).
    void render(AbstractCamera* camera, int shadowMode);
    // Advances the cloud band, the water and the weather.
    void update(float seconds);
    // Kind 1 rain, 3 snow, any other none; replaces the current weather.
    void setWeather(int kind, int intensity);
    // Reads "dof.txt" again; then builds the depth-of-field pass when on is
    // set and there is none, and otherwise deletes the pass there is (so a
    // second call with true turns it off).
    void setDepthOfField(bool on);
    void setDrawTargets(AutonomousObjectList* objects, const ShadowCasterSet* casters);

    // The scene target goes with the device and comes back after a reset
    // (told by the water surface, whose observer the environment is, or
    // without one by a device client of its own).
    void onDeviceReset() override;
    void onDeviceLost() override;

    // ------------------------------------------------------------ read access

    bool hasShadowMakers() const { return shadowMap_ != nullptr && projectedShadow_ != nullptr; }
    CLiSPShadowMap* getShadowMap() const { return shadowMap_.get(); }
    ProjectionTextureShadowMaker* getProjectedShadow() const { return projectedShadow_.get(); }
    DepthOfField* getDepthOfField() const { return depthOfField_.get(); }
    IWeatherEffect* getWeather() const { return weather_.get(); }
    int getWeatherKind() const { return weatherKind_; }
    int getWeatherIntensity() const { return weatherIntensity_; }
    CloudFence* getCloudFence() const { return cloudFence_.get(); }
    AbstractWater* getWaterSurface() const { return water_.get(); }
    // False when the scene target could not be made.
    bool hasSceneTarget() const { return sceneTarget_.ready(); }
    IDirect3DTexture9* getSceneTexture() const { return sceneTarget_.texture(); }
    bool shadowsOn() const { return shadowsOn_; }
    bool showsShadowMap() const { return showShadowMap_; }

private:
    class DeviceLossRelay;

    // ------------------------------------------------------------ set-up
    void createShadowMakers(AbstractCamera* camera);
    void deleteShadowMakers();
    void buildWaterAndSky();
    void setupLight();
    void createRenderTargets();

    // ------------------------------------------------------------ the frame's steps
    void setFog(bool enable);
    void drawTerrain(const ViewFrustum* frustum, const D3DXVECTOR3* eye, bool drawObjects, bool drawBlocks);
    void drawShadowCasters(const ViewFrustum& frustum);
    void drawProjectedShadow();
    void drawViewDepth();
    void drawReflection();
    void drawMainPass();
    void drawSkyAndClouds();
    void drawLiSPShadowMap();
    void drawLiSPTerrain();
    void drawWater();
    void drawWeather();

    IDirect3DDevice9* device_;
    AbstractCamera* camera_;
    std::unique_ptr<AbstractWater> water_;
    std::unique_ptr<glLikeObject> flatWater_;
    const ShadowCasterSet* casters_;
    HeightMap* terrain_;
    AutonomousObjectList* objects_;
    SkyObjectHolder* sky_ = nullptr;
    std::unique_ptr<CloudPiece> cloudPieces_;
    std::unique_ptr<CloudFence> cloudFence_;
    int weatherKind_ = 0;
    int weatherIntensity_ = 0;
    std::unique_ptr<IWeatherEffect> weather_;
    std::unique_ptr<ViewDepthBufferDraw> viewDepth_;
    std::unique_ptr<DepthOfField> depthOfField_;
    std::unique_ptr<CLiSPShadowMap> shadowMap_;
    std::unique_ptr<ProjectionTextureShadowMaker> projectedShadow_;
    bool shadowsOn_ = false;
    bool showShadowMap_ = false;
    // The shadow map's caster points, kept so a frame does not allocate them.
    std::vector<D3DXVECTOR3> casterPoints_;
    SceneTarget sceneTarget_;
    bool sceneTargetReported_ = false;
    ReflectionView reflection_;
    Options options_;
    // Tells this environment of device loss while no water surface does.
    std::unique_ptr<DeviceLossRelay> deviceLossRelay_;
};

}  // namespace QZCommonLib
