// Image files decoded from memory: every kind the loaders read, checked texel
// by texel, and damaged files that must fail cleanly.
#include "platform/d3dx9/dxt_blocks.h"
#include "platform/d3dx9/image_data.h"
#include "platform/d3dx9/image_ops.h"
#include "ImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

using namespace platform::d3dx;
using namespace imagefiles;

namespace {

// When alpha is false, the flag and the alpha mask go but the texels keep their alpha bytes. The
// X8R8G8B8 case passes translucent, whose first texel is 0x80FF0000, and expects 0xFFFF0000, so
// the reader has to ignore those bytes and fill in 0xFF.
Bytes ddsArgb(const std::vector<uint32_t>& px, bool alpha) {
    Bytes f = ddsHeader(2, 2, 1, 0x40 | (alpha ? 1 : 0), 0, 32, 0xFF0000, 0xFF00, 0xFF, alpha ? 0xFF000000 : 0);
    for (uint32_t c : px) put32(f, c);
    return f;
}

// Each channel is either zero or full: 31 of 31 and 63 of 63 both widen to 255. The result can
// therefore be compared exactly with opaque. A row is 2 x 2 = 4 bytes, so no padding arises.
Bytes dds565() {
    Bytes f = ddsHeader(2, 2, 1, 0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0);
    for (uint32_t c : {0xF800u, 0x7E0u, 0x1Fu, 0xFFFFu}) put16(f, c);
    return f;
}

// One 4 x 4 block: colour 0 red, colour 1 blue; row y uses index y in every texel.
Bytes colourBlock(bool threeColour) {
    Bytes b;
    // DXT1 picks its mode by comparing the two endpoints as 16-bit numbers. 0xF800 > 0x001F gives
    // four colours; the swapped order gives three colours plus transparent black, and then index 0
    // is blue and index 1 is red.
    put16(b, threeColour ? 0x001F : 0xF800);
    put16(b, threeColour ? 0xF800 : 0x001F);
    // A byte holds the four 2-bit indices of one row, so 0x55 is 01 01 01 01 and gives index 1 to
    // the whole row.
    for (uint8_t row : {0x00, 0x55, 0xAA, 0xFF}) b.push_back(row);
    return b;
}

// Flag 0x4 says that the FourCC names the format, so bit count and masks stay zero. The header is
// fixed at 4 x 4, so block must be exactly one block: 8 bytes for DXT1, 16 for DXT3 and DXT5.
Bytes ddsDxt(uint32_t format, const Bytes& block) {
    Bytes f = ddsHeader(4, 4, 1, 0x4, format, 0, 0, 0, 0, 0);
    f.insert(f.end(), block.begin(), block.end());
    return f;
}

// The 8 alpha bytes come before the 8 colour bytes. A row takes two bytes, four bits a texel, and
// a nibble widens by repetition: 5 becomes 0x55.
Bytes dxt3Block() {
    Bytes b;
    // Alpha nibbles per row: 0, 5, 10, 15 -> 0x00, 0x55, 0xAA, 0xFF.
    for (uint8_t n : {0x0, 0x5, 0xA, 0xF}) {
        b.push_back(static_cast<uint8_t>(n | n << 4));
        b.push_back(static_cast<uint8_t>(n | n << 4));
    }
    Bytes c = colourBlock(false);
    b.insert(b.end(), c.begin(), c.end());
    return b;
}

// Layout: two alpha endpoints, 48 bits of 3-bit codes, then the colour block. Since 255 > 0, the
// codes select among eight values, and code 7 is (1 * 255 + 6 * 0) / 7 = 36, the alpha that the
// DXT5 case expects in its last two rows.
Bytes dxt5Block() {
    Bytes b = {255, 0};
    // Alpha index per texel: row 0 code 0 (255), row 1 code 1 (0), rows 2-3 code 7 (1/7 between).
    uint64_t bits = 0;
    // Texel i has its code at bit 3 * i, so texel 4 starts at bit 12. The sixteen codes need 48
    // bits, hence the cast to 64 bits before the shift.
    for (int i = 0; i < 16; ++i) bits |= static_cast<uint64_t>(i < 4 ? 0 : i < 8 ? 1 : 7) << (3 * i);
    for (int i = 0; i < 6; ++i) b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    Bytes c = colourBlock(false);
    b.insert(b.end(), c.begin(), c.end());
    return b;
}

// Rows of a block decoded from colourBlock: red, blue, 2/3 red, 1/3 red (4-colour mode).
std::vector<uint32_t> blockTexels(const std::array<uint32_t, 4>& rows, const std::array<uint32_t, 4>& alphas) {
    // Texels go out row by row. The top byte of each colour is masked off and replaced by that
    // row's alpha, so callers can give colours as plain RGB.
    std::vector<uint32_t> t;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t.push_back((rows[y] & 0xFFFFFF) | alphas[y] << 24);
    return t;
}
// Entries 2 and 3 are the mixes of red and blue by thirds: 255 * 2 / 3 = 170 = 0xAA and 255 / 3 =
// 85 = 0x55.
const std::array<uint32_t, 4> fourColours = {0xFF0000, 0x0000FF, 0xAA0055, 0x5500AA};

// Builds a 2 x 2 BMP of 24 or 32 bits. Pass alphaMask only together with compression 3: the masks
// are written just for that value, while the header then gets 6, the kind that carries four masks
// instead of three.
Bytes bmp(int bits, bool topDown, uint32_t compression = 0, bool alphaMask = false) {
    // BMP rows are padded to a multiple of 4 bytes. At 24 bits a row has 6 bytes and (6 + 3) / 4 *
    // 4 = 8; at 32 bits it has 8 and stays 8.
    const uint32_t stride = (2 * bits / 8 + 3) / 4 * 4;
    const uint32_t masks = compression == 3 ? (alphaMask ? 16 : 12) : 0;
    const uint32_t offset = 14 + 40 + masks;
    Bytes f;
    put16(f, 0x4D42);
    put32(f, offset + stride * 2);
    put32(f, 0);
    put32(f, offset);
    put32(f, 40);
    put32(f, 2);
    // A negative height marks rows stored top first; the cast stores -2 in two's complement.
    put32(f, topDown ? static_cast<uint32_t>(-2) : 2);
    put16(f, 1);
    put16(f, static_cast<uint32_t>(bits));
    put32(f, alphaMask ? 6 : compression);
    for (int i = 0; i < 5; ++i) put32(f, 0);
    if (masks) {
        for (uint32_t m : {0xFF0000u, 0xFF00u, 0xFFu}) put32(f, m);
        if (alphaMask) put32(f, 0xFF000000u);
    }
    const std::vector<uint32_t>& px = alphaMask ? translucent : opaque;
    for (int row = 0; row < 2; ++row) {
        // Bottom-up files begin with the last picture row, so file row 0 holds y = 1.
        const int y = topDown ? row : 1 - row;
        const size_t start = f.size();
        for (int x = 0; x < 2; ++x) {
            const uint32_t c = px[y * 2 + x];
            // Low byte first turns 0xAARRGGBB into the order B, G, R and, at 32 bits, A.
            for (int i = 0; i < bits / 8; ++i) f.push_back(static_cast<uint8_t>(c >> (8 * i)));
        }
        f.resize(start + stride, 0);
    }
    return f;
}

// A palette of four 4-byte entries sits between the headers and the pixels, so the pixels start at
// 14 + 40 + 16 = 70. The count of 4 lies at byte 46, which the "palette too long" entry below
// overwrites.
Bytes bmp8() {
    Bytes f;
    put16(f, 0x4D42);
    put32(f, 14 + 40 + 16 + 8);
    put32(f, 0);
    put32(f, 14 + 40 + 16);
    put32(f, 40);
    put32(f, 2);
    put32(f, 2);
    put16(f, 1);
    put16(f, 8);
    put32(f, 0);
    put32(f, 0);
    put32(f, 0);
    put32(f, 0);
    put32(f, 4);  // colours used
    put32(f, 0);
    // The fourth byte of a palette entry is left zero, yet the expected texels are opaque: the
    // reader must not take that byte as alpha.
    for (uint32_t c : opaque) put32(f, c & 0xFFFFFF);
    for (uint8_t row : {2, 3, 0, 0, 0, 1, 0, 0}) f.push_back(row);  // bottom row first, padded to 4
    return f;
}

// Type 2 is uncompressed true colour, without ID or colour map. The low bits of the descriptor
// byte give the number of alpha bits, 8 or 0. TGA rows are not padded, so at 24 bits the pixels
// take 2 * 2 * 3 = 12 bytes.
Bytes tga(bool alpha) {
    Bytes f = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(f, 2);
    put16(f, 2);
    f.push_back(alpha ? 32 : 24);
    f.push_back(0x20 | (alpha ? 8 : 0));  // top-left origin
    for (uint32_t c : alpha ? translucent : opaque)
        for (int i = 0; i < (alpha ? 4 : 3); ++i) f.push_back(static_cast<uint8_t>(c >> (8 * i)));
    return f;
}

// Write callback for stb. A file may arrive in several pieces, so each is added to the end of the
// Bytes that context points to.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// stb wants the bytes as R, G, B and A, while the texels are 0xAARRGGBB numbers: 0x80FF0000
// becomes FF 00 00 80. With comps 3 the alpha is dropped.
std::vector<uint8_t> rgbaOf(const std::vector<uint32_t>& px, int comps) {
    std::vector<uint8_t> out;
    for (uint32_t c : px) {
        out.push_back(static_cast<uint8_t>(c >> 16));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c));
        if (comps == 4) out.push_back(static_cast<uint8_t>(c >> 24));
    }
    return out;
}

