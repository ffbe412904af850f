// The card pictures "Resource\cardImage\card_NNNN.bmp": 160 x 240, one for
// every unit, pilot and item card of the card table
// (sample-data/Resource/Scripts/CardDB.csv), and "card_0000.bmp", the picture
// shown for a card without one. Each has a border in its kind's colour, its
// number and kind at the top, a drawing of a machine, a pilot or an item
// emblem, and its name at the bottom.
#include "tools/resgen/Generators.h"
#include "tools/resgen/PictureShapes.h"
#include "tools/resgen/TextPainting.h"

#include "commonlib/resources/CsvReader.h"

#include <cp932.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace resgen {

namespace {

constexpr int kWidth = 160, kHeight = 240;

enum class Kind { unit, pilot, item, none };

struct CardFace {
    int number;
    Kind kind;
    bool secondSide;   // the "V" side's units and pilots
    std::string name;  // cp932
};

// The unit, pilot and item cards of the table, by the id of the first cell
// and the kind of the fourth.
std::vector<CardFace> tableCards(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    QZCommonLib::CsvReader reader(in);
    std::vector<CardFace> cards;
    for (;;) {
        std::vector<QZCommonLib::CSVValue> row;
        for (;;) {
            const QZCommonLib::CSVValue& cell = reader.next();
            if (cell.kind == QZCommonLib::CSVValue::EndOfLine || cell.kind == QZCommonLib::CSVValue::EndOfInput) break;
            row.push_back(cell);
        }
        if (row.size() >= 4 && (row[0].kind == QZCommonLib::CSVValue::Digits ||
                                row[0].kind == QZCommonLib::CSVValue::DecimalReal)) {
            const std::string& kind = row[3].text;
            const Kind k = kind.rfind("VT", 0) == 0      ? Kind::unit
                           : kind.rfind("Pilot", 0) == 0 ? Kind::pilot
                           : kind == "Item"              ? Kind::item
                                                         : Kind::none;
            if (k != Kind::none)
                cards.push_back({static_cast<int>(std::stod(row[0].text)), k, kind.back() == 'V',
                                 platform::utf8ToCp932(row[1].text)});
        }
        if (reader.current().kind == QZCommonLib::CSVValue::EndOfInput) break;
    }
    return cards;
}

struct Palette {
    uint32_t top, bottom, border, ink;
};

Palette paletteOf(const CardFace& card) {
    switch (card.kind) {
        case Kind::unit: return card.secondSide ? Palette{0xFF6A2020, 0xFF200808, 0xFFE05040, 0xFFFFE0D8}
                                                : Palette{0xFF203A6A, 0xFF081020, 0xFF4080E0, 0xFFD8E8FF};
        case Kind::pilot: return card.secondSide ? Palette{0xFF5A3040, 0xFF180810, 0xFFD070A0, 0xFFFFE0F0}
                                                 : Palette{0xFF205A40, 0xFF081810, 0xFF50C080, 0xFFE0FFF0};
        case Kind::item: return {0xFF5A4818, 0xFF181004, 0xFFE0B040, 0xFFFFF4D8};
        case Kind::none: break;
    }
    return {0xFF404448, 0xFF141618, 0xFF808890, 0xFFE0E0E0};
}

const char* kindLabel(Kind kind) {
    switch (kind) {
        case Kind::unit: return "UNIT";
        case Kind::pilot: return "PILOT";
        case Kind::item: return "ITEM";
        case Kind::none: break;
    }
    return "NO DATA";
}

// A walking machine: legs, hip, torso, head and an arm with its weapon; the
// number varies the weapon and the stance.
void machine(Picture& p, int number, uint32_t metal, uint32_t shade) {
    const int lean = number % 3 - 1;
    fillBox(p, {56 + lean, 130, 16, 44}, shade);   // legs
    fillBox(p, {88 + lean, 130, 16, 44}, shade);
    fillBox(p, {50 + lean, 170, 24, 8}, metal);    // feet
    fillBox(p, {86 + lean, 170, 24, 8}, metal);
    fillBox(p, {54, 120, 52, 14}, shade);          // hip
    fillBox(p, {46, 76, 68, 48}, metal);           // torso
    frameBox(p, {46, 76, 68, 48}, 2, shade);
    fillBox(p, {66, 56, 28, 22}, metal);           // head and its eye
    fillBox(p, {72, 64, 16, 5}, 0xFFFFE040);
    fillBox(p, {28, 80, 18, 40}, shade);           // arms
    fillBox(p, {114, 80, 18, 40}, shade);
    if (number % 2 == 0) fillBox(p, {118, 108, 10, 64}, metal);      // a blade
    else fillBox(p, {112, 112, 40, 9}, metal);                       // a gun
}

// Head and shoulders with a visor.
void pilot(Picture& p, int number, uint32_t skin, uint32_t suit) {
    fillBox(p, {40, 132, 80, 48}, suit);
    disc(p, 80, 140, 36, suit);
    disc(p, 80, 96, 26, skin);
    fillBox(p, {54, 62 + number % 4, 52, 16}, suit);  // the helmet's brim
    fillBox(p, {60, 90, 40, 8}, 0xC0203040);           // the visor
}

// A round emblem with a sign of its own.
void emblem(Picture& p, int number, uint32_t metal, uint32_t shade) {
    disc(p, 80, 116, 50, shade);
    ring(p, 80, 116, 42, 50, metal);
    switch (number % 4) {
        case 0: fillBox(p, {72, 86, 16, 60}, metal); fillBox(p, {50, 108, 60, 16}, metal); break;
        case 1: disc(p, 80, 116, 22, metal); break;
        case 2: ring(p, 80, 116, 14, 26, metal); fillBox(p, {78, 80, 4, 72}, metal); break;
        default: for (int i = 0; i < 3; ++i) fillBox(p, {58 + 16 * i, 96 + 8 * i, 12, 44 - 8 * i}, metal); break;
    }
}

Picture cardPicture(const CardFace& card) {
    Picture p;
    p.width = kWidth;
    p.height = kHeight;
    p.argb.assign(static_cast<size_t>(kWidth) * kHeight, 0xFF000000);
    const Palette c = paletteOf(card);
    gradientBox(p, {0, 0, kWidth, kHeight}, c.top, c.bottom);
    frameBox(p, {0, 0, kWidth, kHeight}, 4, c.border);
    frameBox(p, {6, 6, kWidth - 12, kHeight - 12}, 1, c.border);
    char number[16];
    std::snprintf(number, sizeof number, "No.%04d", card.number);
    paintFittedText(p, {10, 10, 70, 14}, 14, c.ink, 0, number);
    paintFittedText(p, {84, 10, 66, 14}, 14, c.border, 0, kindLabel(card.kind));
    fillBox(p, {10, 30, kWidth - 20, 156}, 0x50000000);
    switch (card.kind) {
        case Kind::unit: machine(p, card.number, c.ink, c.border); break;
        case Kind::pilot: pilot(p, card.number, 0xFFE8C8A8, c.border); break;
        case Kind::item: emblem(p, card.number, c.ink, c.border); break;
        case Kind::none: paintFittedText(p, {40, 70, 80, 90}, 96, c.ink, 0, "?"); break;
    }
    fillBox(p, {10, 192, kWidth - 20, 36}, 0x80000000);
    paintFittedText(p, {14, 194, kWidth - 28, 32}, 24, c.ink, 0xFF000000, card.name);
    return p;
}

}  // namespace

void generateCardPictures(const GeneratorContext& context, ResourceOutput& output) {
    std::vector<CardFace> cards = tableCards(context.sampleData / "Resource/Scripts/CardDB.csv");
    cards.push_back({0, Kind::none, false, "NO IMAGE"});
    for (const CardFace& card : cards) {
        char name[64];
        std::snprintf(name, sizeof name, "Resource\\cardImage\\card_%04d.bmp", card.number);
        output.packed(1, name, bmpImage(cardPicture(card), false));
    }
}

}  // namespace resgen
