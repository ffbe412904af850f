// Textures made from files and model records, the shared texture manager, the
// compression and size rules, and the engine's error boxes, on the offscreen
// device with loose files in a scratch folder.
#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/textures/CompressTexSupportChecker.h"
#include "commonlib/models/Object3D.h"
#include "commonlib/textures/Texture.h"
#include "commonlib/textures/TextureManager.h"
#include "commonlib/textures/VariableSizeTexture.h"

#include "tests/support/FrameworkFixture.h"
#include "tests/support/DeviceFixture.h"
#include "platform/d3dx9/image_data.h"
#include "tools/resgen/Modeller.h"
#include "tools/resgen/ModelWriter.h"

#include <cp932.h>
#include <dxerr.h>
#include <messagebox.h>

#include <sstream>
#include <thread>

using namespace QZCommonLib;

namespace {

// The texture settings as the preferences publish them for a battle mode and
// a texture quality.
void settings(int battleMode, int quality) {
    // Battle mode 2 turns compression on and pins the size level to 0, a quarter, so quality has
    // an effect in the other modes alone. Level 1 halves the sides.
    setTextureCompression(battleMode == 2);
    setTextureSizeLevel(battleMode == 2 ? 0 : quality);
}

std::string bmpFile(uint32_t w, uint32_t h, uint32_t colour = 0xFF808080) {
    const std::vector<uint8_t> bytes =
        platform::d3dx::writeBmp(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, colour), false);
    return std::string(bytes.begin(), bytes.end());
}

// Textures are made on the framework's device.
class TextureTest : public effecttest::FrameworkFixture {
protected:
    // The base class comes first because it provides the device that the checker is asked about.
    // The settings are global and changed by the tests, so each test starts again from battle mode
    // 1, uncompressed.
    void SetUp() override {
        FrameworkFixture::SetUp();
        CompressTexSupportChecker::getInstance()->check(device);
        settings(1, 2);
    }

    static D3DSURFACE_DESC descOf(IDirect3DTexture9* texture) {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        return desc;
    }
    // The references left once a probe reference is taken and given back.
    static ULONG references(IDirect3DTexture9* texture) {
        texture->AddRef();
        return texture->Release();
    }

};

TEST_F(TextureTest, TheDeviceAnswersTheCompressionQuestion) {
    IDirect3D9* direct3d = nullptr;
    ASSERT_EQ(device->GetDirect3D(&direct3d), D3D_OK);
    // Asks Direct3D directly, so that the checker's stored answer is compared with an independent
    // one. The DXT5 rows of the later tests depend on this answer being yes.
    const bool dxt5 = SUCCEEDED(
        direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5));
    // GetDirect3D adds a reference, which has to be given back here.
    direct3d->Release();
    EXPECT_EQ(CompressTexSupportChecker::getInstance()->isSupported(), dxt5);
    EXPECT_TRUE(dxt5);  // Mesa decodes S3TC itself
    EXPECT_EQ(checkDeviceFormat(device, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5), dxt5 ? D3D_OK : D3DERR_NOTAVAILABLE);
}

