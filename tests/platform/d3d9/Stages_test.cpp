// Texture stages against Direct3D's operation formulas: every colour and
// alpha operation with texture, diffuse and texture-factor arguments and the
// argument modifiers, chained stages, the temporary register, texture
// coordinate indices and transforms; and the alpha test around its reference.
#include "tests/support/DeviceFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using namespace d3d9test;

namespace {

// The three colours differ from each other in each channel (red is 0x40, 0xC0, 0x20), so reading
// the wrong argument changes the result.
const D3DCOLOR kTexel = D3DCOLOR_ARGB(0x80, 0x40, 0x80, 0xC0);
const D3DCOLOR kDiffuse = D3DCOLOR_ARGB(0x40, 0xC0, 0x60, 0x20);
const D3DCOLOR kFactor = D3DCOLOR_ARGB(0xC0, 0x20, 0x40, 0x80);

// One channel of an operation: a0, a1, a2 are the channel's arguments; the
// alphas are those of the diffuse, texture, factor and current values.
struct Inputs {
    double a0, a1, a2;
    // In stage 0 the current value is the diffuse colour, so the test fills currentAlpha and
    // diffuseAlpha with the same number.
    double diffuseAlpha, textureAlpha, factorAlpha, currentAlpha;
};

struct OpCase {
    const char* name;
    // Rows with two-argument operations give 0 for arg0. That is the value of D3DTA_DIFFUSE, so
    // argument() still returns a number for it, which the formula ignores.
    DWORD op, arg1, arg2, arg0;
    // Returns the raw result, which may leave 0 to 1: SUBTRACT on red gives (0x40 - 0xC0) / 255,
    // about -0.5. Nothing limits it before it reaches pack.
    std::function<double(const Inputs&)> formula;
};

const OpCase kOps[] = {
    {"SELECTARG1", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0, [](const Inputs& i) { return i.a1; }},
    {"SELECTARG2", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0, [](const Inputs& i) { return i.a2; }},
    {"MODULATE", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0, [](const Inputs& i) { return i.a1 * i.a2; }},
    {"MODULATE2X", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0,
     [](const Inputs& i) { return 2 * i.a1 * i.a2; }},
    {"MODULATE4X", D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0,
     [](const Inputs& i) { return 4 * i.a1 * i.a2; }},
    {"ADD", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0, [](const Inputs& i) { return i.a1 + i.a2; }},
    {"ADDSIGNED", D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0,
     [](const Inputs& i) { return i.a1 + i.a2 - 0.5; }},
    {"ADDSIGNED2X", D3DTOP_ADDSIGNED2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0,
     [](const Inputs& i) { return 2 * (i.a1 + i.a2 - 0.5); }},
    {"SUBTRACT", D3DTOP_SUBTRACT, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0, [](const Inputs& i) { return i.a1 - i.a2; }},
    {"ADDSMOOTH", D3DTOP_ADDSMOOTH, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0,
     [](const Inputs& i) { return i.a1 + i.a2 * (1 - i.a1); }},
    {"BLENDDIFFUSEALPHA", D3DTOP_BLENDDIFFUSEALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR, 0,
     [](const Inputs& i) { return i.a1 * i.diffuseAlpha + i.a2 * (1 - i.diffuseAlpha); }},
    {"BLENDTEXTUREALPHA", D3DTOP_BLENDTEXTUREALPHA, D3DTA_TFACTOR, D3DTA_DIFFUSE, 0,
     [](const Inputs& i) { return i.a1 * i.textureAlpha + i.a2 * (1 - i.textureAlpha); }},
    {"BLENDFACTORALPHA", D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0,
     [](const Inputs& i) { return i.a1 * i.factorAlpha + i.a2 * (1 - i.factorAlpha); }},
    {"BLENDCURRENTALPHA", D3DTOP_BLENDCURRENTALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR, 0,
     [](const Inputs& i) { return i.a1 * i.currentAlpha + i.a2 * (1 - i.currentAlpha); }},
    {"MULTIPLYADD", D3DTOP_MULTIPLYADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_TFACTOR,
     [](const Inputs& i) { return i.a0 + i.a1 * i.a2; }},
    {"LERP", D3DTOP_LERP, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_TFACTOR,
     [](const Inputs& i) { return i.a0 * i.a1 + (1 - i.a0) * i.a2; }},
    {"MODULATE complement", D3DTOP_MODULATE, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, 0,
     [](const Inputs& i) { return i.a1 * i.a2; }},
    {"SELECTARG1 alpha replicate", D3DTOP_SELECTARG1, D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE, D3DTA_DIFFUSE, 0,
     [](const Inputs& i) { return i.a1; }},
};

// The value of an argument in one channel (3 is alpha), modifiers applied.
double argument(DWORD arg, int c) {
    Color value{};
    // The mask strips the modifier bits, so a source with a modifier finds the same case as the
    // plain one. A source without a case stays 0 in every channel.
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE: value = unpack(kTexel); break;
    case D3DTA_DIFFUSE:
    case D3DTA_CURRENT: value = unpack(kDiffuse); break;  // current is the diffuse colour in stage 0
    case D3DTA_TFACTOR: value = unpack(kFactor); break;
    default: break;
    }
    // Replication comes before the complement, so an argument with both gives 1 - alpha. The
    // replicated factor reads 0xC0 / 255 = 0.753 in every channel.
    double v = (arg & D3DTA_ALPHAREPLICATE) ? value[3] : value[c];
    if (arg & D3DTA_COMPLEMENT) v = 1 - v;
    return v;
}

class StageTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.f, 0);
        // A single texel leaves filtering nothing to blend, so the expected values need no texture
        // coordinates.
        texture = makeTexture(1, 1, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kTexel; });
        device->SetTexture(0, texture);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
    }
    void TearDown() override {
        // The texture goes before the base fixture is torn down; the check covers a set-up that
        // never made one.
        if (texture != nullptr) texture->Release();
        DeviceFixture::TearDown();
    }

    // Writes the operation and all three arguments, so nothing of these survives from an earlier
    // call on the same stage and channel. It leaves D3DTSS_RESULTARG alone: a test that redirects
    // the result must set it back itself.
    void setStage(DWORD stage, bool alpha, DWORD op, DWORD arg1, DWORD arg2, DWORD arg0 = D3DTA_CURRENT) {
        device->SetTextureStageState(stage, alpha ? D3DTSS_ALPHAOP : D3DTSS_COLOROP, op);
        device->SetTextureStageState(stage, alpha ? D3DTSS_ALPHAARG1 : D3DTSS_COLORARG1, arg1);
        device->SetTextureStageState(stage, alpha ? D3DTSS_ALPHAARG2 : D3DTSS_COLORARG2, arg2);
        device->SetTextureStageState(stage, alpha ? D3DTSS_ALPHAARG0 : D3DTSS_COLORARG0, arg0);
    }

    IDirect3DTexture9* texture = nullptr;
};

}  // namespace

TEST_F(StageTest, EachOperationFollowsItsFormulaInColourAndAlpha) {
    for (const OpCase& op : kOps) {
        SCOPED_TRACE(op.name);
        setStage(0, false, op.op, op.arg1, op.arg2, op.arg0);
        setStage(0, true, op.op, op.arg1, op.arg2, op.arg0);
        drawScreenRect(0, 0, 16, 16, kDiffuse);
        Color expected{};
        for (int c = 0; c < 4; ++c) {
            // Inputs begins with a0, while OpCase and setStage put arg0 last; swapping them here
            // would feed the formulas the wrong arguments. MODULATE on red gives 0.251 * 0.753 =
            // 0.189, or 0x30.
            const Inputs in{argument(op.arg0, c), argument(op.arg1, c), argument(op.arg2, c),
                            unpack(kDiffuse)[3], unpack(kTexel)[3], unpack(kFactor)[3], unpack(kDiffuse)[3]};
            expected[c] = op.formula(in);
        }
        EXPECT_TRUE(near(pixel(8, 8), pack(expected)));
    }
}

