// The sample data's image writers read back through the texture loader's own
// decoders: sizes, levels, formats and texels.
#include "tools/resgen/ImageWriter.h"
#include "tools/resgen/LayoutWriter.h"

#include "platform/d3dx9/image_data.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace resgen;
using namespace platform::d3dx;

namespace {

// 8 x 4: left half opaque red, right half half-transparent blue.
Picture halves() {
    Picture p{8, 4, {}};
    for (uint32_t i = 0; i < 32; ++i) p.argb.push_back(i % 8 < 4 ? 0xFFFF0000u : 0x800000FFu);
    return p;
}

Image decoded(const std::string& file) {
    Image image;
    EXPECT_TRUE(decodeImage({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, image));
    return image;
}

bool close(uint32_t a, uint32_t b, int tolerance) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(static_cast<int>(a >> s & 0xFF) - static_cast<int>(b >> s & 0xFF)) > tolerance) return false;
    return true;
}

TEST(ImageWriter, BmpFilesReadBack) {
    const Picture p = halves();
    const Image with = decoded(bmpImage(p, true));
    EXPECT_EQ(with.info.fileFormat, iffBmp);
    EXPECT_EQ(with.levels[0].argb.size(), 32u);
    const Image without = decoded(bmpImage(p, false));
    EXPECT_EQ(without.info.format, fmt::R8G8B8);
    EXPECT_EQ(without.levels[0].argb[7], 0xFF0000FFu);  // alpha dropped
}

TEST(ImageWriter, JpegFilesReadBackOpaqueAndClose) {
    // 16 x 16 blocks of one colour each survive the compression closely.
    Picture p{32, 16, {}};
    for (uint32_t i = 0; i < 32 * 16; ++i) p.argb.push_back(i % 32 < 16 ? 0x80C04020u : 0xFF2050A0u);
    const std::string file = jpgImage(p, 92);
    EXPECT_EQ(file, jpgImage(p, 92));  // the same bytes every run
    const Image image = decoded(file);
    EXPECT_EQ(image.info.fileFormat, iffJpg);
    ASSERT_EQ(image.levels[0].argb.size(), 32u * 16);
    EXPECT_TRUE(close(image.levels[0].argb[8 * 32 + 4], 0xFFC04020u, 6));  // alpha dropped
    EXPECT_TRUE(close(image.levels[0].argb[8 * 32 + 28], 0xFF2050A0u, 6));
}

TEST(ImageWriter, DdsFilesReadBackWithTheirLevels) {
    const Picture p = halves();
    const struct {
        DdsFormat format;
        uint32_t d3dFormat;
        int tolerance;
        bool alpha;
    } cases[] = {{DdsFormat::argb, fmt::A8R8G8B8, 0, true},
                 {DdsFormat::dxt1, fmt::DXT1, 8, false},
                 {DdsFormat::dxt5, fmt::DXT5, 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d3dFormat);
        const Image image = decoded(ddsImage(p, c.format, 10));  // more than the chain holds
        EXPECT_EQ(image.info.format, c.d3dFormat);
        ASSERT_EQ(image.info.mipLevels, 4u);  // 8x4, 4x2, 2x1, 1x1
        ASSERT_EQ(image.levels.size(), 4u);
        EXPECT_EQ(image.levels[3].width, 1u);
        EXPECT_EQ(image.levels[3].height, 1u);
        const uint32_t blue = c.alpha ? 0x800000FFu : 0xFF0000FFu;
        EXPECT_TRUE(close(image.levels[0].argb[0], 0xFFFF0000u, c.tolerance));
        EXPECT_TRUE(close(image.levels[0].argb[31], blue, c.tolerance));
        EXPECT_TRUE(close(image.levels[1].argb[0], 0xFFFF0000u, c.tolerance));  // the box filter keeps halves apart
        EXPECT_TRUE(close(image.levels[1].argb[3], blue, c.tolerance));
    }
    EXPECT_EQ(decoded(ddsImage(p, DdsFormat::argb)).levels.size(), 1u);
}

}  // namespace

TEST(ImageWriter, LayoutAtlasesKeepTheirAlphaOnlyAsDds) {
    const Layout dds = parseLayout("atlas a.dds 4 2\npaint 0 0 2 2 80FF0000\n");
    const Image kept = decoded(atlasFile(dds));
    EXPECT_EQ(kept.info.format, fmt::A8R8G8B8);
    EXPECT_EQ(kept.levels[0].argb[0], 0x80FF0000u);
    EXPECT_EQ(kept.levels[0].argb[3], 0u);  // unpainted: transparent
    Layout bmp = dds;
    bmp.atlasName = "a.bmp";
    EXPECT_EQ(decoded(atlasFile(bmp)).info.format, fmt::X8R8G8B8);  // read without its alpha
}
