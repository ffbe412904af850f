// The shadow passes on the offscreen device: the light-space map's size and
// viewport, its view on screen, the values its hook sets on the effect for a
// drawn object, and a box on the ground shadowing the ground on its side away
// from the light through the shadow map, through the projected shadow
// texture, and through both as a shadowed frame draws them.
#include "tests/support/BoxTriangles.h"
#include "tests/support/FrameworkFixture.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/3Denv/CLiSPShadowMap.h"
#include "commonlib/3Denv/ProjectionTextureShadowMaker.h"
#include "commonlib/3Denv/ShadowVolume.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/render/CLightParameterManager.h"
#include "commonlib/models/Object3D.h"
#include "tools/resgen/ModelWriter.h"
#include "tools/resgen/Modeller.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace QZCommonLib;
using effecttest::FrameworkFixture;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A ground square of side 2g at height 0.
std::vector<LitVertex> groundTriangles(float g) {
    std::vector<LitVertex> out;
    for (const D3DXVECTOR3& p : {D3DXVECTOR3(-g, 0, -g), D3DXVECTOR3(-g, 0, g), D3DXVECTOR3(g, 0, g),
                                 D3DXVECTOR3(-g, 0, -g), D3DXVECTOR3(g, 0, g), D3DXVECTOR3(g, 0, -g)})
        out.push_back({p.x, p.y, p.z, 0, 1, 0, 0, 0});
    return out;
}

