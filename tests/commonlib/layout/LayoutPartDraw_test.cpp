// Layout parts on the screen: a small plate (the first maker logo's former
// mark) drawn from its atlas at its placements, with the frame objects'
// alpha, scale and blend mode, and the part colour's rounding; the picture
// viewer.
#include "tests/support/ColourNear.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CMapFileReader.h"
#include "commonlib/layout/ImageViewer.h"
#include "commonlib/layout/LayoutPartDraw.h"
#include "commonlib/resources/PackFileSystem.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"
#include "tools/resgen/LayoutWriter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QZCommonLib;

namespace {

// The same values as in the plate's paint lines, written with full alpha because most checks
// compare the whole pixel. A change to one needs a change to the other.
constexpr D3DCOLOR frameBlue = 0xFF1C3A6E, gold = 0xFFE8C040;

// A navy plate of 256 x 64 with a gold band and two navy bars on it, in the
// middle of the screen, half transparent for its first 30 frames.
constexpr const char* kPlate = R"(atlas Plate.bmp 256 128
paint 0 0 256 64 FF1C3A6E
paint 16 16 224 32 FFE8C040
paint 24 24 32 16 FF1C3A6E
paint 200 24 32 16 FF1C3A6E
animation Plate 0 60
element 0 0 256 64 Plate - 0 0 0 0
place 1-30 384 352 0 0 1 1 1 0.5 0
place 31-60 384 352
)";

// Reads the plate through the real pack, map and texture path, then draws single frame objects
// with drawPartSprite directly, so no renderer or animation clock decides which frame shows.
class LayoutDraw : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        const resgen::Layout plate = resgen::parseLayout(kPlate);
        resgen::ResourceOutput output;
        // The reader below opens Test\Plate.map relative to its map directory, so the entry
        // carries the whole path under Resource\MenuData. The atlas picture lies beside it under
        // the name given in the layout's first line.
        output.packed(0, "Resource\\MenuData\\Test\\Plate.map", resgen::mapFile(plate));
        output.packed(0, "Resource\\MenuData\\Test\\Plate.bmp", resgen::atlasFile(plate));
        output.write(dir.path());
        // Packs still mounted are dropped first, so the plate can only come from the one written
        // just now.
        PackFileSystem::instance().unmountAll();
        PackFileSystem::instance().mount("Resource");
        buffer = std::make_unique<CMapBuffer>(false);
        ASSERT_TRUE(CMapFileReader(defaultMapDirectory).ReadMapFile("Test\\Plate.map", *buffer, device));
        ASSERT_NE(buffer->getTexture(), nullptr);
        ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
    }
    // The sprite and the buffer's texture belong to the device, so they go before the base class
    // takes the framework down. The null check covers a SetUp that stopped at an assertion before
    // the sprite was made.
    void TearDown() override {
        if (sprite) sprite->Release();
        buffer.reset();
        OffscreenFramework::TearDown();
        PackFileSystem::instance().unmountAll();
        autoTerminationSweep();
    }

    // The plate's frame object drawn alone over background.
    std::vector<D3DCOLOR> draw(const CFrmObject& object, D3DCOLOR background = 0xFF000000) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.f, 0);
        device->BeginScene();
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // White as the base colour leaves the texture's colours as they are, so only the object's
        // own factors act. An alpha factor of 0.5 gives 0x80FFFFFF.
        drawPartSprite(sprite, buffer->getTexture(), object, object.source, object.x, object.y,
                       partColour(0xFFFFFFFF, object.colourFactor, object.alphaFactor, 1.f), identity);
        sprite->End();
        device->EndScene();
        return d3d9test::readTarget(device, &width);
    }
    // The index counts from 0 while the layout counts frames from 1: logo(0) is frame 1, half
    // transparent, and logo(30) is frame 31, the first opaque one. The reference leads into the
    // shared buffer, so tests copy the object before changing it.
    CFrmObject& logo(int frame) { return *buffer->animations().at(0)->frames().at(frame)->objects.at(0); }
    // Uses the row width stored by the last draw(), so it is only valid on pixels read back
    // before; x and y are not checked.
    D3DCOLOR at(const std::vector<D3DCOLOR>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }

    TempDir dir;
    std::unique_ptr<CMapBuffer> buffer;
    ID3DXSprite* sprite = nullptr;
    UINT width = 0;
};


}  // namespace

