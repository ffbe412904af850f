// The battle screen's head-up art: the HUD texture
// "Resource\MenuData\Combatting\w_battle.dds" (1024 x 512 A8R8G8B8), every
// piece painted at the rectangle that the hand-written sprite table
// sample-data/Resource/MenuData/Combatting/w_battle.csv gives it, with the
// unit labels and small icons that the 2D screen and the whole-battle map cut
// at fixed rectangles; and the digit texture "Resource\MenuData\Number\nb.dds"
// (512 x 256) with the digits 0 to 9 of the number panel's thirteen styles;
// and the whole-battle map's sight picture "Resource\MenuData\Combatting\rador.dds".
#include "tools/resgen/Generators.h"
#include "tools/resgen/PictureShapes.h"
#include "tools/resgen/TextPainting.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace resgen {

namespace {

constexpr uint32_t kPanel = 0xD0142034, kPanelLow = 0xD00A1020, kRecess = 0xF0060A12, kSteel = 0xFF5A7494,
                   kLight = 0xFFB8D0EC, kCyan = 0xFF40C8FF, kGreen = 0xFF40E060, kDarkGreen = 0xFF187830,
                   kRed = 0xFFFF4040, kDarkRed = 0xFF801818, kOrange = 0xFFFF9020, kYellow = 0xFFFFD040,
                   kBlue = 0xFF3890FF, kDarkBlue = 0xFF143C88, kWhite = 0xFFFFFFFF, kShadow = 0xC0000000;

// A piece of the sprite table: its rectangle in the texture and its place
// on the screen.
struct Piece {
    Box texture;
    int x, y;
};
using Pieces = std::map<std::string, Piece>;

// The table as the program reads it: fields between runs of commas, the
// ninth the name.
Pieces readPieces(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    Pieces pieces;
    std::string line;
    while (std::getline(in, line) && !line.empty()) {
        std::vector<std::string> f;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            if (!cell.empty()) f.push_back(cell);
        if (f.size() < 9) throw std::runtime_error(file.string() + ": a line of fewer than nine fields: " + line);
        pieces.emplace(f[8], Piece{{std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4])},
                                   std::stoi(f[5]), std::stoi(f[6])});
    }
    return pieces;
}

class HudPainter {
public:
    explicit HudPainter(const Pieces& pieces) : pieces_(pieces) {
        hud_.width = 1024;
        hud_.height = 512;
        hud_.argb.assign(static_cast<size_t>(hud_.width) * hud_.height, 0);
    }