class ShadowPasses : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        dir.write("Resource/ShaderEnvParams/lightinfo.txt",
                  "light_pow=1.0\nshadow_pow=0.3\nlight_diff_col=1.0,1.0,1.0\nglobal_amb_col=0.2,0.2,0.2\n"
                  "light_spec_col=1.0,1.0,1.0\n");
        installSampleEffect("lspsm.fxo");
        installSampleEffect("ProjTexShadow.fxo");
        camera.setPerspective(45.f, 4.f / 3.f, 1.f, 1000.f);
        camera.setLookAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 120, -80), D3DXVECTOR3(0, 1, 0));
        camera.updateView();
        framework->setViewProjection(camera.getViewMatrix(), camera.getProjectionMatrix());
    }
    void TearDown() override {
        autoTerminationSweep();
        FrameworkFixture::TearDown();
    }

    void draw(const std::vector<LitVertex>& triangles, const D3DXMATRIX& world) {
        framework->setWorldMatrix(world);
        device->SetFVF(kLitVertexFvf);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(triangles.size() / 3), triangles.data(),
                                sizeof(LitVertex));
    }
    // A white material without texture, then the triangles in place.
    void drawWhite(IEffectHook& hook, const std::vector<LitVertex>& triangles) {
        D3DMATERIAL9 white{};
        white.Diffuse = {1, 1, 1, 1};
        white.Ambient = {1, 1, 1, 1};
        hook.setMaterial(white, false, nullptr);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        draw(triangles, identity);
    }
    void drawBox(IEffectHook& hook) { drawWhite(hook, boxTriangles(5.f)); }

    // The map pass of a frame: the box as the only caster.
    void drawShadowMap(CLiSPShadowMap& map) {
        map.beginMapTarget();
        map.computeLightSpace(light, &camera, {D3DXVECTOR3(0, 5, 0)});
        drawBox(map);
        map.endPass();
        map.endMapTarget();
    }
    // A scene pass over the ground (and the box with it).
    void drawScene(CLiSPShadowMap& map, IDirect3DTexture9* projected) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
        map.beginScenePass(&camera, projected);
        drawWhite(map, groundTriangles(60.f));
        drawBox(map);
        map.endPass();
    }

    // The red of the screen pixel showing a world point.
    int redAt(const std::vector<D3DCOLOR>& pixels, const D3DXVECTOR3& world) const {
        D3DXVECTOR3 ndc;
        const D3DXMATRIX vp = camera.getViewMatrix() * camera.getProjectionMatrix();
        D3DXVec3TransformCoord(&ndc, &world, &vp);
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
        const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight);
        return static_cast<int>(pixels[static_cast<size_t>(y) * kWidth + x] >> 16 & 0xFF);
    }

    // The ground just beyond the box away from the light is darker than the
    // ground as far from it on the lit side.
    void expectShadowAwayFromTheLight(const std::vector<D3DCOLOR>& pixels, const char* what) {
        // The light travels along +x, -y, +z: the shadow falls to +x, +z.
        const int shadowed = redAt(pixels, D3DXVECTOR3(9, 0, 9));
        const int lit = redAt(pixels, D3DXVECTOR3(-9, 0, -9));
        const int open = redAt(pixels, D3DXVECTOR3(-30, 0, 30));
        EXPECT_GT(lit, 100) << what;
        EXPECT_NEAR(open, lit, 3) << what;
        EXPECT_LT(shadowed, lit * 6 / 10) << what << ": " << shadowed << " against " << lit;
    }

    // A stencil shadow-volume frame: the plain white ground into colour and
    // depth, then the volumes drawVolumes draws counted by pass P0 and the
    // screen darkened by P1 where the count is at least 1, with the volumes'
    // light travelling along travel. Returns the frame.
    template <class Volumes>
    std::vector<D3DCOLOR> shadowVolumeFrame(const D3DXVECTOR3& travel, Volumes drawVolumes) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.f, 0);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        const struct {
            float x, y, z;
            D3DCOLOR colour;
        } ground[4] = {{-60, 0, -60, 0xFFFFFFFF}, {-60, 0, 60, 0xFFFFFFFF}, {60, 0, -60, 0xFFFFFFFF},
                       {60, 0, 60, 0xFFFFFFFF}};
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        framework->setWorldMatrix(identity);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, ground, sizeof(ground[0]));

        std::copy(&travel.x, &travel.x + 3, shadowVolumeLightDirection);
        ID3DXEffect* effect = shadowVolumeEffect();
        effect->SetTechnique(effect->GetTechniqueByName("TShader"));
        effect->Begin(nullptr, 0);
        effect->BeginPass(0);
        framework->loadIdentity();
        drawVolumes();
        effect->EndPass();
        effect->BeginPass(1);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, shadowVolumeQuad, sizeof(shadowVolumeQuad[0]));
        effect->EndPass();
        effect->End();
        std::fill(shadowVolumeLightDirection, shadowVolumeLightDirection + 3, 0.f);
        device->SetStreamSource(0, nullptr, 0, 0);
        return d3d9test::readTarget(device);
    }

    AbstractCamera camera;
    const D3DXVECTOR3 light{-300.f, 600.f, -300.f};
};

}  // namespace

TEST_F(ShadowPasses, MapSizeGivesTheMapAndItsViewportAndTheScreenViewportComesBack) {
    CLiSPShadowMap map(128);
    ASSERT_NE(map.getMapTexture(), nullptr);
    D3DSURFACE_DESC desc;
    map.getMapTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_EQ(desc.Height, 128u);
    EXPECT_EQ(desc.Format, D3DFMT_R32F);
    map.beginMapTarget();
    D3DVIEWPORT9 viewport;
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Y, 0u);
    EXPECT_EQ(viewport.Width, 128u);
    EXPECT_EQ(viewport.Height, 128u);
    map.endMapTarget();
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, static_cast<DWORD>(kWidth));
    EXPECT_EQ(viewport.Height, static_cast<DWORD>(kHeight));

    IUnManagedDeviceClient::lostAll();
    EXPECT_EQ(map.getMapTexture(), nullptr);
    IUnManagedDeviceClient::resetAll();
    EXPECT_NE(map.getMapTexture(), nullptr);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(ShadowPasses, MapViewShowsTheMapAt500To756By0To256) {
    CLiSPShadowMap map(256);
    map.begin();
    drawShadowMap(map);
    map.end();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
    map.drawMapView();
    const std::vector<D3DCOLOR> pixels = d3d9test::readTarget(device);
    auto red = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x] >> 16 & 0xFF; };
    EXPECT_GT(red(502, 2), 200u);  // cleared to the far plane: white
    EXPECT_GT(red(753, 253), 200u);
    EXPECT_EQ(red(497, 100), 0u);
    EXPECT_EQ(red(759, 100), 0u);
    EXPECT_EQ(red(600, 259), 0u);
    // The box is nearer the light than the far plane somewhere in the map.
    int nearer = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 500; x < 756; ++x) nearer += red(x, y) < 250;
    EXPECT_GT(nearer, 20);
}

