// D3DX textures and surfaces over the device: image files become textures of
// the expected size, levels, format and texels, draw as such, and surfaces
// copy and save as BMP files.
#include "tests/support/DeviceFixture.h"
#include "platform/d3dx9/dxt_blocks.h"
#include "platform/d3dx9/image_data.h"
#include "ImageFiles.h"

#include <d3dx9.h>

#include <fstream>
#include <iterator>

using namespace d3d9test;
using namespace platform::d3dx;

namespace {

class TextureTest : public DeviceFixture {
protected:
    // Loads a file with the defaults of the plain D3DX call unless told otherwise; a key of 0
    // means no colour key. It returns a value, so it can only use EXPECT: on failure the pointer
    // may be null, and tests should check it before use. The caller releases the texture.
    IDirect3DTexture9* load(const imagefiles::Bytes& file, UINT width = D3DX_DEFAULT, UINT height = D3DX_DEFAULT,
                            UINT levels = D3DX_DEFAULT, D3DFORMAT format = D3DFMT_UNKNOWN, D3DCOLOR key = 0,
                            D3DXIMAGE_INFO* info = nullptr) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, file.data(), static_cast<UINT>(file.size()), width,
                                                      height, levels, 0, format, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, key, info, nullptr, &texture),
                  D3D_OK);
        return texture;
    }

    // Level texels of an uncompressed texture, as ARGB.
    static std::vector<uint32_t> texels(IDirect3DTexture9* texture, UINT level) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint32_t> out;
        const auto* bits = static_cast<const uint8_t*>(locked.pBits);
        for (UINT y = 0; y < desc.Height; ++y) {
            // Rows are found through the pitch, since a locked row can be longer than its texels.
            for (UINT x = 0; x < desc.Width; ++x) {
                if (desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8) {
                    uint32_t v;
                    std::memcpy(&v, bits + y * locked.Pitch + x * 4, 4);
                    // The top byte of an X8R8G8B8 texel has no meaning, so it is set to 0xFF to
                    // let the result be compared with opaque ARGB values.
                    out.push_back(desc.Format == D3DFMT_X8R8G8B8 ? v | 0xFF000000u : v);
                } else {
                    // Formats other than the two above are read as raw 16-bit texels and not
                    // widened to ARGB. Compressed textures must not be passed here, since their
                    // blocks are not laid out by texel.
                    uint16_t v;
                    std::memcpy(&v, bits + y * locked.Pitch + x * 2, 2);
                    out.push_back(v);
                }
            }
        }
        texture->UnlockRect(level);
        return out;
    }

    // Draws the texture over the rectangle (0, 0)-(64, 64) on black.
    void drawTexture(IDirect3DTexture9* texture) {
        // Blend states are left as the test set them, which the colour key test relies on. Point
        // filtering keeps texels from mixing: with a 2 x 2 texture each covers 32 x 32 pixels,
        // with an 8 x 8 one 8 x 8 pixels.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
        device->BeginScene();
        device->SetTexture(0, texture);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        drawScreenRect(0, 0, 64, 64, 0xFFFFFFFF);
        device->EndScene();
    }
};

// Written with 24 bits, so the alpha of px is lost and the file reads back as opaque.
imagefiles::Bytes bmpOf(uint32_t w, uint32_t h, const std::vector<uint32_t>& px) {
    return writeBmp(w, h, px, false);
}

