/*
 * Draws shapes by visiting the texels of a clipped box and overwriting or blending each one. All
 * shapes go through eachTexel, so clipping is done in one place; discs and rings share annulus,
 * which weighs a texel by how many of its samples fall inside.
 */
#include "tools/resgen/PictureShapes.h"

#include "tools/resgen/TextPainting.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

template <class Texel>
void eachTexel(Picture& picture, const Box& box, Texel texel) {
    // A box outside the picture, or one with no size, leaves an empty range. The callback gets
    // picture coordinates, so clipping does not shift a gradient or circle.
    const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.w, static_cast<int>(picture.width));
    const int y1 = std::min(box.y + box.h, static_cast<int>(picture.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) texel(picture.argb[static_cast<size_t>(y) * picture.width + x], x, y);
}

uint32_t lerpColour(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
        // Adding 0.5 rounds to nearest: halfway from 0 to 255 gives 128. t must stay within 0..1
        // or a channel could spill into its neighbour.
        out |= static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f) << shift;
    }
    return out;
}

// Coverage of the texels near the circle by the samples whose distance from
// the centre lies in [inner, outer).
void annulus(Picture& picture, float cx, float cy, float inner, float outer, uint32_t colour) {
    constexpr int kSamples = 4;
    // The spare texels make up for rounding down: centre 10.5 with radius 2 visits 7..13, while
    // the circle spans 8.5..12.5.
    const Box around{static_cast<int>(std::floor(cx - outer)) - 1, static_cast<int>(std::floor(cy - outer)) - 1,
                     static_cast<int>(2 * outer) + 3, static_cast<int>(2 * outer) + 3};
    eachTexel(picture, around, [&](uint32_t& texel, int x, int y) {
        int inside = 0;
        for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx) {
                const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
                const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples;
                const float d = std::hypot(px - cx, py - cy);
                // The half-open range gives a sample on a shared radius to only one of two
                // adjoining rings.
                inside += d >= inner && d < outer;
            }
        // 8 of 16 samples give weight 127, all 16 give 255.
        if (inside > 0) blendOver(texel, colour, static_cast<unsigned>(inside * 255 / (kSamples * kSamples)));
    });
}

}  // namespace

void setBox(Picture& picture, const Box& box, uint32_t colour) {
    eachTexel(picture, box, [&](uint32_t& texel, int, int) { texel = colour; });
}

void fillBox(Picture& picture, const Box& box, uint32_t colour) {
    eachTexel(picture, box, [&](uint32_t& texel, int, int) { blendOver(texel, colour, 255); });
}

void frameBox(Picture& picture, const Box& box, int thickness, uint32_t colour) {
    // Limits the border to half the box, so opposite sides never overlap: a 10 x 3 box with
    // thickness 4 gets 1.
    const int t = std::min({thickness, box.w / 2, box.h / 2});
    fillBox(picture, {box.x, box.y, box.w, t}, colour);
    fillBox(picture, {box.x, box.y + box.h - t, box.w, t}, colour);
    // The sides leave out the corner rows, so a translucent colour is blended only once per texel.
    fillBox(picture, {box.x, box.y + t, t, box.h - 2 * t}, colour);
    fillBox(picture, {box.x + box.w - t, box.y + t, t, box.h - 2 * t}, colour);
}

void gradientBox(Picture& picture, const Box& box, uint32_t top, uint32_t bottom) {
    eachTexel(picture, box, [&](uint32_t& texel, int, int y) {
        // Dividing by h - 1 makes the last row exactly bottom; a single row takes top instead of
        // dividing by zero.
        const float t = box.h > 1 ? static_cast<float>(y - box.y) / static_cast<float>(box.h - 1) : 0.0f;
        blendOver(texel, lerpColour(top, bottom, t), 255);
    });
}

void disc(Picture& picture, float cx, float cy, float radius, uint32_t colour) {
    // No distance is negative, so the inner bound of -1 excludes nothing and the disc is solid.
    annulus(picture, cx, cy, -1.0f, radius, colour);
}

void ring(Picture& picture, float cx, float cy, float inner, float outer, uint32_t colour) {
    annulus(picture, cx, cy, inner, outer, colour);
}

}  // namespace resgen
