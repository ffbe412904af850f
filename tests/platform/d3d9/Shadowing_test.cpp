// State shadowing, by the layer's own counters: every state the layer keeps
// reaches GL when it changes, and set again to the value it has makes no GL
// call at the next draw. Also the program cache and the reference switches.
#include "tests/support/DeviceFixture.h"

#include <cstring>
#include <functional>
#include <string>

using namespace d3d9test;
using platform::d3d9::currentFrameCounters;

namespace {

// The member order is the order Direct3D fixes for the elements of kMeshFvf: position, normal,
// diffuse colour, one pair of texture coordinates. The tests copy arrays of this struct byte for
// byte into vertex buffers and pass its size as the stride, 12 + 12 + 4 + 8 = 36 bytes, so a
// member added or moved must go together with a change of the FVF.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Float render states travel through a DWORD parameter as their bit pattern, so bits(1.f) is
// 0x3F800000 and not 1. The memcpy gives the pattern without breaking the aliasing rules, as a
// pointer cast would.
DWORD bits(float value) {
    DWORD out;
    std::memcpy(&out, &value, sizeof(out));
    return out;
}

// Direct3D multiplies row vectors, so the offset stands in the fourth row. At x = 0 this is the
// identity.
D3DMATRIX translation(float x) { return {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1}}}; }