TEST_F(ShadowPasses, ShadowMapShadowsTheGroundAwayFromTheLight) {
    CLiSPShadowMap map(1024);
    map.begin();
    drawShadowMap(map);
    drawScene(map, nullptr);
    map.end();
    expectShadowAwayFromTheLight(d3d9test::readTarget(device), "shadow map");
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(ShadowPasses, ProjectedShadowTextureShadowsTheGroundAwayFromTheLight) {
    const float lightPosition[3] = {light.x, light.y, light.z};
    CLightParameterManager::getInstance()->load("Resource\\ShaderEnvParams\\lightinfo.txt");
    ProjectionTextureShadowMaker projected(1024, 1024, lightPosition, &camera);
    projected.begin();
    EXPECT_EQ(installedEffectHook(), &projected);
    drawBox(projected);
    projected.end();
    EXPECT_EQ(installedEffectHook(), nullptr);

    // The map without casters: only the projected texture shades.
    CLiSPShadowMap map(256);
    map.setProjectedShadow(&projected.getView(), &projected.orthoProjection());
    map.begin();
    map.beginMapTarget();
    map.computeLightSpace(light, &camera, {});
    map.endPass();
    map.endMapTarget();
    drawScene(map, projected.shadowTexture());
    map.end();
    expectShadowAwayFromTheLight(d3d9test::readTarget(device), "projected texture");
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(ShadowPasses, ShadowedFrameWithBothPassesShadowsTheGroundAwayFromTheLight) {
    const float lightPosition[3] = {light.x, light.y, light.z};
    ProjectionTextureShadowMaker projected(1024, 1024, lightPosition, &camera);
    projected.begin();
    drawBox(projected);
    projected.end();
    CLiSPShadowMap map(1024);
    map.setProjectedShadow(&projected.getView(), &projected.orthoProjection());
    map.begin();
    drawShadowMap(map);
    drawScene(map, projected.shadowTexture());
    map.end();
    expectShadowAwayFromTheLight(d3d9test::readTarget(device), "both");
}

// An object drawn in the terrain pass as a model draws it: its material with
// a texture, then its world matrix (a quarter turn about y, +x to -z, then a
// move to (10, 0, 5)), both reaching the installed hook. The effect then
// holds the object's transforms, its light, eye and material.
TEST_F(ShadowPasses, HookSetsTheObjectsTransformsLightEyeAndMaterialOnTheEffect) {
    CLiSPShadowMap map(128);
    ID3DXEffect* effect = map.effect();
    ASSERT_NE(effect, nullptr);
    auto plain = [](UINT, UINT) -> D3DCOLOR { return 0xFF808080u; };
    IDirect3DTexture9* projected = d3d9test::makeTexture(device, 1, 1, D3DFMT_A8R8G8B8, plain);
    IDirect3DTexture9* texture = d3d9test::makeTexture(device, 1, 1, D3DFMT_A8R8G8B8, plain);
    // The projected shadow seen from the world origin, 256 across.
    D3DXMATRIX projectedView, projectedProjection;
    D3DXMatrixIdentity(&projectedView);
    D3DXMatrixOrthoLH(&projectedProjection, 256.f, 256.f, 0.f, 1000.f);
    map.setProjectedShadow(&projectedView, &projectedProjection);
    map.begin();
    map.beginMapTarget();
    map.computeLightSpace(light, &camera, {});
    map.endPass();
    map.endMapTarget();
    map.beginScenePass(&camera, projected);
    // The camera's view-projection: a move of 10 along z, then x and y halved.
    D3DXMATRIX view, projection;
    D3DXMatrixTranslation(&view, 0.f, 0.f, 10.f);
    D3DXMatrixScaling(&projection, 0.5f, 0.5f, 1.f);
    framework->setViewProjection(view, projection);

    IEffectHook* hook = installedEffectHook();
    ASSERT_EQ(hook, &map);
    D3DMATERIAL9 material{};
    material.Diffuse = {0.8f, 0.6f, 0.4f, 1.f};
    material.Ambient = {0.3f, 0.2f, 0.1f, 1.f};
    material.Emissive = {0.05f, 0.1f, 0.15f, 0.f};
    material.Specular = {0.9f, 0.7f, 0.5f, 1.f};
    material.Power = 12.f;
    hook->setMaterial(material, true, texture);
    D3DXMATRIX turn, move, world;
    D3DXMatrixRotationY(&turn, 1.5707964f);
    D3DXMatrixTranslation(&move, 10.f, 0.f, 5.f);
    world = turn * move;
    framework->setWorldMatrix(world);

    auto expectNear = [](const D3DXVECTOR4& got, const D3DXVECTOR4& expected, const std::string& what) {
        for (int i = 0; i < 4; ++i) {
            const float want = (&expected.x)[i];
            EXPECT_NEAR((&got.x)[i], want, 1e-4f * std::max(1.f, std::fabs(want))) << what << " [" << i << "]";
        }
    };
    auto expectVector = [&](const char* name, const D3DXVECTOR4& expected) {
        D3DXVECTOR4 got(-99, -99, -99, -99);
        EXPECT_EQ(effect->GetVector(name, &got), D3D_OK) << name;
        expectNear(got, expected, name);
    };
    // A matrix by where it takes the object's origin and axis points.
    auto expectMaps = [&](const char* name, const D3DXVECTOR3 (&object)[3], const D3DXVECTOR4 (&expected)[3]) {
        D3DXMATRIX m;
        ASSERT_EQ(effect->GetMatrix(name, &m), D3D_OK) << name;
        for (int i = 0; i < 3; ++i) {
            D3DXVECTOR4 got;
            D3DXVec3Transform(&got, &object[i], &m);
            expectNear(got, expected[i], std::string(name) + " point " + std::to_string(i));
        }
    };
    // The object's origin, +x and +y are the world's (10, 0, 5), (10, 0, 4) and (10, 1, 5).
    const D3DXVECTOR3 object[3] = {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)};
    const D3DXVECTOR3 inWorld[3] = {D3DXVECTOR3(10, 0, 5), D3DXVECTOR3(10, 0, 4), D3DXVECTOR3(10, 1, 5)};
    expectMaps("g_mWorld", object, {{10, 0, 5, 1}, {10, 0, 4, 1}, {10, 1, 5, 1}});
    // Moved 10 along z, then x and y halved.
    expectMaps("g_mWVP", object, {{5, 0, 15, 1}, {5, 0, 14, 1}, {5, 0.5f, 15, 1}});
    // Ortho 256 across from the origin: u = 0.5 + x / 256, v = 0.5 - y / 256, depth z / 1000.
    expectMaps("g_mWVPT", object, {{0.5390625f, 0.5f, 0.005f, 1}, {0.5390625f, 0.5f, 0.004f, 1},
                                   {0.5390625f, 0.49609375f, 0.005f, 1}});
    // The light's: those world points in the fitted light space.
    D3DXVECTOR4 inLight[3];
    const D3DXMATRIX toLight = map.getLightView() * map.getLightProjection();
    for (int i = 0; i < 3; ++i) D3DXVec3Transform(&inLight[i], &inWorld[i], &toLight);
    expectMaps("g_mLWVP", object, inLight);

    // Object space undoes the move, then the turn: (x, y, z) of the world is
    // (-(z - 5), y, x - 10) of the object. The eye (0, 120, -80) and the light
    // (-300, 600, -300) are points; the light travels along (1, -2, 1) / sqrt 6
    // of the world, a direction the move does not change.
    expectVector("g_vEyePos", D3DXVECTOR4(85, 120, -10, 1));
    expectVector("g_vLightPos", D3DXVECTOR4(305, 600, -310, 1));
    const float sixth = 1.f / std::sqrt(6.f);
    expectVector("g_vLightDir", D3DXVECTOR4(-sixth, -2 * sixth, sixth, 0));

    // The material's colours and power, and its texture as the scene texture.
    expectVector("g_diffuseMaterial", D3DXVECTOR4(0.8f, 0.6f, 0.4f, 1));
    expectVector("g_ambientMaterial", D3DXVECTOR4(0.3f, 0.2f, 0.1f, 1));
    expectVector("g_emissiveMaterial", D3DXVECTOR4(0.05f, 0.1f, 0.15f, 0));
    expectVector("g_specularMaterial", D3DXVECTOR4(0.9f, 0.7f, 0.5f, 1));
    float value = 0.f;
    EXPECT_EQ(effect->GetFloat("g_specularPower", &value), D3D_OK);
    EXPECT_EQ(value, 12.f);
    EXPECT_EQ(effect->GetFloat("g_bTextured", &value), D3D_OK);
    EXPECT_EQ(value, 1.f);
    IDirect3DBaseTexture9* scene = nullptr;
    EXPECT_EQ(effect->GetTexture("g_txScene", &scene), D3D_OK);
    EXPECT_EQ(scene, texture);
    if (scene != nullptr) scene->Release();

    // A material without specular or texture: the default specular, untextured.
    hook->setMaterial(material, false, nullptr);
    expectVector("g_specularMaterial", D3DXVECTOR4(0, 0, 0, 1));
    EXPECT_EQ(effect->GetFloat("g_bTextured", &value), D3D_OK);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(effect->GetTexture("g_txScene", &scene), D3D_OK);
    EXPECT_EQ(scene, nullptr);

    map.endPass();
    map.end();
    texture->Release();
    projected->Release();
}

// ---------------------------------------------------------------- stencil shadow volumes

TEST_F(ShadowPasses, ShadowVolumeEffectIsMadeWithTheDeviceAndABrokenOneOnlyTurnsItOff) {
    ASSERT_TRUE(isShadowVolumeReady());
    ID3DXEffect* effect = shadowVolumeEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->GetTechniqueByName("TShader"), nullptr);
    EXPECT_NE(effect->GetParameterByName(nullptr, "mLocalToProjection"), nullptr);
    EXPECT_NE(effect->GetParameterByName(nullptr, "vLightDir"), nullptr);

    EXPECT_FALSE(createShadowVolumeEffectFrom("effect 1\nparameter matrix m\n"));
    EXPECT_FALSE(isShadowVolumeReady());
    EXPECT_EQ(shadowVolumeEffect(), nullptr);
    const std::vector<platform::RecordedMessageBox> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_NE(boxes[0].text.find("matrix"), std::string::npos) << boxes[0].text;
    ShadowVolumeMesh mesh;
    drawShadowVolumeMesh(mesh);  // off: nothing happens
    EXPECT_TRUE(createShadowVolumeEffect());
}

