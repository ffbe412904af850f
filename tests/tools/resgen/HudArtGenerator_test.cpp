// The HUD texture and the digit texture as the panels cut them: ink inside
// every rectangle that is cut, and nothing anywhere else.
#include "tests/support/SampleHudPacks.h"

#include "commonlib/resources/ArcStream.h"
#include "game/screens/CNumberPanel.h"
#include "game/screens/SpriteRegionTable.h"

#include <image_data.h>
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <vector>

namespace {

struct Rect {
    // In texels; x + w and y + h are the first column and row outside.
    int x, y, w, h;
};

class HudArt : public ::testing::Test {
protected:
    static platform::d3dx::Image image(const std::string& name) {
        QZCommonLib::iarcstream in(name, std::ios::in | std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        platform::d3dx::Image decoded;
        // A failed decode does not stop the test here: the picture is returned regardless, and the
        // callers' size assertions must come before they index its texels.
        EXPECT_TRUE(platform::d3dx::decodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, decoded))
            << name;
        return decoded;
    }

    // Inked texels inside each rectangle (none may be without), and inked
    // texels outside all of them.
    static int strayInk(const platform::d3dx::Image& picture, const std::vector<Rect>& rects) {
        const int w = static_cast<int>(picture.info.width), h = static_cast<int>(picture.info.height);
        // One flag per texel, so rectangles may overlap without a texel being counted twice.
        std::vector<bool> covered(static_cast<size_t>(w) * h, false);
        for (const Rect& r : rects) {
            int inked = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    // There is no bounds check: each rectangle must lie inside the picture, as an
                    // x past the right edge would land in the next row.
                    covered[static_cast<size_t>(y) * w + x] = true;
                    // Ink is any alpha above zero, whatever the colour.
                    inked += (picture.levels[0].argb[static_cast<size_t>(y) * w + x] >> 24) > 0;
                }
            EXPECT_GT(inked, 0) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        int stray = 0;
        for (size_t i = 0; i < covered.size(); ++i) stray += !covered[i] && (picture.levels[0].argb[i] >> 24) > 0;
        return stray;
    }

