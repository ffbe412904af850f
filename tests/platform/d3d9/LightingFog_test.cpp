// The fixed-function vertex pipeline against Direct3D's documented formulas:
// lighting (directional and point lights, attenuation, range, specular with
// the half vector, the colour-source states) and fog (vertex and table;
// linear, exp, exp2). Each scene is a quad whose four corners get the same
// value, so the centre pixel shows the formula's result exactly.
#include "tests/support/DeviceFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace d3d9test;

namespace {

struct Vec3 {
    double x, y, z;
};
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 unit(Vec3 a) {
    const double l = std::sqrt(dot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

// The quad's corners in view space (view and projection are identity, so
// they are also its clip coordinates and it covers the whole viewport).
constexpr float kQuadZ = 0.5f;
const Vec3 kCorner{1, 1, kQuadZ};
const Vec3 kNormal{0, 0, -1};  // towards the viewer

D3DCOLOR toColor(double r, double g, double b, double a = 1.0) { return pack({r, g, b, a}); }

D3DCOLORVALUE value(float r, float g, float b, float a = 1.f) { return {r, g, b, a}; }

class PipelineTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    void drawQuad(D3DCOLOR color = 0xFFFFFFFF, float z = kQuadZ) {
        const LitVertex quad[4] = {{-1, 1, z, 0, 0, -1, color},
                                   {1, 1, z, 0, 0, -1, color},
                                   {-1, -1, z, 0, 0, -1, color},
                                   {1, -1, z, 0, 0, -1, color}};
        ASSERT_EQ(device->SetFVF(kLitFvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LitVertex)), D3D_OK);
    }

    D3DCOLOR centre() { return pixel(512, 384); }
};

D3DMATERIAL9 testMaterial() {
    D3DMATERIAL9 m{};
    m.Diffuse = value(0.8f, 0.6f, 0.4f, 0.5f);
    m.Ambient = value(0.5f, 0.25f, 1.f);
    m.Specular = value(0.5f, 1.f, 0.25f);
    m.Emissive = value(0.05f, 0.f, 0.1f);
    m.Power = 8.f;
    return m;
}

}  // namespace

// Lit scenes: the test material, and one light as given, enabled. Vertex
// colours stay out of the material unless asked for.
class LightingTest : public PipelineTest {
protected:
    void useLight(const D3DLIGHT9& light, bool colorVertex = false) {
        const D3DMATERIAL9 m = testMaterial();
        device->SetMaterial(&m);
        device->SetRenderState(D3DRS_COLORVERTEX, colorVertex);
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
    }
};

TEST_F(LightingTest, DirectionalLightFollowsLambertWithAmbientAndEmissive) {
    device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(51, 51, 51));  // 0.2
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = value(1.f, 0.5f, 1.f);
    light.Ambient = value(0.1f, 0.2f, 0.f);
    light.Direction = {0.6f, 0.f, 0.8f};  // shines away from the viewer, at an angle
    useLight(light);
    drawQuad();

    const double nDotL = dot(kNormal, Vec3{-0.6, 0, -0.8});
    const double ga = 0.2;
    const D3DCOLOR expected =
        toColor(0.05 + 0.5 * (ga + 0.1) + 0.8 * 1.0 * nDotL, 0.0 + 0.25 * (ga + 0.2) + 0.6 * 0.5 * nDotL,
                0.1 + 1.0 * (ga + 0.0) + 0.4 * 1.0 * nDotL, 0.5);
    EXPECT_TRUE(near(centre(), expected));
}

TEST_F(LightingTest, LightFacingAwayGivesAmbientAndEmissiveOnly) {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = value(1.f, 1.f, 1.f);
    light.Specular = value(1.f, 1.f, 1.f);
    light.Direction = {0.f, 0.f, -1.f};  // lights the back of the quad
    useLight(light);
    device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    drawQuad();
    EXPECT_TRUE(near(centre(), toColor(0.05, 0.0, 0.1, 0.5)));
}

