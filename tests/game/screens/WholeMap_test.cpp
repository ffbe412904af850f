// The whole-battle map on the offscreen framework over the sample field and
// the sample HUD art: the terrain picture against a frame rendered by hand
// from the same camera, the markers' arithmetic, the composed map's markers
// read back (own units always, enemies only while sighted), a simulated
// device reset, and the composition beside a logic thread that changes the
// sight memory.
#include "tests/support/DeviceFixture.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/3Denv/RenderTarget.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/CriticalSection.h"
#include "commonlib/field/FieldFile.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/resources/PackFileSystem.h"
#include "game/screens/AbstractSinglePlayScene.h"
#include "game/screens/TopDownPass.h"
#include "game/screens/WholeMap.h"
#include "game/units/SightedEnemyMemory.h"
#include "tools/resgen/Generators.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Pixels = std::vector<D3DCOLOR>;

// The blue of the player's markers and the red of the other side's, as the
// sample HUD art paints them.
constexpr D3DCOLOR kOwnBlue = 0xFF3890FF;
constexpr D3DCOLOR kEnemyRed = 0xFFFF4040;

// A unit whose sight circle has a radius.
class SeeingUnit : public FakeCommandUnit {
public:
    using FakeCommandUnit::FakeCommandUnit;
    // Lets a test give a unit its own sight radius; with 0 there is no circle.
    float getViewDistance() override { return sightRadius; }
    float sightRadius = 0;
};

class WholeMapTest : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the set-up would go on without a device.
        if (HasFatalFailure()) return;
        resgen::ResourceOutput output;
        const resgen::GeneratorContext sources{CORVANTIS_SAMPLE_DATA};
        resgen::generateHudArt(sources, output);
        resgen::generateModels(sources, output);
        resgen::generateField(sources, output);
        resgen::generateMapObjectModels(sources, output);
        resgen::generateMapTextures(sources, output);
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        // The art is in the managed pool, whose contents Direct3D restores itself, so this texture
        // needs no handling in the device reset test.
        ASSERT_EQ(QZCommonLib::createTextureFromResource(
                      device, AbstractSinglePlayScene::kHudTextureName, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                      D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &hud),
                  D3D_OK);
        field = QZCommonLib::loadFieldFile("Resource\\Benchmark\\MapData1.map");
        ASSERT_NE(field, nullptr);
        // The game information gets plain pointers to the field, the two sight memories and their
        // lock. The fixture owns them all.
        game.heightMap = field.get();
        game.sightMemory[0] = &memory[0];
        game.sightMemory[1] = &memory[1];
        game.sightMemoryLock = &sightLock;
        for (int deck = 0; deck < 4; ++deck) {
            // The decks stand at x = -1200, -600, 0 and 600, the player's side 1 at z = -800 and
            // side 0 at z = 900, so that no two markers overlap.
            own[deck] = unit(1, deck, D3DXVECTOR3(-1200.f + 600.f * deck, 0, -800.f));
            enemy[deck] = unit(0, deck, D3DXVECTOR3(-1200.f + 600.f * deck, 0, 900.f));
        }
        // own[0] is the selected unit in tests that do not change it, so its marker has the larger
        // size.
        game.selectedUnit = own[0].get();
    }
    void TearDown() override {
        // The field and the HUD texture hold device resources and go before the base TearDown ends
        // the device.
        field.reset();
        QZCommonLib::releaseResource(hud);
        QZCommonLib::autoTerminationSweep();
        QZCommonLib::PackFileSystem::instance().unmountAll();
        OffscreenFramework::TearDown();
    }

    // The caller owns the unit while the game keeps a plain pointer to it, so the result must be
    // stored for as long as the game is used. Both positions are set because markers follow
    // drawnPosition and the sight pass follows position.
    std::unique_ptr<FakeCommandUnit> unit(int side, int deck, const D3DXVECTOR3& at) {
        auto made = std::make_unique<FakeCommandUnit>(side, &game);
        made->setDeckIndex(deck);
        made->setUnitNumber(side * 10 + deck);
        made->position = made->drawnPosition = at;
        game.addUnit(made.get());
        return made;
    }

    // One frame's work of the battle screen for the map.
    Pixels composed(WholeMap& map) {
        // The map is updated first, then composed inside a scene, and its texture is read only
        // after EndScene.
        map.update(0.016f);
        EXPECT_EQ(device->BeginScene(), D3D_OK);
        map.composeMap();
        EXPECT_EQ(device->EndScene(), D3D_OK);
        return picture(map.getMapTexture());
    }
    Pixels picture(IDirect3DTexture9* texture) {
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
        Pixels pixels = d3d9test::readSurface(device, surface);
        // GetSurfaceLevel adds a reference, which has to be given back here or the texture would
        // outlive its release.
        surface->Release();
        return pixels;
    }
    // How many pixels of the rectangle are near the colour.
    static int countNear(const Pixels& pixels, const MapRect& at, D3DCOLOR colour) {
        // The rectangle is widened to whole pixels and clipped to the picture. A marker from 249.5
        // to 262.5 covers columns 249 to 262.
        int count = 0;
        for (int y = static_cast<int>(at.top); y < static_cast<int>(std::ceil(at.bottom)); ++y)
            for (int x = static_cast<int>(at.left); x < static_cast<int>(std::ceil(at.right)); ++x)
                if (x >= 0 && y >= 0 && x < kMapPictureSize && y < kMapPictureSize &&
                    d3d9test::near(pixels[static_cast<size_t>(y) * kMapPictureSize + x], colour, 40))
                    ++count;
        return count;
    }
    MapRect markerAt(WholeMap& map, ICommandUnit& u) {
        const auto marker = map.markerOf(u);
        EXPECT_TRUE(marker.has_value());
        // When there is no marker the check above has failed already, and the empty rectangle
        // makes countNear return 0 instead of reading an empty optional.
        return marker ? marker->at : MapRect{0, 0, 0, 0};
    }
    // The enemy seen by a player's unit now (the queue applied at once).
    void sight(FakeCommandUnit& target) {
        // addSighting only queues the sighting. The tick applies it, and its 0 seconds let no
        // memory run out. memory[1] belongs to side 1, the player's.
        memory[1].addSighting(own[0].get(), &target);
        memory[1].tick(0);
    }

    TempDir dir;
    IDirect3DTexture9* hud = nullptr;
    std::unique_ptr<QZCommonLib::HeightMap> field;
    // Declared before the memories and units that are given its address, so it is destroyed after
    // them.
    FakeGameInformation game;
    QZCommonLib::CriticalSection sightLock;
    SightedEnemyMemory memory[2] = {SightedEnemyMemory(&game), SightedEnemyMemory(&game)};
    std::unique_ptr<FakeCommandUnit> own[4], enemy[4];
};

