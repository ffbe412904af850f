// Models drawn on the offscreen device and read back: the test figure lit
// with its material and texture, its walking motion, poses, and the choice of
// detail level by the distance of the model from the camera.
#include "tests/support/GlDriverPin.h"
#include "tests/support/TempDir.h"
#include "tests/support/DeviceFixture.h"

#include <commonlib/framework/AbstractDX9Wrapper.h>
#include <commonlib/render/Billboard3D.h>
#include <commonlib/models/IPoseControle.h>
#include <commonlib/models/LODObject3D.h>
#include <commonlib/models/Object3D.h>
#include <commonlib/render/glLikeObject.h>
#include <tools/resgen/ModelWriter.h>
#include <tools/resgen/SampleModels.h>

#include <messagebox.h>

#include <platform/d3dx9/image_data.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace QZCommonLib;

namespace {

constexpr D3DCOLOR kBackground = 0xFF000000;
constexpr int kWidth = 1024, kHeight = 768;

// Channels are picked by bit shift: 16 is red, 8 green, 0 blue. Green and blue are capped as well
// as red being high, so a white or grey pixel does not pass.
bool redDominant(D3DCOLOR c) {
    return d3d9test::channel(c, 16) > 140 && d3d9test::channel(c, 8) < 90 && d3d9test::channel(c, 0) < 90;
}
// Blue is judged against red and not by a high absolute value, because the probed faces may be
// dimly lit. The floor of 40 keeps the black background out, where 0 > 0 would fail anyway but a
// nearly black pixel might not. Green is not looked at.
bool blueDominant(D3DCOLOR c) {
    return d3d9test::channel(c, 0) > 40 && d3d9test::channel(c, 0) > 2 * d3d9test::channel(c, 16);
}

// The framework with its window and device; the models draw through it.
class ModelDrawing : public ::testing::Test {
protected:
    // The order matters: the driver is pinned before the framework creates its device, the device
    // pointer is fetched once create has succeeded, and the figure is written to disk and loaded
    // last, when there is a device to draw it with. A failed ASSERT leaves SetUp early and the
    // test body does not run.
    void SetUp() override {
        ASSERT_TRUE(pinGlDriver()) << SDL_GetError();
        platform::setMainThread();
        platform::installMessageBoxRecorder();
        framework = std::make_unique<AbstractDX9Wrapper>("ModelDrawing", 107, 109, 0, 32771, 105);
        ASSERT_EQ(framework->create(nullptr), 0);
        device = AbstractDX9Wrapper::getDevice();
        // The vertical field of view is 45 degrees, so at distance d the view reaches about 0.414
        // d above and below its centre. From 5 away that is 2.07 up and down and 2.76 to each
        // side, which is the room the probe points have.
        D3DXMatrixPerspectiveFovLH(&projection_, D3DX_PI / 4, static_cast<float>(kWidth) / kHeight, 0.1f, 1000.0f);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 1};
        // The light travels mainly along +z, so faces turned towards a camera on the -z side are
        // lit best. The 0.3 along x still reaches faces turned to -x, which the views from the
        // side look at.
        light.Direction = {0.3f, -0.3f, 1.0f};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
        dir.write("figure.gdt", resgen::writeGdt(resgen::testFigure()));
        figure = std::make_unique<Object3D>("figure.gdt");
    }

    // Without a window there is nothing to shut down. Otherwise the figure goes before the
    // framework whose device it draws through, and WM_CLOSE is posted before run() so that the
    // message loop finds a reason to end and returns 0.
    void TearDown() override {
        if (framework->getWindow() == nullptr) return;
        figure.reset();
        PostMessageA(framework->getWindow(), WM_CLOSE, 0, 0);
        EXPECT_EQ(framework->run(), 0u);
        framework.reset();
        platform::uninstallMessageBoxRecorder();
    }