TEST_F(TextureTest, FileTexturesCompressOnlyInBattleModeTwoAtLargePowerOfTwoSizes) {
    dir.write("a128.bmp", bmpFile(128, 128));
    dir.write("a64.bmp", bmpFile(64, 64));
    dir.write("a128x96.bmp", bmpFile(128, 96));
    // In battle mode 2 just the 128 x 128 file is compressed: 64 is too small, and 96 is not a
    // power of two. The last row shows that the same large file stays uncompressed in battle mode
    // 1.
    const struct {
        int battleMode;
        const char* file;
        D3DFORMAT format;
    } cases[] = {
        {2, "a128.bmp", D3DFMT_DXT5},      {2, "a64.bmp", D3DFMT_X8R8G8B8}, {2, "a128x96.bmp", D3DFMT_X8R8G8B8},
        {1, "a128.bmp", D3DFMT_X8R8G8B8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in battle mode " + std::to_string(c.battleMode));
        settings(c.battleMode, 2);
        const Texture plain(c.file, false, 0);
        EXPECT_EQ(descOf(plain.texture()).Format, c.format);
        const VariableSizeTexture variable(c.file, false, 0);
        EXPECT_EQ(descOf(variable.texture()).Format, c.format);
    }
    // 128 x 96 rounds up to 128 x 128.
    const Texture rounded("a128x96.bmp", false, 0);
    EXPECT_EQ(rounded.height(), 128u);
}

// A binary model's texture takes the path of every other texture: outside
// battle mode 2 a Texture at the record's size, whatever the texture quality;
// in battle mode 2 a VariableSizeTexture, quartered above 256 and
// compressed. The model's material binds it on stage 0.
TEST_F(TextureTest, ModelTexturesFollowTheBattleModeRule) {
    resgen::ModelMaterial material;
    // Neighbouring texels alternate between red and black.
    material.texture =
        resgen::makeTexture(512, 512, [](uint32_t x, uint32_t y) { return (x ^ y) & 1 ? 0xFF0000u : 0u; });
    dir.write("textured.gdt", resgen::writeGdt({{material}, {}}));
    // The second row has quality 0, which would quarter a VariableSizeTexture, but a plain Texture
    // ignores the level and keeps 512. In the third row 512 exceeds the threshold of 256, and a
    // quarter of it is 128, still large enough for DXT5.
    const struct {
        int battleMode;
        int quality;
        UINT side;
        D3DFORMAT format;
    } cases[] = {{1, 1, 512, D3DFMT_X8R8G8B8}, {1, 0, 512, D3DFMT_X8R8G8B8}, {2, 2, 128, D3DFMT_DXT5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("battle mode " + std::to_string(c.battleMode) + ", quality " + std::to_string(c.quality));
        settings(c.battleMode, c.quality);
        // Selects which texture class the material creates. It must be set before applyMaterial,
        // since the texture does not exist until then.
        setTextureVariant(c.battleMode == 2);
        Object3D model("textured.gdt");
        auto* made = dynamic_cast<Material*>(model.material(0));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->texture(), nullptr) << "made at the first apply";
        model.applyMaterial(0);
        ASSERT_NE(made->texture(), nullptr);
        EXPECT_EQ(dynamic_cast<const VariableSizeTexture*>(made->texture()) != nullptr, c.battleMode == 2);
        const D3DSURFACE_DESC desc = descOf(made->texture()->texture());
        EXPECT_EQ(desc.Width, c.side);
        EXPECT_EQ(desc.Height, c.side);
        EXPECT_EQ(desc.Format, c.format);
        IDirect3DBaseTexture9* bound = nullptr;
        ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
        EXPECT_EQ(bound, made->texture()->texture());
        // GetTexture added a reference. Together with clearing stage 0 on the next line, this lets
        // go of the texture before the model is destroyed at the end of the pass.
        if (bound) bound->Release();
        device->SetTexture(0, nullptr);
    }
    // The variant is global, so it goes back to false for the tests that follow.
    setTextureVariant(false);
}

TEST_F(TextureTest, ColourKeyedFileClearsTheKeyedTexels) {
    dir.write("key.bmp", bmpFile(4, 4, 0xFF00FF00));
    const Texture keyed("key.bmp", true, 0x00FF00);
    EXPECT_TRUE(keyed.isColourKeyed());
    // The texel is read as a 32-bit value with alpha in its top byte, which holds for this format,
    // so a different one must stop the test.
    ASSERT_EQ(descOf(keyed.texture()).Format, D3DFMT_A8R8G8B8);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(keyed.texture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<const uint32_t*>(locked.pBits) >> 24, 0u);
    keyed.texture()->UnlockRect(0);

    // Drawn through apply: the alpha test drops the keyed texels.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.f, 0);
    device->BeginScene();
    keyed.apply(D3DTOP_MODULATE);
    d3d9test::drawScreenRect(device, 0, 0, 16, 16, 0xFFFFFFFF);
    device->EndScene();
    // The target was cleared to blue and the square covers this pixel. Blue here means the keyed
    // texel was not drawn, and the mask leaves the target's alpha out of the comparison.
    EXPECT_EQ(d3d9test::pixelAt(device, 8, 8) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(TextureTest, MissingFileShowsTheLoadBoxAndThrows) {
    const std::string failed = "テクスチャの読み込みに失敗しました";
    // The inner handler checks the text and throws again, so that the outer check can still see
    // the type. What is thrown is a plain const char*, which a handler for std::exception would
    // not catch.
    EXPECT_THROW(
        {
            try {
                Texture("Resource\\nothing.bmp", false, 0);
            } catch (const char* text) {
                EXPECT_STREQ(text, "Texture::Texture build from file");
                throw;
            }
        },
        const char*);
    // Taken before the VariableSizeTexture below fails as well, so the count of one belongs to the
    // first failure.
    const auto boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, failed + "\nResource\\nothing.bmp\n");
    EXPECT_THROW(VariableSizeTexture("Resource\\nothing.bmp", false, 0), const char*);
}

TEST_F(TextureTest, SizeLevelAndThresholdReduceVariableTextures) {
    dir.write("wide.bmp", bmpFile(512, 256));
    dir.write("tiny.bmp", bmpFile(2, 2));
    settings(1, 1);  // threshold 0, half size
    VariableSizeTexture half("wide.bmp", false, 0);
    EXPECT_EQ(half.width(), 256u);
    EXPECT_EQ(half.height(), 128u);
    // The quality of 1 has no effect in battle mode 2, where the level is 0. Without the threshold
    // the result would be 128 x 64.
    settings(2, 1);  // threshold 256: the height does not exceed it
    VariableSizeTexture kept("wide.bmp", false, 0);
    EXPECT_EQ(kept.width(), 512u);
    EXPECT_EQ(kept.height(), 256u);
    // An explicit level overrides the global one; a quarter of 2 is clamped to 1.
    settings(1, 2);
    VariableSizeTexture quarter("tiny.bmp", false, 0, 0);
    EXPECT_EQ(quarter.width(), 1u);
    EXPECT_EQ(quarter.height(), 1u);
}

// A keyed record: kind 2, 2 x 1, key 0x00112233, pixels key then red.
std::string keyedRecord() {
    std::string r;
    auto put32 = [&r](uint32_t v) {
        // Writes the lowest byte first, so 0x00112233 is stored as 33 22 11 00.
        for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>(v >> (8 * i)));
    };
    put32(0);
    put32(2);
    put32(2);
    put32(1);
    r.push_back(1);
    put32(0x00112233);
    // The length is given because the bytes contain zeros, which would end a plain literal early.
    // Pixels are stored red first, so 11 22 33 matches the key and FF 00 00 becomes 0xFFFF0000.
    // The record is 27 bytes long: four words, one byte, the key and six pixel bytes.
    r += std::string("\x11\x22\x33\xFF\x00\x00", 6);
    return r;
}

TEST_F(TextureTest, RecordTexturesKeyTheirPixels) {
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "Texture" : "VariableSizeTexture");
        // Building a texture consumes the record, so each class gets its own stream and reader.
        std::istringstream in(keyedRecord());
        ModelReader reader(in, keyedRecord().size(), "short");
        std::unique_ptr<Texture> t = kind == 0 ? std::make_unique<Texture>(reader)
                                               : std::unique_ptr<Texture>(new VariableSizeTexture(reader));
        ASSERT_NE(t->texture(), nullptr);
        EXPECT_TRUE(t->isColourKeyed());
        D3DLOCKED_RECT locked;
        ASSERT_EQ(t->texture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const auto* texels = static_cast<const uint32_t*>(locked.pBits);
        EXPECT_EQ(texels[0] >> 24, 0u);
        EXPECT_EQ(texels[1], 0xFFFF0000u);
        t->texture()->UnlockRect(0);
    }
    // A record cut short is the reader's failure.
    const std::string cut = keyedRecord().substr(0, 20);
    std::istringstream in(cut);
    ModelReader reader(in, cut.size(), "short");
    EXPECT_THROW(Texture{reader}, const char*);
}