Bytes png(bool alpha) {
    Bytes f;
    const int comps = alpha ? 4 : 3;
    const auto rgba = rgbaOf(alpha ? translucent : opaque, comps);
    // The last argument is the row step in bytes, 2 * comps, because rgbaOf leaves no gap between
    // rows.
    stbi_write_png_to_func(appendBytes, &f, 2, 2, comps, rgba.data(), 2 * comps);
    return f;
}

// JPG is lossy: a flat 8 x 8 grey survives within a step or two.
Bytes jpg() {
    Bytes f;
    const std::vector<uint8_t> grey(8 * 8 * 3, 0x80);
    stbi_write_jpg_to_func(appendBytes, &f, 8, 8, 3, grey.data(), 100);
    return f;
}

// One row of the table that two tests share. The format is what the reader reports, which need not
// be the file's own layout: a 24-bit TGA reports X8R8G8B8, while a 24-bit BMP reports R8G8B8. The
// texels are ARGB whatever the format.
struct Case {
    const char* name;
    std::function<Bytes()> make;
    uint32_t width, height, format, fileFormat;
    std::vector<uint32_t> texels;  // empty: checked by the case's own test
};

// The table copies opaque and translucent while static objects are initialised, so both must be
// defined above it. The files themselves are built only when a test calls make.
const Case cases[] = {
    {"dds A8R8G8B8", [] { return ddsArgb(translucent, true); }, 2, 2, fmt::A8R8G8B8, iffDds, translucent},
    {"dds X8R8G8B8", [] { return ddsArgb(translucent, false); }, 2, 2, fmt::X8R8G8B8, iffDds, opaque},
    {"dds R5G6B5", dds565, 2, 2, fmt::R5G6B5, iffDds, opaque},
    {"dds DXT1", [] { return ddsDxt(fmt::DXT1, colourBlock(false)); }, 4, 4, fmt::DXT1, iffDds,
     blockTexels(fourColours, {255, 255, 255, 255})},
    {"dds DXT1 three colours", [] { return ddsDxt(fmt::DXT1, colourBlock(true)); }, 4, 4, fmt::DXT1, iffDds,
     [] {
         // The endpoints are swapped here, so the rows run blue, red, their average and
         // transparent black. The average truncates: 255 / 2 = 127 = 0x7F.
         auto t = blockTexels({0x0000FF, 0xFF0000, 0x7F007F, 0}, {255, 255, 255, 0});
         return t;
     }()},
    {"dds DXT3", [] { return ddsDxt(fmt::DXT3, dxt3Block()); }, 4, 4, fmt::DXT3, iffDds,
     blockTexels(fourColours, {0x00, 0x55, 0xAA, 0xFF})},
    {"dds DXT5", [] { return ddsDxt(fmt::DXT5, dxt5Block()); }, 4, 4, fmt::DXT5, iffDds,
     blockTexels(fourColours, {255, 0, 36, 36})},
    {"bmp 24 bottom-up", [] { return bmp(24, false); }, 2, 2, fmt::R8G8B8, iffBmp, opaque},
    {"bmp 24 top-down", [] { return bmp(24, true); }, 2, 2, fmt::R8G8B8, iffBmp, opaque},
    {"bmp 32", [] { return bmp(32, false); }, 2, 2, fmt::X8R8G8B8, iffBmp, opaque},
    {"bmp 32 alpha bit fields", [] { return bmp(32, false, 3, true); }, 2, 2, fmt::A8R8G8B8, iffBmp, translucent},
    {"bmp 8 palette", bmp8, 2, 2, fmt::P8, iffBmp, opaque},
    {"tga 24", [] { return tga(false); }, 2, 2, fmt::X8R8G8B8, iffTga, opaque},
    {"tga 32", [] { return tga(true); }, 2, 2, fmt::A8R8G8B8, iffTga, translucent},
    {"png 24", [] { return png(false); }, 2, 2, fmt::X8R8G8B8, iffPng, opaque},
    {"png 32", [] { return png(true); }, 2, 2, fmt::A8R8G8B8, iffPng, translucent},
    {"jpg", jpg, 8, 8, fmt::X8R8G8B8, iffJpg, {}},
};

}  // namespace