    // Stores the view in view_ as well as handing it to the framework, because at() projects its
    // points with the same matrix. Call it before frame(), and probe the pixels before the next
    // look().
    void look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
        const D3DXVECTOR3 up(0, 1, 0);
        D3DXMatrixLookAtLH(&view_, &eye, &at, &up);
        framework->setViewProjection(view_, projection_);
    }

    // Draws one frame of the model through draw and reads it back.
    template <class Draw>
    std::vector<D3DCOLOR> frame(Draw draw) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        device->BeginScene();
        // Puts the model at the origin again whatever a previous draw left on the stack; at()
        // takes its points in model space and relies on this.
        framework->loadIdentity();
        draw();
        device->EndScene();
        return d3d9test::readTarget(device);
    }

    // The pixel a model-space point lands on (the model at the origin).
    D3DCOLOR at(const std::vector<D3DCOLOR>& pixels, const D3DXVECTOR3& point) const {
        // D3DX transforms row vectors, so the view is the left factor and is applied first.
        const D3DXMATRIX m = view_ * projection_;
        D3DXVECTOR3 ndc;
        D3DXVec3TransformCoord(&ndc, &point, &m);
        // Maps -1..1 to pixels, with y turned over because rows count downwards. With the eye at
        // (0, 1, -5) looking along +z, the point (0, 0.4, 0) has ndc.y = -0.6 * 2.414 / 5 = -0.29
        // and lands on x 512, y 495. The result is not clamped, so a probe point must lie inside
        // the view.
        const int x = static_cast<int>((ndc.x + 1) / 2 * kWidth), y = static_cast<int>((1 - ndc.y) / 2 * kHeight);
        // Opaque whatever the back buffer's format keeps of alpha.
        return pixels[static_cast<size_t>(y) * kWidth + x] | 0xFF000000;
    }

    TempDir dir;
    std::unique_ptr<AbstractDX9Wrapper> framework;
    // Borrowed from the framework, not owned; it is of no use once the framework is reset.
    IDirect3DDevice9* device = nullptr;
    std::unique_ptr<Object3D> figure;
    D3DXMATRIX view_, projection_;
};

// Answers one frame for every node and an optional extra transform for one.
class FixedPose : public IPoseControle {
public:
    explicit FixedPose(int32_t frame) : frame_(frame) {}
    int32_t frame(const LinkedMesh*) override { return frame_; }
    const D3DXMATRIX* localMatrix(const LinkedMesh*) override { return nullptr; }
    const D3DXMATRIX* parentMatrix(const LinkedMesh* node) override {
        // Hands out the address of a member, so the pose has to stay alive while it is drawn, and
        // shift must be filled in before moved names a node of the model. The null for other nodes
        // means no extra transform.
        return node->name() == moved ? &shift : nullptr;
    }
    std::string moved;
    D3DXMATRIX shift;

private:
    int32_t frame_;
};

}  // namespace

TEST_F(ModelDrawing, FigureIsDrawnLitWithItsTexture) {
    look({0, 1, -5}, {0, 1, 0});
    const auto pixels = frame([&] { figure->drawAtFrame(0); });
    EXPECT_TRUE(redDominant(at(pixels, {0, 1.25f, -0.2f}))) << std::hex << at(pixels, {0, 1.25f, -0.2f});
    EXPECT_TRUE(blueDominant(at(pixels, {-0.18f, 0.4f, -0.13f}))) << std::hex << at(pixels, {-0.18f, 0.4f, -0.13f});
    EXPECT_TRUE(blueDominant(at(pixels, {0.18f, 0.4f, -0.13f})));
    // The camera looks straight through the gap, so a leg that is too wide or displaced to the
    // middle would cover this pixel.
    EXPECT_EQ(at(pixels, {0, 0.4f, 0}), kBackground) << "between the legs";
    EXPECT_EQ(at(pixels, {1.5f, 1.0f, 0}), kBackground);
    EXPECT_EQ(figure->currentMaterial(), figure->material(0));
    // Lit from the front: the torso is brighter than the unlit ambient part.
    const D3DCOLOR torso = at(pixels, {0, 1.25f, -0.2f});
    // The bound is 198 * 0.6 = 118.8. The ambient state of 0x40 is a quarter of full intensity and
    // can give at most 64 with material factors up to 1, so the directional light has to
    // contribute.
    EXPECT_GT(d3d9test::channel(torso, 16), 0xC6 * 0.6);
}

