// Effects: the effect text's rules (headless), and passes drawn on the
// offscreen device: parameter values, matrices and textures reaching the
// programs, values read back by kind, states saved and restored around Begin
// and End, clip planes in effect programs, and build errors reported with
// their text.
#include "tests/support/DeviceFixture.h"

#include <d3dx9.h>
#include <effect_reader.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace d3d9test;

namespace {

// A full-screen programmable pass: a colour parameter, a matrix and a texture
// with point sampling. Technique "Tint" multiplies the texture by g_vColor.
const char* const kEffect = R"(effect 1
// test effect
parameter float4x4 g_mWVP = 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1
parameter float4 g_vColor = 1, 1, 1, 1
parameter float g_fScale = 1
parameter texture g_txScene

common
vec4 scaled(vec4 c) { return c * g_fScale; }
end

vertexshader Transform
layout(location = D3D_POSITION) in vec4 position;
layout(location = D3D_TEXCOORD0) in vec2 uv;
out vec2 vUv;
void main() {
    gl_Position = g_mWVP * position;
    vUv = uv;
}
end

fragmentshader Flat
in vec2 vUv;
out vec4 colour;
void main() { colour = scaled(g_vColor); }
end

fragmentshader Textured
in vec2 vUv;
out vec4 colour;
void main() { colour = texture(g_txScene, vUv) * g_vColor; }
end

technique Solid
pass P0
    vertex Transform
    fragment Flat
    state ZEnable = False
    state CullMode = None

technique Tint
pass P0
    vertex Transform
    fragment Textured
    state ZEnable = false
    state CullMode = none
    state AlphaBlendEnable = TRUE
    state SrcBlend = One
    state DestBlend = Zero
    sampler g_txScene MinFilter = Point
    sampler g_txScene MagFilter = Point
    sampler g_txScene AddressU = Clamp
)";

// The fields must stay in this order and without extra members: kQuadFvf describes three position
// floats followed by one pair of texture coordinates, and sizeof(QuadVertex) is the stride of the
// draw.
struct QuadVertex {
    float x, y, z;
    float u, v;
};
constexpr DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_TEX1;
// The strip order is upper left, upper right, lower left, lower right. With the identity matrix
// the corners are already clip coordinates, so the quad fills the target, and v = 0 is at the top.
const QuadVertex kQuad[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};

// Gives each test an effect built from kEffect on the fixture's device, over a target cleared to
// opaque black. A pixel that reads 0xFF000000 was therefore not drawn on, or was drawn black.
class EffectTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // test the code below would go on with a device that may not exist.
        if (HasFatalFailure()) return;
        ASSERT_EQ(make(kEffect, &effect), D3D_OK) << errors;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
    }
    void TearDown() override {
        // The effect goes before the base class tears down, and is null if SetUp stopped early.
        if (effect != nullptr) effect->Release();
        DeviceFixture::TearDown();
    }

    // Builds an effect from text and keeps the error text in errors. On success the caller owns
    // the effect and must release it. The old text is cleared first, so a build without messages
    // leaves errors empty instead of showing those of an earlier one.
    HRESULT make(const std::string& text, ID3DXEffect** made) {
        ID3DXBuffer* buffer = nullptr;
        const HRESULT result = D3DXCreateEffect(device, text.data(), static_cast<UINT>(text.size()), nullptr,
                                                nullptr, 0, nullptr, made, &buffer);
        errors.clear();
        if (buffer != nullptr) {
            // The text is copied as a zero-terminated string before the buffer that owns it is
            // released.
            errors = static_cast<const char*>(buffer->GetBufferPointer());
            buffer->Release();
        }
        return result;
    }

    // The assertions return from this helper alone, so a failed draw is reported but the calling
    // test carries on.
    void drawQuad() {
        ASSERT_EQ(device->SetFVF(kQuadFvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, kQuad, sizeof(QuadVertex)), D3D_OK);
    }

    ID3DXEffect* effect = nullptr;
    std::string errors;
};

}  // namespace

// ---------------------------------------------------------------- the effect text

