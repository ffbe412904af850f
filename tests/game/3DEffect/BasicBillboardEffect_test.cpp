// Camera-facing billboard sets: the quads their snapshot builds (frames,
// alphas, per-particle frames) and, on the offscreen device, what they draw:
// a square facing the viewer from any direction (straight up included) and
// never mirrored, and the frames' own blending.
#include "EffectScene.h"
#include "tests/support/ColourNear.h"

#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/UvAnimation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The other members keep their defaults, among them opaque white, age 0 and not finished.
BillboardParticle particleAt(const D3DXVECTOR3& position, float size) {
    BillboardParticle p;
    p.position = position;
    p.size = size;
    return p;
}

class BillboardDraw : public EffectScene {};

}  // namespace

// ---------------------------------------------------------------- building the quads

TEST(BasicBillboardQuads, EachParticleShowsItsFrameAlphaOrKeepsItsOwn) {
    // Four cells on one square sheet: cell 1 is the top right quarter.
    UvAnimation animation;
    // The quads need only the cell layout, so the sheet has no texture. Four cells make a 2 x 2
    // grid, each cell half the sheet wide and high: cell 1 spans u 0.5 to 1 and v 0 to 0.5.
    animation.addSheet(nullptr, 4, false);
    // A frame holds its cell, its seconds, its alpha and its blend. An alpha of -1 leaves the
    // particle's own, and a blend of -1 leaves the mode passed to the draw call.
    animation.setFrames({{0, 0.1f, -1, -1}, {1, 0.1f, 0.5f, -1}});
    BasicBillboardEffect set(3);
    set.setAnimation(&animation);
    std::vector<BillboardParticle> particles = {particleAt({1, 2, 3}, 4), particleAt({0, 0, 0}, 2),
                                                particleAt({5, 5, 5}, 2)};
    // Alpha 0x20 is far from the 0x80 that the second frame gives, so the colour of a quad shows
    // which of the two was used.
    particles[0].colour = 0x20FFFFFF;
    // Frame 0 covers ages up to 0.1 s and frame 1 the next 0.1 s, so 0.05 falls in the first and
    // 0.15 in the second.
    particles[0].age = 0.05f;
    particles[1].colour = 0x20FFFFFF;
    particles[1].age = 0.15f;
    particles[2].finished = true;
    set.assignFrames(particles, true);

    EXPECT_EQ(particles[0].frame, 0);
    EXPECT_EQ(particles[1].frame, 1);
    // A horizontal square round the position: q0 (-h, 0, +h) to q3 (+h, 0, -h).
    const BillboardVertex* q = set.quad(0);
    // Size 4 gives a half edge of 2 round (1, 2, 3): x runs from -1 to 3 and z from 5 down to 1,
    // while y stays 2.
    EXPECT_FLOAT_EQ(q[0].x, -1);
    EXPECT_FLOAT_EQ(q[0].y, 2);
    EXPECT_FLOAT_EQ(q[0].z, 5);
    EXPECT_FLOAT_EQ(q[3].x, 3);
    EXPECT_FLOAT_EQ(q[3].z, 1);
    EXPECT_EQ(q[0].colour, 0x20FFFFFFu);  // alpha -1: the particle's own
    q = set.quad(1);
    EXPECT_EQ(q[0].colour, 0x80FFFFFFu);  // the frame's 0.5
    EXPECT_FLOAT_EQ(q[0].u, 0.5f);
    EXPECT_FLOAT_EQ(q[0].v, 0);
    EXPECT_FLOAT_EQ(q[3].u, 1);
    EXPECT_FLOAT_EQ(q[3].v, 0.5f);
    // A finished particle's block is left as it was.
    EXPECT_EQ(set.quad(2)[0].colour, 0u);

    // Without the flag every particle shows the current frame, 0.
    particles[1].frame = 7;
    // Without the flag the frame number in the particle is not written either, so the 7 survives.
    // The quad is still rebuilt, with cell 0 and, as frame 0 has alpha -1, the particle's own
    // 0x20.
    set.assignFrames(particles, false);
    EXPECT_EQ(particles[1].frame, 7);
    EXPECT_FLOAT_EQ(set.quad(1)[0].u, 0);
    EXPECT_EQ(set.quad(1)[0].colour, 0x20FFFFFFu);
}