TEST_F(ModelDrawing, WalkingMotionSwingsTheLegs) {
    // From the side the legs swing along z.
    look({-6, 1, 0}, {0, 1, 0});
    // The swing is widest a quarter of the way through the cycle, with the two legs on opposite
    // sides.
    const int32_t quarter = static_cast<int32_t>(resgen::kWalkLength / 4);
    const auto standing = frame([&] { figure->drawAtFrame(0); });
    const auto striding = frame([&] { figure->drawAtFrame(quarter); });
    const D3DXVECTOR3 feet(-0.31f, 0.25f, 0.0f);
    EXPECT_TRUE(blueDominant(at(standing, feet))) << std::hex << at(standing, feet);
    EXPECT_EQ(at(striding, feet), kBackground) << "both legs swung away from under the hips";
    // 0.6 rad: the feet at z = +-0.9 sin 0.6 = +-0.51, y = 0.9 (1 - cos 0.6) = 0.16.
    for (float z : {-0.42f, 0.42f}) {
        // The leg turns about the hip at y = 0.9. At y = 0.3, that is 0.6 below it, the leg's axis
        // is at 0.6 * tan 0.6 = 0.41 along z, so z = +-0.42 probes the middle of one leg on either
        // side.
        EXPECT_TRUE(blueDominant(at(striding, {-0.31f, 0.3f, z}))) << z << " " << std::hex << at(striding, {-0.31f, 0.3f, z});
        EXPECT_EQ(at(standing, {-0.31f, 0.3f, z}), kBackground) << z;
    }
    // The head stays where it is.
    EXPECT_EQ(at(standing, {-0.2f, 1.8f, 0}), at(striding, {-0.2f, 1.8f, 0}));
    // Without this check the comparison above would also hold if the head were missing from both
    // frames.
    EXPECT_NE(at(standing, {-0.2f, 1.8f, 0}), kBackground);
}

TEST_F(ModelDrawing, PoseGivesTheFrameAndMovesANode) {
    look({-6, 1, 0}, {0, 1, 0});
    const int32_t quarter = static_cast<int32_t>(resgen::kWalkLength / 4);
    FixedPose pose(quarter);
    // Whole frames are compared, pixel by pixel. The order in which the two arguments are drawn is
    // left open by the language, which does no harm because frame() clears the target and resets
    // the stack first.
    EXPECT_EQ(frame([&] { figure->drawPosed(&pose); }), frame([&] { figure->drawAtFrame(quarter); }));
    // A parent-space transform of the left hip lifts that leg (the hip node
    // carries the leg).
    FixedPose lifted(0);
    lifted.moved = "hip_L";
    D3DXMatrixTranslation(&lifted.shift, 0, 0.5f, 0);
    const auto pixels = frame([&] { figure->drawPosed(&lifted); });
    const auto standing = frame([&] { figure->drawAtFrame(0); });
    EXPECT_NE(pixels, standing);
    // Keeping the material draws the same figure under whatever is current.
    figure->applyMaterial(0);
    EXPECT_EQ(frame([&] { figure->drawPosedKeepMaterial(&lifted); }), pixels);
}

