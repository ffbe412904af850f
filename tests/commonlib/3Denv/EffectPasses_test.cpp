// The effect files and the passes built on them, on the offscreen device:
// loading with its error boxes, the shared view-depth target, and the
// view-depth pass writing distances that grow with the distance from the eye.
#include "tests/support/FrameworkFixture.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/3Denv/CFxObjectManager.h"
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/3Denv/ViewDepthBufferDraw.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/models/Material.h"
#include "commonlib/render/RenderValues.h"

#include <bit>

using namespace QZCommonLib;
using effecttest::FrameworkFixture;
using platform::RecordedMessageBox;

namespace {

// Drives effect loading, the depth target's life cycle, a depth rendering and the routing of
// drawing state, with a fresh framework and device for each test. Effect text goes into the
// scratch folder first and is then found by its bare file name. The tests share process-wide
// state: the singletons, the current camera and the installed hook. TearDown drops the camera and
// sweeps the singletons before the device goes, while a test that installs a hook takes it out
// itself. kSolid is the valid effect, with one parameter and one technique to look up.
const char* const kSolid = R"(effect 1
parameter float4 g_vColor = 1, 0, 0, 1
vertexshader V
layout(location = D3D_POSITION) in vec4 position;
void main() { gl_Position = position; }
end
fragmentshader F
out vec4 colour;
void main() { colour = g_vColor; }
end
technique Solid
pass P0
    vertex V
    fragment F
)";

class EffectPasses : public FrameworkFixture {
protected:
    void TearDown() override {
        // The cameras here are locals of a test body and already destroyed at this point, so the
        // global must not keep the address of one.
        currentRenderCamera = nullptr;
        // The singletons hold resources of this test's device.
        autoTerminationSweep();
        // Comes last because it destroys the framework; the sweep above still needs the device
        // alive.
        FrameworkFixture::TearDown();
    }

    std::vector<RecordedMessageBox> boxes() const { return platform::recordedMessageBoxes(); }
};

}  // namespace

// ---------------------------------------------------------------- effect files

TEST_F(EffectPasses, EffectFileLoadsFromTheEffectFolderWithItsHandles) {
    // The path is relative to the scratch working directory. load() below gets only "solid.fxo",
    // so the folder part has to match the one the manager puts in front.
    dir.write("Resource/effect/fx/solid.fxo", kSolid);
    CFxObjectManager fx;
    EXPECT_EQ(fx.techniqueByName("Solid"), nullptr);  // nothing loaded yet
    ASSERT_TRUE(fx.load("solid.fxo"));
    EXPECT_NE(fx.techniqueByName("Solid"), nullptr);
    EXPECT_NE(fx.parameterByName("g_vColor"), nullptr);
    EXPECT_EQ(fx.parameterByName("g_missing"), nullptr);
    EXPECT_EQ(fx.techniqueByName("Missing"), nullptr);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(EffectPasses, EffectFileFailuresShowTheirBoxAndAnswerFalse) {
    CFxObjectManager fx;
    try {
        // The throw is a plain string, not a std::exception, so the handler has to name const
        // char* exactly. ADD_FAILURE is reached only if load() returns.
        fx.load("");
        ADD_FAILURE() << "an empty name must throw";
    } catch (const char* text) {
        EXPECT_STREQ(text, "strFileName is empty.");
    }

    EXPECT_FALSE(fx.load("missing.fxo"));
    dir.write("Resource/effect/fx/broken.fxo", "effect 1\nparameter matrix m\n");
    EXPECT_FALSE(fx.load("broken.fxo"));
    // A file that was found but did not compile leaves no effect behind.
    EXPECT_EQ(fx.effect(), nullptr);
    const std::vector<RecordedMessageBox> shown = boxes();
    // Two boxes for three bad loads: the empty name throws without showing one. ASSERT stops the
    // test here, before shown[0] and shown[1] could be read out of range.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (RecordedMessageBox{".\\3Denv\\FxObjectManager->Line  85", "Resource/effect/fx/missing.fxo",
                                            MB_OK}));
    EXPECT_EQ(shown[1].caption, ".\\3Denv\\FxObjectManager->Line  74");
    // The 2 in "effect(2)" is the line within the effect text: "effect 1" is the first, "parameter
    // matrix m" the second.
    EXPECT_EQ(shown[1].text, "D3DXERR_INVALIDDATA Resource/effect/fx/broken.fxo\n"
                             "effect(2): unknown parameter type \"matrix\"");
}