    Picture paint() {
        const std::map<std::string, std::function<void(const Box&)>> painters = {
            {"deck_01", [&](const Box& b) { deckWindow(b); }},
            {"item_textarea_01", [&](const Box& b) { panel(b, kSteel); }},
            {"time_bg_01", [&](const Box& b) { timePanel(b); }},
            {"information_bg_01", [&](const Box& b) { informationPanel(b); }},
            {"map_bg_01", [&](const Box& b) { mapFrame(b); }},
            {"camera_click", [&](const Box& b) { panel(b, kLight); }},
            {"player_camera_top", [&](const Box& b) { cameraIcon(b, "T"); }},
            {"player_camera_rear", [&](const Box& b) { cameraIcon(b, "R"); }},
            {"player_camera_front", [&](const Box& b) { cameraIcon(b, "F"); }},
            {"player_camera_auto", [&](const Box& b) { cameraIcon(b, "A"); }},
            {"quit_click", [&](const Box& b) { tag(b, 0xFFB02828, kWhite, "QUIT"); }},
            {"player_hp_01", [&](const Box& b) { bar(b, kGreen, kDarkGreen); }},
            {"player_hp_red_01", [&](const Box& b) { bar(b, kRed, kDarkRed); }},
            {"enemy_hp_01", [&](const Box& b) { bar(b, kOrange, kDarkRed); }},
            {"player_pilot_01", [&](const Box& b) { frameBox(hud_, b, 1, kSteel); }},
            {"player_item_back01a", [&](const Box& b) { frameBox(hud_, b, 2, 0xC0304860); }},
            {"player_forcas", [&](const Box& b) {
                 frameBox(hud_, b, 2, kYellow);
                 frameBox(hud_, {b.x + 2, b.y + 2, b.w - 4, b.h - 4}, 1, 0x80FFD040);
             }},
            {"pilot_gauge_effect_01", [&](const Box& b) {
                 fillBox(hud_, b, 0x5040C8FF);
                 frameBox(hud_, b, 2, kCyan);
             }},
            {"pilot_gauge_reload_01", [&](const Box& b) { fillBox(hud_, b, 0xA0000000); }},
            {"pilot_gauge_green_01", [&](const Box& b) { bar(b, kGreen, kDarkGreen); }},
            {"item_equip_01", [&](const Box& b) { tag(b, kDarkGreen, kWhite, "EQUIP"); }},
            {"item_used_01", [&](const Box& b) { tag(b, 0xFF505050, 0xFFC0C0C0, "USED"); }},
            {"item_lowmp_01", [&](const Box& b) { tag(b, 0xFF905010, kWhite, "LOW PT"); }},
            {"item_notready_01", [&](const Box& b) { tag(b, kDarkBlue, kWhite, "WAIT"); }},
            {"item_sealed_01", [&](const Box& b) { tag(b, 0xFF602080, kWhite, "SEAL"); }},
            {"player_attack_target", [&](const Box& b) { crosshair(b, kRed); }},
            {"player_effect_target", [&](const Box& b) { ringMark(b, kGreen); }},
            {"player_moral_max_green", [&](const Box& b) { tag(b, kDarkGreen, kGreen, "MAX"); }},
            {"player_moral_gauge_01", [&](const Box& b) { bar(b, kYellow, 0xFF907010); }},
            {"player_moral_gauge_bg_01", [&](const Box& b) { frameBox(hud_, b, 1, kLight); }},
            {"player_moral_font_.", [&](const Box& b) { point(b); }},
            {"time_font_.", [&](const Box& b) { point(b); }},
            {"information_destroy_icon01", [&](const Box& b) { tag(b, kDarkRed, kWhite, "DESTROY"); }},
            {"information_item_icon01", [&](const Box& b) { tag(b, 0xFF806010, kWhite, "ITEM"); }},
            {"information_skill_icon01", [&](const Box& b) { tag(b, kDarkBlue, kWhite, "PILOT"); }},
            {"gauge_base_00", [&](const Box& b) { panel(b, kSteel); }},
            {"gauge_player_00", [&](const Box& b) { bar(b, kBlue, kDarkBlue); }},
            {"gauge_enemy_00", [&](const Box& b) { bar(b, kRed, kDarkRed); }},
            {"gauge_damage_00", [&](const Box& b) { bar(b, kOrange, 0xFF904010); }},
        };
        // The places that only give positions (columns, name lines, where the
        // marks go) lie inside the deck window and are painted with it.
        for (const auto& [name, paint] : painters) paint(find(name).texture);
        fixedPictures();
        return hud_;
    }

private:
    const Piece& find(const std::string& name) const {
        const auto found = pieces_.find(name);
        if (found == pieces_.end()) throw std::runtime_error("w_battle.csv has no piece " + name);
        return found->second;
    }

    void panel(const Box& b, uint32_t border) {
        gradientBox(hud_, b, kPanel, kPanelLow);
        frameBox(hud_, b, 1, border);
    }

    void bar(const Box& b, uint32_t top, uint32_t bottom) { gradientBox(hud_, b, top, bottom); }

    void tag(const Box& b, uint32_t back, uint32_t ink, const std::string& text) {
        fillBox(hud_, b, back);
        frameBox(hud_, b, 1, 0x60FFFFFF);
        paintFittedText(hud_, {b.x + 2, b.y + 1, b.w - 4, b.h - 2}, b.h, ink, 0, text);
    }

    void point(const Box& b) {
        disc(hud_, static_cast<float>(b.x) + b.w / 2.0f, static_cast<float>(b.y) + b.h / 2.0f, b.w / 2.0f, kWhite);
    }

    void crosshair(const Box& b, uint32_t colour) {
        const float cx = static_cast<float>(b.x) + b.w / 2.0f, cy = static_cast<float>(b.y) + b.h / 2.0f;
        ring(hud_, cx, cy, b.w / 2.0f - 3.5f, b.w / 2.0f - 1.0f, colour);
        fillBox(hud_, {b.x + b.w / 2 - 1, b.y, 2, b.h / 2 - 3}, colour);
        fillBox(hud_, {b.x + b.w / 2 - 1, b.y + b.h / 2 + 3, 2, b.h / 2 - 3}, colour);
        fillBox(hud_, {b.x, b.y + b.h / 2 - 1, b.w / 2 - 3, 2}, colour);
        fillBox(hud_, {b.x + b.w / 2 + 3, b.y + b.h / 2 - 1, b.w / 2 - 3, 2}, colour);
    }