TEST(EffectText, ReadsParametersTechniquesPassesAndStates) {
    platform::d3dx::EffectDescription read;
    std::string error;
    ASSERT_TRUE(platform::d3dx::readEffect(kEffect, read, error)) << error;
    ASSERT_EQ(read.parameters.size(), 4u);
    EXPECT_EQ(read.parameters[0].elements(), 16u);
    // Element 5 of a 4 x 4 matrix is row 1, column 1, the second 1 on the diagonal of the default.
    EXPECT_EQ(read.parameters[0].defaults[5], 1.f);
    // The first texture parameter gets stage 0, although it is the fourth parameter.
    EXPECT_EQ(read.parameters[3].stage, 0u);
    ASSERT_EQ(read.techniques.size(), 2u);
    const platform::d3dx::EffectPass& tint = read.techniques[1].passes.at(0);
    ASSERT_EQ(tint.renderStates.size(), 5u);
    // States keep the order of the text, so index 1 is CullMode and index 3 is SrcBlend. The pass
    // spells the value "none" where the other technique has "None", and both spellings must be
    // understood.
    EXPECT_EQ(tint.renderStates[1].state, D3DRS_CULLMODE);
    EXPECT_EQ(tint.renderStates[1].value, static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(tint.renderStates[3].value, static_cast<DWORD>(D3DBLEND_ONE));
    ASSERT_EQ(tint.samplerStates.size(), 3u);
    EXPECT_EQ(tint.samplerStates[2].value, static_cast<DWORD>(D3DTADDRESS_CLAMP));
    // Uniforms are declared for the programs; the file's line numbers are kept.
    EXPECT_NE(tint.fragmentSource.find("uniform sampler2D g_txScene;"), std::string::npos);
    EXPECT_NE(tint.vertexSource.find("uniform mat4 g_mWVP;"), std::string::npos);
    EXPECT_NE(tint.vertexSource.find("#line 13\n"), std::string::npos);
}

TEST(EffectText, BrokenRulesNameTheirLine) {
    const std::string head = "effect 1\n";
    const std::string pass = "vertexshader V\nend\nfragmentshader F\nend\ntechnique T\npass P\nvertex V\nfragment F\n";
    // The error is a fragment to look for in the message, not the whole message.
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "effect(1): not an effect text"},
        {"effect 2\n", "effect(1): not an effect text"},
        {head, "no technique"},
        {head + "parameter float3x3 m\n", "effect(2): unknown parameter type \"float3x3\""},
        {head + "parameter float a[0]\n", "effect(2): bad array length"},
        {head + "parameter float 9a\n", "effect(2): bad parameter name"},
        {head + "parameter float a\nparameter float4 a\n", "effect(3): parameter \"a\" declared twice"},
        {head + "parameter float2 a = 1, 2, 3\n", "effect(2): more defaults"},
        {head + "parameter float a = x\n", "effect(2): bad number \"x\""},
        {head + "parameter texture t = 1\n", "effect(2): a texture parameter has no default"},
        {head + "vertexshader V\nvoid main() {}\n", "effect(2): block without its \"end\" line"},
        {head + "pass P\n", "effect(2): a pass outside a technique"},
        {head + "state ZEnable = True\n", "effect(2): \"state\" outside a pass"},
        {head + pass + "state ZEnabled = True\n", "effect(10): unknown render state \"ZEnabled\""},
        {head + pass + "state ZFunc = Lesser\n", "effect(10): bad value \"Lesser\" for ZFunc"},
        {head + pass + "state ZFunc Less\n", "effect(10): expected \"state <name> = <value>\""},
        {head + pass + "sampler t AddressU = Clamp\n", "effect(10): no texture parameter \"t\""},
        {head + "technique T\npass P\nvertex V\nfragment F\n", "effect(3): no vertexshader \"V\""},
        {head + "vertexshader V\nend\ntechnique T\npass P\nvertex V\n", "effect(5): a pass needs a vertex and a fragment"},
        {head + "technique T\n", "technique \"T\" has no pass"},
        {head + "bogus\n", "effect(2): unknown line \"bogus\""},
    };
    for (const Case& c : cases) {
        platform::d3dx::EffectDescription read;
        std::string error;
        EXPECT_FALSE(platform::d3dx::readEffect(c.text, read, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "text:\n" << c.text << "\ngot: " << error;
    }
}

TEST(EffectText, NineTexturesAreTooMany) {
    std::string text = "effect 1\n";
    for (int i = 0; i < 9; ++i) text += "parameter texture t" + std::to_string(i) + "\n";
    platform::d3dx::EffectDescription read;
    std::string error;
    EXPECT_FALSE(platform::d3dx::readEffect(text, read, error));
    EXPECT_NE(error.find("effect(10): more than 8 texture parameters"), std::string::npos) << error;
}

// ---------------------------------------------------------------- drawing

TEST_F(EffectTest, BegunPassDrawsWithItsProgramAndCommittedValues) {
    const D3DXHANDLE colour = effect->GetParameterByName(nullptr, "g_vColor");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "g_missing"), nullptr);
    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("Solid")), D3D_OK);
    const D3DXVECTOR4 red(1, 0, 0, 1);
    ASSERT_EQ(effect->SetVector(colour, &red), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 1u);
    // The technique has one pass, so index 1 is out of range. The refusal must not count as a
    // begun pass, or the next call would fail.
    EXPECT_EQ(effect->BeginPass(1), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    drawQuad();
    EXPECT_TRUE(near(pixel(512, 384), 0xFFFF0000));

    // Inside a pass a value reaches the program at CommitChanges; a name works as a handle.
    const D3DXVECTOR4 green(0, 1, 0, 1);
    ASSERT_EQ(effect->SetVector("g_vColor", &green), D3D_OK);
    ASSERT_EQ(effect->SetFloat("g_fScale", 0.5f), D3D_OK);
    ASSERT_EQ(effect->CommitChanges(), D3D_OK);
    drawQuad();
    // The program multiplies all four channels by g_fScale, so green and alpha both become 0.5, or
    // 0x80. Nothing blends in this technique, and the alpha is stored as it is.
    EXPECT_TRUE(near(pixel(512, 384), 0x80008000));
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
    // Once the effect has ended there is no pass to commit to.
    EXPECT_EQ(effect->CommitChanges(), D3DERR_INVALIDCALL);
}