// A volume drawn with pass P0 and darkened with P1. A tall closed box (1 to
// 41 high) with smooth normals from its centre: only the vertices facing
// away from a light travelling down are pushed 30 down, so the volume
// reaches through the ground below the box and darkens it there; pushing the
// lit ones instead would leave a volume from 1 to 11 that ends above the
// ground.
TEST_F(ShadowPasses, ShadowVolumeExtrudesTheVerticesFacingAwayFromTheLight) {
    ASSERT_TRUE(isShadowVolumeReady());
    struct VolumeVertex {
        float x, y, z, nx, ny, nz;
    };
    const D3DXVECTOR3 centre(0, 21, 0);
    std::vector<D3DXVECTOR3> corners;
    for (const LitVertex& v : boxTriangles(3.f)) corners.emplace_back(v.x, v.y * (40.f / 6.f) + 1.f, v.z);
    // The bottom: the top's triangles turned over.
    const D3DXVECTOR3 a(-3, 1, -3), b(-3, 1, 3), c(3, 1, 3), d(3, 1, -3);
    for (const D3DXVECTOR3& p : {a, c, b, a, d, c}) corners.push_back(p);
    std::vector<VolumeVertex> vertices;
    for (const D3DXVECTOR3& p : corners) {
        D3DXVECTOR3 n = p - centre;
        D3DXVec3Normalize(&n, &n);
        vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
    }
    ShadowVolumeMesh mesh;
    mesh.triangles = static_cast<UINT>(vertices.size() / 3);
    ASSERT_EQ(device->CreateVertexBuffer(static_cast<UINT>(vertices.size() * sizeof(VolumeVertex)), 0,
                                         D3DFVF_XYZ | D3DFVF_NORMAL, D3DPOOL_MANAGED, &mesh.vertices, nullptr),
              D3D_OK);
    void* data = nullptr;
    mesh.vertices->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(VolumeVertex));
    mesh.vertices->Unlock();
    const std::vector<D3DCOLOR> pixels =
        shadowVolumeFrame(D3DXVECTOR3(0, -1, 0), [&] { drawShadowVolumeMesh(mesh); });
    const int under = redAt(pixels, D3DXVECTOR3(0, 0, 0));
    const int beside = redAt(pixels, D3DXVECTOR3(-20, 0, -20));
    EXPECT_GT(beside, 250);
    EXPECT_NEAR(under, 128, 3);  // half darkened by the 0x7F000000 quad
}