TEST_F(ModelDrawing, DetailLevelFollowsTheModelsDistanceFromTheCamera) {
    // Draws nothing and appends its letter to the log, so the log tells which level was chosen and
    // how often, and no scene has to be opened.
    struct Level : IObject3D {
        explicit Level(std::string* log, char name) : log(log), name(name) {}
        void drawPosed(IPoseControle*) override { *log += name; }
        void drawAtFrame(int32_t) override { *log += name; }
        void drawShadowVolumes(IPoseControle*) override { *log += name; }
        void drawPosedKeepMaterial(IPoseControle*) override { *log += name; }
        const BoundingBox* boundingBox() override { return &box; }
        bool hitTest(Segment*, const D3DXMATRIX&, IPoseControle*) override { return false; }
        std::string* log;
        char name;
        BoundingBox box;
    };
    // Declared before lod and therefore destroyed after it, as the levels keep a pointer to it.
    std::string log;
    LODObject3D lod(3);
    lod.addLevel(new Level(&log, 'a'), 60);
    lod.addLevel(new Level(&log, 'b'), 200);
    lod.addLevel(new Level(&log, 'c'), 100000);
    look({0, 0, -10}, {0, 0, 0});
    // The model placed by the stack top; the camera 10 in front of the origin.
    for (float z : {0.0f, 49.0f, 50.0f, 189.0f, 191.0f, 5000.0f}) {
        // translate adds to the stack top, so without the reset the distances of the loop would
        // pile up.
        framework->loadIdentity();
        framework->translate(0, 0, z);
        lod.drawAtFrame(0);
    }
    EXPECT_EQ(log, "aabbcc");
    log.clear();
    framework->loadIdentity();
    // 110 from the eye, between 60 and 200: the three remaining draw calls must choose level b
    // just as drawAtFrame does.
    framework->translate(0, 0, 100);
    lod.drawPosed(nullptr);
    lod.drawShadowVolumes(nullptr);
    lod.drawPosedKeepMaterial(nullptr);
    EXPECT_EQ(log, "bbb");
}

TEST_F(ModelDrawing, DetailLevelsOfTheSampleTreeDraw) {
    for (int level = 1; level <= 3; ++level)
        dir.write("obj/" + resgen::treeLevelFile(level), resgen::writeGdt(resgen::tree(level)));
    // The script lists bare file names although the files are in obj/, so they have to be resolved
    // against the script's own folder.
    dir.write("obj/tree.lod", resgen::writeLod({{resgen::treeLevelFile(1), 60, true},
                                                {resgen::treeLevelFile(2), 200, true},
                                                {resgen::treeLevelFile(3), 100000, false}}));
    std::unique_ptr<LODObject3D> tree(loadLODScript("obj/tree.lod"));
    // The tree stands about 26 high, its crown from 10 up.
    look({0, 14, -48}, {0, 14, 0});
    // The origin of the tree is sqrt(14 * 14 + 48 * 48) = 50 from the eye, below the first
    // threshold of 60.
    const auto pixels = frame([&] { tree->drawAtFrame(0); });
    // Trunk brown at the foot, crown green above it.
    const D3DCOLOR trunk = at(pixels, {0, 4.0f, -1.2f}), crown = at(pixels, {0, 17.0f, -6.0f});
    // Channels are compared with one another and not with fixed colours, so the strength of the
    // light does not matter.
    EXPECT_GT(d3d9test::channel(trunk, 16), d3d9test::channel(trunk, 0)) << std::hex << trunk;
    EXPECT_GT(d3d9test::channel(crown, 8), d3d9test::channel(crown, 16)) << std::hex << crown;
    EXPECT_EQ(at(pixels, {15, 3, 0}), kBackground);
}

// ---------------------------------------------------------------- immediate geometry