    // As a fixture member it is constructed before each test body and lasts until that test is
    // over.
    SampleHudPacks packs;
};

TEST_F(HudArt, PaintsEveryPieceOfTheSpriteTableAndTheFixedPicturesAndNothingElse) {
    const platform::d3dx::Image hud = image("Resource\\MenuData\\Combatting\\w_battle.dds");
    ASSERT_EQ(hud.info.width, 1024u);
    ASSERT_EQ(hud.info.height, 512u);
    std::ostringstream report;
    const auto table = loadSpriteRegionTable("Resource\\MenuData\\Combatting\\w_battle.csv", report);
    // The names below pick 39 of these rows; ink under a row left out counts as stray unless
    // another rectangle covers it.
    ASSERT_EQ(table->size(), 58u);
    std::vector<Rect> rects;
    std::istringstream names(
        "deck_01 information_bg_01 map_bg_01 time_bg_01 item_textarea_01 camera_click player_camera_top "
        "player_camera_rear player_camera_front player_camera_auto quit_click player_hp_01 player_hp_red_01 "
        "enemy_hp_01 player_pilot_01 player_item_back01a player_forcas pilot_gauge_effect_01 pilot_gauge_reload_01 "
        "pilot_gauge_green_01 item_equip_01 item_used_01 item_lowmp_01 item_notready_01 item_sealed_01 "
        "player_attack_target player_effect_target player_moral_max_green player_moral_gauge_01 "
        "player_moral_gauge_bg_01 player_moral_font_. time_font_. information_destroy_icon01 "
        "information_item_icon01 information_skill_icon01 gauge_base_00 gauge_player_00 gauge_enemy_00 "
        "gauge_damage_00");
    for (std::string name; names >> name;) {
        const SpriteRegion& r = table->find(name);
        rects.push_back({r.u, r.v, r.width, r.height});
    }
    // Two rows of four 18-texel squares at a pitch of 20, so side 1, unit 3 sits at (161, 216).
    // Ink in the two-texel gaps counts as stray.
    for (int side = 0; side < 2; ++side)
        for (int unit = 0; unit < 4; ++unit) rects.push_back({101 + 20 * unit, 196 + 20 * side, 18, 18});
    // The 14-texel and 12-texel icons share a vertical centre: 238 + 7 and 239 + 6 are both 245.
    for (const Rect& icon : {Rect{103, 238, 14, 14}, Rect{123, 239, 12, 12}, Rect{143, 238, 14, 14}, Rect{164, 239, 12, 12}})
        rects.push_back(icon);
    // Zero speaks only for the ink outside; empty rectangles are reported inside strayInk.
    EXPECT_EQ(strayInk(hud, rects), 0);
    EXPECT_EQ(report.str(), "");
}

TEST_F(HudArt, PaintsTheTenDigitsOfEveryStyleInsideTheirRectangles) {
    const platform::d3dx::Image nb = image(CNumberPanel::kTextureName);
    ASSERT_EQ(nb.info.width, 512u);
    ASSERT_EQ(nb.info.height, 256u);
    std::vector<Rect> rects;
    for (int style = 0; style <= 12; ++style) {
        const CNumberPanel::DigitStyle& s = CNumberPanel::digitStyle(style);
        std::vector<std::vector<uint32_t>> digits;
        for (int d = 0; d < 10; ++d) {
            // Digit d starts d pitches right of the style's left edge; where the pitch exceeds the
            // width, the gap must stay blank.
            rects.push_back({s.left + d * s.pitch, s.top, s.width, s.height});
            std::vector<uint32_t> texels;
            // Whole ARGB values are copied, with the asserted width of 512 as row stride, so
            // digits differing only in colour still count as different.
            for (int y = s.top; y < s.top + s.height; ++y)
                for (int x = 0; x < s.width; ++x) texels.push_back(nb.levels[0].argb[static_cast<size_t>(y) * 512 + s.left + d * s.pitch + x]);
            digits.push_back(texels);
        }
        // All 45 pairs of a style are compared, which catches a digit painted twice under
        // different numbers.
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b) EXPECT_NE(digits[a], digits[b]) << "style " << style << ": " << a << b;
    }
    // Checked after the loop because the styles share one texture: judged alone, a style would see
    // the others' digits as stray.
    EXPECT_EQ(strayInk(nb, rects), 0);
}

TEST_F(HudArt, TheSightPictureLetsItsDiscPassTheMapsAlphaTestAndNotItsCorners) {
    const platform::d3dx::Image radar = image("Resource\\MenuData\\Combatting\\rador.dds");
    ASSERT_EQ(radar.info.width, 128u);
    ASSERT_EQ(radar.info.height, 128u);
    const auto texel = [&](int x, int y) { return radar.levels[0].argb[static_cast<size_t>(y) * 128 + x]; };
    // The map passes texels whose alpha is below 32.
    for (const auto& [x, y] : {std::pair{64, 64}, {64, 2}, {125, 64}, {20, 20}}) {
        // The points lie within 64 texels of (64, 64): (20, 20) is 44 away on both axes, about
        // 62.2 in all. The next check reads the low byte, blue.
        EXPECT_LT(texel(x, y) >> 24, 32u) << x << "," << y;
        EXPECT_GT(texel(x, y) & 0xFF, 128u) << x << "," << y;
    }
    // Opaque black has alpha 255, well over the limit of 32. (10, 10) is 54 away on both axes,
    // about 76.4, so it falls outside the disc although it is not at the very corner.
    for (const auto& [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {10, 10}})
        EXPECT_EQ(texel(x, y), 0xFF000000u) << x << "," << y;
}

}  // namespace