TEST(ImageFiles, EachKindDecodesToItsTexels) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.make();
        ImageInfo info;
        // The header is read on its own first, then the file is decoded in full, so both entry
        // points are checked on the same bytes. A failure ends the test, since the fields below
        // would mean nothing.
        ASSERT_TRUE(readImageInfo(file, info));
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.fileFormat, c.fileFormat);
        EXPECT_EQ(info.mipLevels, 1u);
        Image image;
        ASSERT_TRUE(decodeImage(file, image));
        ASSERT_EQ(image.levels.size(), 1u);
        ASSERT_EQ(image.levels[0].argb.size(), size_t{c.width} * c.height);
        if (!c.texels.empty()) {
            EXPECT_EQ(image.levels[0].argb, c.texels);
        } else {
            for (uint32_t t : image.levels[0].argb) {
                EXPECT_EQ(t >> 24, 0xFFu);
                // Shifts 0, 8 and 16 visit blue, green and red; alpha is checked apart because it
                // must be exactly 0xFF.
                for (int shift = 0; shift < 24; shift += 8) EXPECT_NEAR(int(t >> shift & 0xFF), 0x80, 2);
            }
        }
        // A DXT level carries its compressed blocks beside the decoded texels; for the other
        // formats blocks must stay empty.
        EXPECT_EQ(image.levels[0].blocks.empty(), !fmt::isDxt(c.format));
    }
}