TEST_F(WholeMapTest, BeforeTheGameInformationNoTerrainIsRenderedAndNoMarkerDrawn) {
    WholeMap map(hud);
    const Pixels before = composed(map);
    // Without game information there is no field to measure, and the view keeps a default size.
    EXPECT_EQ(map.getViewSize(), 10000.f);
    const Pixels terrain = picture(map.getTerrainTexture());
    int blue = 0;
    // Counts pixels in the terrain pass's clear colour. Finding none shows that the pass has not
    // run at all.
    for (D3DCOLOR c : terrain) blue += (c & 0xFFFFFF) == 0x0000F0;
    EXPECT_EQ(blue, 0) << "the terrain's clear colour";
    // markerOf already gives a place without game information, so the check looks where the
    // markers would be.
    for (auto& u : own) EXPECT_EQ(countNear(before, markerAt(map, *u), kOwnBlue), 0);

    map.setGameInformation(&game);
    // The view is wider than the field by the factor 1.6, which leaves a border round it.
    EXPECT_FLOAT_EQ(map.getViewSize(), 1.6f * field->fieldWidth());
    const Pixels after = composed(map);
    for (auto& u : own) EXPECT_GT(countNear(after, markerAt(map, *u), kOwnBlue), 10);
}

// Side 1 uses pictures 0 to 3 by deck and side 0 uses 4 to 7, so side 0, deck 3 gives 7. The drop
// flag overrides the deck with 11 or 9. Sizes are 18 when selected, 13 otherwise and 10 for a
// dropped unit.
TEST_F(WholeMapTest, MarkersTakeTheirPictureSizeAndPlace) {
    WholeMap map(hud);
    map.setGameInformation(&game);
    map.update(0);
    // The picture's 512 pixels span 1.6 field widths, so half a width is 0.5 / 1.6 x 512 = 160
    // pixels.
    const float half = field->fieldWidth() / 2;
    struct Case {
        int side, deck;
        bool drop, selected;
        int picture;
        float size;
    } cases[] = {
        {1, 0, false, true, 0, 18},  {1, 2, false, false, 2, 13}, {0, 1, false, false, 5, 13},
        {0, 3, false, true, 7, 18},  {1, 2, true, false, 11, 10}, {0, 9, true, false, 9, 10},
    };
    for (const Case& c : cases) {
        FakeCommandUnit u(c.side, &game);
        u.setDeckIndex(c.deck);
        u.setDropFlag(c.drop);
        u.drawnPosition = D3DXVECTOR3(half, 0, 0);
        // Set anew on each pass because u lives only for one. The last row is not selected, so the
        // pointer ends as null and not at a dead unit.
        game.selectedUnit = c.selected ? &u : nullptr;
        const auto marker = map.markerOf(u);
        ASSERT_TRUE(marker.has_value()) << c.side << " " << c.deck;
        EXPECT_EQ(marker->picture, c.picture);
        EXPECT_FLOAT_EQ(marker->at.right - marker->at.left, c.size);
        EXPECT_FLOAT_EQ(marker->at.bottom - marker->at.top, c.size);
        // The field's edge lands 160 pixels right of the picture's centre.
        EXPECT_NEAR((marker->at.left + marker->at.right) / 2, 256 + 160, 1e-3);
        EXPECT_NEAR((marker->at.top + marker->at.bottom) / 2, 256, 1e-3);
    }
    // The numbers just outside decks 0 to 3. Only an undropped unit needs a valid deck: the drop
    // row with deck 9 above has its marker.
    for (int deck : {-1, 4}) {
        FakeCommandUnit u(1, &game);
        u.setDeckIndex(deck);
        EXPECT_FALSE(map.markerOf(u).has_value()) << deck;
    }
}

