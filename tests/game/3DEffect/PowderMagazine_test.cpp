// The effect resource store over the generated art and over broken packs:
// every set and table filled in name order, one box for short sets and bad
// pictures with the later indices kept, the bounds-checked entries, the
// look-ups of pairs that were never loaded, and releasing before the device
// goes.
#include "CellQuad.h"
#include "EffectPacks.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/textures/Texture.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/PowderMagazine.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

using ::testing::HasSubstr;

namespace {

class Magazine : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        QZCommonLib::setTextureSizeLevel(2);
        magazine = PowderMagazine::getInstance();
    }
    void TearDown() override {
        // Before the device goes.
        magazine->releaseAll();
        OffscreenFramework::TearDown();
    }

    std::vector<platform::RecordedMessageBox> boxes() const { return platform::recordedMessageBoxes(); }

    PowderMagazine* magazine = nullptr;
};

// The generated art without the entries whose names contain any of drop.
PackEntries artWithout(std::initializer_list<const char*> drop) {
    PackEntries entries = MountedPacks::generatedArt();
    std::erase_if(entries, [&](const auto& entry) {
        return std::any_of(drop.begin(), drop.end(), [&](const char* d) { return entry.first.find(d) != std::string::npos; });
    });
    return entries;
}

}  // namespace

TEST_F(Magazine, GeneratedArtFillsEverySetAndTableInNameOrder) {
    MountedPacks packs(MountedPacks::generatedArt());
    EXPECT_TRUE(magazine->loadAll());
    EXPECT_TRUE(boxes().empty());

    struct Count {
        const EffectTextureSet& set;
        size_t size;
    };
    const PowderMagazine& m = *magazine;
    const Count counts[] = {
        {m.fireTextures, 10},    {m.beamTextures, 3},     {m.smokeTextures, 6},          {m.moveTextures, 4},
        {m.attackTextures, 8},   {m.avoidTextures, 3},    {m.hitTextures, 2},            {m.defenseTextures, 1},
        {m.saberTextures, 8},    {m.heatTextures, 5},     {m.mcgTextures, 3},            {m.bmrfTextures, 4},
        {m.tsubazeriTextures, 8}, {m.unitexpTextures, 2}, {m.cannonTextures, 3},         {m.battle2dBulletTextures, 1},
        {m.minibomTextures, 1},  {m.groundSet(0), 4},     {m.groundSet(1), 5},           {m.groundSet(2), 4},
        {m.groundSet(3), 5},     {m.itemSet(0), 2},       {m.itemSet(1), 3},             {m.itemSet(2), 3},
        {m.itemSet(3), 1},       {m.itemSet(4), 3},       {m.itemSet(5), 2},             {m.itemSet(6), 1},
        {m.itemSet(7), 2},       {m.itemSet(8), 1},       {m.itemSet(9), 1},             {m.itemSet(10), 2},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(c.set.name());
        EXPECT_EQ(c.set.size(), c.size);
        for (size_t i = 0; i < c.set.size(); ++i) EXPECT_NE(c.set.texture(i), nullptr) << i;
    }
    EXPECT_EQ(m.groundTextures.size(), 4u);
    EXPECT_EQ(m.itemTextures.size(), 11u);
    // Name order fixes the entries: the 16-cell muzzle fire is fire08 (256 px),
    // the tracer before it fire06 (128 px); the tables that share the folder
    // ("muzzle_...") are no pictures.
    D3DSURFACE_DESC desc;
    m.fireTextures.texture(8)->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 256u);
    m.fireTextures.texture(6)->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);

    struct Table {
        const UvAnimationFrameList& frames;
        int cells;
    };
    const Table tables[] = {
        {m.saberExplosionFrames, 32}, {m.saberPlasmaFrames, 16},   {m.saberHibanaFrames, 16},
        {m.saberSlashFrames, 16},     {m.heat00Frames, 32},        {m.heat02Frames, 16},
        {m.heat03Frames, 16},         {m.heat04Frames, 1},         {m.mcg00Frames, 32},
        {m.mcg02Frames, 16},          {m.bmrf00Frames, 16},        {m.bmrf01Frames, 16},
        {m.tsubaFlashAFrames, 1},     {m.tsubaFlashBFrames, 8},    {m.tsubaFlashCFrames, 4},
        {m.tsubaEnergyFrames, 4},     {m.tsubaParticleFrames, 4},  {m.muzzleFire08Frames, 16},
        {m.muzzleFire09Frames, 16},   {m.bazGraySmokeFrames, 16},  {m.bazWhiteSmokeFrames, 16},
        {m.unitexp00Frames, 32},      {m.unitexp01Frames, 32},     {m.cannon00Frames, 16},
        {m.cannon01Frames, 32},       {m.battleMode2dExpFrames, 64}, {m.getGroundAnimation(0, 0), 16},
        {m.getItemAnimation(0, 0), 32}, {m.getItemAnimation(1, 0), 64}, {m.getItemAnimation(2, 0), 32},
        {m.getItemAnimation(2, 1), 1}, {m.getItemAnimation(3, 0), 16}, {m.getItemAnimation(5, 0), 32},
        {m.getItemAnimation(6, 0), 1}, {m.getItemAnimation(7, 0), 2},  {m.getItemAnimation(8, 0), 64},
        {m.getItemAnimation(9, 0), 1}, {m.getItemAnimation(9, 1), 1},
    };
    for (size_t t = 0; t < std::size(tables); ++t) {
        SCOPED_TRACE("table " + std::to_string(t));
        ASSERT_FALSE(tables[t].frames.empty());
        int highest = 0;
        for (const UvAnimationFrame& f : tables[t].frames) {
            EXPECT_GT(f.duration, 0.f);
            EXPECT_GE(f.cell, 0);
            highest = std::max(highest, f.cell + 1);
        }
        EXPECT_EQ(highest, tables[t].cells);
    }
    const std::pair<int, int> ground[] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {2, 0},
                                          {2, 1}, {2, 2}, {2, 3}, {3, 0}, {3, 3}, {3, 4}};
    for (const auto& [kind, variant] : ground) {
        const UvAnimationFrameList& frames = m.getGroundAnimation(kind, variant);
        EXPECT_FALSE(frames.empty()) << kind << " " << variant;
        for (const UvAnimationFrame& f : frames) EXPECT_EQ(f.cell, 0);  // one picture, alpha over time
    }
    for (QZCommonLib::Object3D* model : {m.cartridgeModel.get(), m.missileModel.get(), m.bazookaShellModel.get(),
                                         m.grenadeModel.get()}) {
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->currentMaterial(), nullptr);  // the first material made current
        EXPECT_NE(model->selectedTexture(), nullptr);
    }
    EXPECT_EQ(m.getBulletSize("L-CAN_BULLET"), 30.f);
    EXPECT_EQ(m.getBulletSize("BEAM-MG_BULET"), 15.f);
    EXPECT_EQ(m.getBulletSize("BEAM-MG_BULLET"), 0.f);  // the spelling in full is not in the table
    EXPECT_EQ(m.bulletSizes.size(), 20u);
}

