// The output merger against Direct3D's rules: every blend factor and
// operation (reverse subtraction included, separate alpha), stencil counting
// and testing (two-sided included), depth, culling of Direct3D's winding,
// the colour write mask, the scissor rectangle and user clip planes.
#include "tests/support/DeviceFixture.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace d3d9test;

namespace {

// The three colours are picked so that mistakes show. Source is larger than destination only in
// red (0xC0 against 0x40), so MIN and MAX must choose channel by channel. Red also adds up to
// 0x100, one more than a channel holds.
const D3DCOLOR kDest = D3DCOLOR_ARGB(0x80, 0x40, 0x80, 0xC0);
const D3DCOLOR kSource = D3DCOLOR_ARGB(0x40, 0xC0, 0x60, 0x20);
const D3DCOLOR kBlendFactor = D3DCOLOR_ARGB(0x20, 0x80, 0x40, 0xFF);

// A blend factor in one channel (3 is alpha), as Direct3D defines it.
double factor(DWORD blend, int c, const Color& s, const Color& d, const Color& f) {
    // The colour factors read channel c, while the alpha factors read index 3 whatever c is. That
    // is why the caller asks for a factor once per channel.
    switch (blend) {
    case D3DBLEND_ZERO: return 0;
    case D3DBLEND_ONE: return 1;
    case D3DBLEND_SRCCOLOR: return s[c];
    case D3DBLEND_INVSRCCOLOR: return 1 - s[c];
    case D3DBLEND_SRCALPHA: return s[3];
    case D3DBLEND_INVSRCALPHA: return 1 - s[3];
    case D3DBLEND_DESTALPHA: return d[3];
    case D3DBLEND_INVDESTALPHA: return 1 - d[3];
    case D3DBLEND_DESTCOLOR: return d[c];
    case D3DBLEND_INVDESTCOLOR: return 1 - d[c];
    // In colour this is the source alpha, limited to what the destination alpha leaves free: with
    // kSource and kDest min(64/255, 127/255), so 64/255. For alpha the factor is fixed at 1.
    case D3DBLEND_SRCALPHASAT: return c == 3 ? 1 : std::min(s[3], 1 - d[3]);
    case D3DBLEND_BLENDFACTOR: return f[c];
    case D3DBLEND_INVBLENDFACTOR: return 1 - f[c];
    // -1 lies outside the range of a real factor. The entries of kBlends all have a case above;
    // the BOTH forms have none and are computed in their own test.
    default: return -1;
    }
}

double combine(DWORD op, double source, double dest, double sourceFactor, double destFactor) {
    // MIN and MAX ignore the factors. Nothing is clamped here: ONE, ONE with SUBTRACT gives green
    // (0x60 - 0x80) / 255, below zero, although an 8-bit target holds 0 to 255 only.
    switch (op) {
    case D3DBLENDOP_ADD: return source * sourceFactor + dest * destFactor;
    case D3DBLENDOP_SUBTRACT: return source * sourceFactor - dest * destFactor;
    case D3DBLENDOP_REVSUBTRACT: return dest * destFactor - source * sourceFactor;
    case D3DBLENDOP_MIN: return std::min(source, dest);
    case D3DBLENDOP_MAX: return std::max(source, dest);
    default: return -1;
    }
}

// One setting of the blend states. The same two factors and operation serve colour and alpha, as
// the test using it leaves separate alpha blending off. The name labels a failure.
struct BlendCase {
    const char* name;
    DWORD source, dest, op;
};

// Together the rows use every factor and operation that factor() and combine() know, so a new case
// there needs a row here. Worked for "alpha" in red: 192 x 64/255 + 64 x 191/255 = 48.2 + 47.9,
// about 96 or 0x60.
const BlendCase kBlends[] = {
    {"alpha", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
    {"additive", D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD},
    {"subtractive", D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT},
    {"inverting", D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD},
    {"subtract", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_SUBTRACT},
    {"min", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MIN},
    {"max", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MAX},
    {"multiply", D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD},
    {"source colour", D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD},
    {"inverse source colour", D3DBLEND_INVSRCCOLOR, D3DBLEND_ONE, D3DBLENDOP_ADD},
    {"destination alpha", D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLENDOP_ADD},
    {"blend factor", D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR, D3DBLENDOP_ADD},
    {"saturated alpha", D3DBLEND_SRCALPHASAT, D3DBLEND_ONE, D3DBLENDOP_ADD},
};

// Gives each test a black target, depth 1 and stencil 0, with the depth test off so that later
// draws cover earlier ones. Tests that need depth or stencil switch them on themselves.
class RasterTest : public DeviceFixture {
protected:
    void SetUp() override {
        // The base comes first, since the lines below already use the device.
        DeviceFixture::SetUp();
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        // The stencil tests count from this 0, and the first draw of the depth test passes against
        // this 1.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.f, 0);
    }

    // The colour of each of the given points, read back in one go.
    template <size_t N>
    std::array<D3DCOLOR, N> pixels(const std::array<std::pair<int, int>, N>& points) {
        // One read-back serves all the points; the width it reports is the row length for the
        // index below.
        UINT width = 0;
        const std::vector<D3DCOLOR> all = readTarget(&width);
        std::array<D3DCOLOR, N> out{};
        // Points are (x, y) and are not range-checked, so they must lie on the target. On a target
        // 1024 wide, {48, 4} reads index 4 x 1024 + 48 = 4144.
        for (size_t i = 0; i < N; ++i) out[i] = all[static_cast<size_t>(points[i].second) * width + points[i].first];
        return out;
    }

    // Marks where the stencil holds a value: green over black.
    void showStencilEqual(DWORD value) {
        // Only the colour is cleared, so the stencil values under examination survive. The caller
        // must have stencilling enabled and colour writes back on, or no green appears.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        // With two-sided mode off, the one function set below decides for the quad whichever way
        // it faces.
        device->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, FALSE);
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
        device->SetRenderState(D3DRS_STENCILREF, value);
        // KEEP leaves the values as they were, so a test can call this again and again with
        // different references.
        device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
        // The quad covers the whole screen; pixels whose stencil differs from the reference fail
        // the test and stay black.
        drawScreenRect(0, 0, 1024, 768, 0xFF00FF00);
    }
};

}  // namespace