TEST_F(ModelDrawing, ImmediateGeometryCountsPrimitivesByType) {
    glLikeObject strip(false);
    strip.begin(D3DPT_TRIANGLESTRIP);
    strip.vertex(0, 0, 0);
    strip.vertex(1, 0, 0);
    strip.end();
    EXPECT_FALSE(strip.hasBuffer()) << "two vertices make no triangle";
    EXPECT_EQ(strip.listedVertices(), 2u) << "and the list is kept";
    // Two more vertices join the two that were kept, without a new begin(). Four vertices in a
    // strip make two triangles, and this time end() builds the buffer and empties the list.
    strip.vertex(0, 1, 0);
    strip.vertex(1, 1, 0);
    strip.end();
    EXPECT_TRUE(strip.hasBuffer());
    EXPECT_EQ(strip.primitiveCount(), 2u);
    EXPECT_EQ(strip.listedVertices(), 0u);
    const std::pair<D3DPRIMITIVETYPE, UINT> cases[] = {
        {D3DPT_LINELIST, 3}, {D3DPT_LINESTRIP, 6}, {D3DPT_TRIANGLELIST, 2}, {D3DPT_TRIANGLEFAN, 5}};
    // Seven vertices do not divide evenly, which shows the rounding: 7 / 2 = 3 lines, 7 - 1 = 6
    // joined lines, 7 / 3 = 2 triangles, and 7 - 2 = 5 triangles in a fan.
    for (const auto& [type, count] : cases) {
        glLikeObject object(true);
        object.begin(type);
        for (int i = 0; i < 7; ++i) object.vertex(static_cast<float>(i), 0, 0);
        object.end();
        EXPECT_EQ(object.primitiveCount(), count) << type;
    }
}

TEST_F(ModelDrawing, ImmediateGeometryDrawsAndRecolours) {
    look({0, 0, -5}, {0, 0, 0});
    // With lighting off, no texture and the first stage passing the diffuse colour through, the
    // pixels show the vertex colour unchanged and can be compared with exact values.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured);
        glLikeObject quad(textured);
        quad.begin(D3DPT_TRIANGLESTRIP);
        // Colour, normal and texture coordinates are set once and hold for the vertices that
        // follow, in the manner of immediate-mode OpenGL.
        quad.color(0, 255, 0, 255);
        quad.normal(0, 0, -1);
        quad.texCoord(0, 0);
        // Clockwise on screen: the front face.
        quad.vertex(-1, 1, 0);
        quad.vertex(1, 1, 0);
        quad.vertex(-1, -1, 0);
        quad.vertex(1, -1, 0);
        quad.end();
        const auto green = frame([&] {
            // The quad is drawn without a model around it, so the stack's matrix has to be applied
            // to the device by hand.
            framework->applyWorldMatrix();
            quad.draw();
        });
        // Both points lie on the diagonal y = x, the edge shared by the strip's two triangles, so
        // a gap between them would show here.
        EXPECT_TRUE(d3d9test::near(at(green, {0.5f, 0.5f, 0}), 0xFF00FF00));
        EXPECT_TRUE(d3d9test::near(at(green, {-0.5f, -0.5f, 0}), 0xFF00FF00));
        EXPECT_EQ(at(green, {1.5f, 0, 0}), kBackground);
        // Recolours the quad after end(), without listing its vertices again.
        quad.recolor(0xFFFF0000);
        const auto red = frame([&] {
            framework->applyWorldMatrix();
            quad.draw();
        });
        EXPECT_TRUE(d3d9test::near(at(red, {0.5f, -0.5f, 0}), 0xFFFF0000));
    }
}

TEST_F(ModelDrawing, BillboardWritesOnlyTheTextureRectangle) {
    Billboard3DWithD3DBuffer board;
    EXPECT_EQ(board.width, 5.0f);
    // Copies the vertices out under the lock, since the locked pointer must not be used after
    // Unlock. Offset and size of 0 lock the whole buffer.
    auto read = [&] {
        std::vector<Billboard3DWithD3DBuffer::Vertex> vertices(4);
        void* bytes = nullptr;
        EXPECT_EQ(board.buffer()->Lock(0, 0, &bytes, 0), D3D_OK);
        std::memcpy(vertices.data(), bytes, 4 * sizeof(Billboard3DWithD3DBuffer::Vertex));
        board.buffer()->Unlock();
        return vertices;
    };
    EXPECT_EQ(read()[3].u, 1.0f);
    EXPECT_EQ(read()[3].v, 1.0f);
    // The owner's positions survive a new texture rectangle.
    void* bytes = nullptr;
    board.buffer()->Lock(0, 0, &bytes, 0);
    static_cast<Billboard3DWithD3DBuffer::Vertex*>(bytes)[1].x = 7.0f;
    board.buffer()->Unlock();
    board.setUV(0.25f, 0.5f, 0.75f, 1.0f);
    const auto v = read();
    EXPECT_EQ(v[1].x, 7.0f);
    // The arguments are left, top, right, bottom, and the corners run left to right, top row
    // first. Vertex 1 is the top right one and gets (0.75, 0.5).
    const float expected[4][2] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 1.0f}, {0.75f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].u, expected[i][0]) << i;
        EXPECT_EQ(v[i].v, expected[i][1]) << i;
    }
}

