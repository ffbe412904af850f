#include "tests/support/TempDir.h"

#include <commonlib/field/FieldCatalogs.h>
#include <commonlib/field/FieldFile.h>
#include <commonlib/field/MapTextureCatalog.h>
#include <commonlib/models/LODObject3D.h>
#include <commonlib/resources/ArcStream.h>
#include <commonlib/resources/PackFileSystem.h>
#include <tools/resgen/Modeller.h>
#include <tools/resgen/Generators.h>
#include <tools/resgen/ModelWriter.h>
#include <tools/resgen/ResourceOutput.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QZCommonLib;

namespace {

// A model of one box lo..hi.
std::string boxModel(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) {
    resgen::MeshBuilder mesh;
    mesh.box(lo, hi);
    resgen::ModelFile model;
    model.materials.emplace_back();
    model.root.name = "root";
    resgen::ModelNode node;
    node.name = "box";
    node.mesh = mesh.take();
    model.root.children.push_back(std::move(node));
    return resgen::writeGdt(model);
}

// Loose files of a map-object folder: a "pack" crate in three detail levels,
// a single-model stone, a "destroy" hut whose stage-2 files are missing.
class FieldCatalogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PackFileSystem::instance().unmountAll();
        fieldCatalogNames() = {};
        const std::string folder = "Resource/field/mapobjects/";
        dir.write(folder + "objectAttr.csv",
                  "crate,pack,0,0,0,0,0,0,5,1,0,0,50,100,1000,FALSE,TRUE,0,0,1,1\n"
                  "stone,pack,asGDT\n"
                  "hut,destroy,0,1,1,2,2,3,20,10,5,1,50,100,1000,FALSE,TRUE,0,0,2,2\n");
        dir.write(folder + "catalog.txt", "stone\nghost\n");
        for (int l = 1; l <= 3; ++l)
            dir.write(folder + "crate_" + std::to_string(l) + ".gdt", boxModel({-1, 0, -2}, {1, 3, 2}));
        dir.write(folder + "stone.gdt", boxModel({-4, 0, -4}, {4, 1, 4}));
        for (int k : {0, 1, 3}) {
            for (int l = 1; l <= 3; ++l)
                dir.write(folder + "hut_D" + std::to_string(k) + "_" + std::to_string(l) + ".gdt", boxModel({0, 0, 0}, {5, 5, 5}));
        }
        dir.write("Resource/field/maptex/catalog.txt", "grass.bmp\nmissing.bmp\n\n");
        dir.write("Resource/field/maptex/grass.bmp", "BM");
    }
    TempDir dir;
};

}  // namespace

TEST_F(FieldCatalogsTest, AdmitsNamesWithAttributesAndTakesTheStageZeroModelsBox) {
    FieldCatalogs catalogs;
    EXPECT_EQ(catalogs.objects().names, std::vector<std::string>{"stone"});  // "ghost" has no row
    EXPECT_EQ(catalogs.textureCount(), 1);  // only grass.bmp exists; no empty name
    EXPECT_EQ(catalogs.registerObject("ghost"), -1);
    const int stone = catalogs.registerObject("stone");
    EXPECT_EQ(stone, 0);
    EXPECT_EQ(catalogs.objectBox(stone).corner(BoundingBox::kX1Y1Z1), D3DXVECTOR3(4, 1, 4));
    const int crate = catalogs.registerObject("crate");
    EXPECT_EQ(crate, 1);
    EXPECT_EQ(catalogs.registerObject("crate"), 1);
    EXPECT_EQ(catalogs.objectAttribute(crate).name, "crate");
    EXPECT_EQ(catalogs.objectBox(crate).corner(BoundingBox::kX0Y0Z0), D3DXVECTOR3(-1, 0, -2));
    auto* levels = dynamic_cast<LODObject3D*>(catalogs.objects().models(crate)->model(0));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levelCount(), 3);
    EXPECT_EQ(levels->threshold(1), 100.0f);
    EXPECT_EQ(catalogs.objects().models(crate)->model(1), nullptr);  // a "pack" object has stage 0 only
    // A damage stage without its files fails the load.
    EXPECT_THROW(catalogs.registerObject("hut"), std::runtime_error);
}

// A field file that names the catalogue's objects loads with the map's own
// catalogues; the version-6 names pick the catalogue files.
TEST_F(FieldCatalogsTest, AFieldLoadsWithTheMapsOwnCatalogues) {
    dir.write("Resource/field/mapobjects/props.txt", "crate\n");
    FieldFileData field;
    field.objectCatalog = "props.txt";
    field.blocksPerSide = 2;
    field.blockVertices = 3;
    field.vertices.resize(25, D3DXVECTOR3(0, 0, 0));
    field.names = {"crate", "stone"};
    field.blocks.resize(4);
    field.blocks[0].objects = {{{-30.0f, 0.0f, -30.0f}, 0}, {{-10.0f, 0.0f, -10.0f}, 1}};
    dir.write("map.fld", writeFieldFile(field));
    auto map = loadFieldFile("map.fld");
    ASSERT_NE(map, nullptr);
    // The stone is not in props.txt, but its attribute row admits it on first use.
    EXPECT_EQ(map->getBlock(0, 0)->placements().size(), 2u);
    auto* catalogs = dynamic_cast<FieldCatalogs*>(map->catalogs());
    ASSERT_NE(catalogs, nullptr);
    EXPECT_EQ(catalogs->objects().names, (std::vector<std::string>{"crate", "stone"}));
    EXPECT_TRUE(map->cellAt(0, 0).isImpassable());  // under the crate
    fieldCatalogNames() = {};
}

// Each map texture of the sample data has the file every texture quality asks
// for: the loader does not fall back to another quality's file.
TEST(ResgenMapTextures, ShipEveryQualitysFile) {
    TempDir dir;
    PackFileSystem::instance().unmountAll();
    resgen::ResourceOutput output;
    resgen::generateMapTextures({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    MapTextureCatalog catalog;
    catalog.load(MapTextureCatalog::kDirectory, "catalog.txt");
    ASSERT_FALSE(catalog.names.empty());
    for (const std::string& name : catalog.names) {
        for (int quality = 0; quality <= 2; ++quality) {
            iweakstream file(catalog.texturePath(name, quality), std::ios::in | std::ios::binary);
            EXPECT_FALSE(file.fail()) << name << " at quality " << quality;
        }
    }
    PackFileSystem::instance().unmountAll();
}
