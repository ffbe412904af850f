// The minimap: the window of the map texture round the view centre, a click
// turned into a field point (the border row ignored), and the picture drawn
// over the sample HUD art: the frame alone until a map texture is set.
#include "tests/support/HudFixture.h"
#include "tests/support/MouseEvent.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/gui/IActionListener.h"
#include "commonlib/gui/QZActionEvent.h"
#include "game/screens/AbstractSinglePlayScene.h"
#include "game/screens/MiniMap.h"
#include "game/screens/SpriteRegionTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

class ActionLog : public QZCommonLib::IActionListener {
public:
    void actionPerformed(const QZCommonLib::QZActionEvent& event) override { events.push_back(event); }
    std::vector<QZCommonLib::QZActionEvent> events;
};

// The frame sprite at (300, 200).
std::unique_ptr<SpriteRegionTable> frameTable(std::ostream& report) {
    std::istringstream in("minimap frame,620,256,202,202,300,200,0,map_bg_01\n");
    return readSpriteRegionTable(in, "test.csv", report);
}

class MiniMapClicks : public ::testing::Test {
protected:
    MiniMapClicks() : table(frameTable(report)), map(nullptr, *table) {
        map.addActionListener(&log);
        map.setViewCentre(150, 7, -40);
    }
    void click(int dx, int dy, uint32_t modifiers = 0) {
        QZCommonLib::QZMouseEvent event = mouse(1, 1, 300 + dx, 200 + dy);
        event.modifiers = modifiers;
        EXPECT_TRUE(map.mousePressed(&event));
        event.kind = 2;
        EXPECT_TRUE(map.mouseReleased(&event));
    }

    std::ostringstream report;
    std::unique_ptr<SpriteRegionTable> table;
    MiniMap map;
    ActionLog log;
};

TEST(MiniMap, TheWindowOfTheMapTextureFollowsTheViewCentre) {
    std::ostringstream report;
    const auto table = frameTable(report);
    MiniMap map(nullptr, *table);
    EXPECT_EQ(map.x, 300);
    EXPECT_EQ(map.y, 200);
    EXPECT_EQ(map.width, 202);
    EXPECT_EQ(map.height, 202);
    map.setMapSize(3200);
    RECT r = map.sourceRect();
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{156, 156, 356, 356}));
    // +x to the right, +z up the texture (row 0 is the far side).
    map.setViewCentre(625, 0, 625);
    r = map.sourceRect();
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{256, 56, 456, 256}));
}

TEST_F(MiniMapClicks, AClickBecomesAFieldPointToldToTheListeners) {
    click(1, 1, 0x4);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].source, &map);
    EXPECT_EQ(log.events[0].modifiers, 0x4);
    const D3DXVECTOR3 p = map.getClickedPoint();
    EXPECT_FLOAT_EQ(p.x, -2000 + 150.f);
    EXPECT_FLOAT_EQ(p.y, 7.f);
    EXPECT_FLOAT_EQ(p.z, 2000 - 40.f);
    EXPECT_EQ(QZCommonLib::QZComponent::captureHolder(), nullptr);

    click(201, 101);  // the halves are integer: 101 for 202
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_FLOAT_EQ(map.getClickedPoint().x, 100 * 20 + 150.f);
    EXPECT_FLOAT_EQ(map.getClickedPoint().z, -40.f);
}

TEST_F(MiniMapClicks, AClickOnTheBorderRowOrOutsideIsIgnored) {
    for (const auto& [dx, dy] : {std::pair{0, 50}, {50, 0}, {202, 50}, {50, 202}, {-3, 50}, {50, 400}}) {
        click(dx, dy);
        EXPECT_TRUE(log.events.empty()) << dx << ", " << dy;
        EXPECT_EQ(map.getClickedPoint(), D3DXVECTOR3(0, 0, 0));
    }
}

class MiniMapDrawing : public HudFixture {};

TEST_F(MiniMapDrawing, OnlyTheFrameIsDrawnBeforeAMapTextureIsSet) {
    IDirect3DTexture9* hud = nullptr;
    ASSERT_EQ(QZCommonLib::createTextureFromResource(device, AbstractSinglePlayScene::kHudTextureName, D3DX_DEFAULT,
                                                     D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                     D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &hud),
              D3D_OK);
    std::ostringstream report;
    const auto table = frameTable(report);
    MiniMap map(hud, *table);
    const std::vector<D3DCOLOR> frameOnly = drawn(map);
    EXPECT_EQ(at(frameOnly, 300 + 101, 200 + 101), 0x000000u);  // the map shows through the middle
    EXPECT_NE(at(frameOnly, 300 + 1, 200 + 1), 0x000000u);      // the frame's corner

    // A map texture whose pixels tell their column: red left of texel 256, green from it.
    IDirect3DTexture9* picture =
        d3d9test::makeTexture(device, 512, 512, D3DFMT_A8R8G8B8,
                              [](UINT x, UINT) { return x < 256 ? D3DCOLOR(0xFFFF0000) : D3DCOLOR(0xFF00FF00); });
    map.setMapTexture(picture);
    map.setMapSize(3200);  // texels 156 to 356 at the origin: the split at x + 1 + 100
    const std::vector<D3DCOLOR> withMap = drawn(map);
    EXPECT_EQ(at(withMap, 300 + 1 + 99, 200 + 101), 0xFF0000u);
    EXPECT_EQ(at(withMap, 300 + 1 + 100, 200 + 101), 0x00FF00u);
    EXPECT_EQ(at(withMap, 300 + 1, 200 + 1), at(frameOnly, 300 + 1, 200 + 1));  // the frame over the map
    picture->Release();
    hud->Release();
}

}  // namespace
