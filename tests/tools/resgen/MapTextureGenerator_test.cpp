// The battlefield's painted ground as resgen writes it: the catalogue in
// index order, each kind at three sizes as DXT1 files with their whole mip
// chains, pictures that tile without a seam, show detail and differ from kind
// to kind, and the road's track.
#include "tools/resgen/MapTextures.h"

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

TEST(MapTextureGenerator, EveryKindComesAtThreeSizesAsDxt1WithItsWholeMipChain) {
    const std::map<std::string, std::string> files = filesByName();
    const std::string folder = "Resource\\field\\maptex\\";
    std::string catalogue;
    for (const MapTexturePicture& kind : mapTexturePictures()) {
        catalogue += kind.name + "\r\n";
        for (const auto& [prefix, side] : {std::pair{"", kMapTextureSize}, {"M_", kMapTextureSize / 2},
                                           {"L_", kMapTextureSize / 4}}) {
            SCOPED_TRACE(prefix + kind.name);
            ASSERT_EQ(files.count(folder + prefix + kind.name), 1u);
            const std::string& file = files.at(folder + prefix + kind.name);
            Image image;
            ASSERT_TRUE(decodeImage({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, image));
            EXPECT_EQ(image.info.format, fmt::DXT1);
            EXPECT_EQ(image.info.width, side);
            EXPECT_EQ(image.info.height, side);
            EXPECT_EQ(image.levels.size(), static_cast<size_t>(std::log2(side)) + 1);
        }
    }
    // The catalogue lists the kinds in index order, after its comment.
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