TEST_F(EffectTest, ValuesTheProgramHoldsAreNotSentAgain) {
    ASSERT_EQ(effect->SetTechnique("Solid"), D3D_OK);
    const D3DXVECTOR4 red(1, 0, 0, 1), green(0, 1, 0, 1);
    ASSERT_EQ(effect->SetVector("g_vColor", &red), D3D_OK);
    ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    // GL calls of a draw after the given calls.
    auto callsOf = [&](const std::function<void()>& calls) {
        // The frame counter keeps growing, so the difference gives the GL calls made by the given
        // work and the draw after it.
        const uint64_t before = platform::d3d9::currentFrameCounters(device).glCalls;
        calls();
        drawQuad();
        return platform::d3d9::currentFrameCounters(device).glCalls - before;
    };
    // The first draw may make calls that are not repeated once state is in place. Its count is
    // thrown away, and the second draw gives the baseline.
    callsOf([] {});
    const uint64_t baseline = callsOf([] {});
    // Returns a function that sets the colour and commits it. The inner function keeps its own
    // copy of the colour, so it does not depend on the argument still existing when it runs.
    auto set = [this](const D3DXVECTOR4& colour) {
        return [this, colour] {
            effect->SetVector("g_vColor", &colour);
            effect->CommitChanges();
        };
    };
    // The program already holds red from the start of the pass, so setting it again must add no
    // call beyond those of the draw.
    EXPECT_EQ(callsOf(set(red)), baseline) << "the same value made GL calls";
    EXPECT_GT(callsOf(set(green)), baseline) << "the change did not reach GL";
    EXPECT_TRUE(near(pixel(512, 384), 0xFF00FF00));
    auto beginAgain = [&] {
        effect->EndPass();
        effect->BeginPass(0);
    };
    callsOf(beginAgain);  // once first, as for the baseline
    EXPECT_EQ(callsOf(beginAgain), baseline) << "the pass begun again sent its unchanged values";
    // Red was sent once before, but the program now holds green. Comparing with anything other
    // than the last value sent would miss this change.
    EXPECT_GT(callsOf(set(red)), baseline) << "the change back did not reach GL";
    EXPECT_TRUE(near(pixel(512, 384), 0xFFFF0000));
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
}