// Builds a scene in which the states under test matter to the draw, then measures GL work as the
// difference of the layer's counters around one draw. The tests rely on the exact scene: the first
// value of each Shadowed entry is meant to match it, and the program and texture byte counts
// follow from it.
class ShadowingTest : public DeviceFixture {
protected:
    void SetUp() override {
        // The device has to exist before anything below can be created.
        DeviceFixture::SetUp();
        // Drawn with identity transforms, the quad covers the middle half of clip space in each
        // direction at depth 0.5. Its normals point to -z, against the direction of the light set
        // further down.
        const MeshVertex quad[4] = {{-0.5f, 0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                    {0.5f, 0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                                    {-0.5f, -0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                                    {0.5f, -0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 1}};
        // Both buffers get the same contents, so exchanging them changes the binding and nothing
        // that is drawn. A failed ASSERT leaves SetUp early with the later pointers still null,
        // which TearDown allows for.
        for (IDirect3DVertexBuffer9*& buffer : buffers) {
            ASSERT_EQ(device->CreateVertexBuffer(sizeof(quad), 0, kMeshFvf, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
            void* data = nullptr;
            buffer->Lock(0, 0, &data, 0);
            std::memcpy(data, quad, sizeof(quad));
            buffer->Unlock();
        }
        // Both triangles run clockwise on the screen, so D3DCULL_CCW, the cull mode the state
        // table starts from, keeps them.
        const WORD list[6] = {0, 1, 2, 2, 1, 3};
        for (IDirect3DIndexBuffer9*& buffer : indexBuffers) {
            ASSERT_EQ(device->CreateIndexBuffer(sizeof(list), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr),
                      D3D_OK);
            void* data = nullptr;
            buffer->Lock(0, 0, &data, 0);
            std::memcpy(data, list, sizeof(list));
            buffer->Unlock();
        }
        // A checkerboard of grey at (0,0) and (1,1) and white at the other two texels. The byte
        // count test depends on the 2 x 2 size.
        for (IDirect3DTexture9*& texture : textures)
            texture = makeTexture(2, 2, D3DFMT_A8R8G8B8, [](UINT x, UINT y) { return (x + y) % 2 ? 0xFFFFFFFF : 0xFF808080; });
        // The targets and the extra depth surface have the same size, so either target can be
        // drawn with that surface.
        for (IDirect3DTexture9*& target : targets) {
            ASSERT_EQ(device->CreateTexture(1024, 768, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                            &target, nullptr), D3D_OK);
        }
        ASSERT_EQ(device->CreateDepthStencilSurface(1024, 768, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &depth,
                                                    nullptr), D3D_OK);
        // This call hands out a reference that TearDown gives back. The pointer is kept so that
        // the depth surface entry can return to the device's own surface after trying the other
        // one.
        ASSERT_EQ(device->GetDepthStencilSurface(&autoDepth), D3D_OK);

        // A scene in which every state takes part: lit, fogged, textured on
        // two stages, blended, alpha- and stencil-tested (two-sided), scissored
        // and clipped.
        device->SetFVF(kMeshFvf);
        device->SetStreamSource(0, buffers[0], 0, sizeof(MeshVertex));
        device->SetIndices(indexBuffers[0]);
        device->SetTexture(0, textures[0]);
        // The same texture sits on both stages on purpose: the byte count test checks that it is
        // counted once.
        device->SetTexture(1, textures[0]);
        // Stage 1 is disabled by default. Without an operation here its states, its sampler and
        // its texture would have no part in the draw, and changing them could not be expected to
        // reach GL.
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        // By default stage 1 reads the second set of texture coordinates, and MeshVertex has just
        // one.
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 1};
        // Directly opposite to the quad's normals, so the diffuse term is at its full value.
        light.Direction = {0, 0, 1};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        D3DMATERIAL9 material{};
        material.Diffuse = {1, 1, 1, 1};
        device->SetMaterial(&material);
        // Mostly switches that let other states take effect: the stencil functions need the
        // stencil test, the counterclockwise ones need two-sided mode, the alpha factors need
        // separate alpha blending, and the scissor rectangle and plane 0 need their enables.
        // D3DCMP_GREATER makes the alpha reference matter, and alpha 255 passes it against 0. A
        // value changed here has to change in renderStates as well, where it is the first of its
        // pair.
        for (auto [state, value] : std::initializer_list<std::pair<D3DRENDERSTATETYPE, DWORD>>{
                 {D3DRS_FOGENABLE, TRUE},
                 {D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR},
                 {D3DRS_ALPHABLENDENABLE, TRUE},
                 {D3DRS_SEPARATEALPHABLENDENABLE, TRUE},
                 {D3DRS_ALPHATESTENABLE, TRUE},
                 {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                 {D3DRS_STENCILENABLE, TRUE},
                 {D3DRS_TWOSIDEDSTENCILMODE, TRUE},
                 {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_DECR},
                 {D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO},
                 {D3DRS_SCISSORTESTENABLE, TRUE},
                 {D3DRS_CLIPPLANEENABLE, 1}}) {
            device->SetRenderState(state, value);
        }
        const float plane[4] = {0, 0, 0, 1};  // keeps everything
        device->SetClipPlane(0, plane);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.f, 0);
    }

    // The checks for null cover a SetUp that stopped halfway, since googletest still calls
    // TearDown then. A resource the application holds also holds the device, so all of them are
    // released before the base class tears down.
    void TearDown() override {
        for (auto* b : buffers) if (b) b->Release();
        for (auto* b : indexBuffers) if (b) b->Release();
        for (auto* t : textures) if (t) t->Release();
        for (auto* t : targets) if (t) t->Release();
        if (depth) depth->Release();
        if (autoDepth) autoDepth->Release();
        DeviceFixture::TearDown();
    }

    // The GL calls made by a set (which may be nothing) and one draw.
    uint64_t callsOf(const std::function<void()>& set) {
        // The draw belongs to the measured span because a set may leave its GL work to the next
        // draw. The set must not call Present, which would end the frame that both readings are
        // taken from.
        const uint64_t before = currentFrameCounters(device).glCalls;
        set();
        // Six indices over four vertices make the two triangles of the quad. EXPECT is used
        // because ASSERT cannot return from a function that has a result.
        EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
        return currentFrameCounters(device).glCalls - before;
    }

    // The arrays hold pairs so that a test can pick one by index, 0 for the object the scene
    // starts with. They start as null for the sake of TearDown.
    IDirect3DVertexBuffer9* buffers[2] = {};
    IDirect3DIndexBuffer9* indexBuffers[2] = {};
    IDirect3DTexture9* textures[2] = {};
    IDirect3DTexture9* targets[2] = {};
    IDirect3DSurface9* depth = nullptr;
    IDirect3DSurface9* autoDepth = nullptr;
};

// A state with two values to set it to.
struct Shadowed {
    // Shown through SCOPED_TRACE, so that a failure inside the common loop tells which state
    // caused it.
    std::string name;
    // The int is 0 for the value the scene already has and 1 for a different one. Some entries use
    // it directly as an array index, so no other number may be passed.
    std::function<void(IDirect3DDevice9*, int)> set;
};

// Each pair holds the scene's own value first and a different one second. The first must agree
// with SetUp or with the default, as D3DRS_CCW_STENCILPASS does with D3DSTENCILOP_DECR, because
// the test leaves it set when it goes on to the next entry. Equal values in a pair would fail the
// check that a change reaches GL.
std::vector<Shadowed> renderStates() {
    const std::pair<D3DRENDERSTATETYPE, std::pair<DWORD, DWORD>> states[] = {
        {D3DRS_ZENABLE, {D3DZB_TRUE, D3DZB_FALSE}},
        {D3DRS_FILLMODE, {D3DFILL_SOLID, D3DFILL_WIREFRAME}},
        {D3DRS_SHADEMODE, {D3DSHADE_GOURAUD, D3DSHADE_FLAT}},
        {D3DRS_ZWRITEENABLE, {TRUE, FALSE}},
        {D3DRS_ALPHATESTENABLE, {TRUE, FALSE}},
        {D3DRS_SRCBLEND, {D3DBLEND_ONE, D3DBLEND_SRCALPHA}},
        {D3DRS_DESTBLEND, {D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA}},
        {D3DRS_CULLMODE, {D3DCULL_CCW, D3DCULL_NONE}},
        {D3DRS_ZFUNC, {D3DCMP_LESSEQUAL, D3DCMP_LESS}},
        {D3DRS_ALPHAREF, {0, 0x40}},
        {D3DRS_ALPHAFUNC, {D3DCMP_GREATER, D3DCMP_LESS}},
        {D3DRS_ALPHABLENDENABLE, {TRUE, FALSE}},
        {D3DRS_FOGENABLE, {TRUE, FALSE}},
        {D3DRS_SPECULARENABLE, {FALSE, TRUE}},
        {D3DRS_FOGCOLOR, {0, 0xFF808080}},
        {D3DRS_FOGTABLEMODE, {D3DFOG_NONE, D3DFOG_EXP}},
        {D3DRS_FOGSTART, {bits(0.f), bits(0.25f)}},
        {D3DRS_FOGEND, {bits(1.f), bits(2.f)}},
        {D3DRS_FOGDENSITY, {bits(1.f), bits(0.5f)}},
        {D3DRS_RANGEFOGENABLE, {FALSE, TRUE}},
        {D3DRS_STENCILENABLE, {TRUE, FALSE}},
        {D3DRS_STENCILFAIL, {D3DSTENCILOP_KEEP, D3DSTENCILOP_ZERO}},
        {D3DRS_STENCILZFAIL, {D3DSTENCILOP_KEEP, D3DSTENCILOP_INCR}},
        {D3DRS_STENCILPASS, {D3DSTENCILOP_KEEP, D3DSTENCILOP_REPLACE}},
        {D3DRS_STENCILFUNC, {D3DCMP_ALWAYS, D3DCMP_EQUAL}},
        {D3DRS_STENCILREF, {0, 3}},
        {D3DRS_STENCILMASK, {0xFFFFFFFF, 0x0F}},
        {D3DRS_STENCILWRITEMASK, {0xFFFFFFFF, 0xF0}},
        {D3DRS_TEXTUREFACTOR, {0xFFFFFFFF, 0x80402010}},
        {D3DRS_LIGHTING, {TRUE, FALSE}},
        {D3DRS_AMBIENT, {0, 0xFF202020}},
        {D3DRS_FOGVERTEXMODE, {D3DFOG_LINEAR, D3DFOG_EXP2}},
        {D3DRS_COLORVERTEX, {TRUE, FALSE}},
        {D3DRS_LOCALVIEWER, {TRUE, FALSE}},
        {D3DRS_NORMALIZENORMALS, {FALSE, TRUE}},
        {D3DRS_DIFFUSEMATERIALSOURCE, {D3DMCS_COLOR1, D3DMCS_MATERIAL}},
        {D3DRS_AMBIENTMATERIALSOURCE, {D3DMCS_MATERIAL, D3DMCS_COLOR1}},
        {D3DRS_EMISSIVEMATERIALSOURCE, {D3DMCS_MATERIAL, D3DMCS_COLOR1}},
        {D3DRS_CLIPPLANEENABLE, {1, 0}},
        {D3DRS_POINTSIZE, {bits(1.f), bits(4.f)}},
        {D3DRS_POINTSIZE_MIN, {bits(1.f), bits(2.f)}},
        {D3DRS_POINTSIZE_MAX, {bits(64.f), bits(32.f)}},
        {D3DRS_POINTSCALE_A, {bits(1.f), bits(0.f)}},
        {D3DRS_POINTSCALE_B, {bits(0.f), bits(1.f)}},
        {D3DRS_POINTSCALE_C, {bits(0.f), bits(1.f)}},
        {D3DRS_COLORWRITEENABLE, {0xF, 0x7}},
        {D3DRS_BLENDOP, {D3DBLENDOP_ADD, D3DBLENDOP_REVSUBTRACT}},
        {D3DRS_SCISSORTESTENABLE, {TRUE, FALSE}},
        {D3DRS_TWOSIDEDSTENCILMODE, {TRUE, FALSE}},
        {D3DRS_CCW_STENCILFAIL, {D3DSTENCILOP_KEEP, D3DSTENCILOP_ZERO}},
        {D3DRS_CCW_STENCILZFAIL, {D3DSTENCILOP_KEEP, D3DSTENCILOP_INCR}},
        {D3DRS_CCW_STENCILPASS, {D3DSTENCILOP_DECR, D3DSTENCILOP_INCR}},
        {D3DRS_CCW_STENCILFUNC, {D3DCMP_ALWAYS, D3DCMP_NOTEQUAL}},
        {D3DRS_BLENDFACTOR, {0xFFFFFFFF, 0x80808080}},
        {D3DRS_SEPARATEALPHABLENDENABLE, {TRUE, FALSE}},
        {D3DRS_SRCBLENDALPHA, {D3DBLEND_ZERO, D3DBLEND_ONE}},
        {D3DRS_DESTBLENDALPHA, {D3DBLEND_ZERO, D3DBLEND_ONE}},
        {D3DRS_BLENDOPALPHA, {D3DBLENDOP_ADD, D3DBLENDOP_MAX}},
    };
    std::vector<Shadowed> out;
    for (const auto& [state, values] : states) {
        // The state and its values are captured by copy, as the table they come from is gone once
        // this function returns. The name carries the enum's number, for example "render state 7"
        // for D3DRS_ZENABLE.
        out.push_back({"render state " + std::to_string(state), [state, values](IDirect3DDevice9* d, int which) {
                           d->SetRenderState(state, which == 0 ? values.first : values.second);
                       }});
    }
    return out;
}

// Works on stage 1 and sampler 1, which SetUp gave a texture and operations. The pairs follow the
// same rule as in renderStates: the scene's value, then another.
std::vector<Shadowed> stageAndSamplerStates() {
    const std::pair<D3DTEXTURESTAGESTATETYPE, std::pair<DWORD, DWORD>> stage[] = {
        {D3DTSS_COLOROP, {D3DTOP_MODULATE, D3DTOP_ADD}},
        {D3DTSS_COLORARG1, {D3DTA_TEXTURE, D3DTA_TFACTOR}},
        {D3DTSS_COLORARG2, {D3DTA_CURRENT, D3DTA_DIFFUSE}},
        {D3DTSS_ALPHAOP, {D3DTOP_MODULATE, D3DTOP_SELECTARG2}},
        {D3DTSS_ALPHAARG1, {D3DTA_TEXTURE, D3DTA_TFACTOR}},
        {D3DTSS_ALPHAARG2, {D3DTA_CURRENT, D3DTA_DIFFUSE}},
        {D3DTSS_TEXCOORDINDEX, {0, 1}},
        {D3DTSS_TEXTURETRANSFORMFLAGS, {D3DTTFF_DISABLE, D3DTTFF_COUNT2}},
        {D3DTSS_COLORARG0, {D3DTA_CURRENT, D3DTA_TEXTURE}},
        {D3DTSS_ALPHAARG0, {D3DTA_CURRENT, D3DTA_TEXTURE}},
        {D3DTSS_RESULTARG, {D3DTA_CURRENT, D3DTA_TEMP}},
    };
    const std::pair<D3DSAMPLERSTATETYPE, std::pair<DWORD, DWORD>> sampler[] = {
        {D3DSAMP_ADDRESSU, {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP}},
        {D3DSAMP_ADDRESSV, {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR}},
        {D3DSAMP_BORDERCOLOR, {0, 0xFFFF0000}},
        {D3DSAMP_MAGFILTER, {D3DTEXF_POINT, D3DTEXF_LINEAR}},
        {D3DSAMP_MINFILTER, {D3DTEXF_POINT, D3DTEXF_LINEAR}},
        {D3DSAMP_MIPFILTER, {D3DTEXF_NONE, D3DTEXF_LINEAR}},
        {D3DSAMP_MIPMAPLODBIAS, {bits(0.f), bits(1.f)}},
        {D3DSAMP_MAXMIPLEVEL, {0, 1}},
    };
    std::vector<Shadowed> out;
    for (const auto& [state, values] : stage) {
        out.push_back({"stage 1 state " + std::to_string(state), [state, values](IDirect3DDevice9* d, int which) {
                           d->SetTextureStageState(1, state, which == 0 ? values.first : values.second);
                       }});
    }
    for (const auto& [state, values] : sampler) {
        out.push_back({"sampler 1 state " + std::to_string(state), [state, values](IDirect3DDevice9* d, int which) {
                           d->SetSamplerState(1, state, which == 0 ? values.first : values.second);
                       }});
    }
    return out;
}

}  // namespace

TEST_F(ShadowingTest, EachStateSetAgainToItsValueMakesNoGlCall) {
    std::vector<Shadowed> all = renderStates();
    // The strings and functions can be moved out because the returned vector lives just as long as
    // this loop.
    for (Shadowed& s : stageAndSamplerStates()) all.push_back(std::move(s));
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE1}) {
        all.push_back({"transform " + std::to_string(t), [t](IDirect3DDevice9* d, int which) {
                           // Value 0 gives the identity, which is Direct3D's default for these
                           // transforms.
                           const D3DMATRIX m = translation(which == 0 ? 0.f : 0.125f);
                           d->SetTransform(t, &m);
                       }});
    }
    // Value 0 repeats the material from SetUp; value 1 halves the blue of its diffuse colour.
    all.push_back({"material", [](IDirect3DDevice9* d, int which) {
                       D3DMATERIAL9 m{};
                       m.Diffuse = {1, 1, which == 0 ? 1.f : 0.5f, 1};
                       d->SetMaterial(&m);
                   }});
    // Value 0 repeats the light from SetUp; value 1 tilts its direction.
    all.push_back({"light", [](IDirect3DDevice9* d, int which) {
                       D3DLIGHT9 light{};
                       light.Type = D3DLIGHT_DIRECTIONAL;
                       light.Diffuse = {1, 1, 1, 1};
                       light.Direction = {0, which == 0 ? 0.f : 0.5f, 1};
                       d->SetLight(0, &light);
                   }});
    // Uses light 1, which the scene leaves off, so the index is itself the BOOL: 0 keeps it off
    // and 1 adds it to light 0.
    all.push_back({"light enable", [](IDirect3DDevice9* d, int which) { d->LightEnable(1, which); }});
    // With a zero normal the plane equation gives 1 or 2 at every vertex. Both are positive, so
    // nothing is clipped and the plane's value alone changes.
    all.push_back({"clip plane", [](IDirect3DDevice9* d, int which) {
                       const float plane[4] = {0, 0, 0, which == 0 ? 1.f : 2.f};
                       d->SetClipPlane(0, plane);
                   }});
    all.push_back({"viewport", [](IDirect3DDevice9* d, int which) {
                       const D3DVIEWPORT9 v{0, 0, which == 0 ? 1024u : 512u, 768, 0.f, 1.f};
                       d->SetViewport(&v);
                   }});
    all.push_back({"scissor", [](IDirect3DDevice9* d, int which) {
                       const RECT r{0, 0, which == 0 ? 1024 : 100, 768};
                       d->SetScissorRect(&r);
                   }});
    all.push_back({"texture", [this](IDirect3DDevice9* d, int which) { d->SetTexture(1, textures[which]); }});
    // The second format drops the texture coordinates. The stride comes from SetStreamSource and
    // stays at 36 bytes, so the remaining elements are still read from the right places.
    all.push_back({"fvf", [](IDirect3DDevice9* d, int which) {
                       d->SetFVF(which == 0 ? kMeshFvf : D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
                   }});
    all.push_back({"stream", [this](IDirect3DDevice9* d, int which) {
                       d->SetStreamSource(0, buffers[which], 0, sizeof(MeshVertex));
                   }});
    all.push_back({"indices", [this](IDirect3DDevice9* d, int which) { d->SetIndices(indexBuffers[which]); }});
    // GetSurfaceLevel adds a reference, which is released at once because the device keeps its own
    // for the binding. Neither value is the back buffer, so from this entry on the draws go to
    // targets[0], also during the depth surface entry.
    all.push_back({"render target", [this](IDirect3DDevice9* d, int which) {
                       IDirect3DSurface9* surface = nullptr;
                       targets[which]->GetSurfaceLevel(0, &surface);
                       d->SetRenderTarget(0, surface);
                       surface->Release();
                   }});
    all.push_back({"depth surface", [this](IDirect3DDevice9* d, int which) {
                       d->SetDepthStencilSurface(which == 0 ? autoDepth : depth);
                   }});

    // These draws take up the work left by SetUp, so that the baseline measures a draw with
    // nothing pending. It is not zero, as the draw itself makes GL calls.
    callsOf([] {});
    callsOf([] {});
    const uint64_t baseline = callsOf([] {});
    for (const Shadowed& s : all) {
        SCOPED_TRACE(s.name);
        s.set(device, 0);  // the value it has (for the render targets: a target of its own)
        // Settles value 0 before measuring. Otherwise work still pending from that set, as for the
        // render target, would count toward the change and hide one that never reached GL.
        callsOf([] {});
        EXPECT_GT(callsOf([&] { s.set(device, 1); }), baseline) << "the change did not reach GL";
        // The comparison is exact and made with value 1 in force, so a state whose second value
        // costs extra calls on every draw fails here too.
        EXPECT_EQ(callsOf([&] { s.set(device, 1); }), baseline) << "the same value made GL calls";
        // Puts the scene back and draws once, so that the next entry is measured without leftovers
        // from this one.
        callsOf([&] { s.set(device, 0); });
    }
}

// Toggling fog alternates between two state keys. The first draw has already built the program
// with fog, so the loop should add one build, for the program without it, while each of its 2 x 10
// = 20 draws switches programs.
TEST_F(ShadowingTest, ProgramsAreBuiltOncePerStateKey) {
    callsOf([] {});
    const uint64_t builds = currentFrameCounters(device).programBuilds;
    const uint64_t switches = currentFrameCounters(device).programSwitches;
    for (int i = 0; i < 10; ++i) {
        // The scene has fog on, so starting with FALSE makes every set in the loop a real change.
        // Starting with TRUE would lose the first switch.
        callsOf([&] { device->SetRenderState(D3DRS_FOGENABLE, FALSE); });
        callsOf([&] { device->SetRenderState(D3DRS_FOGENABLE, TRUE); });
    }
    EXPECT_EQ(currentFrameCounters(device).programBuilds - builds, 1u);
    EXPECT_EQ(currentFrameCounters(device).programSwitches - switches, 20u);
}

TEST_F(ShadowingTest, ReferenceSwitchesMakeEveryDrawSetEverything) {
    callsOf([] {});
    const uint64_t shadowed = callsOf([] {});
    // The draw after each change of the switch is left unmeasured, so that the two compared counts
    // are both from draws in a steady state.
    platform::d3d9::setStateShadowing(device, false);
    callsOf([] {});
    // The margin of 20 calls is a lower bound and no exact count: it shows that a whole group of
    // states is sent again, and not one or two.
    EXPECT_GT(callsOf([] {}), shadowed + 20);
    platform::d3d9::setStateShadowing(device, true);
    callsOf([] {});
    // With shadowing back on, a draw has to cost exactly what it did before, so nothing may stay
    // marked as changed.
    EXPECT_EQ(callsOf([] {}), shadowed);

    // Without the cache a key seen before is built again.
    platform::d3d9::setProgramCache(device, false);
    const uint64_t builds = currentFrameCounters(device).programBuilds;
    for (int i = 0; i < 3; ++i) {
        callsOf([&] { device->SetRenderState(D3DRS_FOGENABLE, FALSE); });
        callsOf([&] { device->SetRenderState(D3DRS_FOGENABLE, TRUE); });
    }
    // Two builds in each of three rounds. With the cache the same loop would build nothing, since
    // both keys have been built by the end of the first round at the latest and the one with fog
    // before it, except for the single build without fog.
    EXPECT_EQ(currentFrameCounters(device).programBuilds - builds, 6u);
    platform::d3d9::setProgramCache(device, true);
}

TEST_F(ShadowingTest, PresentEndsTheFrameOfTheCounters) {
    callsOf([] {});
    callsOf([] {});
    // Taken by value, so the numbers can still be compared after Present has started a new frame.
    const platform::d3d9::DeviceCounters frame = currentFrameCounters(device);
    EXPECT_GE(frame.drawCalls, 2u);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(device);
    EXPECT_EQ(last.drawCalls, frame.drawCalls);
    // Present may make GL calls of its own before the frame is closed, so this count can grow past
    // the copy, while the number of draws has to stay equal.
    EXPECT_GE(last.glCalls, frame.glCalls);
    EXPECT_EQ(currentFrameCounters(device).drawCalls, 0u);
}

// Triangles of every triangle draw and no other; each texture a draw samples
// adds all its levels' bytes once a frame, however many stages or draws take
// it; render targets add nothing.
TEST_F(ShadowingTest, CountsTrianglesAndEachTexturesBytesOnceAFrame) {
    // Closes the frame that SetUp worked in, so the absolute numbers below start from zero.
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    constexpr uint64_t kSmall = 2 * 2 * 4;  // the fixture's 2 x 2 A8R8G8B8 textures
    callsOf([] {});
    callsOf([] {});
    EXPECT_EQ(currentFrameCounters(device).triangles, 4u);
    EXPECT_EQ(currentFrameCounters(device).textureBytes, kSmall) << "textures[0] sits on stages 0 and 1";

    // Adds the second texture's 16 bytes to the 16 already counted: the sum covers the textures
    // sampled during the frame, and is not reduced when one is replaced.
    callsOf([&] { device->SetTexture(1, textures[1]); });
    EXPECT_EQ(currentFrameCounters(device).textureBytes, 2 * kSmall);
    callsOf([&] { device->SetTexture(1, targets[0]); });
    EXPECT_EQ(currentFrameCounters(device).textureBytes, 2 * kSmall) << "a render target counts nothing";
    IDirect3DTexture9* chain = nullptr;
    // A level count of 0 asks for the full chain: 8 x 8, 4 x 4, 2 x 2 and 1 x 1. That is 64 + 16 +
    // 4 + 1 = 85 texels of 4 bytes, or 340 bytes, and brings the frame's total to 32 + 340 = 372.
    ASSERT_EQ(device->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &chain, nullptr), D3D_OK);
    callsOf([&] { device->SetTexture(1, chain); });
    EXPECT_EQ(currentFrameCounters(device).textureBytes, 2 * kSmall + 4 * (64 + 16 + 4 + 1));

    const MeshVertex strip[4] = {{-0.5f, 0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                 {0.5f, 0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                                 {-0.5f, -0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                                 {0.5f, -0.5f, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 1}};
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(MeshVertex)), D3D_OK);
    // Two lines use the same four vertices. The primitive count is 2 as for the strip, so adding
    // up primitives without regard to their type would give 14 and not 12.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 2, strip, sizeof(MeshVertex)), D3D_OK);
    const platform::d3d9::DeviceCounters frame = currentFrameCounters(device);
    EXPECT_EQ(frame.triangles, 5u * 2 + 2) << "five quads, the strip, no lines";

    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(platform::d3d9::lastFrameCounters(device).triangles, frame.triangles);
    EXPECT_EQ(platform::d3d9::lastFrameCounters(device).textureBytes, frame.textureBytes);
    // One draw in the new frame samples textures[0] on stage 0 and the chain on stage 1, giving 16
    // + 340 = 356 bytes. textures[1] was counted in the frame before but is no longer bound, so it
    // is left out.
    callsOf([] {});
    EXPECT_EQ(currentFrameCounters(device).textureBytes, kSmall + 4 * (64 + 16 + 4 + 1)) << "counted again in the new frame";
    // Unbound first, so that the Release below gives up the last reference and destroys the
    // texture there.
    device->SetTexture(1, nullptr);
    chain->Release();
}