TEST_F(StageTest, StagesChainThroughCurrentAndTheTemporaryRegister) {
    // Stage 0: texture x diffuse; stage 1: current + factor.
    setStage(0, false, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    // Alpha takes the diffuse value past the colour arithmetic, so the pixel's alpha should be
    // 0x40 after both stages.
    setStage(0, true, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    setStage(1, false, D3DTOP_ADD, D3DTA_CURRENT, D3DTA_TFACTOR);
    setStage(1, true, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT);
    drawScreenRect(0, 0, 16, 16, kDiffuse);
    const Color t = unpack(kTexel), d = unpack(kDiffuse), f = unpack(kFactor);
    // Red comes to 0x30 + 0x20 = 0x50. No channel reaches 1 here, so saturation cannot hide a
    // wrong sum.
    EXPECT_TRUE(near(pixel(8, 8), pack({t[0] * d[0] + f[0], t[1] * d[1] + f[1], t[2] * d[2] + f[2], d[3]})));

    // Stage 0 writes the factor to temp, leaving current the diffuse colour;
    // stage 1 modulates the two.
    setStage(0, false, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
    // The redirection applies to the stage's alpha as well. Stage 1 still selects current for
    // alpha, which remains the diffuse 0x40.
    device->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_TEMP);
    setStage(1, false, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEMP);
    drawScreenRect(0, 0, 16, 16, kDiffuse);
    EXPECT_TRUE(near(pixel(8, 8), pack({d[0] * f[0], d[1] * f[1], d[2] * f[2], d[3]})));

    // A disabled stage ends the chain.
    device->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_CURRENT);
    setStage(0, false, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
    // Disabling the colour operation alone is enough to end the chain. If stage 2 still ran, the
    // pixel would show the factor's colour instead of the diffuse one.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    setStage(2, false, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
    drawScreenRect(0, 0, 16, 16, kDiffuse);
    EXPECT_TRUE(near(pixel(8, 8), kDiffuse));
}

TEST_F(StageTest, StageWithoutATexturePassesTheVertexColourAndAlpha) {
    device->SetTexture(0, nullptr);
    drawScreenRect(0, 0, 16, 16, kDiffuse);  // default stage states: modulate, select texture alpha
    // Alpha must be the vertex's 0x40 too, although the alpha operation selects the texture; an
    // opaque result would fail.
    EXPECT_TRUE(near(pixel(8, 8), kDiffuse));
}

TEST_F(StageTest, CoordinateIndexAndTransformPickTheTexel) {
    // Left texel red, right texel green; the quad's set 0 reads the left one
    // and set 1 the right one.
    IDirect3DTexture9* pair =
        makeTexture(2, 1, D3DFMT_A8R8G8B8, [](UINT x, UINT) { return x == 0 ? 0xFFFF0000u : 0xFF00FF00u; });
    device->SetTexture(0, pair);
    // Selecting the texture alone shows the texel unmixed, which allows exact comparisons below.
    setStage(0, false, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    // The layout must match the FVF set in draw: a transformed position with rhw, then two sets of
    // two floats, with no diffuse colour.
    struct Vertex {
        float x, y, z, rhw;
        float u0, v0, u1, v1;
    };
    auto draw = [&] {
        // All corners share the same coordinates, so the whole quad reads one point per set. In a
        // texture two texels wide, 0.25 and 0.75 are the texel centres, where linear filtering
        // takes nothing from the neighbour.
        const Vertex quad[4] = {{0, 0, 0.5f, 1, 0.25f, 0.5f, 0.75f, 0.5f},
                                {16, 0, 0.5f, 1, 0.25f, 0.5f, 0.75f, 0.5f},
                                {0, 16, 0.5f, 1, 0.25f, 0.5f, 0.75f, 0.5f},
                                {16, 16, 0.5f, 1, 0.25f, 0.5f, 0.75f, 0.5f}};
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX2);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    };
    draw();
    EXPECT_EQ(pixel(8, 8), 0xFFFF0000u);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 1);
    draw();
    EXPECT_EQ(pixel(8, 8), 0xFF00FF00u);

    // Back to set 0, moved half a texture right by the stage's transform: a
    // 2D coordinate is (u, v, 1), so the move sits in the third row.
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    // With u = 0.25 the result is 0.25 * 1 + 0.5 * 0 + 1 * 0.5 = 0.75, the green texel's centre; v
    // stays 0.5.
    D3DMATRIX shift = {{{1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1}}};
    device->SetTransform(D3DTS_TEXTURE0, &shift);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    draw();
    EXPECT_EQ(pixel(8, 8), 0xFF00FF00u);
    // The matrix stays set; turning the flag off must be enough to bring back the red texel.
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    draw();
    EXPECT_EQ(pixel(8, 8), 0xFFFF0000u);
    // Binding the fixture's texture again takes pair off the stage before the test gives up its
    // reference.
    device->SetTexture(0, texture);
    pair->Release();
}

// ---------------------------------------------------------------- alpha test

using AlphaTest = DeviceFixture;

TEST_F(AlphaTest, ReferenceDecidesAtTheEightBitValue) {
    // Each case draws over the same places and clears only the colour, so depth left by an earlier
    // case must not reject a quad.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    struct Case {
        DWORD func;
        // The alphas lie one step below, at and one step above the reference, so a comparison off
        // by 1/255 changes an entry.
        bool drawn[3];  // for alphas 0x7F, 0x80, 0x81
    };
    const Case cases[] = {
        {D3DCMP_GREATEREQUAL, {false, true, true}}, {D3DCMP_GREATER, {false, false, true}},
        {D3DCMP_LESS, {true, false, false}},        {D3DCMP_EQUAL, {false, true, false}},
        {D3DCMP_NOTEQUAL, {true, false, true}},     {D3DCMP_NEVER, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.func);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        device->SetRenderState(D3DRS_ALPHAFUNC, c.func);
        const DWORD alphas[3] = {0x7F, 0x80, 0x81};
        for (int i = 0; i < 3; ++i)
            drawScreenRect(i * 10.f, 0, i * 10.f + 10, 10, D3DCOLOR_ARGB(alphas[i], 255, 255, 255));
        UINT width = 0;
        const std::vector<D3DCOLOR> pixels = readTarget(&width);
        // Samples row 5 at x = 5, 15 and 25, the middle of each 10-pixel square; width turns the
        // row into an index.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pixels[5 * width + i * 10 + 5] != 0xFF000000u, c.drawn[i]) << i;
    }
}