TEST_F(EffectTest, MatrixIsAppliedAsDirect3DRowsAndTextureIsSampledFromItsStage) {
    IDirect3DTexture9* texture = makeTexture(2, 2, D3DFMT_A8R8G8B8, [](UINT x, UINT y) -> D3DCOLOR {
        // Indexed as [y][x]: red and green in the upper row, blue and white in the lower one.
        const D3DCOLOR texels[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
        return texels[y][x];
    });
    D3DXMATRIX scale, move, both;
    D3DXMatrixScaling(&scale, 0.5f, 0.5f, 1.f);
    D3DXMatrixTranslation(&move, 0.5f, 0.f, 0.f);
    // The scale acts first, taking x from -1..1 to -0.5..0.5, and the move then gives 0..1. The
    // other order would halve the move as well.
    D3DXMatrixMultiply(&both, &scale, &move);
    ASSERT_EQ(effect->SetTechnique("Tint"), D3D_OK);
    // D3DXMATRIX keeps the move in its last row, while g_mWVP * position in the program needs it
    // in the last column. The rows must therefore arrive as the columns of the mat4; otherwise the
    // move would end up in w.
    ASSERT_EQ(effect->SetMatrix("g_mWVP", &both), D3D_OK);
    ASSERT_EQ(effect->SetTexture("g_txScene", texture), D3D_OK);
    texture->Release();  // the effect holds its own reference
    ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    drawQuad();
    effect->EndPass();
    effect->End();
    // The quad covers clip x 0..1, y -0.5..0.5: pixels 512..1023 by 192..575.
    EXPECT_TRUE(near(pixel(600, 250), 0xFFFF0000));
    EXPECT_TRUE(near(pixel(1000, 250), 0xFF00FF00));
    EXPECT_TRUE(near(pixel(600, 500), 0xFF0000FF));
    EXPECT_TRUE(near(pixel(1000, 500), 0xFFFFFFFF));
    // Left of the quad and above it the clear colour must be untouched, so these two compare
    // exactly.
    EXPECT_EQ(pixel(300, 384), 0xFF000000u);
    EXPECT_EQ(pixel(700, 100), 0xFF000000u);
}

TEST_F(EffectTest, EndRestoresTheStatesThePassesSetAndDrawsAreFixedFunctionAgain) {
    IDirect3DTexture9* before = makeTexture(1, 1, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFF00FFFFu; });
    device->SetTexture(0, before);
    // These values differ from those the Tint pass sets, so a state that is not restored shows up
    // after End.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    IDirect3DTexture9* other = makeTexture(1, 1, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFFFFFFFFu; });
    effect->SetTexture("g_txScene", other);
    other->Release();

    effect->SetTechnique("Tint");
    ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    DWORD value = 0;
    // Reading the states inside the pass proves that they were applied. Without this, the checks
    // after End would also succeed if the pass had set nothing.
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_NONE));
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
    effect->EndPass();
    ASSERT_EQ(effect->End(), D3D_OK);

    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DZB_TRUE));
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR));
    IDirect3DBaseTexture9* bound = nullptr;
    device->GetTexture(0, &bound);
    // The pass bound its own texture to stage 0, so End has to put the earlier one back.
    // GetTexture hands out a reference, which is released below.
    EXPECT_EQ(bound, before);
    if (bound != nullptr) bound->Release();

    // Fixed function again: the stage-0 texture times the vertex colour.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    drawScreenRect(0, 0, 64, 64, 0xFFFFFFFF);
    EXPECT_TRUE(near(pixel(32, 32), 0xFF00FFFF));
    device->SetTexture(0, nullptr);
    before->Release();

    // Without saving, the pass's states stay.
    effect->Begin(nullptr, D3DXFX_DONOTSAVESTATE);
    effect->BeginPass(0);
    effect->EndPass();
    effect->End();
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_NONE));
    device->GetTexture(0, &bound);
    EXPECT_NE(bound, nullptr);
    if (bound != nullptr) bound->Release();
}