// A model's own volumes, made from its meshes: a box on a node raised by its
// parent (so the volume follows the node tree's frames), 1 to 11 above the
// ground, under a light travelling along +x and down. The ground its shadow
// falls on, on the +x side, is darkened by the half-transparent quad; the
// ground on the light's side and beside the shadow is not.
TEST_F(ShadowPasses, ModelVolumesDarkenTheGroundAwayFromTheLight) {
    ASSERT_TRUE(isShadowVolumeReady());
    resgen::ModelNode boxNode;
    boxNode.name = "box";
    boxNode.mesh = resgen::MeshBuilder().box({-3, -4, -3}, {3, 6, 3}).take();
    resgen::ModelNode body;
    body.name = "body";
    body.position = {0, 5, 0};
    body.children.push_back(boxNode);
    resgen::ModelFile file;
    file.root.children.push_back(body);
    dir.write("caster.gdt", resgen::writeGdt(file));
    Object3D model("caster.gdt");
    D3DXVECTOR3 travel(1, -1, 0);
    D3DXVec3Normalize(&travel, &travel);
    const std::vector<D3DCOLOR> pixels = shadowVolumeFrame(travel, [&] { model.drawShadowVolumes(nullptr); });

    // The box casts onto x -2..14, z -3..3 of the ground.
    for (const D3DXVECTOR3& p : {D3DXVECTOR3(8, 0, 0), D3DXVECTOR3(12, 0, 2)})
        EXPECT_NEAR(redAt(pixels, p), 128, 3) << "shadow at " << p.x << ", " << p.z;
    for (const D3DXVECTOR3& p : {D3DXVECTOR3(-8, 0, 0), D3DXVECTOR3(8, 0, -8), D3DXVECTOR3(18, 0, 0)})
        EXPECT_GT(redAt(pixels, p), 250) << "lit at " << p.x << ", " << p.z;
}