    void ringMark(const Box& b, uint32_t colour) {
        const float cx = static_cast<float>(b.x) + b.w / 2.0f, cy = static_cast<float>(b.y) + b.h / 2.0f;
        disc(hud_, cx, cy, b.w / 2.0f - 1.0f, 0x60000000);
        ring(hud_, cx, cy, b.w / 2.0f - 3.5f, b.w / 2.0f - 1.0f, colour);
        fillBox(hud_, {b.x + b.w / 2 - 1, b.y + 7, 2, b.h - 14}, colour);
        fillBox(hud_, {b.x + 7, b.y + b.h / 2 - 1, b.w - 14, 2}, colour);
    }

    void cameraIcon(const Box& b, const std::string& letter) {
        // A camera body with its lens, and the mode's letter on the body.
        fillBox(hud_, {b.x + 3, b.y + 9, b.w - 6, b.h - 14}, kLight);
        fillBox(hud_, {b.x + 8, b.y + 5, 8, 4}, kLight);
        ring(hud_, static_cast<float>(b.x) + b.w * 0.62f, static_cast<float>(b.y) + b.h * 0.58f, 4.0f, 7.0f, 0xFF203040);
        paintFittedText(hud_, {b.x + 4, b.y + 11, 10, 12}, 14, 0xFF203040, 0, letter);
    }

    void timePanel(const Box& b) {
        panel(b, kCyan);
        // Recesses behind the seconds and the hundredths.
        for (const char* place : {"time_01", "time_font_00"}) fillBox(hud_, inPiece("time_bg_01", place, 2), kRecess);
    }

    void informationPanel(const Box& b) {
        panel(b, kSteel);
        gradientBox(hud_, {b.x + 1, b.y + 1, b.w - 2, 15}, 0xF0284870, 0xF0142438);
        paintFittedText(hud_, {b.x + 6, b.y + 2, 120, 13}, 13, kLight, 0, "INFORMATION");
    }

    void mapFrame(const Box& b) {
        // The map shows through the middle.
        frameBox(hud_, b, 4, 0xE0142034);
        frameBox(hud_, b, 1, kSteel);
        frameBox(hud_, {b.x + 3, b.y + 3, b.w - 6, b.h - 6}, 1, kLight);
        for (const auto& [cx, cy] : {std::pair{b.x, b.y}, {b.x + b.w - 12, b.y}, {b.x, b.y + b.h - 12},
                                     {b.x + b.w - 12, b.y + b.h - 12}})
            fillBox(hud_, {cx, cy, 12, 12}, kSteel);
    }

    // The rectangle, in the texture, of the place of piece `place` inside
    // piece `owner` (both by their screen positions), grown by margin.
    Box inPiece(const std::string& owner, const std::string& place, int margin, int dx = 0) const {
        const Piece& o = find(owner);
        const Piece& p = find(place);
        return {o.texture.x + p.x - o.x + dx - margin, o.texture.y + p.y - o.y - margin, p.texture.w + 2 * margin,
                p.texture.h + 2 * margin};
    }

    void deckWindow(const Box& b) {
        panel(b, kSteel);
        const Piece& deck = find("deck_01");
        const int pitch = find("player_deck_02").x - find("player_deck_01").x;
        const int enemyShift = find("enemy_deck_01").x - find("player_deck_01").x;
        // The side divider, and the name lines.
        fillBox(hud_, {deck.texture.x + enemyShift - 5, b.y + 4, 2, b.h - 8}, kSteel);
        for (const char* name : {"player_name", "enemy_name"}) fillBox(hud_, inPiece("deck_01", name, 0), kRecess);
        // Each column's card slots and bar track, both sides alike.
        for (int side = 0; side < 2; ++side)
            for (int column = 0; column < 4; ++column) {
                const int dx = side * enemyShift + column * pitch;
                fillBox(hud_, inPiece("deck_01", "player_hp_01", 1, dx), kRecess);
                for (const char* slot : {"player_vt_01", "player_pilot_01", "player_item_01a", "player_item_01b"}) {
                    const Box s = inPiece("deck_01", slot, 0, dx);
                    fillBox(hud_, s, kRecess);
                    frameBox(hud_, s, 1, side == 0 ? kDarkBlue : kDarkRed);
                }
            }
        // The point bars' tracks.
        fillBox(hud_, inPiece("deck_01", "player_moral_gauge_01", 0), kRecess);
        fillBox(hud_, inPiece("deck_01", "enemy_gage_offset", 0), kRecess);
    }