// ---------------------------------------------------------------- the view-depth target

TEST_F(EffectPasses, DepthTargetIsAnR32FTextureOfTheBackBufferSizeRemadeAfterAReset) {
    DepthBufferTexManager* depth = DepthBufferTexManager::getInstance();
    // Holds only if no earlier test left its target in the singleton, which the sweep in TearDown
    // takes care of.
    EXPECT_EQ(depth->getTexture(), nullptr);
    depth->create();
    ASSERT_NE(depth->getTexture(), nullptr);
    ASSERT_NE(depth->getSurface(), nullptr);
    ASSERT_NE(depth->getDepthSurface(), nullptr);
    D3DSURFACE_DESC desc;
    depth->getSurface()->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_R32F);
    EXPECT_EQ(desc.Width, 1024u);
    EXPECT_EQ(desc.Height, 768u);
    depth->getDepthSurface()->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);

    // Losing the device has to drop the texture and both surfaces; resetAll() then makes them
    // again with no second create(). Pointers fetched before the loss are stale, so the getters
    // are asked anew.
    IUnManagedDeviceClient::lostAll();
    EXPECT_EQ(depth->getTexture(), nullptr);
    EXPECT_EQ(depth->getSurface(), nullptr);
    EXPECT_EQ(depth->getDepthSurface(), nullptr);
    IUnManagedDeviceClient::resetAll();
    EXPECT_NE(depth->getTexture(), nullptr);
    EXPECT_NE(depth->getDepthSurface(), nullptr);
    EXPECT_TRUE(boxes().empty());
}

// ---------------------------------------------------------------- the view-depth pass

TEST_F(EffectPasses, ViewDepthGrowsWithTheDistanceFromTheEye) {
    installSampleEffect("viewDepth.fxo");
    DepthBufferTexManager* depth = DepthBufferTexManager::getInstance();
    depth->create();
    AbstractCamera camera;
    useCamera(camera, D3DXVECTOR3(0, 0, 1));

    ASSERT_EQ(device->SetRenderTarget(0, depth->getSurface()), D3D_OK);
    ASSERT_EQ(device->SetDepthStencilSurface(depth->getDepthSurface()), D3D_OK);
    // White clears the float target to 1.0, the value of the farthest depth, so untouched pixels
    // read as "nothing there".
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.f, 0);

    ViewDepthBufferDraw pass;
    pass.begin(&camera);
    EXPECT_EQ(installedEffectHook(), &pass);
    // Two squares as the engine's drawing code would place them: a near one
    // left of the view axis, a far one right of it, half hidden behind a
    // nearer square drawn after it.
    struct Vertex {
        float x, y, z;
    };
    const Vertex square[4] = {{-5, 5, 0}, {5, 5, 0}, {-5, -5, 0}, {5, -5, 0}};
    // Returns void, as the ASSERT macros require. A failed one leaves only this lambda, and the
    // test goes on with the next draw.
    auto draw = [&](float x, float z, float size) {
        D3DXMATRIX scale, place, world;
        D3DXMatrixScaling(&scale, size, size, 1.f);
        D3DXMatrixTranslation(&place, x, 0.f, z);
        // Row vectors: scale first, then move. The other way round the factor 4 of the far square
        // would also stretch its offset, from x = 25 to x = 100.
        D3DXMatrixMultiply(&world, &scale, &place);
        // Handed to the framework and not to the device, so that it can reach the pass installed
        // as the hook.
        framework->setWorldMatrix(world);
        ASSERT_EQ(device->SetFVF(D3DFVF_XYZ), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, square, sizeof(square[0])), D3D_OK);
    };
    // Seen from the eye, x / z tells where a square lands. The second spans x 5 to 45 at z 80, so
    // 0.0625 to 0.5625; the third spans 25 to 35 at z 60, so about 0.417 to 0.583. They overlap
    // from 0.417 to 0.5625, where the later, nearer one must win.
    draw(-7.f, 20.f, 1.f);
    draw(25.f, 80.f, 4.f);
    draw(30.f, 60.f, 1.f);
    pass.end();
    EXPECT_EQ(installedEffectHook(), nullptr);

    // The R32F target is still bound: its 4-byte pixels are floats.
    std::vector<float> values;
    // bit_cast keeps the bits and reads them as a float; an ordinary conversion would turn the
    // word's integer value into a number.
    for (D3DCOLOR word : d3d9test::readTarget(device)) values.push_back(std::bit_cast<float>(word));
    // Rows follow each other, 1024 pixels each: (281, 384) is element 384 * 1024 + 281 = 393497.
    auto at = [&](int x, int y) { return values[static_cast<size_t>(y) * 1024 + x]; };
    EXPECT_NEAR(at(281, 384), 0.2f, 1e-3f);   // 20 of a range of 100
    EXPECT_NEAR(at(700, 384), 0.8f, 1e-3f);   // the far square
    EXPECT_NEAR(at(845, 384), 0.6f, 1e-3f);   // the nearer square wins the depth test
    EXPECT_EQ(at(10, 10), 1.f);               // nothing drawn: the clear value
    EXPECT_LT(at(281, 384), at(700, 384));
}

