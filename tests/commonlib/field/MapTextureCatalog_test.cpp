// The map-texture catalogue's choice of file by texture quality, falling
// back to the unprefixed file the catalogue admitted.
#include "tests/support/TempDir.h"

#include "commonlib/field/MapTextureCatalog.h"

#include <gtest/gtest.h>

using QZCommonLib::MapTextureCatalog;

TEST(MapTextureCatalog, QualityPicksThePrefixedFileAndFallsBackToTheNamedOne) {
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
    for (const Case& c : {Case{"both.bmp", 0, d + "L_both.bmp"}, Case{"both.bmp", 1, d + "M_both.bmp"},
                          Case{"both.bmp", 2, d + "both.bmp"}, Case{"low.bmp", 0, d + "L_low.bmp"},
                          Case{"low.bmp", 1, d + "low.bmp"}, Case{"plain.bmp", 0, d + "plain.bmp"}})
        EXPECT_EQ(catalog.texturePath(c.name, c.quality), c.path) << c.name << " at " << c.quality;
}