TEST(BasicBillboardQuads, ASingleBillboardTakesTheFrameAtItsTimeAndColourFractions) {
    UvAnimation animation;
    animation.addSheet(nullptr, 4, false);
    animation.setFrames({{0, 0.1f, -1, -1}, {3, 0.1f, 0.25f, -1}});
    BasicBillboardEffect set(1);
    set.setAnimation(&animation);
    // After the size and the position come red, green, blue, alpha and the time. The time of -1
    // leaves the set on frame 0, whose alpha of -1 lets the 0.75 through: 0.75 x 255 = 191.25, so
    // 191.
    set.setupQuad(2, {0, 0, 0}, 1, 0.5f, 2, 0.75f, -1);
    EXPECT_EQ(set.frame(), 0);
    // Clamped and rounded: 0.5 x 255 = 127.5 -> 128, 2 -> 255; alpha as given.
    EXPECT_EQ(set.quad(0)[0].colour, D3DCOLOR_ARGB(191, 255, 128, 255));
    // 0.15 s is past the 0.1 s of frame 0, so frame 1 applies. Its alpha replaces the 0.75 (0.25 x
    // 255 = 63.75, so 64), and its cell 3 is the bottom right quarter, starting at u = v = 0.5.
    set.setupQuad(2, {0, 0, 0}, 1, 1, 1, 0.75f, 0.15f);
    EXPECT_EQ(set.frame(), 1);
    EXPECT_EQ(set.quad(0)[0].colour, D3DCOLOR_ARGB(64, 255, 255, 255));  // the frame's 0.25
    EXPECT_FLOAT_EQ(set.quad(0)[0].u, 0.5f);
    EXPECT_FLOAT_EQ(set.quad(0)[0].v, 0.5f);
}

TEST(BasicBillboardQuads, ParticlesBeyondTheSetAreLeftOut) {
    UvAnimation animation;
    animation.setFrames({{0, 1, -1, -1}});
    BasicBillboardEffect set(1);
    set.setAnimation(&animation);
    // Four particles meet a set with room for one quad: assignFrames has to stop at the set's
    // size, not at the end of the vector.
    std::vector<BillboardParticle> particles(4, particleAt({0, 0, 0}, 1));
    set.assignFrames(particles, true);
    EXPECT_EQ(set.count(), 1);
    // A negative size counts as an empty set.
    EXPECT_EQ(BasicBillboardEffect(-3).count(), 0);
}

// ---------------------------------------------------------------- drawing

TEST_F(BillboardDraw, ASquareOfSizeTenFacesTheViewerFromEveryDirectionUnmirrored) {
    UvAnimation animation;
    animation.addSheet(quadrantPicture(), 1, false);
    animation.setFrames({{0, 1, -1, -1}});
    const D3DXVECTOR3 centre(0, 0, 0);
    for (const FacingView& view : kFacingViews) {
        for (bool single : {false, true}) {
            SCOPED_TRACE(std::string(view.name) + (single ? ", single" : ", set"));
            // Each view brings its own up vector, because a look-at matrix cannot be built from an
            // up vector parallel to the view.
            lookAt(view.eye, centre, view.up);
            clear(0xFF000000);
            BasicBillboardEffect set(1);
            set.setAnimation(&animation);
            std::vector<BillboardParticle> particles = {particleAt(centre, 10)};
            if (single) {
                // Both ways of drawing must give the same picture. Each builds its quad first,
                // here with setupQuad and below with assignFrames, and then draws it.
                set.setupQuad(10, centre, 1, 1, 1, 1, -1);
                set.drawSingle(centre, {0, 0, 0}, 0, false, 1);
            } else {
                set.assignFrames(particles, false);
                set.draw(particles, {0, 0, 0}, 0, false, 1, false);
            }
            const std::vector<D3DCOLOR> image = pixels();
            const ScreenRect square = facingSquare(centre, 10);
            // Guards the next check, which would mean little on a square of only a few pixels.
            EXPECT_GT(square.right - square.left, 100);
            EXPECT_EQ(coverageMisses(image, square), 0);
            // A turn of the picture at most, never its mirror image.
            EXPECT_NE(quarterTurns(kUprightQuadrants, quarters(image, square)), -1);
        }
    }
}