TEST_F(LightingTest, PointLightAttenuatesWithDistanceAndAddsSpecular) {
    device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = value(1.f, 1.f, 1.f);
    light.Specular = value(1.f, 0.5f, 1.f);
    light.Ambient = value(0.2f, 0.2f, 0.2f);
    light.Position = {0.f, 0.f, -1.f};  // on the axis, so every corner sees it alike
    light.Range = 10.f;
    light.Attenuation0 = 0.5f;
    light.Attenuation1 = 0.2f;
    light.Attenuation2 = 0.1f;
    useLight(light);
    drawQuad();

    const Vec3 position{0, 0, -1};
    const Vec3 toLight = position - kCorner;
    const double d = std::sqrt(dot(toLight, toLight));
    const double att = 1.0 / (0.5 + 0.2 * d + 0.1 * d * d);
    const Vec3 l = unit(toLight);
    const double nDotL = dot(kNormal, l);
    // Local viewer (the default): the half vector between the directions to
    // the camera and to the light.
    const Vec3 h = unit(unit(Vec3{0, 0, 0} - kCorner) + l);
    const double spec = std::pow(dot(kNormal, h), 8.0) * att;
    const double r = 0.05 + 0.5 * 0.2 * att + 0.8 * nDotL * att + 0.5 * 1.0 * spec;
    const double g = 0.0 + 0.25 * 0.2 * att + 0.6 * nDotL * att + 1.0 * 0.5 * spec;
    const double b = 0.1 + 1.0 * 0.2 * att + 0.4 * nDotL * att + 0.25 * 1.0 * spec;
    EXPECT_TRUE(near(centre(), toColor(r, g, b, 0.5)));
}

TEST_F(LightingTest, SpotLightFallsOffBetweenItsCones) {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_SPOT;
    light.Diffuse = value(1.f, 1.f, 1.f);
    light.Position = {0.f, 0.f, -1.f};
    light.Direction = {0.f, 0.f, 1.f};
    light.Range = 10.f;
    light.Attenuation0 = 1.f;
    light.Theta = 2 * std::acos(0.9f);  // inner cone: cos 0.9
    light.Phi = 2 * std::acos(0.5f);    // outer cone: cos 0.5
    light.Falloff = 2.f;
    useLight(light);
    drawQuad();

    // rho: the cosine between the spot's direction and the way to the corner.
    const Vec3 toCorner = unit(kCorner - Vec3{0, 0, -1});
    const double rho = dot(toCorner, Vec3{0, 0, 1});
    ASSERT_GT(rho, 0.5);
    ASSERT_LT(rho, 0.9);
    const double spot = std::pow((rho - 0.5) / (0.9 - 0.5), 2.0);
    const double nDotL = dot(kNormal, Vec3{-toCorner.x, -toCorner.y, -toCorner.z});
    EXPECT_TRUE(near(centre(), toColor(0.05 + 0.8 * nDotL * spot, 0.6 * nDotL * spot, 0.1 + 0.4 * nDotL * spot, 0.5)));

    // Narrowed so that the corners fall outside the outer cone: dark.
    light.Phi = 2 * std::acos(0.8f);
    light.Theta = 2 * std::acos(0.95f);
    useLight(light);
    drawQuad();
    EXPECT_TRUE(near(centre(), toColor(0.05, 0.0, 0.1, 0.5)));
}

TEST_F(LightingTest, PointLightOutOfRangeGivesNothing) {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = value(1.f, 1.f, 1.f);
    light.Ambient = value(1.f, 1.f, 1.f);
    light.Position = {0.f, 0.f, -1.f};
    light.Range = 1.5f;  // the corners are 2.06 away
    light.Attenuation0 = 1.f;
    useLight(light);
    drawQuad();
    EXPECT_TRUE(near(centre(), toColor(0.05, 0.0, 0.1, 0.5)));
}

TEST_F(LightingTest, VertexColourReplacesTheMaterialWhereTheSourceStatesSay) {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = value(1.f, 1.f, 1.f);
    light.Direction = {0.f, 0.f, 1.f};
    useLight(light, true);
    device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(255, 255, 255));
    const D3DCOLOR vertex = D3DCOLOR_ARGB(0x40, 0x20, 0x40, 0x60);
    const double vr = 0x20 / 255.0, vg = 0x40 / 255.0, vb = 0x60 / 255.0, va = 0x40 / 255.0;

    // Defaults: diffuse from the vertex colour, ambient from the material.
    drawQuad(vertex);
    EXPECT_TRUE(near(centre(), toColor(0.05 + 0.5 + vr, 0.25 + vg, 0.1 + 1.0 + vb, va)));

    // Ambient from the vertex as well.
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    drawQuad(vertex);
    EXPECT_TRUE(near(centre(), toColor(0.05 + 2 * vr, 2 * vg, 0.1 + 2 * vb, va)));

    // COLORVERTEX off: the material for everything.
    device->SetRenderState(D3DRS_COLORVERTEX, FALSE);
    drawQuad(vertex);
    EXPECT_TRUE(near(centre(), toColor(0.05 + 0.5 + 0.8, 0.25 + 0.6, 0.1 + 1.0 + 0.4, 0.5)));
}

TEST_F(LightingTest, LightingOffPassesTheVertexColour) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    drawQuad(0x80336699);
    EXPECT_EQ(centre(), 0x80336699u);
}