TEST_F(RasterTest, BlendFactorsAndOperationsFollowTheirFormulas) {
    // Separate alpha is left off, so the alpha channel goes through the same factors and operation
    // as the colours.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_BLENDFACTOR, kBlendFactor);
    const Color s = unpack(kSource), d = unpack(kDest), f = unpack(kBlendFactor);
    for (const BlendCase& b : kBlends) {
        SCOPED_TRACE(b.name);
        // Clear is not blended, so every case starts from kDest and not from the previous case's
        // result.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, kDest, 1.f, 0);
        device->SetRenderState(D3DRS_SRCBLEND, b.source);
        device->SetRenderState(D3DRS_DESTBLEND, b.dest);
        device->SetRenderState(D3DRS_BLENDOP, b.op);
        drawScreenRect(0, 0, 8, 8, kSource);
        Color expected{};
        for (int c = 0; c < 4; ++c)
            expected[c] = combine(b.op, s[c], d[c], factor(b.source, c, s, d, f), factor(b.dest, c, s, d, f));
        // The comparison goes through near() because the device's rounding to 8 bits need not
        // match the arithmetic in doubles.
        EXPECT_TRUE(near(pixel(4, 4), pack(expected)));
    }
}

TEST_F(RasterTest, BothSourceAlphaFormsSetTheDestinationFactorToo) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    const Color s = unpack(kSource), d = unpack(kDest);
    // The two forms swap the weights. In red, BOTHSRCALPHA gives 192 x 64/255 + 64 x 191/255,
    // about 96, and BOTHINVSRCALPHA gives 192 x 191/255 + 64 x 64/255, about 160.
    for (DWORD both : {D3DBLEND_BOTHSRCALPHA, D3DBLEND_BOTHINVSRCALPHA}) {
        SCOPED_TRACE(both);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, kDest, 1.f, 0);
        device->SetRenderState(D3DRS_SRCBLEND, both);
        // If ZERO were obeyed, the destination term would vanish and red would come to about 48
        // instead of 96 in the first round.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);  // overridden
        drawScreenRect(0, 0, 8, 8, kSource);
        const double a = both == D3DBLEND_BOTHSRCALPHA ? s[3] : 1 - s[3];
        Color expected{};
        for (int c = 0; c < 4; ++c) expected[c] = s[c] * a + d[c] * (1 - a);
        EXPECT_TRUE(near(pixel(4, 4), pack(expected)));
    }
}