TEST_F(TextureTest, ManagerSharesATextureUntilTheLastRelease) {
    dir.write("Resource/ui.bmp", bmpFile(32, 32));
    TextureManager* manager = TextureManager::getInstance();
    // get hands out the manager's pointer without adding a reference for the caller. Callers count
    // as uses of the name and end their use with release(name), not with Release on the texture.
    IDirect3DTexture9* first = manager->get("Resource\\ui.bmp", device);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->get("Resource\\ui.bmp", device), first);
    IDirect3DTexture9* copy = manager->loadSizedCopy("Resource\\ui.bmp", device, 8, 8, D3DX_FILTER_POINT);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(descOf(copy).Width, 8u);
    first->AddRef();  // a probe that outlives the manager's reference
    copy->AddRef();
    EXPECT_TRUE(manager->release("Resource\\ui.bmp"));
    EXPECT_TRUE(manager->release("Resource\\ui.bmp"));
    // Two of the three uses are gone, and what remains is the manager's own reference and the
    // probe.
    EXPECT_EQ(references(first), 2u);
    // The last use frees the sized copy along with the original, which leaves just the probes on
    // both. A further release then finds no entry and returns false.
    EXPECT_TRUE(manager->release("Resource\\ui.bmp"));  // the third use, that of the copy
    EXPECT_EQ(references(first), 1u);
    EXPECT_EQ(references(copy), 1u);
    EXPECT_FALSE(manager->release("Resource\\ui.bmp"));
    first->Release();
    copy->Release();
    EXPECT_FALSE(manager->release("Resource\\other.bmp"));
    // No entry for a file that does not load, and no copy kept for it.
    EXPECT_EQ(manager->loadSizedCopy("Resource\\none.bmp", device, 8, 8, D3DX_DEFAULT), nullptr);
    EXPECT_FALSE(manager->release("Resource\\none.bmp"));
    EXPECT_EQ(manager->get("Resource\\ui.bmp", nullptr), nullptr);  // no device
}