// A 2 x 2 A8R8G8B8 DDS file.
imagefiles::Bytes argbDds(const std::vector<uint32_t>& px) {
    // 0x41 joins the flags for RGB data (0x40) and for alpha (0x1).
    imagefiles::Bytes f = imagefiles::ddsHeader(2, 2, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    for (uint32_t c : px) imagefiles::put32(f, c);
    return f;
}

TEST_F(TextureTest, BmpBecomesAPowerOfTwoTextureWithItsMipChain) {
    // 3 x 2: rounded up to 4 x 2, the default filter stretches the columns.
    const std::vector<uint32_t> px = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    D3DXIMAGE_INFO info{};
    IDirect3DTexture9* texture = load(bmpOf(3, 2, px), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, 0,
                                      &info);
    ASSERT_NE(texture, nullptr);
    // The info describes the file, 3 x 2 with 24 bits, and not the texture made from it, which is
    // 4 x 2 with 32 bits.
    EXPECT_EQ(info.Width, 3u);
    EXPECT_EQ(info.Height, 2u);
    EXPECT_EQ(static_cast<uint32_t>(info.Format), fmt::R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(texture->GetLevelCount(), 3u);  // 4x2, 2x1, 1x1
    const std::vector<uint32_t> top = texels(texture, 0);
    // Each row has a single colour, so stretching it from 3 to 4 columns must leave it exact.
    // Index 4 is the first texel of the second row.
    EXPECT_EQ(top[0], 0xFFFF0000u);
    EXPECT_EQ(top[3], 0xFFFF0000u);
    EXPECT_EQ(top[4], 0xFF0000FFu);
    const std::vector<uint32_t> last = texels(texture, 2);
    EXPECT_TRUE(near(last[0], 0xFF800080u, 2));  // red and blue averaged
    texture->Release();

    // Kept as it is with D3DX_DEFAULT_NONPOW2 and one level.
    texture = load(bmpOf(3, 2, px), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1);
    // At one level and its own size the picture is not resampled, so the texels can be compared
    // exactly.
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 3u);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    EXPECT_EQ(texels(texture, 0), px);
    texture->Release();
}

TEST_F(TextureTest, ColourKeyMakesAnAlphaTextureWithTheKeyTransparent) {
    IDirect3DTexture9* texture =
        load(bmpOf(2, 2, imagefiles::opaque), D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_UNKNOWN, 0xFF00FF00);
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    // The file has no alpha of its own; the key is what calls for a format with alpha, where
    // X8R8G8B8 would otherwise be chosen.
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(texels(texture, 0), (std::vector<uint32_t>{0xFFFF0000, 0x00000000, 0xFF0000FF, 0xFFFFFFFF}));

    // Drawn with alpha blending, the keyed texel shows the background.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    drawTexture(texture);
    EXPECT_EQ(pixel(16, 16), 0xFFFF0000u);
    // This pixel lies in the top-right texel, the green one that the key removed, so the black of
    // the clear shows through.
    EXPECT_EQ(pixel(48, 16), 0xFF000000u);
    EXPECT_EQ(pixel(16, 48), 0xFF0000FFu);
    texture->Release();
}

TEST_F(TextureTest, AskedFormatsHoldTheTexelsInTheirOwnLayout) {
    // The expected numbers are raw 16-bit texels. Alpha is rounded to the bits at hand: for the
    // first texel, 0x80 becomes 1 in A1R5G5B5, giving 0xFC00, and 8 in A4R4G4B4, giving 0x8F00. In
    // the last texel 0x40 becomes 0 and 4. R5G6B5 simply drops it.
    struct Case {
        D3DFORMAT format;
        std::vector<uint32_t> expected;
    } cases[] = {
        {D3DFMT_R5G6B5, {0xF800, 0x07E0, 0x001F, 0xFFFF}},
        {D3DFMT_A1R5G5B5, {0xFC00, 0x83E0, 0x001F, 0x7FFF}},
        {D3DFMT_A4R4G4B4, {0x8F00, 0xF0F0, 0x000F, 0x4FFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        IDirect3DTexture9* texture = load(argbDds(imagefiles::translucent), D3DX_DEFAULT, D3DX_DEFAULT, 1, c.format);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texels(texture, 0), c.expected);
        texture->Release();
    }
}

TEST_F(TextureTest, DxtFileKeepsItsBlocksAndDraws) {
    // An 8 x 8 DXT1 picture: left half red, right half blue, two levels.
    std::vector<uint32_t> px(64);
    // The colour changes at column 4, on a block border, so each block holds a single colour and
    // loses next to nothing in compression.
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 8) < 4 ? 0xFFFF0000u : 0xFF0000FFu;
    const std::vector<uint8_t> level0 = encodeDxt(fmt::DXT1, 8, 8, px);
    // Green on purpose: a level computed from the red and blue picture could not look like this,
    // so finding these blocks in level 1 shows that the file's own level was used.
    const std::vector<uint8_t> level1 = encodeDxt(fmt::DXT1, 4, 4, std::vector<uint32_t>(16, 0xFF00FF00u));
    imagefiles::Bytes file = imagefiles::ddsHeader(8, 8, 2, 0x4, fmt::DXT1, 0, 0, 0, 0, 0);
    file.insert(file.end(), level0.begin(), level0.end());
    file.insert(file.end(), level1.begin(), level1.end());

    // D3DX_FROM_FILE takes the file's count of two levels; the default would ask for the full
    // chain of four.
    IDirect3DTexture9* texture = load(file, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_FROM_FILE);
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_DXT1);
    EXPECT_EQ(texture->GetLevelCount(), 2u);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Compares the compressed bytes themselves, so decoding and encoding again on the way would
    // not go unnoticed if it changed a block.
    EXPECT_EQ(std::memcmp(locked.pBits, level1.data(), level1.size()), 0);
    texture->UnlockRect(1);

    drawTexture(texture);
    // Each texel covers 8 pixels, so column 10 falls on texel 1, in the red half, and column 50 on
    // texel 6, in the blue half.
    EXPECT_TRUE(near(pixel(10, 30), 0xFFFF0000u, 8));
    EXPECT_TRUE(near(pixel(50, 30), 0xFF0000FFu, 8));
    texture->Release();

    // Converted on the way in: DXT5 asked of an ARGB file.
    texture = load(bmpOf(8, 8, px), D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_DXT5);
    ASSERT_NE(texture, nullptr);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_DXT5);
    drawTexture(texture);
    EXPECT_TRUE(near(pixel(10, 30), 0xFFFF0000u, 8));
    EXPECT_TRUE(near(pixel(50, 30), 0xFF0000FFu, 8));
    texture->Release();
}