TEST(ImageFiles, DdsKeepsItsMipLevelsAndBlocks) {
    // 8 x 8 DXT1 with 4 levels (8, 4, 2, 1): blocks of 32, 8, 8 and 8 bytes.
    Bytes f = ddsHeader(8, 8, 4, 0x4, fmt::DXT1, 0, 0, 0, 0, 0);
    const Bytes block = colourBlock(false);
    // 8 x 8 needs four blocks and each of the three smaller levels one, so 7 * 8 = 56 bytes follow
    // the header.
    for (int i = 0; i < 4 + 3; ++i) f.insert(f.end(), block.begin(), block.end());
    Image image;
    ASSERT_TRUE(decodeImage(f, image));
    EXPECT_EQ(image.info.mipLevels, 4u);
    ASSERT_EQ(image.levels.size(), 4u);
    const uint32_t sides[] = {8, 4, 2, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(image.levels[i].width, sides[i]);
        // Sides below 4 still occupy a whole block, so the 2 x 2 and 1 x 1 levels are 8 bytes
        // each.
        EXPECT_EQ(image.levels[i].blocks.size(), dxtLevelBytes(fmt::DXT1, sides[i], sides[i]));
    }
    // A 1 x 1 level shows only the top-left texel of its block, which has index 0: red.
    EXPECT_EQ(image.levels[3].argb, std::vector<uint32_t>{0xFFFF0000});
    f.pop_back();  // the last level is now one byte short
    EXPECT_FALSE(decodeImage(f, image));
    ImageInfo info;
    // Reading just the header must fail too, so it has to check that the data of all the levels is
    // there.
    EXPECT_FALSE(readImageInfo(f, info));
}