TEST_F(TextureTest, ManagerCompressionRulesAndExactSizes) {
    dir.write("Resource/MenuData/menu.bmp", bmpFile(128, 128));
    dir.write("Resource/map.bmp", bmpFile(128, 128));
    dir.write("Resource/odd.bmp", bmpFile(100, 60));
    TextureManager* manager = TextureManager::getInstance();
    // The manager has its own switch: the fixture turned the global compression off, and map.bmp
    // is compressed all the same.
    manager->setCompression(true);
    // Both bitmaps have the same size, so the folder alone accounts for the different formats
    // below.
    manager->excludeFromCompression("Resource\\MenuData");
    EXPECT_EQ(descOf(manager->get("Resource\\map.bmp", device)).Format, D3DFMT_DXT5);
    EXPECT_EQ(descOf(manager->get("Resource\\MenuData\\menu.bmp", device)).Format, D3DFMT_A8R8G8B8);
    // Here 100 x 60 is kept exactly, whereas Texture rounds its sides up to powers of two.
    const D3DSURFACE_DESC odd = descOf(manager->get("Resource\\odd.bmp", device));
    EXPECT_EQ(odd.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(odd.Width, 100u);
    EXPECT_EQ(odd.Height, 60u);
}

TEST_F(TextureTest, ManagerReportsAnUnreadableImage) {
    dir.write("Resource/bad.bmp", "not an image");
    EXPECT_EQ(TextureManager::getInstance()->get("Resource\\bad.bmp", device), nullptr);
    const auto boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, std::string("D3DXERR_INVALIDDATA\n") + DXGetErrorDescriptionA(D3DXERR_INVALIDDATA) +
                                 "\n.\\TextureManagerLine : 148");
}