TEST_F(RasterTest, SeparateAlphaBlendKeepsItsOwnFactors) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kDest, 1.f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // Without this state the two alpha factors below have no effect, and alpha would add up to
    // 0x40 + 0x80 = 0xC0 instead of keeping the destination's 0x80.
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
    drawScreenRect(0, 0, 8, 8, kSource);
    const Color s = unpack(kSource), d = unpack(kDest);
    // Red adds up to 0x100 and has to saturate at full intensity; green and blue both reach 0xE0.
    EXPECT_TRUE(near(pixel(4, 4), pack({s[0] + d[0], s[1] + d[1], s[2] + d[2], d[3]})));
}

TEST_F(RasterTest, BlendingOffWritesTheSource) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kDest, 1.f, 0);
    // The factors are set but blending is never enabled. Were they applied, red would be about
    // 0x60 instead of the source's 0xC0.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    drawScreenRect(0, 0, 8, 8, kSource);
    // An exact comparison is possible because no blend arithmetic takes place; the source's alpha
    // of 0x40 is stored too.
    EXPECT_EQ(pixel(4, 4), kSource);
}

TEST_F(RasterTest, StencilCountsDrawsAndTestsAgainstTheReference) {
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    // The counting draws should change the stencil only, so their white never reaches the target.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    drawScreenRect(0, 0, 64, 8, 0xFFFFFFFF);   // 1 ...
    drawScreenRect(0, 0, 64, 8, 0xFFFFFFFF);   // 2 over [0, 64)
    drawScreenRect(32, 0, 96, 8, 0xFFFFFFFF);  // 3 over [32, 64), 1 over [64, 96)
    // DECR wraps below zero while DECRSAT stops there. Each is applied once to an untouched strip,
    // so the two end at 255 and 0.
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_DECR);
    drawScreenRect(96, 0, 128, 8, 0xFFFFFFFF);  // wraps from 0 to 255
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_DECRSAT);
    drawScreenRect(128, 0, 160, 8, 0xFFFFFFFF);  // stays 0
    // Colour writes must return before showStencilEqual, which reports through green pixels.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);

    // One probe in the middle of each 32-pixel strip, in the order of the columns in the table
    // below.
    const std::array<std::pair<int, int>, 5> probes{{{16, 4}, {48, 4}, {80, 4}, {112, 4}, {144, 4}}};
    struct Expectation {
        DWORD value;
        std::array<bool, 5> where;
    };
    // Each value should light exactly one strip, so a wrong count shows twice: missing from its
    // own row and present in another or in none.
    const Expectation expectations[] = {{2, {true, false, false, false, false}},
                                        {3, {false, true, false, false, false}},
                                        {1, {false, false, true, false, false}},
                                        {255, {false, false, false, true, false}},
                                        {0, {false, false, false, false, true}}};
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.value);
        showStencilEqual(e.value);
        const auto colors = pixels(probes);
        for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(colors[i] == 0xFF00FF00u, e.where[i]) << i;
    }
}

TEST_F(RasterTest, TwoSidedStencilTakesTheCounterClockwiseOpsForThoseFaces) {
    // The default mode culls counter-clockwise triangles, which would then never reach the
    // stencil.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    device->SetRenderState(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_DECR);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    // Clockwise on the screen (y down): (0,0), (w,0), (0,h); the same corners
    // in the other order for counter-clockwise.
    auto triangle = [&](float x, bool clockwise) {
        // The colour is 0 because colour writes are off; only the position and the order of the
        // corners matter.
        const ScreenVertex cw[3] = {{x, 0, 0.5f, 1, 0, 0, 0}, {x + 32, 0, 0.5f, 1, 0, 0, 0},
                                    {x, 32, 0.5f, 1, 0, 0, 0}};
        // Swapping the last two corners reverses the winding and leaves the covered area the same.
        const ScreenVertex ccw[3] = {cw[0], cw[2], cw[1]};
        device->SetFVF(kScreenFvf);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise ? cw : ccw, sizeof(ScreenVertex)),
                  D3D_OK);
    };
    device->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, TRUE);
    triangle(0, true);    // +1
    triangle(64, false);  // -1: 255
    device->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, FALSE);
    // The triangle is counter-clockwise, but with the mode off the CCW state is ignored: it counts
    // up to 1, where DECR would give 255.
    triangle(128, false);  // one-sided: the clockwise ops, +1
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);

    // Each probe lies 4 pixels right of and below its triangle's right-angled corner, well inside
    // the 32-pixel legs.
    const std::array<std::pair<int, int>, 3> probes{{{4, 4}, {68, 4}, {132, 4}}};
    showStencilEqual(1);
    auto colors = pixels(probes);
    EXPECT_EQ(colors[0], 0xFF00FF00u);
    EXPECT_NE(colors[1], 0xFF00FF00u);
    EXPECT_EQ(colors[2], 0xFF00FF00u);
    // The second pass tells a wrapped 255 from a triangle that left no mark: "not 1" alone would
    // also fit a stencil still at 0.
    showStencilEqual(255);
    colors = pixels(probes);
    EXPECT_NE(colors[0], 0xFF00FF00u);
    EXPECT_EQ(colors[1], 0xFF00FF00u);
}

