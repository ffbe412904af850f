// The battlefield's painted ground as resgen writes it: the catalogue in
// index order, each kind and each landscape block's ground at three sizes as
// DXT1 files with their whole mip chains, kind pictures that tile without a
// seam, show detail and differ from kind to kind, block grounds that paint
// the field's cover and meet without a seam, and the road's track.
#include "tools/resgen/MapTextures.h"
#include "tools/resgen/SampleBattlefield.h"

#include "platform/d3dx9/image_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace resgen;
using namespace platform::d3dx;

namespace {

float luminance(uint32_t c) {
    return 0.3f * static_cast<float>(c >> 16 & 255) + 0.59f * static_cast<float>(c >> 8 & 255) +
           0.11f * static_cast<float>(c & 255);
}

float texel(const Picture& p, uint32_t x, uint32_t y) {
    return luminance(p.argb[static_cast<size_t>(y % p.height) * p.width + x % p.width]);
}

// The mean luminance step from column x to the next (wrapping), and from row
// y to the next.
float columnStep(const Picture& p, uint32_t x) {
    float sum = 0;
    for (uint32_t y = 0; y < p.height; ++y) sum += std::fabs(texel(p, x, y) - texel(p, x + 1, y));
    return sum / static_cast<float>(p.height);
}
float rowStep(const Picture& p, uint32_t y) {
    float sum = 0;
    for (uint32_t x = 0; x < p.width; ++x) sum += std::fabs(texel(p, x, y) - texel(p, x, y + 1));
    return sum / static_cast<float>(p.width);
}

std::map<std::string, std::string> filesByName() {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : mapTextureFiles()) files[name] = bytes;
    return files;
}

}  // namespace

