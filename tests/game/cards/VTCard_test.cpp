// Unit cards: the unit's weapons from the unit table in range order, the
// boxes for a unit the table lacks, and the weapon choice by distance.
#include "CardTableFixture.h"

#include "tests/support/CardDoubles.h"

#include "game/cards/CardDeck.h"
#include "game/cards/VTCard.h"

#include <windows.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string kVTHeader = CardTableTest::kBaseHeader + ",編制コスト,VT　ID,技術レベル,第２名称\n";

// A unit table of three weapon blocks, each with its name, optimal range and
// card group; an empty name leaves the slot empty.
const std::string kUnitTable =
    "＃,名称,名称,最適距離,カード対応,名称,最適距離,カード対応,名称,最適距離,カード対応\n"
    "区分,,武器１性能,,,武器２性能,,,武器３性能,,\n"
    "1,長短,砲,300,0,剣,50,1,斧,50,1\n"
    "2,空き,,,,砲,200,0,銃,100,0\n"
    "3,同じ,甲,80,0,乙,80,0,丙,80,0\n"
    "4,素手,,,,,,,,,\n"
    "5,逆順,遠,450,0,中,180,0,近,-20,0\n";

void loadUnits(const std::string& utf8) {
    std::istringstream in(platform::utf8ToCp932(utf8));
    std::ostringstream log;
    loadVantorSpecs(in, "vt_spec.csv", log);
    ASSERT_EQ(log.str(), "");
}

const VTCard& unitCard(int id) {
    const auto* card = dynamic_cast<const VTCard*>(CardTable::instance().find(id));
    if (card == nullptr) throw std::runtime_error("no unit card " + std::to_string(id));
    return *card;
}

// The slots of the card's weapon list in order; each entry must be the unit
// record's weapon of its slot.
std::vector<int> slotsOf(const VTCard& card) {
    const VantorSpec* spec = findVantorSpec(card.getVTID());
    std::vector<int> slots;
    for (const VTCard::WeaponEntry& entry : card.getWeapons()) {
        EXPECT_EQ(entry.weapon, spec->weapons[entry.slot]) << card.getId() << " slot " << entry.slot;
        slots.push_back(entry.slot);
    }
    return slots;
}

}  // namespace