TEST(LayoutPartColour, FactorsClampAndRound) {
    struct Case {
        D3DCOLOR base;
        float colour, alphaFactor, alpha;
        D3DCOLOR want;
    };
    // Half of 255 is 127.5 and rounds up to 0x80; the two alpha factors multiply, so 0.5 x 0.5
    // gives 63.75, rounded to 0x40. Doubling alpha 0x80 would give 256 and stops at 0xFF, and
    // negative factors stop at 0.
    const Case cases[] = {
        {0xFFFFFFFF, 1, 1, 1, 0xFFFFFFFF},   {0xFFFFFFFF, 0.5f, 1, 1, 0xFF808080},
        {0xFFFFFFFF, 2, 1, 0.5f, 0x80FFFFFF}, {0xFFFFFFFF, 0, 0.5f, 0.5f, 0x40000000},
        {0x80FF8000, 1, 2, 1, 0xFFFF8000},   {0xFFFFFFFF, -1, -1, 1, 0x00000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(partColour(c.base, c.colour, c.alphaFactor, c.alpha), c.want) << std::hex << c.want;
}

TEST_F(LayoutDraw, LogoFromTheAtlasAtItsPlacement) {
    const CFrmObject& opaque = logo(30);
    ASSERT_EQ(opaque.x, 384);
    ASSERT_EQ(opaque.y, 352);
    const std::vector<D3DCOLOR> pixels = draw(opaque);
    EXPECT_EQ(at(pixels, 384, 352), frameBlue);
    EXPECT_EQ(at(pixels, 384 + 255, 352 + 63), frameBlue);
    EXPECT_EQ(at(pixels, 384 + 16, 352 + 16), gold);
    // The band starts at 16, 16 and is 224 x 32, so its last pixel is 239, 47. The left bar covers
    // columns 24 to 55, which makes 56 gold again.
    EXPECT_EQ(at(pixels, 384 + 239, 352 + 47), gold);
    EXPECT_EQ(at(pixels, 384 + 24, 352 + 24), frameBlue);
    EXPECT_EQ(at(pixels, 384 + 56, 352 + 24), gold);
    // One pixel beyond each of the four edges: 384 + 256 = 640 and 352 + 64 = 416 are the first
    // ones outside.
    for (auto [x, y] : {std::pair{383, 352}, {384, 351}, {640, 352}, {384, 416}})
        EXPECT_EQ(at(pixels, x, y) & 0xFFFFFF, 0u) << x << "," << y;

    // Frame 1 at half alpha over black: half the colours.
    const std::vector<D3DCOLOR> half = draw(logo(0));
    // E8, C0 and 40 halved are 74, 60 and 20. The tolerance takes up the rounding, as alpha 0x80
    // is 128/255 and slightly more than a half.
    expectColourNear(at(half, 384 + 16, 352 + 16), 0xFF746020, 2, "gold at half alpha");
}

TEST_F(LayoutDraw, ScaledAboutTheCentreAndBlendedByMode) {
    // A copy, so the scale set here does not reach the buffer's object.
    CFrmObject object = logo(30);
    object.scaleX = 2;
    object.scaleY = 2;
    // 512 x 128 about the centre (512, 384).
    std::vector<D3DCOLOR> pixels = draw(object);
    EXPECT_EQ(at(pixels, 256, 320), frameBlue);
    EXPECT_EQ(at(pixels, 767, 447), frameBlue);
    EXPECT_EQ(at(pixels, 255, 384) & 0xFFFFFF, 0u);
    EXPECT_EQ(at(pixels, 768, 384) & 0xFFFFFF, 0u);
    // The band's inset of 16 texels becomes 32 pixels at twice the size.
    EXPECT_EQ(at(pixels, 256 + 32, 320 + 32), gold);

    // A fresh copy puts the scale back to 1 before the blend modes are tried.
    object = logo(30);
    object.blendMode = 1;  // additive over grey
    pixels = draw(object, 0xFF202020);
    // Each channel adds 20: E8 + 20 passes FF and is held there, C0 becomes E0 and 40 becomes 60.
    expectColourNear(at(pixels, 384 + 16, 352 + 16), 0xFFFFE060, 1, "additive");
    object.blendMode = 2;  // subtracted from light grey
    pixels = draw(object, 0xFFF0F0F0);
    // The background minus the texture: F0 - E8 = 08, F0 - C0 = 30, F0 - 40 = B0. The other way
    // round, each channel would end at 0.
    expectColourNear(at(pixels, 384 + 16, 352 + 16), 0xFF0830B0, 1, "subtractive");
    object.blendMode = 3;  // the texture times the inverse of the background
    pixels = draw(object, 0xFF204080);
    // For red, 232 x (255 - 32) / 255 is about 203, or CB. The background adds nothing of its own.
    expectColourNear(at(pixels, 384 + 16, 352 + 16), 0xFFCB8F20, 2, "inverting");
    // The blend operation is addition again after the draw.
    DWORD operation = 0;
    // Read once the three modes have been drawn, since the blend operation is device state that
    // later draws would inherit.
    device->GetRenderState(D3DRS_BLENDOP, &operation);
    EXPECT_EQ(operation, static_cast<DWORD>(D3DBLENDOP_ADD));
}

// The picture viewer of the window scenes: the whole picture at the origin,
// scaled, fitted, blended additively, given back and loaded again.
class ImageViewerDraw : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        resgen::Picture picture{64, 32, std::vector<uint32_t>(64 * 32)};
        // Red left and green right show which part of the picture lands on a pixel. C0 instead of
        // FF leaves room for the additive check to brighten it without reaching the limit.
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 64; ++x) picture.argb[y * 64 + x] = x < 32 ? 0xFFC00000 : 0xFF00C000;
        resgen::ResourceOutput output;
        output.packed(0, "Resource\\pic.bmp", resgen::bmpImage(picture, true));
        output.write(dir.path());
        PackFileSystem::instance().unmountAll();
        PackFileSystem::instance().mount("Resource");
        ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
    }
    // The viewers are locals of the tests and are gone by now, so only the sprite is left to
    // release before the device.
    void TearDown() override {
        if (sprite) sprite->Release();
        OffscreenFramework::TearDown();
        PackFileSystem::instance().unmountAll();
        autoTerminationSweep();
    }
    std::vector<D3DCOLOR> draw(ImageViewer& viewer, D3DCOLOR background = 0xFF000000) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.f, 0);
        device->BeginScene();
        // The sprite is handed over without Begin, unlike in the plate's fixture, so the viewer
        // has to open and close the batch itself.
        viewer.draw(sprite);
        device->EndScene();
        return d3d9test::readTarget(device, &width);
    }
    D3DCOLOR at(const std::vector<D3DCOLOR>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }

    TempDir dir;
    ID3DXSprite* sprite = nullptr;
    UINT width = 0;
};