TEST_F(WholeMapTest, TheTerrainPictureIsTheFieldSeenFromAbove) {
    WholeMap map(hud);
    map.setGameInformation(&game);
    // No frame has been composed yet, so the terrain picture must be complete once the game
    // information is set.
    const Pixels terrain = picture(map.getTerrainTexture());

    QZCommonLib::RenderTarget byHand(kMapPictureSize, kMapPictureSize, 1, D3DFMT_A8R8G8B8);
    byHand.create();
    QZCommonLib::AbstractCamera camera;
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    {
        // The pass lives in this block so that its destructor runs before EndScene.
        TopDownPass pass(device, byHand);
        // Same camera height and view width as the map's, otherwise the two pictures could not
        // agree pixel by pixel.
        lookDownOnField(camera, 2048, 1.6f * field->fieldWidth());
        pass.clear(0xFF0000F0);
        pass.setFlatStates();
        field->drawAround(nullptr, D3DXVECTOR3(0, 2048, 0), true, true);
    }
    ASSERT_EQ(device->EndScene(), D3D_OK);
    const Pixels expected = picture(byHand.texture());

    int differing = 0;
    // A difference of up to 2 is let through for rounding.
    for (size_t i = 0; i < expected.size(); ++i) differing += !d3d9test::near(terrain[i], expected[i], 2);
    EXPECT_EQ(differing, 0);
    // The field fills the middle 320 x 320 pixels; the clear colour stays round it.
    EXPECT_EQ(terrain[10 * kMapPictureSize + 10] & 0xFFFFFF, 0x0000F0u);
    // The centre lies on the field, so terrain must have replaced the clear colour there.
    EXPECT_NE(terrain[256 * kMapPictureSize + 256] & 0xFFFFFF, 0x0000F0u);
}

TEST_F(WholeMapTest, TheMapShowsOwnUnitsAndOnlyTheSightedEnemies) {
    WholeMap map(hud);
    map.setGameInformation(&game);
    // Only deck 2 is sighted. The other three enemies are in the game's lists too and must stay
    // off the map.
    sight(*enemy[2]);
    const Pixels seen = composed(map);
    for (auto& u : own) EXPECT_GT(countNear(seen, markerAt(map, *u), kOwnBlue), 10);
    for (int deck = 0; deck < 4; ++deck)
        EXPECT_EQ(countNear(seen, markerAt(map, *enemy[deck]), kEnemyRed) > 10, deck == 2) << deck;

    memory[1].tick(6);  // not seen again for longer than the memory keeps
    // Fatal, because the next picture proves nothing while the enemy is still remembered.
    ASSERT_FALSE(memory[1].contains(enemy[2].get()));
    const Pixels forgotten = composed(map);
    EXPECT_EQ(countNear(forgotten, markerAt(map, *enemy[2]), kEnemyRed), 0);

    own[1]->active = false;  // a destroyed unit has no marker
    const Pixels lost = composed(map);
    // markerOf still answers for the inactive unit; it is the composition that leaves it out.
    EXPECT_EQ(countNear(lost, markerAt(map, *own[1]), kOwnBlue), 0);
}