TEST(MapTextureGenerator, EveryKindAndBlockGroundComesAtThreeSizesAsDxt1WithItsWholeMipChain) {
    const std::map<std::string, std::string> files = filesByName();
    const std::string folder = "Resource\\field\\maptex\\";
    std::vector<std::string> names;
    for (const MapTexturePicture& kind : mapTexturePictures()) names.push_back(kind.name);
    ASSERT_EQ(names.size(), kGroundKinds);
    for (uint32_t bx = 0; bx < kLandscapeBlocks; ++bx) {
        for (uint32_t bz = 0; bz < kLandscapeBlocks; ++bz) {
            ASSERT_EQ(names.size(), landscapeGroundTexture(bx, bz));
            names.push_back(landscapeGroundName(bx, bz));
        }
    }
    std::string catalogue;
    for (const std::string& name : names) {
        catalogue += name + "\r\n";
        for (const auto& [prefix, side] : {std::pair{"", kMapTextureSize}, {"M_", kMapTextureSize / 2},
                                           {"L_", kMapTextureSize / 4}}) {
            SCOPED_TRACE(prefix + name);
            ASSERT_EQ(files.count(folder + prefix + name), 1u);
            const std::string& file = files.at(folder + prefix + name);
            Image image;
            ASSERT_TRUE(decodeImage({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, image));
            EXPECT_EQ(image.info.format, fmt::DXT1);
            EXPECT_EQ(image.info.width, side);
            EXPECT_EQ(image.info.height, side);
            EXPECT_EQ(image.levels.size(), static_cast<size_t>(std::log2(side)) + 1);
        }
    }
    // The catalogue lists the kinds, then the blocks' grounds, in index
    // order, after its comment.
    const std::string& written = files.at(folder + "catalog.txt");
    EXPECT_EQ(written.substr(written.find('\n') + 1), catalogue);
    EXPECT_EQ(files.count("Resource\\field\\road\\road.dds"), 1u);
}

// A seam shows as a step across the picture's edge larger than the steps
// inside it; detail as steps at all; kinds as their own mean colours.
TEST(MapTextureGenerator, PicturesTileWithoutASeamShowDetailAndDifferByKind) {
    std::vector<float> means;
    for (const MapTexturePicture& kind : mapTexturePictures()) {
        SCOPED_TRACE(kind.name);
        const Picture& p = kind.picture;
        float mean = 0;
        for (uint32_t c : p.argb) mean += luminance(c) / static_cast<float>(p.argb.size());
        means.push_back(mean);
        float inside = 0;
        for (uint32_t i = 100; i < 110; ++i) inside += (columnStep(p, i) + rowStep(p, i)) / 20.0f;
        EXPECT_GT(inside, 0.025f * mean) << "no detail";
        EXPECT_LT(columnStep(p, p.width - 1), 1.5f * inside + 1.0f) << "a seam between right and left";
        EXPECT_LT(rowStep(p, p.height - 1), 1.5f * inside + 1.0f) << "a seam between bottom and top";
    }
    // The four kinds of the sample field's blocks tell apart by brightness or hue.
    const Picture& grass = mapTexturePictures()[0].picture;
    const Picture& wood = mapTexturePictures()[3].picture;
    EXPECT_GT(std::fabs(means[0] - means[3]), 8.0f);
    EXPECT_GT(std::fabs(means[1] - means[2]), 8.0f);
    EXPECT_NE(grass.argb, wood.argb);
    // The road: ruts darker than the track beside them, along its whole length.
    const Picture& road = roadPicture();
    const auto rowMean = [&](float v) {
        float sum = 0;
        const auto y = static_cast<uint32_t>(v * static_cast<float>(road.height));
        for (uint32_t x = 0; x < road.width; ++x) sum += texel(road, x, y);
        return sum / static_cast<float>(road.width);
    };
    EXPECT_LT(rowMean(0.3f), rowMean(0.4f) - 5.0f);
    EXPECT_LT(rowMean(0.7f), rowMean(0.6f) - 5.0f);
}

// Each landscape block's ground is its cover painted with the kinds: where
// the river's bed is wholly mud the block shows the mud picture's own texels,
// rows running along x and columns along z as the block lays its texture at
// rotation 0 (the same texel seen transposed would lie on dry ground); and
// two neighbouring blocks meet with no more change across their shared edge
// than between two columns inside either.
TEST(MapTextureGenerator, LandscapeGroundsPaintTheirCoverAndMeetWithoutASeam) {
    const SampleGround ground(sampleBattlefield());
    const Picture south = landscapeGroundPicture(ground, 3, 1);  // x -320..0, z -960..-640: the river
    const Picture north = landscapeGroundPicture(ground, 3, 2);  // z -640..-320: its north bank
    const Picture& mud = mapTexturePictures()[kMudTexture].picture;
    const float step = kLandscapeBlockSize / static_cast<float>(kMapTextureSize);
    const float x0 = kLandscapeEdge + 3 * kLandscapeBlockSize, z0 = kLandscapeEdge + kLandscapeBlockSize;
    int checked = 0;
    for (uint32_t row = 8; row < kMapTextureSize; row += 16) {
        for (uint32_t column = 8; column < kMapTextureSize; column += 16) {
            const float along = step * (static_cast<float>(row) + 0.5f), across = step * (static_cast<float>(column) + 0.5f);
            if (ground.at(x0 + along, z0 + across).mud < 0.999f || ground.at(x0 + across, z0 + along).mud > 0.001f) continue;
            const size_t at = static_cast<size_t>(row) * kMapTextureSize + column;
            EXPECT_NEAR(luminance(south.argb[at]), luminance(mud.argb[at]), 2.0f) << row << "," << column;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
    float edge = 0, inside = 0;
    for (uint32_t row = 0; row < kMapTextureSize; ++row) {
        edge += std::fabs(texel(south, kMapTextureSize - 1, row) - texel(north, 0, row));
        inside += std::fabs(texel(north, 0, row) - texel(north, 1, row)) +
                  std::fabs(texel(south, kMapTextureSize - 2, row) - texel(south, kMapTextureSize - 1, row));
    }
    EXPECT_LT(edge, 0.75f * inside + kMapTextureSize);
}

// The cover follows the land: mud down in the river's bed, gravel over the
// ford, earth in the village, woodland in a wood, rock on the river's
// steepest banks, and bare grass on the open ground where the battle is fought.
TEST(MapTextureGenerator, TheGroundCoverFollowsTheLand) {
    const SampleGround ground(sampleBattlefield());
    EXPECT_GT(ground.at(0.0f, -700.0f).mud, 0.95f);
    const GroundCover ford = ground.at(330.0f, sampleRiverZ(330.0f));
    EXPECT_GT(ford.gravel, 0.5f);
    EXPECT_LT(ford.mud, 0.5f);
    EXPECT_GT(ground.at(720.0f, 610.0f).earth, 0.4f);
    EXPECT_GT(ground.at(-1000.0f, 950.0f).woodland, 0.95f);
    float rock = 0;
    for (float x = -1200.0f; x <= 1200.0f; x += 100.0f) {
        const float river = sampleRiverZ(x);
        for (float z = river - 300.0f; z < river + 300.0f; z += 4.0f) rock = std::max(rock, ground.at(x, z).rock);
    }
    EXPECT_GT(rock, 0.5f);
    for (const auto& [x, z] : {std::pair{-50.0f, 30.0f}, {0.0f, 300.0f}, {0.0f, -300.0f}, {200.0f, 0.0f}}) {
        const GroundCover open = ground.at(x, z);
        EXPECT_LT(open.woodland + open.earth + open.rock + open.gravel + open.mud, 0.05f) << x << "," << z;
    }
}