TEST(ErrorBox, CaptionsAndTexts) {
    // This test does not use the fixture, so it installs the recorder itself. The boxes are copied
    // before the recorder is removed.
    platform::installMessageBoxRecorder();
    showSourceErrorBox("broken", ".\\3Denv\\DxUtils", 56);
    showErrorBox("title", "message");
    const auto boxes = platform::recordedMessageBoxes();
    platform::uninstallMessageBoxRecorder();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, ".\\3Denv\\DxUtils->Line  56");
    EXPECT_EQ(boxes[0].text, "broken");
    // The title is not used as the caption: it becomes the first line of the text, under the
    // caption Error.
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_EQ(boxes[1].text, "title\nmessage");
}

TEST(DxUtils, PowersOfTwoAndRecords) {
    for (uint32_t v : {1u, 2u, 64u, 0x80000000u}) EXPECT_TRUE(isPowerOfTwo(v)) << v;
    // Zero needs care, because the common test v & (v - 1) == 0 would accept it.
    for (uint32_t v : {0u, 3u, 96u, 0xFFFFFFFFu}) EXPECT_FALSE(isPowerOfTwo(v)) << v;
    D3DLIGHT9 light;
    // The direction points from the given position to the origin at unit length: (0, 3, 4) has
    // length 5, which gives (0, -0.6, -0.8). The position itself is stored unscaled.
    initDirectionalLight(light, D3DLIGHT_DIRECTIONAL, 0, 3, 4);
    EXPECT_FLOAT_EQ(light.Direction.y, -0.6f);
    EXPECT_FLOAT_EQ(light.Direction.z, -0.8f);
    EXPECT_FLOAT_EQ(light.Position.z, 4.f);
    EXPECT_FLOAT_EQ(light.Diffuse.r, 0.99f);
    EXPECT_FLOAT_EQ(light.Ambient.a, 0.f);
    EXPECT_FLOAT_EQ(light.Range, 1000.f);
    EXPECT_FLOAT_EQ(light.Falloff, 0.f);
    D3DMATERIAL9 material;
    initMaterial(material, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(material.Ambient.a, 0.4f);
    EXPECT_FLOAT_EQ(material.Specular.r, 0.f);
    EXPECT_FLOAT_EQ(material.Power, 0.f);
}

}  // namespace

namespace {

// The background loader and the main thread share the manager: gets, copies
// and releases of the same names from two threads leave every count balanced.
using ThreadedTextureManager = TextureTest;

TEST_F(ThreadedTextureManager, GetsAndReleasesFromTwoThreadsBalance) {
    dir.write("Resource/a.bmp", bmpFile(16, 16));
    dir.write("Resource/b.bmp", bmpFile(8, 8));
    TextureManager* manager = TextureManager::getInstance();
    // A pass takes one use of each name and gives both back, so its net effect on the counts is
    // zero however the two threads interleave.
    auto work = [&](const char* first, const char* second) {
        for (int i = 0; i < 50; ++i) {
            EXPECT_NE(manager->get(first, device), nullptr);
            EXPECT_NE(manager->loadSizedCopy(second, device, 4, 4, D3DX_FILTER_POINT), nullptr);
            EXPECT_TRUE(manager->release(first));
            EXPECT_TRUE(manager->release(second));
        }
    };
    // The threads get the names in opposite order, so an entry is fetched by one while the other
    // copies from it.
    std::thread loader(work, "Resource\\a.bmp", "Resource\\b.bmp");
    work("Resource\\b.bmp", "Resource\\a.bmp");
    // The counts are final once the loader has ended. Both releases must then return false, since
    // a leftover use would make one succeed.
    loader.join();
    EXPECT_FALSE(manager->release("Resource\\a.bmp"));
    EXPECT_FALSE(manager->release("Resource\\b.bmp"));
}

}  // namespace