TEST(ImageFiles, TruncatedAndLyingFilesFail) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.make();
        // Every prefix that cuts into the pixels fails (a PNG without its
        // closing 12-byte IEND chunk still holds the whole image).
        const size_t cutFrom = file.size() - (c.fileFormat == iffPng ? 12 : 0);
        // The loop stops short of the whole file. For kinds other than PNG the longest prefix
        // lacks a single byte and must still be refused, also for the JPG.
        for (size_t n = 0; n < cutFrom; ++n) {
            const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
            Image image;
            EXPECT_FALSE(decodeImage(cut, image)) << n << " bytes";
        }
    }
    struct Lie {
        const char* name;
        Bytes file;
    };
    // Overwrites four bytes of a file taken by value, so calls can be nested to change two fields.
    // There is no bounds check: at + 4 must not pass the end. The bytes go in machine order, which
    // agrees with put32 on little-endian machines.
    auto withU32 = [](Bytes f, size_t at, uint32_t v) {
        std::memcpy(f.data() + at, &v, 4);
        return f;
    };
    // DDS offsets used here: 8 flags, 12 height, 16 width, 28 mip count, 84 FourCC, 112 second
    // caps word. BMP: 10 pixel offset, 22 height, 30 compression, 46 colours used. Two heights aim
    // at arithmetic: 0x40000000 rows of 8 bytes make 2^33, which is 0 in 32 bits, and 0x80000000
    // has no positive counterpart as a signed 32-bit number.
    const Lie lies[] = {
        {"dds huge width", withU32(ddsArgb(opaque, true), 16, 0x7FFFFFFF)},
        {"dds zero height", withU32(ddsArgb(opaque, true), 12, 0)},
        {"dds more mips than sides allow", withU32(withU32(ddsArgb(opaque, true), 8, 0x21007), 28, 40)},
        {"dds unknown fourcc", withU32(ddsDxt(fmt::DXT1, colourBlock(false)), 84, fmt::fourcc('A', 'T', 'I', '2'))},
        {"dds cube map", withU32(ddsArgb(opaque, true), 112, 0x200)},
        {"bmp pixel offset past the end", withU32(bmp(24, false), 10, 0xFFFFFF00)},
        {"bmp huge height", withU32(bmp(24, false), 22, 0x40000000)},
        {"bmp most negative height", withU32(bmp(24, false), 22, 0x80000000)},
        {"bmp rle", withU32(bmp(24, false), 30, 1)},
        {"bmp palette too long", withU32(bmp8(), 46, 100000)},
        {"unknown kind", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"empty", Bytes{}},
    };
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.name);
        Image image;
        EXPECT_FALSE(decodeImage(lie.file, image));
    }
}

TEST(ImageFiles, BmpWriterRoundTrips) {
    // 3 x 2 makes the 24-bit rows need padding.
    const std::vector<uint32_t> px = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
    for (bool alpha : {false, true}) {
        const Bytes file = writeBmp(3, 2, px, alpha);
        // 54 bytes of headers, then two rows: 3 * 4 = 12 bytes each with alpha, or 9 bytes padded
        // to 12 without. Both files come to 78 bytes.
        EXPECT_EQ(file.size(), 54u + (alpha ? 24u : 2u * 12u));
        Image image;
        ASSERT_TRUE(decodeImage(file, image));
        // The 32-bit file reads back as X8R8G8B8, so its alpha is not kept as such. The texels
        // match in both runs because they are all opaque.
        EXPECT_EQ(image.info.format, alpha ? fmt::X8R8G8B8 : fmt::R8G8B8);
        EXPECT_EQ(image.levels[0].argb, px);
    }
}