// ---------------------------------------------------------------- model scripts

namespace {

std::string solidBmp(uint32_t side, D3DCOLOR colour) {
    // The cast comes before the multiplication, so the pixel count is computed in size_t.
    const std::vector<uint8_t> bytes =
        platform::d3dx::writeBmp(side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side, colour), false);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST_F(ModelDrawing, ModelScriptDrawsItsPrototypeUnderItsFirstTexture) {
    // The prototype's materials carry no textures; the script adds them.
    resgen::ModelFile prototype = resgen::testFigure();
    prototype.materials[0].texture.reset();
    dir.write("units/body.gdt", resgen::writeGdt(prototype));
    dir.write("units/green.bmp", solidBmp(8, 0xFF00FF00));
    dir.write("units/red.bmp", solidBmp(8, 0xFFFF0000));
    dir.write("units/body.gds", resgen::writeGds("body.gdt", {{"green.bmp", 0xFF00FF}, {"red.bmp", 0}}));
    Object3D model("units/body.gds");
    EXPECT_EQ(model.nodeCount(), 11);
    ASSERT_EQ(model.materialCount(), 1u);
    EXPECT_EQ(model.material(0)->textureRecord(), nullptr) << "prototype mode";
    ASSERT_EQ(model.textures().size(), 2u);
    // The script names green.bmp alone; the path stored has the script's folder in front.
    EXPECT_EQ(model.textures()[0].path, "units/green.bmp");
    EXPECT_EQ(model.textures()[0].colourKey, 0xFF00FFu);
    // The key is remembered in the list entry, yet the texture itself is not marked as keyed.
    EXPECT_FALSE(model.textures()[0].texture->isColourKeyed());
    ASSERT_NE(model.selectedTexture(), nullptr);
    EXPECT_EQ(model.selectedTexture(), &model.textures()[0]);

    look({0, 1, -5}, {0, 1, 0});
    const D3DXVECTOR3 torso(0, 1.25f, -0.2f);
    const D3DCOLOR green = at(frame([&] { model.drawAtFrame(0); }), torso);
    EXPECT_GT(d3d9test::channel(green, 8), 120) << std::hex << green;
    EXPECT_LT(d3d9test::channel(green, 16), 40) << std::hex << green;
    model.selectTexture(1);
    // Keeping the material does not keep the texture: the draw uses the one chosen by
    // selectTexture, so the torso turns red.
    const D3DCOLOR red = at(frame([&] { model.drawPosedKeepMaterial(nullptr); }), torso);
    EXPECT_GT(d3d9test::channel(red, 16), 120) << std::hex << red;
    EXPECT_LT(d3d9test::channel(red, 8), 40) << std::hex << red;
    // One past the last of the two textures. Such an index is accepted and leaves no texture
    // selected.
    model.selectTexture(2);
    EXPECT_EQ(model.selectedTexture(), nullptr);

    dir.write("units/broken.gds", "PROTO : \"body.gdt\"\nADDTEXTURE : \"absent.bmp\"\n");
    std::string error;
    // The text comes from the texture loader and passes through the model's constructor as a plain
    // const char*. If nothing were thrown, error would stay empty and the comparison would fail.
    try {
        Object3D broken("units/broken.gds");
    } catch (const char* text) {
        error = text;
    }
    EXPECT_EQ(error, "VariableSizeTexture::VariableSizeTexture build from file");
}
