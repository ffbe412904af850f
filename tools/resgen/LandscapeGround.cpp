// The painted ground of each landscape block: the kinds' pictures of the
// map-texture catalogue blended texel by texel by what covers the ground
// there (SampleGround). The cover is sampled every few units and blended
// between; each laid-over kind's edge is sharpened and broken up by noise in
// world units, so kinds meet in ragged, grainy edges rather than soft
// smears, and the same world point gives the same texel in either of two
// neighbouring blocks, which therefore meet without a seam.
#include "tools/resgen/MapTextures.h"

#include "tools/resgen/SampleBattlefield.h"

#include <algorithm>
#include <array>

namespace resgen {

namespace {

// The cover is sampled at this spacing (four texels at full size).
constexpr int kCoverSteps = 128;
constexpr float kCoverStep = kLandscapeBlockSize / kCoverSteps;

Colour unpacked(uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f};
}

GroundCover blended(const GroundCover& a, const GroundCover& b, float t) {
    auto lerp = [t](float p, float q) { return p + (q - p) * t; };
    return {lerp(a.meadow, b.meadow), lerp(a.dryGrass, b.dryGrass), lerp(a.woodland, b.woodland),
            lerp(a.earth, b.earth),   lerp(a.rock, b.rock),         lerp(a.gravel, b.gravel),
            lerp(a.mud, b.mud)};
}

// The kinds' weights at a texel: the grasses, then each laid-over kind by
// its amount, sharpened about one half and pushed about by the grain.
std::array<float, kGroundKinds> kindWeights(const GroundCover& cover, float grain) {
    std::array<float, kGroundKinds> w{};
    w[kGrassTexture] = 1.0f - cover.meadow - cover.dryGrass;
    w[kMeadowTexture] = cover.meadow;
    w[kDryGrassTexture] = cover.dryGrass;
    const std::pair<SampleFieldTexture, float> layers[] = {{kWoodTexture, cover.woodland},
                                                           {kEarthTexture, cover.earth},
                                                           {kRockTexture, cover.rock},
                                                           {kGravelTexture, cover.gravel},
                                                           {kMudTexture, cover.mud}};
    for (const auto& [kind, amount] : layers) {
        const float a = std::clamp((amount - 0.5f) * 2.5f + 0.5f + 0.45f * grain, 0.0f, 1.0f);
        if (a <= 0.0f) continue;
        for (float& weight : w) weight *= 1.0f - a;
        w[kind] += a;
    }
    return w;
}

}  // namespace

Picture landscapeGroundPicture(const SampleGround& ground, uint32_t bx, uint32_t bz) {
    const std::vector<MapTexturePicture>& kinds = mapTexturePictures();
    const float x0 = kLandscapeEdge + kLandscapeBlockSize * static_cast<float>(bx);
    const float z0 = kLandscapeEdge + kLandscapeBlockSize * static_cast<float>(bz);
    constexpr int kSide = kCoverSteps + 1;
    std::vector<GroundCover> covers(static_cast<size_t>(kSide) * kSide);  // rows of z
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i)
            covers[static_cast<size_t>(j) * kSide + i] = ground.at(x0 + kCoverStep * i, z0 + kCoverStep * j);
    }
    auto coverAt = [&](float x, float z) {
        const float fx = std::clamp((x - x0) / kCoverStep, 0.0f, kCoverSteps - 1e-3f);
        const float fz = std::clamp((z - z0) / kCoverStep, 0.0f, kCoverSteps - 1e-3f);
        const int i = static_cast<int>(fx), j = static_cast<int>(fz);
        const GroundCover* row = &covers[static_cast<size_t>(j) * kSide + i];
        return blended(blended(row[0], row[1], fx - i), blended(row[kSide], row[kSide + 1], fx - i), fz - j);
    };
    // At rotation 0 the block's texture runs with z across (columns) and
    // with x down (rows).
    Picture picture{kMapTextureSize, kMapTextureSize, std::vector<uint32_t>(kMapTextureSize * kMapTextureSize)};
    const float texel = kLandscapeBlockSize / static_cast<float>(kMapTextureSize);
    for (uint32_t row = 0; row < kMapTextureSize; ++row) {
        const float x = x0 + texel * (static_cast<float>(row) + 0.5f);
        for (uint32_t column = 0; column < kMapTextureSize; ++column) {
            const float z = z0 + texel * (static_cast<float>(column) + 0.5f);
            const std::array<float, kGroundKinds> w = kindWeights(coverAt(x, z), fieldNoise(x, z, 256, 3, 401));
            const size_t at = static_cast<size_t>(row) * kMapTextureSize + column;
            Colour c;
            for (uint32_t k = 0; k < kGroundKinds; ++k) {
                if (w[k] <= 0.0f) continue;
                const Colour kind = unpacked(kinds[k].picture.argb[at]);
                c = {c.r + w[k] * kind.r, c.g + w[k] * kind.g, c.b + w[k] * kind.b};
            }
            picture.argb[at] = opaqueWord(c);
        }
    }
    return picture;
}

}  // namespace resgen