// ---------------------------------------------------------------- the hook in ordinary drawing

namespace {

// Keeps what it is given and passes nothing on to the device, so a state that still reaches the
// device must have gone round the hook. Matrices are stored as copies, textures as bare pointers
// without a reference of their own.
struct RecordingHook final : IEffectHook {
    void setWorldMatrix(const D3DXMATRIX& world) override { worlds.push_back(world); }
    void setTexture(IDirect3DBaseTexture9* texture) override { textures.push_back(texture); }
    void setMaterial(const D3DMATERIAL9& material, bool specular, IDirect3DBaseTexture9*) override {
        diffuseRed.push_back(material.Diffuse.r);
        speculars.push_back(specular);
    }
    std::vector<D3DXMATRIX> worlds;
    std::vector<IDirect3DBaseTexture9*> textures;
    std::vector<float> diffuseRed;
    std::vector<bool> speculars;
};

}  // namespace

TEST_F(EffectPasses, InstalledHookTakesWorldMatricesAndMaterialsInsteadOfTheDevice) {
    RecordingHook hook;
    D3DXMATRIX before;
    device->GetTransform(D3DTS_WORLD, &before);

    // The framework gets the address of a local, so the hook has to be taken out again before this
    // test returns.
    framework->setEffectHook(&hook);
    framework->translate(1.f, 2.f, 3.f);
    framework->applyWorldMatrix();
    SimpleMaterial material;
    material.setDiffuse(0.25f, 0.5f, 0.75f, 1.f);
    material.setSpecular(1.f, 1.f, 1.f, 1.f, 8.f);
    material.apply(D3DTOP_MODULATE);
    framework->setEffectHook(nullptr);

    // Exactly one matrix: translate() only changes the framework's own matrix, and
    // applyWorldMatrix() is what hands it out. The move sits in the fourth row, _41 to _43.
    ASSERT_EQ(hook.worlds.size(), 1u);
    EXPECT_EQ(hook.worlds[0]._41, 1.f);
    EXPECT_EQ(hook.worlds[0]._43, 3.f);
    EXPECT_EQ(hook.diffuseRed, std::vector<float>{0.25f});
    EXPECT_EQ(hook.speculars, std::vector<bool>{true});
    D3DXMATRIX after;
    device->GetTransform(D3DTS_WORLD, &after);
    EXPECT_EQ(after, before);  // the device's world transform was left alone

    // The translation is still held by the framework, so applying it again without the hook brings
    // y = 2 to the device.
    framework->applyWorldMatrix();  // no hook: the device again
    device->GetTransform(D3DTS_WORLD, &after);
    EXPECT_EQ(after._42, 2.f);
}