TEST_F(CardTableTest, UnitCardsListTheirWeaponsByOptimalRangeAndEqualRangesInSlotOrder) {
    loadUnits(kUnitTable);
    const struct {
        int vtId;
        std::vector<int> slots;
    } cases[] = {
        {1, {1, 2, 0}},  // 50, 50, 300
        {2, {2, 1}},     // slot 0 empty: 100, 200
        {3, {0, 1, 2}},  // all 80
        {4, {}},         // no weapon
        {5, {2, 1, 0}},  // -20, 180, 450
    };
    std::string table = kVTHeader;
    for (const auto& c : cases)
        table += line(std::to_string(3000 + c.vtId), "機", "VTFactory", "VTK", ",10," + std::to_string(c.vtId) + ",2,改");
    load(table);
    for (const auto& c : cases) EXPECT_EQ(slotsOf(unitCard(3000 + c.vtId)), c.slots) << c.vtId;
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(CardTableTest, TheShippedUnitCardsFindTheirUnitsAndWeapons) {
    mountShippedTables();
    loadCardDB();
    const struct {
        int cardId;
        int vtId;
        std::vector<int> slots;
    } cases[] = {
        {3001, 1206, {1, 0}},     {3002, 801, {0, 1}}, {3003, 40303, {1, 2, 0}}, {3004, 40501, {1, 0}},
        {4001, 1206, {1, 0}},     {4002, 801, {0, 1}}, {4003, 40303, {1, 2, 0}}, {4004, 40501, {1, 0}},
    };
    for (const auto& c : cases) {
        const VTCard& card = unitCard(c.cardId);
        EXPECT_EQ(card.getVTID(), c.vtId);
        EXPECT_EQ(slotsOf(card), c.slots) << c.cardId;
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(CardTableTest, AnUnknownUnitShowsTwoBoxesAndTheCardKeepsNoWeapons) {
    loadUnits(kUnitTable);
    load(kVTHeader + line("3001", "既知", "VTFactory", "VTK", ",10,1,2,改") +
         line("3002", "未知", "VTFactory", "VTK", ",15,4711,3,新") + line("4001", "後", "VTFactory", "VTV", ",20,3,1,後"));
    // The unit table's box, then the card's own.
    const platform::RecordedMessageBox box{"Error", "VT_Specに存在しないVTIDが渡された 4711", MB_OK};
    EXPECT_EQ(platform::recordedMessageBoxes(), (std::vector<platform::RecordedMessageBox>{box, box}));

    // The card is in the table with every column it read, and no weapon.
    const VTCard& unknown = unitCard(3002);
    EXPECT_EQ(unknown.getVTID(), 4711);
    EXPECT_EQ(unknown.getFormationCost(), 15);
    EXPECT_EQ(unknown.getTechLevel(), 3);
    EXPECT_EQ(unknown.getSecondName(), cp932("新"));
    EXPECT_TRUE(unknown.getWeapons().empty());
    EXPECT_EQ(unknown.chooseWeapon(150.0f, nullptr, nullptr), 0);
    // The cards around it load as usual.
    EXPECT_EQ(unitCard(3001).getWeapons().size(), 3u);
    EXPECT_EQ(unitCard(4001).getWeapons().size(), 3u);
}

namespace {

// Weapon bands (minimum, maximum, optimal): unit 11 has a melee weapon
// (0, 100) 50 and a shooting weapon (100, 400) 300; unit 12 the same melee
// weapon and a shooting weapon (200, 400) 300; the third slots are empty.
const std::string kBandTable =
    "＃,名称,名称,最低射程,最大射程,最適距離,カード対応,名称,最低射程,最大射程,最適距離,カード対応,名称,カード対応\n"
    "区分,,武器１性能,,,,,武器２性能,,,,,武器３性能,\n"
    "11,帯,剣,0,100,50,0,銃,100,400,300,1,,\n"
    "12,帯外,剣,0,100,50,0,砲,200,400,300,1,,\n";

}  // namespace

TEST_F(CardTableTest, TheWeaponChoiceTakesTheClosestOptimumInBandElseTheClosestOfAll) {
    loadUnits(kBandTable);
    load(kVTHeader + line("3011", "帯", "VTFactory", "VTK", ",10,11,1,帯") +
         line("3012", "帯外", "VTFactory", "VTK", ",10,12,1,外"));
    const struct {
        const char* what;
        int card;
        float distance;
        float shotMinChange;  // the effects' change of the shooting minimum range
        int slot;
    } cases[] = {
        {"in band beats a closer optimum", 3011, 150, 0, 1},
        {"no band holds it: the closest", 3012, 150, 0, 0},
        {"bands exclude their ends", 3011, 100, 0, 0},
        {"the effects widen the band", 3012, 150, -100, 1},
        {"a range never falls below 0", 3012, 150, -500, 1},
        {"beyond every band: the closest", 3011, 1000, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCardEffects effects;
        effects.cardSums[kShotMinRange] = c.shotMinChange;
        CardUnit unit(1);
        unit.cardEffects = &effects;
        EXPECT_EQ(unitCard(c.card).chooseWeapon(c.distance, nullptr, &unit), c.slot);
    }
    // A line asks its unit card.
    CardDeckEntry::Cards cards{};
    cards[CardDeckEntry::kUnit] = CardTable::instance().find(3011);
    CardDeckEntry entry(0, cards);
    CardUnit unit(1);
    EXPECT_EQ(entry.chooseWeapon(150, &unit), 1);
    EXPECT_EQ(CardDeckEntry().chooseWeapon(150, &unit), 0);
}