TEST_F(BillboardDraw, TheRollTurnsThePictureAboutTheViewAndTheOffsetMovesIt) {
    UvAnimation animation;
    animation.addSheet(quadrantPicture(), 1, false);
    animation.setFrames({{0, 1, -1, -1}});
    BasicBillboardEffect set(1);
    set.setAnimation(&animation);
    std::vector<BillboardParticle> particles = {particleAt({0, 0, 0}, 10)};
    // The particle's own offset of 5 in x and the draw call's offset of 5 in y add up, so the
    // square is expected round (5, 5, 0).
    particles[0].offset = {5, 0, 0};
    set.assignFrames(particles, false);
    clear(0xFF000000);
    // A quarter turn maps the square onto itself, so the coverage check still holds and only the
    // coloured quarters show the roll.
    set.draw(particles, {0, 5, 0}, D3DX_PI / 2, false, 1, false);
    const std::vector<D3DCOLOR> image = pixels();
    const ScreenRect square = facingSquare({5, 5, 0}, 10);
    EXPECT_EQ(coverageMisses(image, square), 0);
    // One or three quarter turns pass, so the direction of the roll is left open. No match at all
    // gives -1, and -1 % 2 is -1 in C++, which fails.
    EXPECT_EQ(quarterTurns(kUprightQuadrants, quarters(image, square)) % 2, 1);
}

TEST_F(BillboardDraw, AFramesOwnBlendOverridesTheDefaultAndMinusOneKeepsIt) {
    // Half-transparent white over mid-grey: mixed 0.5 x 255 + 0.5 x 128 = 191
    // when alpha-blended, 128 + 0.5 x 255 = 255 when added.
    struct Case {
        int32_t frameBlend;
        bool defaultAdditive;
        int grey;
    };
    // The last two cases set the frame's blend against the default: 1 adds although the default is
    // alpha blending, and 0 mixes although the default is additive.
    const Case cases[] = {{-1, false, 191}, {-1, true, 255}, {1, false, 255}, {0, true, 191}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame blend " << c.frameBlend << ", default additive "
                                        << c.defaultAdditive);
        UvAnimation animation;
        animation.addSheet(solidPicture(kWhite), 1, false);
        animation.setFrames({{0, 1, 0.5f, c.frameBlend}});
        BasicBillboardEffect set(1);
        set.setAnimation(&animation);
        std::vector<BillboardParticle> particles = {particleAt({0, 0, 0}, 10)};
        set.assignFrames(particles, false);
        clear(0xFF808080);
        set.draw(particles, {0, 0, 0}, 0, c.defaultAdditive, 1, false);
        expectColourNear(at(pixels(), project({0, 0, 0})), D3DCOLOR_XRGB(c.grey, c.grey, c.grey), 3, "centre");
    }
}

TEST_F(BillboardDraw, EachParticleDrawsWithThePictureOfItsOwnFrame) {
    // Two one-cell sheets: frame 0 shows the red one, frame 1 the green one.
    UvAnimation animation;
    animation.addSheet(solidPicture(kRed), 1, false);
    animation.addSheet(solidPicture(kGreen), 1, false);
    // The first numbers count cells through both sheets, so 1 is the only cell of the second
    // sheet.
    animation.setFrames({{0, 0.1f, -1, 0}, {1, 0.1f, -1, 0}});
    BasicBillboardEffect set(2);
    set.setAnimation(&animation);
    std::vector<BillboardParticle> particles = {particleAt({-10, 0, 0}, 6), particleAt({10, 0, 0}, 6)};
    // The ages run against the order of the particles: the first is in frame 1 (green) and the
    // second in frame 0 (red). Pictures handed out by index would come out swapped.
    particles[0].age = 0.15f;
    particles[1].age = 0.05f;
    set.assignFrames(particles, true);
    clear(0xFF000000);
    // The last argument makes each particle draw with its own frame's picture. It goes with the
    // true given to assignFrames, which stored those frames.
    set.draw(particles, {0, 0, 0}, 0, false, 1, true);
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_EQ(named(at(image, project({-10, 0, 0}))), kGreen);
    EXPECT_EQ(named(at(image, project({10, 0, 0}))), kRed);
}