TEST_F(ImageViewerDraw, WholePictureScaledFittedAndReloaded) {
    ImageViewer viewer("Resource\\pic.bmp", 1024, 768, true);
    EXPECT_EQ(viewer.getSize().cx, 64);
    EXPECT_EQ(viewer.getSourceRect().bottom, 32);
    std::vector<D3DCOLOR> pixels = draw(viewer);
    EXPECT_EQ(at(pixels, 0, 0), 0xFFC00000);
    EXPECT_EQ(at(pixels, 63, 31), 0xFF00C000);
    EXPECT_EQ(at(pixels, 64, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(at(pixels, 0, 32) & 0xFFFFFF, 0u);

    viewer.setScale(2);
    pixels = draw(viewer);
    EXPECT_EQ(at(pixels, 127, 63), 0xFF00C000);
    EXPECT_EQ(at(pixels, 128, 0) & 0xFFFFFF, 0u);
    // The axes scale separately: 1024 / 64 = 16 across and 768 / 32 = 24 down. A common factor of
    // 16 would end at row 511 and leave the corner checked below black.
    viewer.fitTo(1024, 768);
    pixels = draw(viewer);
    EXPECT_EQ(at(pixels, 1023, 767), 0xFF00C000);
    // Column 496 is where texel 31, the last red one, begins (31 x 16), so filtering there mixes
    // only red texels. Green comes in past that texel's centre at 504.
    EXPECT_EQ(at(pixels, 496, 0), 0xFFC00000);  // filtered towards the green half beyond

    viewer.setAdditive(true);
    pixels = draw(viewer, 0xFF202020);
    // C0 + 20 = E0 in red; green and blue show the background's 20 alone.
    EXPECT_EQ(at(pixels, 0, 0), 0xFFE02020);
    viewer.setAdditive(false);

    // The viewer object outlives its texture, so drawing between release and reload must cope with
    // a null one.
    ReloadableImageViewerManager::getInstance()->releaseAll();
    EXPECT_EQ(viewer.getTexture(), nullptr);
    pixels = draw(viewer);
    EXPECT_EQ(at(pixels, 0, 0) & 0xFFFFFF, 0u);  // nothing without a texture
    // The picture is read from the pack again, which therefore has to stay mounted.
    ReloadableImageViewerManager::getInstance()->reloadAll();
    pixels = draw(viewer);
    EXPECT_EQ(at(pixels, 0, 0), 0xFFC00000);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(ImageViewerDraw, MissingPictureShowsItsBoxAndDrawsNothing) {
    ImageViewer viewer("Resource\\none.bmp", 1024, 768, true);
    EXPECT_EQ(viewer.getTexture(), nullptr);
    const auto boxes = platform::recordedMessageBoxes();
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), (platform::RecordedMessageBox{"ImageViewer", "Resource\\none.bmp\nがありません。", MB_OK}));
    viewer.fitTo(10, 10);  // no picture size to divide by
    const std::vector<D3DCOLOR> pixels = draw(viewer);
    EXPECT_EQ(at(pixels, 0, 0) & 0xFFFFFF, 0u);
    ReloadableImageViewerManager::getInstance()->reloadAll();  // not registered: nothing to do
    EXPECT_EQ(viewer.getTexture(), nullptr);
}
