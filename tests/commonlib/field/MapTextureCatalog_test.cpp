// The map-texture catalogue's choice of file by texture quality: the prefixed
// file the quality asks for, and the texture's own failure when it is missing.
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"

#include "commonlib/field/MapTextureCatalog.h"
#include "platform/d3dx9/image_data.h"

#include <gtest/gtest.h>
#include <messagebox.h>

using QZCommonLib::MapTextureCatalog;

TEST(MapTextureCatalog, QualityPicksThePrefixedFile) {
    TempDir dir;
    dir.write("Resource/field/maptex/catalog.txt", "both.bmp\nlow.bmp\nplain.bmp\nmissing.bmp\n\n");
    for (const char* file : {"both.bmp", "L_both.bmp", "M_both.bmp", "low.bmp", "L_low.bmp", "plain.bmp",
                             "M_missing.bmp"})
        dir.write(std::string("Resource/field/maptex/") + file, "x");
    MapTextureCatalog catalog;
    catalog.load(MapTextureCatalog::kDirectory, "catalog.txt");
    // A name whose own file is missing is not admitted; nor is the empty last line.
    ASSERT_EQ(catalog.names, (std::vector<std::string>{"both.bmp", "low.bmp", "plain.bmp"}));
    ASSERT_NE(catalog.material(2), nullptr);
    EXPECT_EQ(catalog.material(3), nullptr);
    EXPECT_EQ(catalog.material(-1), nullptr);
    const std::string d = MapTextureCatalog::kDirectory;
    struct Case {
        const char* name;
        int quality;
        std::string path;
    };
    // The prefixed name whether or not its file is there.
    for (const Case& c : {Case{"both.bmp", 0, d + "L_both.bmp"}, Case{"both.bmp", 1, d + "M_both.bmp"},
                          Case{"both.bmp", 2, d + "both.bmp"}, Case{"low.bmp", 0, d + "L_low.bmp"},
                          Case{"low.bmp", 1, d + "M_low.bmp"}, Case{"plain.bmp", 0, d + "L_plain.bmp"},
                          Case{"plain.bmp", 5, d + "plain.bmp"}})
        EXPECT_EQ(catalog.texturePath(c.name, c.quality), c.path) << c.name << " at " << c.quality;
}

class MapTextureLoading : public OffscreenFramework {
protected:
    void TearDown() override {
        QZCommonLib::setMapTextureQuality(2);
        OffscreenFramework::TearDown();
    }
    TempDir dir;
};

// At the quality the settings publish, a texture whose prefixed file is
// missing throws from the texture after its box, rather than showing the
// full-size file in its place.
TEST_F(MapTextureLoading, AMissingPrefixedFileThrowsFromTheTextureWithItsBox) {
    const std::vector<uint8_t> bmp = platform::d3dx::writeBmp(8, 8, std::vector<uint32_t>(64, 0xFF00FF00u), false);
    const std::string picture(bmp.begin(), bmp.end());
    dir.write("Resource/field/maptex/catalog.txt", "grass.bmp\nrock.bmp\n");
    for (const char* file : {"grass.bmp", "M_grass.bmp", "rock.bmp"})
        dir.write(std::string("Resource/field/maptex/") + file, picture);
    MapTextureCatalog catalog;
    catalog.load(MapTextureCatalog::kDirectory, "catalog.txt");
    ASSERT_EQ(catalog.names.size(), 2u);
    QZCommonLib::setMapTextureQuality(1);
    catalog.loadTexture(0);
    EXPECT_NE(catalog.material(0)->texture(), nullptr);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    try {
        catalog.loadTexture(1);
        ADD_FAILURE() << "M_rock.bmp is missing, yet the texture loaded";
    } catch (const char* failure) {
        EXPECT_STREQ(failure, "Texture::Texture build from file");
    }
    const std::vector<platform::RecordedMessageBox> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    // The recorder keeps the text as the user reads it, in UTF-8.
    EXPECT_EQ(boxes[0].text, "テクスチャの読み込みに失敗しました\nResource\\field\\maptex\\M_rock.bmp\n");
}