TEST_F(Magazine, ShortSetsAndBadPicturesGiveOneBoxAndKeepLaterIndices) {
    PackEntries entries = artWithout({"\\beam\\beam02.dds", "\\soil\\soil04.dds"});
    for (auto& [name, bytes] : entries)
        if (name.find("\\saber\\saber02.dds") != std::string::npos) bytes = "not a picture";
    MountedPacks packs(entries);
    EXPECT_FALSE(magazine->loadAll());
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_THAT(shown[0].text, HasSubstr("Resource\\effect\\hit\\saber\\saber02.dds: "
                                         "VariableSizeTexture::VariableSizeTexture build from file"));
    EXPECT_THAT(shown[0].text, HasSubstr("Resource\\effect\\beam\\beam*.dds: 2 of 3 pictures"));
    EXPECT_THAT(shown[0].text, HasSubstr("Resource\\effect\\hit\\ground\\soil\\soil*.dds: 4 of 5 pictures"));

    // The bad picture keeps its place: entry 3 is still saber03.
    EXPECT_EQ(magazine->saberTextures.size(), 8u);
    EXPECT_NE(magazine->saberTextures.at(2), nullptr);
    EXPECT_EQ(magazine->saberTextures.texture(2), nullptr);
    EXPECT_NE(magazine->saberTextures.texture(3), nullptr);
    // Everything else loaded.
    EXPECT_EQ(magazine->fireTextures.size(), 10u);
    EXPECT_NE(magazine->grenadeModel, nullptr);
}

TEST_F(Magazine, MissingTablesAndModelsAreReportedAndLoadingGoesOn) {
    MountedPacks packs(artWithout({"\\heat\\heat04.csv", "missile01"}));
    EXPECT_FALSE(magazine->loadAll());
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Resource\\effect\\hit\\heat\\heat04.csv\nファイルが存在しません");
    EXPECT_THAT(shown[1].text, HasSubstr("Resource\\bullet\\missile01.GDS: "));
    EXPECT_TRUE(magazine->heat04Frames.empty());
    EXPECT_FALSE(magazine->mcg02Frames.empty());  // read after it
    EXPECT_EQ(magazine->missileModel, nullptr);
    EXPECT_NE(magazine->bazookaShellModel, nullptr);
}