TEST_F(WholeMapTest, TheSightPassStampsTheRadarDiscOfEachActiveOwnUnit) {
    WholeMap map(hud);
    map.setGameInformation(&game);
    // Positions are given as shares of the view: 0.25 x 512 = 128 pixels from the centre at 256.
    // Positive z goes up the picture, so 0.3 gives 256 - 153.6, which is row 102.
    const float s = map.getViewSize();
    // A circle of radius 2500 is 256 pixels a side (its disc 128 pixels
    // round) on the 1024 x 768 back buffer.
    ASSERT_EQ(framework->getScreenWidth(), 1024);
    SeeingUnit seeing(1, &game), blind(1, &game), other(0, &game);
    seeing.sightRadius = blind.sightRadius = other.sightRadius = 2500;
    seeing.position = D3DXVECTOR3(0.25f * s, 0, 0);  // at pixel (384, 256)
    blind.position = D3DXVECTOR3(-0.25f * s, 0, 0);  // at pixel (128, 256)
    // Differs from the seeing unit only by place and by this flag.
    blind.active = false;
    other.position = D3DXVECTOR3(0, 0, 0.3f * s);  // at pixel (256, 102): another side's
    for (FakeCommandUnit* u : {static_cast<FakeCommandUnit*>(&seeing), static_cast<FakeCommandUnit*>(&blind),
                               static_cast<FakeCommandUnit*>(&other)})
        game.addUnit(u);
    composed(map);
    const Pixels sight = picture(map.getSightBuffer().getTexture());
    const auto rgb = [&](int x, int y) { return sight[static_cast<size_t>(y) * kMapPictureSize + x] & 0xFFFFFF; };
    EXPECT_EQ(rgb(384, 256), 0xFFFFFFu);
    // 100 pixels from the centre lies inside the disc of 128. The corner point at (120, 120) is
    // about 170 away, outside the disc but still inside the stamped square.
    EXPECT_EQ(rgb(384 + 100, 256), 0xFFFFFFu);
    EXPECT_EQ(rgb(384 + 120, 256 + 120), 0u) << "the square's corner, outside the disc";
    EXPECT_EQ(rgb(128, 256), 0u) << "an inactive unit sees nothing";
    EXPECT_EQ(rgb(256, 102), 0u) << "the other side's sight is not drawn";
}

TEST_F(WholeMapTest, AfterADeviceResetTheTerrainIsRenderedAgainAndTheMapIsTheSame) {
    WholeMap map(hud);
    map.setGameInformation(&game);
    sight(*enemy[1]);
    const Pixels terrain = picture(map.getTerrainTexture());
    const Pixels before = composed(map);

    // Stands in for a lost device: the map must drop its textures here and create them again in
    // resetAll.
    QZCommonLib::IUnManagedDeviceClient::lostAll();
    EXPECT_EQ(map.getMapTexture(), nullptr);
    QZCommonLib::IUnManagedDeviceClient::resetAll();
    ASSERT_NE(map.getMapTexture(), nullptr);

    // Read before another frame is composed, so the terrain must be back without one. Both
    // comparisons are exact, with no tolerance.
    EXPECT_EQ(picture(map.getTerrainTexture()), terrain);
    EXPECT_EQ(composed(map), before);
}

TEST_F(WholeMapTest, TheCompositionRunsBesideALogicThreadThatChangesTheSightMemory) {
    WholeMap map(hud);
    map.setGameInformation(&game);
    std::atomic<bool> stop{false};
    std::thread logic([&] {
        for (int round = 0; !stop.load(); ++round) {
            for (auto& e : enemy) memory[1].addSighting(own[round % 4].get(), e.get());
            // Rounds alternate between 0.2 s, which keeps the new sightings, and 6 s, which is
            // longer than the memory lasts. The list therefore grows and shrinks while the map is
            // being composed.
            memory[1].tick(round % 2 ? 0.2f : 6.f);
        }
    });
    Pixels last;
    for (int frame = 0; frame < 20; ++frame) last = composed(map);
    stop = true;
    // The thread uses this test's locals and the fixture's memory, and destroying a joinable
    // std::thread ends the program, so it is joined before the checks.
    logic.join();
    // Which enemies show in the last frame depends on timing, so only the player's own markers can
    // be checked.
    for (auto& u : own) EXPECT_GT(countNear(last, markerAt(map, *u), kOwnBlue), 10);
}

}  // namespace