TEST_F(TextureTest, DamagedFilesAndBadCallsAreRefused) {
    const imagefiles::Bytes good = bmpOf(2, 2, imagefiles::opaque);
    // 40 bytes end inside the 54 bytes of headers, so the BMP mark is there but the header is
    // incomplete.
    const imagefiles::Bytes truncated(good.begin(), good.begin() + 40);
    const imagefiles::Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    // Starts as a non-null dummy so that the check below proves the failed call cleared it. It
    // must not be used as a texture.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    for (const imagefiles::Bytes* file : {&truncated, &junk}) {
        EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device, file->data(), static_cast<UINT>(file->size()), &texture),
                  D3DXERR_INVALIDDATA);
        EXPECT_EQ(texture, nullptr);
        D3DXIMAGE_INFO info;
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(file->data(), static_cast<UINT>(file->size()), &info),
                  D3DXERR_INVALIDDATA);
    }
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(nullptr, good.data(), static_cast<UINT>(good.size()), &texture),
              D3DERR_INVALIDCALL);
    // An empty buffer counts as a bad call, not as bad data, so the error differs from that of the
    // damaged files.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device, good.data(), 0, &texture), D3DERR_INVALIDCALL);
}

TEST_F(TextureTest, SurfaceCopiesTakeARectangleThroughTheColourKey) {
    IDirect3DTexture9* source = makeTexture(4, 4, D3DFMT_A8R8G8B8, [](UINT x, UINT y) {
        return x < 2 && y < 2 ? 0xFF00FF00u : 0xFFFF0000u;
    });
    IDirect3DTexture9* dest = makeTexture(4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFF123456u; });
    IDirect3DSurface9 *from = nullptr, *to = nullptr;
    source->GetSurfaceLevel(0, &from);
    dest->GetSurfaceLevel(0, &to);
    // Both rectangles are 2 x 2, so the copy needs no scaling and the key meets the exact green.
    const RECT srcRect = {0, 0, 2, 2}, destRect = {2, 2, 4, 4};
    // The green corner lands in the bottom-right corner; the key is green, so it turns transparent.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(to, nullptr, &destRect, from, nullptr, &srcRect, D3DX_FILTER_POINT,
                                         0xFF00FF00),
              D3D_OK);
    const std::vector<uint32_t> out = texels(dest, 0);
    // Texels outside the destination rectangle must keep their old colour.
    EXPECT_EQ(out[0], 0xFF123456u);
    EXPECT_EQ(out[2 * 4 + 2], 0u);
    EXPECT_EQ(out[3 * 4 + 3], 0u);
    // Reaches past the 4 x 4 surface. Such a rectangle is refused rather than clipped.
    const RECT outside = {3, 3, 6, 6};
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(to, nullptr, &outside, from, nullptr, nullptr, D3DX_DEFAULT, 0),
              D3DERR_INVALIDCALL);
    // GetSurfaceLevel adds a reference, so the surfaces are released apart from their textures.
    from->Release();
    to->Release();
    source->Release();
    dest->Release();
}

TEST_F(TextureTest, BackBufferSavesAsABmpFile) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.f, 0);
    // Turns only pixels (0, 0) and (1, 0) white, as the right and bottom edges are exclusive.
    const D3DRECT corner = {0, 0, 2, 1};
    device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.f, 0);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    // Covers columns 1 to 3 of rows 0 and 1. Just its first pixel is white, so an offset that was
    // ignored, a swapped axis or flipped rows would change the texels checked at the end.
    const RECT rect = {1, 0, 4, 2};
    ASSERT_EQ(D3DXSaveSurfaceToFileA("shot.bmp", D3DXIFF_BMP, target, nullptr, &rect), D3D_OK);
    // BMP is the kind this function writes here; a request for PNG is refused as a bad call, while
    // a path that cannot be opened gives E_FAIL.
    EXPECT_EQ(D3DXSaveSurfaceToFileA("shot.png", D3DXIFF_PNG, target, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA("no/such/folder/shot.bmp", D3DXIFF_BMP, target, nullptr, nullptr), E_FAIL);
    target->Release();

    std::ifstream in("shot.bmp", std::ios::binary);
    // The file is read back whole and decoded by the project's own reader, so the test covers the
    // saved bytes and not only the return code.
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Image image;
    ASSERT_TRUE(decodeImage(file, image));
    ASSERT_EQ(image.info.width, 3u);
    ASSERT_EQ(image.info.height, 2u);
    EXPECT_EQ(image.levels[0].argb, (std::vector<uint32_t>{0xFFFFFFFF, 0xFF204060, 0xFF204060, 0xFF204060,
                                                           0xFF204060, 0xFF204060}));
}

}  // namespace