    // The pictures that the 2D screen and the whole-battle map cut by fixed
    // rectangles: unit labels 1 to 4 of each side, 18 x 18, and four icons.
    void fixedPictures() {
        for (int side = 0; side < 2; ++side)
            for (int unit = 0; unit < 4; ++unit) {
                const Box label{101 + 20 * unit, 196 + 20 * side, 18, 18};
                const float cx = static_cast<float>(label.x) + 9, cy = static_cast<float>(label.y) + 9;
                disc(hud_, cx, cy, 9, kShadow);
                disc(hud_, cx, cy, 8, side == 0 ? kBlue : kRed);
                paintFittedText(hud_, {label.x + 3, label.y + 3, 12, 12}, 14, kWhite, 0, std::to_string(unit + 1));
            }
        disc(hud_, 110, 245, 7, kYellow);                     // (103, 238) 14 x 14
        ring(hud_, 129, 245, 3, 6, kWhite);                   // (123, 239) 12 x 12
        fillBox(hud_, {145, 240, 10, 10}, kCyan);             // (143, 238) 14 x 14
        frameBox(hud_, {143, 238, 14, 14}, 1, kShadow);
        crosshair({164, 239, 12, 12}, kRed);                  // (164, 239) 12 x 12
    }

    const Pieces& pieces_;
    Picture hud_;
};

// Where digit d of a style lies in nb.dds: (left + d x pitch, top, width,
// height); the number panel cuts the same rectangles.
struct DigitStyle {
    int left, top, pitch, width, height;
    uint32_t ink, outline;
};

const DigitStyle kDigitStyles[] = {
    {2, 2, 28, 24, 18, kWhite, 0xFF000000},       {2, 24, 28, 24, 18, kGreen, 0xFF002008},
    {2, 46, 28, 24, 18, kYellow, 0xFF302000},     {2, 70, 22, 18, 13, kWhite, 0xFF000000},
    {2, 87, 22, 18, 13, kCyan, 0xFF002030},       {2, 104, 22, 18, 13, kOrange, 0xFF301000},
    {2, 121, 17, 13, 10, kWhite, 0xFF000000},     {2, 135, 17, 13, 10, kGreen, 0xFF002008},
    {2, 149, 17, 13, 10, kRed, 0xFF300000},       {2, 172, 13, 9, 16, kWhite, 0xFF000000},
    {2, 192, 13, 9, 16, kYellow, 0xFF302000},     {1, 215, 10, 9, 14, kLight, 0xFF000000},
    {290, 0, 10, 10, 8, kWhite, 0},
};

Picture digitPicture() {
    Picture nb;
    nb.width = 512;
    nb.height = 256;
    nb.argb.assign(static_cast<size_t>(nb.width) * nb.height, 0);
    const std::vector<std::string> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (const DigitStyle& s : kDigitStyles) {
        // One size for the whole style, so that narrow digits are not larger.
        const int size = fittingSize(digits, s.width, s.height, s.height + 8, (s.outline >> 24) > 0);
        for (int d = 0; d < 10; ++d)
            paintTextCentred(nb, {s.left + d * s.pitch, s.top, s.width, s.height}, size, s.ink, s.outline, digits[d]);
    }
    return nb;
}

// The sight circle the whole-battle map stamps for each unit (128 x 128):
// the map's alpha test passes texels whose alpha is below 32, so the disc is
// white with alpha 0 and the corners black with alpha 255. Towards the rim
// the disc's white fades, a soft edge that still passes whole.
Picture radarPicture() {
    constexpr uint32_t kSide = 128;
    Picture radar;
    radar.width = radar.height = kSide;
    radar.argb.resize(static_cast<size_t>(kSide) * kSide);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / (kSide / 2.f) - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / (kSide / 2.f) - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            uint32_t texel = 0xFF000000;
            if (r < 1) {
                const uint32_t grey = channelByte(r < 0.8f ? 1.f : 1.f - (r - 0.8f) * 2.5f * 0.5f);
                texel = grey << 16 | grey << 8 | grey;
            }
            radar.argb[static_cast<size_t>(y) * kSide + x] = texel;
        }
    return radar;
}

}  // namespace

void generateHudArt(const GeneratorContext& context, ResourceOutput& output) {
    const Pieces pieces = readPieces(context.sampleData / "Resource/MenuData/Combatting/w_battle.csv");
    output.packed(0, "Resource\\MenuData\\Combatting\\w_battle.dds", ddsImage(HudPainter(pieces).paint(), DdsFormat::argb));
    output.packed(0, "Resource\\MenuData\\Number\\nb.dds", ddsImage(digitPicture(), DdsFormat::argb));
    output.packed(0, "Resource\\MenuData\\Combatting\\rador.dds", ddsImage(radarPicture(), DdsFormat::argb));
}

}  // namespace resgen