TEST(ImageOps, ColourKeyTurnsOnlyTheKeyTransparent) {
    Image image;
    ASSERT_TRUE(decodeImage(bmp(24, false), image));
    // Works in place and compares all 32 bits. A match becomes 0, so the colour is cleared along
    // with the alpha.
    applyColourKey(image.levels[0].argb, 0xFF00FF00);
    EXPECT_EQ(image.levels[0].argb, (std::vector<uint32_t>{0xFFFF0000, 0, 0xFF0000FF, 0xFFFFFFFF}));
    // The key's alpha counts: an opaque image never matches a key of alpha 0.
    applyColourKey(image.levels[0].argb, 0x00FF0000);
    EXPECT_EQ(image.levels[0].argb[0], 0xFFFF0000);
}

TEST(ImageOps, SizeAndLevelRules) {
    // Default rounds up to a power of two, 100 to 128, and 0 acts alike on 64, which already is
    // one. A side given outright, such as 48, is kept without rounding.
    EXPECT_EQ(textureSide(sizeDefault, 100), 128u);
    EXPECT_EQ(textureSide(0, 64), 64u);
    EXPECT_EQ(textureSide(sizeDefaultNonPow2, 100), 100u);
    EXPECT_EQ(textureSide(sizeFromFile, 100), 100u);
    EXPECT_EQ(textureSide(48, 100), 48u);
    // 0 and sizeDefault ask for the full chain, counted on the longer side: 256 down to 1 is 9
    // levels. The last argument is the file's own count and matters for sizeFromFile. A request of
    // 20 is cut to the 4 levels that 8 x 8 can have.
    EXPECT_EQ(textureLevels(0, 256, 64, 1), 9u);
    EXPECT_EQ(textureLevels(sizeDefault, 1, 1, 1), 1u);
    EXPECT_EQ(textureLevels(sizeFromFile, 8, 8, 3), 3u);
    EXPECT_EQ(textureLevels(1, 8, 8, 3), 1u);
    EXPECT_EQ(textureLevels(20, 8, 8, 1), 4u);
}

TEST(ImageOps, ResampleByFilter) {
    ImageLevel src{2, 2, opaque, {}};
    // Box average to 1 x 1.
    EXPECT_EQ(resample(src, 1, 1, sizeDefault).argb, std::vector<uint32_t>{0xFF808080});
    // Point doubling repeats each texel.
    const auto point = resample(src, 4, 4, filterPoint).argb;
    EXPECT_EQ(point[0], opaque[0]);
    EXPECT_EQ(point[1], opaque[0]);
    EXPECT_EQ(point[3], opaque[1]);
    EXPECT_EQ(point[15], opaque[3]);
    // No filter: the image at the top left, transparent black around it.
    const auto none = resample(src, 3, 3, filterNone).argb;
    EXPECT_EQ(none, (std::vector<uint32_t>{opaque[0], opaque[1], 0, opaque[2], opaque[3], 0, 0, 0, 0}));
    // Growing across interpolates between the columns (here already averaged down).
    const auto linear = resample(src, 4, 1, sizeDefault).argb;
    // The rows are averaged first: red with blue gives 0xFF800080, green with white 0xFF80FF80.
    // The four new columns then weigh the right one by 0, 1/4, 3/4 and 1, so green runs 0, 64,
    // 191, 255.
    EXPECT_EQ(linear, (std::vector<uint32_t>{0xFF800080, 0xFF804080, 0xFF80BF80, 0xFF80FF80}));
}

TEST(ImageOps, Dxt5EncodingDecodesClose) {
    std::vector<uint32_t> px(8 * 4);
    // The width is even, so the columns alternate between two colours with very different alphas.
    // Each block holds just two of each, which its endpoints can represent closely; the alpha must
    // not be mixed up with the colour.
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 2 ? 0x20FF0000u : 0xE00000FFu);
    const Bytes blocks = encodeDxt(fmt::DXT5, 8, 4, px);
    // Two 4 x 4 blocks of 16 bytes.
    ASSERT_EQ(blocks.size(), 32u);
    const auto back = decodeDxt(fmt::DXT5, 8, 4, blocks);
    for (size_t i = 0; i < px.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int(back[i] >> shift & 0xFF), int(px[i] >> shift & 0xFF), 4) << i;
}