TEST_F(LightingTest, WorldTransformTurnsNormals) {
    // The quad turned 90 degrees about y by the world matrix faces +x: a light
    // shining along -x lights it fully, one along -z not at all. The quad is
    // drawn as its turned-back geometry so that it still faces the viewer.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = value(1.f, 1.f, 1.f);
    light.Direction = {-1.f, 0.f, 0.f};
    useLight(light);
    const D3DMATRIX world = {{{0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}}};
    device->SetTransform(D3DTS_WORLD, &world);
    // (x, y, z) -> (-z, y, x): the model's plane x = 0.5 lands at depth 0.5
    // over the whole viewport, and its normal (0, 0, -1) becomes (1, 0, 0).
    const LitVertex quad[4] = {{0.5f, 1, 1, 0, 0, -1, 0}, {0.5f, 1, -1, 0, 0, -1, 0},
                               {0.5f, -1, 1, 0, 0, -1, 0}, {0.5f, -1, -1, 0, 0, -1, 0}};
    device->SetFVF(kLitFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LitVertex)), D3D_OK);
    EXPECT_TRUE(near(centre(), toColor(0.05 + 0.8, 0.6, 0.1 + 0.4, 0.5)));
}

// ---------------------------------------------------------------- fog

namespace {

struct FogCase {
    const char* name;
    bool table;  // table (per-pixel) fog, else vertex fog
    DWORD mode;
    double factor;  // the fog factor at the quad's depth, from Direct3D's formulas
};

// Start 0.2, end 0.8, density 1.4, the quad at view depth 0.5 (identity
// projection: its device depth is also 0.5, so either table fog distance agrees).
const FogCase kFogCases[] = {
    {"vertex linear", false, D3DFOG_LINEAR, (0.8 - 0.5) / (0.8 - 0.2)},
    {"vertex exp", false, D3DFOG_EXP, std::exp(-0.5 * 1.4)},
    {"vertex exp2", false, D3DFOG_EXP2, std::exp(-(0.5 * 1.4) * (0.5 * 1.4))},
    {"table linear", true, D3DFOG_LINEAR, (0.8 - 0.5) / (0.8 - 0.2)},
    {"table exp", true, D3DFOG_EXP, std::exp(-0.5 * 1.4)},
    {"table exp2", true, D3DFOG_EXP2, std::exp(-(0.5 * 1.4) * (0.5 * 1.4))},
};

DWORD bits(float value) {
    DWORD out;
    std::memcpy(&out, &value, sizeof(out));
    return out;
}

}  // namespace

using FogTest = PipelineTest;

TEST_F(FogTest, FactorFollowsTheModeFormulas) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 0, 255));
    device->SetRenderState(D3DRS_FOGSTART, bits(0.2f));
    device->SetRenderState(D3DRS_FOGEND, bits(0.8f));
    device->SetRenderState(D3DRS_FOGDENSITY, bits(1.4f));
    for (const FogCase& c : kFogCases) {
        SCOPED_TRACE(c.name);
        device->SetRenderState(D3DRS_FOGTABLEMODE, c.table ? c.mode : D3DFOG_NONE);
        device->SetRenderState(D3DRS_FOGVERTEXMODE, c.table ? D3DFOG_NONE : c.mode);
        drawQuad(D3DCOLOR_XRGB(255, 128, 0));
        // colour = f * vertex + (1 - f) * fog colour
        const double f = c.factor;
        EXPECT_TRUE(near(centre(), toColor(f, f * 128 / 255.0, 1 - f)));
    }
}

TEST_F(FogTest, LinearFogClampsOutsideStartAndEnd) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 255, 0));
    device->SetRenderState(D3DRS_FOGSTART, bits(0.6f));
    device->SetRenderState(D3DRS_FOGEND, bits(0.8f));
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    drawQuad(D3DCOLOR_XRGB(255, 0, 0), 0.5f);  // nearer than the start: no fog
    EXPECT_TRUE(near(centre(), 0xFFFF0000));
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);  // the far quad goes over the near one
    drawQuad(D3DCOLOR_XRGB(255, 0, 0), 0.9f);  // beyond the end: all fog
    EXPECT_TRUE(near(centre(), 0xFF00FF00));
}

TEST_F(FogTest, PretransformedVerticesTakeTheFactorFromSpecularAlpha) {
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR diffuse, specular;
    };
    const D3DCOLOR spec = D3DCOLOR_ARGB(64, 0, 0, 0);  // factor 64 / 255
    const Vertex quad[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, spec},
                            {64, 0, 0.5f, 1, 0xFFFFFFFF, spec},
                            {0, 64, 0.5f, 1, 0xFFFFFFFF, spec},
                            {64, 64, 0.5f, 1, 0xFFFFFFFF, spec}};
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 0, 0));
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);  // ignored for such vertices
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    const double f = 64 / 255.0;
    EXPECT_TRUE(near(pixel(32, 32), toColor(f, f, f)));
}