TEST_F(RasterTest, CullModesFollowTheScreenWinding) {
    auto draw = [&](float x, bool clockwise) {
        const ScreenVertex cw[3] = {{x, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {x + 32, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                    {x, 32, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
        const ScreenVertex ccw[3] = {cw[0], cw[2], cw[1]};
        device->SetFVF(kScreenFvf);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise ? cw : ccw, sizeof(ScreenVertex));
    };
    struct Case {
        DWORD cull;
        bool clockwiseDrawn, counterDrawn;
    };
    // The mode names the winding that is thrown away, so D3DCULL_CCW leaves the clockwise triangle
    // and D3DCULL_CW the other.
    for (const Case& c : {Case{D3DCULL_CCW, true, false}, Case{D3DCULL_CW, false, true}, Case{D3DCULL_NONE, true, true}}) {
        SCOPED_TRACE(c.cull);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        draw(0, true);
        draw(64, false);
        // Both probes are inside their triangles, so a black one means culled, not missed.
        const auto colors = pixels(std::array<std::pair<int, int>, 2>{{{4, 4}, {68, 4}}});
        EXPECT_EQ(colors[0] == 0xFFFFFFFFu, c.clockwiseDrawn);
        EXPECT_EQ(colors[1] == 0xFFFFFFFFu, c.counterDrawn);
    }
}

TEST_F(RasterTest, DepthTestKeepsTheNearerSurface) {
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Passes against the cleared depth of 1 and stores 0.3, which the next draw is compared with.
    drawScreenRect(0, 0, 8, 8, 0xFFFF0000, 0.3f);
    drawScreenRect(0, 0, 8, 8, 0xFF00FF00, 0.6f);  // behind: rejected
    EXPECT_EQ(pixel(4, 4), 0xFFFF0000u);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    // 0.6 is greater than the stored 0.3, so blue is drawn and 0.6 becomes the stored depth.
    drawScreenRect(0, 0, 8, 8, 0xFF0000FF, 0.6f);  // now the farther passes
    EXPECT_EQ(pixel(4, 4), 0xFF0000FFu);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Passes as 0.9 is greater than 0.6 and turns the pixel yellow, but with depth writes off the
    // stored value remains 0.6.
    drawScreenRect(0, 0, 8, 8, 0xFFFFFF00, 0.9f);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    drawScreenRect(0, 0, 8, 8, 0xFFFFFFFF, 0.7f);  // 0.6 held, not 0.9
    // Yellow survives because 0.7 is not less than 0.6. Had 0.9 been stored, the white draw would
    // have passed.
    EXPECT_EQ(pixel(4, 4), 0xFFFFFF00u);
}

TEST_F(RasterTest, ColourWriteMaskKeepsTheMaskedChannels) {
    // All four channels start at 0, alpha included, so a channel that is masked out can be seen to
    // stay 0.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.f, 0);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_BLUE);
    drawScreenRect(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(pixel(4, 4), 0x00FF00FFu);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_ALPHA);
    // The source's colour channels are 0: without the mask this draw would wipe the red and blue
    // written before.
    drawScreenRect(0, 0, 8, 8, 0x80000000);
    EXPECT_EQ(pixel(4, 4), 0x80FF00FFu);
}

TEST_F(RasterTest, ScissorRectangleBoundsDrawing) {
    const RECT scissor{10, 20, 30, 40};
    device->SetScissorRect(&scissor);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    drawScreenRect(0, 0, 1024, 768, 0xFFFFFFFF);
    // The right and bottom edges are exclusive, so the last pixel inside is (29, 39). The first
    // two probes are opposite inner corners; the other four lie one pixel beyond the left, right,
    // top and bottom edges.
    const auto colors = pixels(std::array<std::pair<int, int>, 6>{{{10, 20}, {29, 39}, {9, 20}, {30, 39}, {10, 19}, {29, 40}}});
    EXPECT_EQ(colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(colors[1], 0xFFFFFFFFu);
    for (size_t i = 2; i < colors.size(); ++i) EXPECT_EQ(colors[i], 0xFF000000u) << i;
    // The rectangle stays set; switching the test off is enough to let the next draw reach (0, 0).
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    drawScreenRect(0, 0, 1024, 768, 0xFF00FF00);
    EXPECT_EQ(pixel(0, 0), 0xFF00FF00u);
}

TEST_F(RasterTest, ClipPlanesCutInWorldSpace) {
    // The view moves the world half a unit right; the plane x >= 0 of the
    // world is then x >= 0.5 in view space, three quarters across the screen.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Direct3D multiplies row vectors, so the shift sits in the fourth row: x becomes x + 0.5.
    const D3DMATRIX view = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1}}};
    device->SetTransform(D3DTS_VIEW, &view);
    // A point is kept where 1x + 0y + 0z + 0 >= 0, with x measured before the view matrix moves
    // it.
    const float plane[4] = {1, 0, 0, 0};
    device->SetClipPlane(0, plane);
    // Setting the coefficients does not switch a plane on; this bit mask does.
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
    // The quad runs from x = -2 to 2, after the shift -1.5 to 2.5, and so still fills the screen
    // from -1 to 1. Any black pixel is the plane's doing.
    const ColorVertex quad[4] = {{-2, 1, 0.5f, 0xFFFFFFFF}, {2, 1, 0.5f, 0xFFFFFFFF},
                                 {-2, -1, 0.5f, 0xFFFFFFFF}, {2, -1, 0.5f, 0xFFFFFFFF}};
    device->SetFVF(kColorFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColorVertex)), D3D_OK);
    // The cut falls at (0.5 + 1) / 2 x 1024 = 768, and the probes lie 8 pixels to either side. A
    // plane taken in view space would cut at 512 and light both.
    auto colors = pixels(std::array<std::pair<int, int>, 2>{{{760, 384}, {776, 384}}});
    EXPECT_EQ(colors[0], 0xFF000000u);
    EXPECT_EQ(colors[1], 0xFFFFFFFFu);

    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColorVertex)), D3D_OK);
    // This pixel is on the side that was cut away, so it turns white only once the plane is off.
    EXPECT_EQ(pixel(100, 384), 0xFFFFFFFFu);
}

