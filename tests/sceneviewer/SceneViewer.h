// The sample battlefield drawn by the scene renderer offscreen, for the tests
// and for looking at (the scene_viewer program writes the frames as PNG
// files): resgen's battlefield, sky, clouds, effects and render parameters
// laid out in a folder, one environment over it, a camera placed by pose,
// and a box on the open ground that casts shadows.
#pragma once

#include "commonlib/3Denv/Draw3DEnvironment.h"
#include "commonlib/3Denv/ShadowCaster.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/field/HeightMap.h"

#include <d3d9.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sceneviewer {

// Writes the files the scene needs below folder ("Resource" packs and loose
// files, as resgen lays them out; the render parameters of
// "Resource/ShaderEnvParams" loose).
void writeSceneFiles(const std::filesystem::path& folder);

// The scene's files for one run of a program: writeSceneFiles into a fresh
// folder of the temporary directory, which becomes the working directory,
// and its packs mounted; unmounted, left and removed when it goes. Throws
// std::runtime_error (naming the folder) when it cannot be made.
class ScratchScene {
public:
    // The folder's name begins with prefix.
    explicit ScratchScene(const std::string& prefix);
    ~ScratchScene();
    ScratchScene(const ScratchScene&) = delete;
    ScratchScene& operator=(const ScratchScene&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    void remove();

    std::filesystem::path path_;
    std::filesystem::path previous_;
};

struct CameraPose {
    std::string name;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 target;
};
// Three views of the field: the battle camera high over the south edge
// looking north, a low view across the hills to the horizon, and a steep
// view from the north-east.
std::vector<CameraPose> keyPoses();
// Over the south bank looking down the river valley, hills on both sides.
CameraPose riverPose();
// Close views of the map objects: over the town's south-west corner looking
// along its streets, and at the edge of the western wood.
CameraPose townPose();
CameraPose woodsPose();
// frames poses along the key poses, eye and target moving linearly from
// each key pose to the next (at least two frames).
std::vector<CameraPose> scriptedPath(int frames);

// A white box of side 20 standing on the ground, drawn by the object list's
// solid pass and as a shadow caster.
class ShadowBox : public QZCommonLib::ShadowCaster, public QZCommonLib::AutonomousObject {
public:
    explicit ShadowBox(const D3DXVECTOR3& foot) : foot_(foot) {}
    static constexpr float kHalf = 10.f;

    void position(float out[3]) const override;
    float radius() const override { return 2.f * kHalf; }
    void drawShadowVolume() override { drawBox(); }

    bool isListOwned() const override { return false; }
    void draw() override { drawBox(); }
    void update(QZCommonLib::AutonomousObjectList&, float) override {}

    const D3DXVECTOR3& foot() const { return foot_; }

private:
    void drawBox() const;
    D3DXVECTOR3 foot_;
};

// The scene over the files of writeSceneFiles in the current directory, the
// packs mounted and the framework created (1024 x 768).
class SceneViewer {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    explicit SceneViewer(QZCommonLib::Draw3DEnvironment::Options options);
    ~SceneViewer();

    // Places the camera, advances the scene by seconds and draws one frame
    // with the shadow mode; the back buffer's pixels (ARGB, rows top first).
    std::vector<D3DCOLOR> frame(const CameraPose& pose, int shadowMode, float seconds = 1.f / 60.f);

    // The box on the open ground; with it off it casts no shadow and is not drawn.
    void setBoxShown(bool shown);
    const ShadowBox& box() const { return *box_; }
    // Looking down at the box from the side of its shadow (the light comes
    // from -x, -z), the shadow and the lit ground on its other side in view.
    CameraPose boxPose() const;

    // The pixel (x, y) a world point lands on with the last pose; false when
    // it is off the screen or behind the eye.
    bool project(const D3DXVECTOR3& world, int* x, int* y) const;

    QZCommonLib::Draw3DEnvironment& environment() { return *environment_; }
    QZCommonLib::HeightMap& terrain() { return *terrain_; }
    QZCommonLib::AutonomousObjectList& objects() { return objects_; }
    QZCommonLib::AbstractCamera& camera() { return camera_; }

private:
    void place(const CameraPose& pose);

    std::unique_ptr<QZCommonLib::HeightMap> terrain_;
    QZCommonLib::AbstractCamera camera_;
    std::unique_ptr<ShadowBox> box_;  // outlives the list, which does not own it
    QZCommonLib::AutonomousObjectList objects_{16};
    QZCommonLib::Draw3DEnvironment::ShadowCasterSet casters_;
    std::unique_ptr<QZCommonLib::Draw3DEnvironment> environment_;
};

// The pixel (x, y) of the 1024 x 768 screen a world point lands on through
// camera; false when it is off the screen or behind the eye.
bool project(const QZCommonLib::AbstractCamera& camera, const D3DXVECTOR3& world, int* x, int* y);

// Writes ARGB pixels as an RGB PNG file; false when it cannot be written.
bool writePng(const std::filesystem::path& file, const std::vector<D3DCOLOR>& pixels, int width, int height);

// The render target of the device or a colour render surface read back
// (ARGB, rows top first), and an R32F render texture's level 0 as floats.
std::vector<D3DCOLOR> readBackBuffer(IDirect3DDevice9* device);
std::vector<D3DCOLOR> readColourSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface);
std::vector<float> readFloatTexture(IDirect3DDevice9* device, IDirect3DTexture9* texture, UINT* width, UINT* height);

}  // namespace sceneviewer