TEST_F(Magazine, EntriesOutsideASetAreNullWithOneDiagnosticEach) {
    MountedPacks packs(MountedPacks::generatedArt());
    magazine->loadAll();
    const EffectTextureSet& beams = magazine->beamTextures;
    testing::internal::CaptureStderr();
    EXPECT_EQ(beams.at(3), nullptr);
    EXPECT_EQ(beams.texture(3), nullptr);  // asked again: no second line
    EXPECT_EQ(beams.texture(7), nullptr);
    EXPECT_EQ(magazine->groundSet(4).texture(0), nullptr);
    EXPECT_EQ(magazine->itemSet(-1).texture(0), nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed,
              "effect art: Resource\\effect\\beam\\beam*.dds has no picture 3 (3 loaded)\n"
              "effect art: Resource\\effect\\beam\\beam*.dds has no picture 7 (3 loaded)\n"
              "effect art: ground set of an unknown kind has no picture 0 (0 loaded)\n"
              "effect art: item set of an unknown kind has no picture 0 (0 loaded)\n");

    // A pair that was never loaded is an empty table, and asking adds none.
    EXPECT_TRUE(magazine->getGroundAnimation(3, 1).empty());
    EXPECT_TRUE(magazine->getItemAnimation(4, 0).empty());
    EXPECT_TRUE(magazine->getItemAnimation(11, 0).empty());
    EXPECT_EQ(magazine->groundAnimations.at(3)->count(1), 0u);
    EXPECT_EQ(magazine->itemAnimations.count(4), 0u);
}

TEST_F(Magazine, AMissingEntryIsDrawnAsNothing) {
    MountedPacks packs(MountedPacks::generatedArt());
    magazine->loadAll();
    CellQuad quad;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF404040, 1.f, 0);
    device->BeginScene();
    quad.draw(device, magazine->fireTextures.texture(1), {0, 0, 1, 1}, 0, 0, 128, 1.f, true);
    testing::internal::CaptureStderr();
    // An effect skips a quad without a texture; the one that exists draws.
    if (IDirect3DTexture9* missing = magazine->fireTextures.texture(12))
        quad.draw(device, missing, {0, 0, 1, 1}, 200, 0, 128, 1.f, true);
    testing::internal::GetCapturedStderr();
    device->EndScene();
    const std::vector<D3DCOLOR> pixels = d3d9test::readTarget(device);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF; };
    EXPECT_NE(at(64, 64), 0x404040u);   // the front flash's hot core
    EXPECT_EQ(at(264, 64), 0x404040u);  // nothing where the missing one would be
}

TEST_F(Magazine, ToolBoxesShareTheStoreWithoutLoadingIt) {
    struct Effect : EffectToolBox {
        PowderMagazine* store() const { return magazine; }
    };
    const Effect a, b;
    EXPECT_EQ(a.store(), magazine);
    EXPECT_EQ(b.store(), magazine);
    EXPECT_TRUE(magazine->fireTextures.empty());
}

// The exit sweep deletes the store after the framework and its device are
// gone; the store was released before, so the sweep's release frees nothing.
TEST_F(Magazine, ReleasedBeforeTheDeviceGoesTheSweepFreesNothing) {
    MountedPacks packs(MountedPacks::generatedArt());
    device->AddRef();
    const ULONG idle = device->Release();
    magazine->loadAll();
    device->AddRef();
    EXPECT_GT(device->Release(), idle);  // the textures hold the device
    magazine->releaseAll();
    device->AddRef();
    EXPECT_EQ(device->Release(), idle);  // nothing holds it any more
    magazine->releaseAll();              // twice is harmless
    EXPECT_TRUE(magazine->fireTextures.empty());
    EXPECT_EQ(magazine->cartridgeModel, nullptr);
    EXPECT_EQ(magazine->bulletSizes.size(), 20u);  // kept for the next load

    OffscreenFramework::TearDown();
    framework.reset();
    QZCommonLib::autoTerminationSweep();  // deletes the store, which releases once more
    EXPECT_EQ(PowderMagazine::existing(), nullptr);
    magazine = PowderMagazine::getInstance();  // for this fixture's own teardown
    OffscreenFramework::SetUp();
}

// Effects on the logic thread and on the main thread may ask for a missing
// entry at once: one diagnostic, and every asker gets null.
TEST(ThreadedEffectTextureSet, MissesFromTwoThreadsAreReportedOnce) {
    EffectTextureSet set("two pictures");
    set.append(std::make_unique<QZCommonLib::Material>());
    set.append(std::make_unique<QZCommonLib::Material>());
    testing::internal::CaptureStderr();
    auto ask = [&set](int* nulls) {
        for (int i = 0; i < 2000; ++i) {
            if (set.at(2 + i % 3) == nullptr) ++*nulls;
            if (set.at(i % 2) == nullptr) ++*nulls;  // the two that exist
        }
    };
    int first = 0, second = 0;
    std::thread logic(ask, &first);
    ask(&second);
    logic.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "effect art: two pictures has no picture 2 (2 loaded)\n"
              "effect art: two pictures has no picture 3 (2 loaded)\n"
              "effect art: two pictures has no picture 4 (2 loaded)\n");
    EXPECT_EQ(first, 2000);
    EXPECT_EQ(second, 2000);
}