TEST_F(RasterTest, FlatShadingTakesTheFirstVertexAndWireframeDrawsTheEdges) {
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Each corner has its own primary colour, so the colour of a pixel tells which vertex it came
    // from.
    const ScreenVertex triangle[3] = {{10, 10, 0.5f, 1, 0xFFFF0000, 0, 0}, {90, 10, 0.5f, 1, 0xFF00FF00, 0, 0},
                                      {10, 90, 0.5f, 1, 0xFF0000FF, 0, 0}};
    device->SetFVF(kScreenFvf);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex)), D3D_OK);
    EXPECT_EQ(pixel(30, 30), 0xFFFF0000u);
    // This point is close to the green corner, where smooth shading would leave red a weight of
    // only about 0.19.
    EXPECT_EQ(pixel(70, 15), 0xFFFF0000u);

    // Wireframe: the edges only.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex)), D3D_OK);
    // The interior must show the cleared black again. The two probes after it are the middles of
    // the top and left edges, red because flat shading is still on.
    EXPECT_EQ(pixel(30, 30), 0xFF000000u);
    EXPECT_EQ(pixel(50, 10), 0xFFFF0000u);
    EXPECT_EQ(pixel(10, 50), 0xFFFF0000u);
    // Filling must be solid again for the last draw, as (70, 15) is inside the triangle and not on
    // an edge.
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex)), D3D_OK);
    EXPECT_NE(pixel(70, 15), 0xFFFF0000u);  // blended towards green
}