TEST_F(EffectTest, UserClipPlanesClipEffectDraws) {
    // Planes reach programs in clip space: x >= 0 keeps the right half.
    const float plane[4] = {1, 0, 0, 0};
    device->SetClipPlane(0, plane);
    // The value is a bit mask, and bit 0 switches on plane 0.
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    effect->SetTechnique("Solid");
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    drawQuad();
    effect->EndPass();
    effect->End();
    // Pixel x = 200 is about -0.61 in clip space and is cut away; x = 800 is about 0.56 and is
    // kept. The drawn colour is white, from the default g_vColor and a g_fScale of 1.
    EXPECT_EQ(pixel(200, 384), 0xFF000000u);
    EXPECT_TRUE(near(pixel(800, 384), 0xFFFFFFFF));

    // Disabled, the plane (still set) clips nothing.
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    // The right half is still white from the first draw, so without clearing, the second check
    // below could succeed with nothing drawn.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    effect->Begin(nullptr, 0);
    effect->BeginPass(0);
    drawQuad();
    effect->EndPass();
    effect->End();
    EXPECT_TRUE(near(pixel(200, 384), 0xFFFFFFFF));
    EXPECT_TRUE(near(pixel(800, 384), 0xFFFFFFFF));
}

TEST_F(EffectTest, CallsOutOfOrderAndOnTheWrongParameterAreRefused) {
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->EndPass(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->End(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetTechnique("Missing"), D3DERR_INVALIDCALL);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The handle is valid here but names a parameter of another kind: a vector takes no matrix, a
    // texture no number and a vector no texture.
    EXPECT_EQ(effect->SetMatrix("g_vColor", &identity), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetFloat("g_txScene", 1.f), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetTexture("g_vColor", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetFloat(nullptr, 1.f), D3DERR_INVALIDCALL);
    // No call to SetTechnique has succeeded so far, so the effect must start with a technique of
    // its own.
    ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
    EXPECT_EQ(effect->Begin(nullptr, 0), D3DERR_INVALIDCALL);
    // The technique cannot change between Begin and End.
    EXPECT_EQ(effect->SetTechnique("Tint"), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);
    // End closes an open pass too, and lost and reset keep the effect usable.
    EXPECT_EQ(effect->End(), D3D_OK);
    EXPECT_EQ(effect->OnLostDevice(), D3D_OK);
    EXPECT_EQ(effect->OnResetDevice(), D3D_OK);
    // Beginning again shows that the earlier End and the reset left no pass or effect open. Begin
    // and End may also pair up with no pass between them.
    EXPECT_EQ(effect->Begin(nullptr, 0), D3D_OK);
    EXPECT_EQ(effect->End(), D3D_OK);
}

// ---------------------------------------------------------------- reading values back

// One parameter of each kind with its default; the programs use none of them.
const char* const kKinds = R"(effect 1
parameter float4x4 m = 1,2,3,4, 5,6,7,8, 9,10,11,12, 13,14,15,16
parameter float4 v4 = 1, 2, 3, 4
parameter float3 v3 = 5, 6, 7
parameter float f = 0.5
parameter int i = 3
parameter bool b = 1
parameter float2 a[2] = 1, 2, 3, 4
parameter texture t
vertexshader V
void main() { gl_Position = vec4(0.0); }
end
fragmentshader F
out vec4 colour;
void main() { colour = vec4(1.0); }
end
technique T
pass P
vertex V
fragment F
)";

TEST_F(EffectTest, GettersReadTheDefaultsThenWhatWasSetAndRefuseOtherKinds) {
    ID3DXEffect* kinds = nullptr;
    ASSERT_EQ(make(kKinds, &kinds), D3D_OK) << errors;
    const D3DXMATRIX setMatrix(-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16);
    const D3DXVECTOR4 setVector(0.25f, 0.5f, 0.75f, 1.f);
    ASSERT_EQ(kinds->SetMatrix("m", &setMatrix), D3D_OK);
    ASSERT_EQ(kinds->SetVector("v3", &setVector), D3D_OK);  // keeps x, y, z
    // A bool parameter accepts a float. The default is 1, so reading 0 later shows that the call
    // took effect.
    ASSERT_EQ(kinds->SetFloat("b", 0.f), D3D_OK);
    // Only three of the four floats are given, so the last element keeps its default of 4. The
    // array is read from the consecutive components of the vector.
    ASSERT_EQ(kinds->SetFloatArray("a", &setVector.x, 3), D3D_OK);

    // Each parameter as every getter reads it: the floats (bad when refused).
    struct Case {
        const char* name;
        std::vector<float> value;  // GetValue's floats
        float single;              // GetFloat
        std::vector<float> vector; // GetVector
        bool matrix;               // GetMatrix answers setMatrix
    };
    // An empty list in the table means that the getter must refuse the parameter.
    const std::vector<float> refused;
    const std::vector<float> matrixFloats(&setMatrix.m[0][0], &setMatrix.m[0][0] + 16);
    // Serves as the starting content of the outputs and as the mark for a refused GetFloat, so no
    // parameter may really hold this value.
    const float bad = -999.f;
    const Case cases[] = {
        {"m", matrixFloats, bad, refused, true},
        {"v4", {1, 2, 3, 4}, bad, {1, 2, 3, 4}, false},
        {"v3", {0.25f, 0.5f, 0.75f}, bad, {0.25f, 0.5f, 0.75f, 0}, false},
        {"f", {0.5f}, 0.5f, {0.5f, 0, 0, 0}, false},
        {"i", {3}, 3.f, refused, false},
        {"b", {0}, 0.f, refused, false},
        {"a", {0.25f, 0.5f, 0.75f, 4}, bad, refused, false},
        {"t", refused, bad, refused, false},
        {"missing", refused, bad, refused, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One float more than the largest parameter, the matrix with 16. The zeros show whether
        // anything was written past the end.
        float floats[17] = {};
        if (c.value.empty()) {
            EXPECT_EQ(kinds->GetValue(c.name, floats, sizeof(floats)), D3DERR_INVALIDCALL);
        } else {
            const UINT bytes = static_cast<UINT>(c.value.size() * sizeof(float));
            EXPECT_EQ(kinds->GetValue(c.name, floats, bytes - 1), D3DERR_INVALIDCALL) << "a byte short";
            EXPECT_EQ(kinds->GetValue(c.name, nullptr, bytes), D3DERR_INVALIDCALL);
            // A buffer larger than the parameter is accepted, and just the parameter's own floats
            // may be written.
            ASSERT_EQ(kinds->GetValue(c.name, floats, sizeof(floats)), D3D_OK);
            EXPECT_EQ(std::vector<float>(floats, floats + c.value.size()), c.value);
            EXPECT_EQ(floats[c.value.size()], 0.f) << "wrote beyond the parameter";
        }
        float single = bad;
        EXPECT_EQ(kinds->GetFloat(c.name, &single), c.single == bad ? D3DERR_INVALIDCALL : D3D_OK);
        // When the getter refuses, single must still hold the value it started with.
        EXPECT_EQ(single, c.single);
        D3DXVECTOR4 vector(bad, bad, bad, bad);
        // For shorter float vectors the missing components read as 0, so "f" gives (0.5, 0, 0, 0).
        EXPECT_EQ(kinds->GetVector(c.name, &vector), c.vector.empty() ? D3DERR_INVALIDCALL : D3D_OK);
        if (!c.vector.empty()) {
            EXPECT_EQ(std::vector<float>(&vector.x, &vector.x + 4), c.vector);
        }
        D3DXMATRIX matrix;
        EXPECT_EQ(kinds->GetMatrix(c.name, &matrix), c.matrix ? D3D_OK : D3DERR_INVALIDCALL);
        if (c.matrix) {
            EXPECT_TRUE(matrix == setMatrix);
        }
        IDirect3DBaseTexture9* texture = nullptr;
        // A texture parameter with nothing set is not an error: the call succeeds and answers
        // null.
        EXPECT_EQ(kinds->GetTexture(c.name, &texture), std::string(c.name) == "t" ? D3D_OK : D3DERR_INVALIDCALL);
        EXPECT_EQ(texture, nullptr);  // none set yet
    }
    EXPECT_EQ(kinds->GetFloat(nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(kinds->GetFloat("f", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(kinds->GetVector("v4", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(kinds->GetMatrix("m", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(kinds->GetTexture("t", nullptr), D3DERR_INVALIDCALL);

    // A handle works as a name does; a texture comes back with a reference for the caller.
    const D3DXHANDLE handle = kinds->GetParameterByName(nullptr, "t");
    IDirect3DTexture9* set = makeTexture(1, 1, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFFFFFFFFu; });
    ASSERT_EQ(kinds->SetTexture(handle, set), D3D_OK);
    // The test gives up its own reference, leaving the effect's. The pointer is used below just
    // for comparison.
    set->Release();
    IDirect3DBaseTexture9* got = nullptr;
    ASSERT_EQ(kinds->GetTexture(handle, &got), D3D_OK);
    EXPECT_EQ(got, set);
    kinds->Release();  // the caller's reference keeps the texture
    ASSERT_NE(got, nullptr);
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(static_cast<IDirect3DTexture9*>(got)->GetLevelDesc(0, &desc), D3D_OK);
    // The effect has already dropped its reference, so the one from GetTexture must be the last.
    EXPECT_EQ(got->Release(), 0u);
}

TEST_F(EffectTest, BuildErrorsAreAFailedResultWithTheirText) {
    ID3DXEffect* broken = nullptr;
    std::string text = kEffect;
    // 26 is the length of the statement being replaced. The new text has no line break, so the
    // line numbers stay as they were, and the statement occurs in Flat alone, the fragment program
    // of "Solid".
    text.replace(text.find("colour = scaled(g_vColor);"), 26, "colour = undefinedThing;");
    EXPECT_EQ(make(text, &broken), E_FAIL);
    EXPECT_EQ(broken, nullptr);
    EXPECT_NE(errors.find("technique \"Solid\" pass \"P0\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("undefinedThing"), std::string::npos) << errors;
    EXPECT_NE(errors.find(":25("), std::string::npos) << "the file's line: " << errors;

    // Text that breaks the format's own rules gives a different code from a program that does not
    // compile, and the message is compared whole.
    EXPECT_EQ(make("effect 1\nparameter matrix m\n", &broken), D3DXERR_INVALIDDATA);
    EXPECT_EQ(errors, "effect(2): unknown parameter type \"matrix\"");
    // The error buffer is optional, so a failing build must cope with a null pointer for it.
    EXPECT_EQ(D3DXCreateEffect(device, "x", 1, nullptr, nullptr, 0, nullptr, &broken, nullptr), D3DXERR_INVALIDDATA);
    EXPECT_EQ(D3DXCreateEffect(nullptr, "x", 1, nullptr, nullptr, 0, nullptr, &broken, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(EffectTest, EffectMadeOnAnotherThreadBuildsAtItsFirstDraw) {
    // As the battle logic thread makes effects: no GL there, so the programs
    // wait for the device's thread, and values set meanwhile are kept.
    ID3DXEffect* made = nullptr;
    HRESULT result = E_FAIL;
    // The thread writes result, made and errors through references. They may be read here only
    // after the join.
    std::thread maker([&] {
        result = make(kEffect, &made);
        if (made != nullptr) {
            const D3DXVECTOR4 blue(0, 0, 1, 1);
            made->SetVector("g_vColor", &blue);
        }
    });
    maker.join();
    ASSERT_EQ(result, D3D_OK) << errors;
    ASSERT_NE(made, nullptr);
    made->SetTechnique("Solid");
    made->Begin(nullptr, 0);
    made->BeginPass(0);
    drawQuad();
    made->EndPass();
    made->End();
    // Blue proves both points at once: the programs were built in time for the draw, and the value
    // set on the other thread survived. The default colour would show white, and a missing draw
    // black.
    EXPECT_TRUE(near(pixel(512, 384), 0xFF0000FF));
    made->Release();
}
