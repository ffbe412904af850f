// The parameter block through its typed getters and by key, the row view's
// number reading, and the column names of the pilot and item cards.
#include "CardTableFixture.h"

#include "game/cards/AbstractCard.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/CardRow.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

using Params = ICardPropertyParams;

// Each key with the typed getter that answers the same stored value.
const struct {
    // Passed to getFloat as it stands. The same rows also tell keyIn which keys are taken, so a
    // float key left out here is expected to answer 0.
    int key;
    float (Params::*getter)() const;
} kFloatKeys[] = {
    {4, &Params::getEffectTime},          {6, &Params::getEffectRadius},          {7, &Params::getHpRate},
    {8, &Params::getMpRate},              {9, &Params::getMpRatio},               {11, &Params::getInvincibleTime},
    {12, &Params::getCcHitAdj},           {13, &Params::getShotHitAdj},           {14, &Params::getBombHitAdj},
    {15, &Params::getCcDodgeAdj},         {16, &Params::getShotDodgeAdj},         {17, &Params::getBombDodgeAdj},
    {18, &Params::getCcAtkAdj},           {19, &Params::getShotAtkAdj},           {20, &Params::getBombAtkAdj},
    {21, &Params::getCcDmgAdj},           {22, &Params::getShotDmgAdj},           {23, &Params::getBombDmgAdj},
    {24, &Params::getCcSpdAdj},           {25, &Params::getShotSpdAdj},           {26, &Params::getBombSpdAdj},
    {27, &Params::getCcMinRangeChange},   {28, &Params::getShotMinRangeChange},   {29, &Params::getBombMinRangeChange},
    {30, &Params::getCcMaxRangeChange},   {31, &Params::getShotMaxRangeChange},   {32, &Params::getBombMaxRangeChange},
    {33, &Params::getCcOptRangeChange},   {34, &Params::getShotOptRangeChange},   {35, &Params::getBombOptRangeChange},
    {36, &Params::getForwardSpeedAdj},    {37, &Params::getBackwardSpeedAdj},     {38, &Params::getWaterForwardSpeedAdj},
    {39, &Params::getWaterBackwardSpeedAdj}, {40, &Params::getDefSuccessAdj},     {41, &Params::getReactionAdj},
    {50, &Params::getSpecialValue},       {51, &Params::getItemBoost},
};
const struct {
    int key;
    int (Params::*getter)() const;
} kIntKeys[] = {
    {0, &Params::getId},          {3, &Params::getItemType},        {5, &Params::getRangeType},
    {42, &Params::getJammingType}, {45, &Params::getBanType},       {46, &Params::getTargetType},
    {47, &Params::getActionCardChange}, {48, &Params::getConditionCardChange},
};
const struct {
    int key;
    bool (Params::*getter)() const;
} kBoolKeys[] = {{10, &Params::getMpGainBan}, {43, &Params::getCommJamming}, {44, &Params::getGuidanceJamming}};
const struct {
    int key;
    const std::string& (Params::*getter)() const;
} kTextKeys[] = {{1, &Params::getName}, {49, &Params::getSpecialProcess}};

// The melee range changes have no columns.
bool alwaysZero(int key) { return key == 27 || key == 30 || key == 33; }

template <class Table>
bool keyIn(const Table& table, int key) {
    for (const auto& entry : table)
        if (entry.key == key) return true;
    return false;
}

// The shipped table's header (a quoted cell's line break is not a line end).
std::string shippedHeader() {
    // Binary mode keeps the bytes as they are in the file, line breaks included. A file that does
    // not open gives an empty text, and so an empty header.
    std::ifstream in(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/Scripts/CardDB.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A doubled quote inside a quoted cell flips the state twice and so leaves it as it was.
        if (text[i] == '"') quoted = !quoted;
        // The line break stays in the result: data lines can be appended straight after it, and
        // fullLine needs it to close the last cell.
        if (text[i] == '\n' && !quoted) return text.substr(0, i + 1);
    }
    return text;
}

// A line for the shipped header whose every cell after the leading five is
// its column's number plus one; flags are `flag`.
std::string fullLine(const std::string& header, const char* leading, const std::string& flag) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (char c : header) {
        if (c == '"') quoted = !quoted;
        // Only a comma or line break outside quotes ends a cell. Cells keep their quotes, which is
        // why the flag names below are matched with the quote in front.
        if ((c == ',' || c == '\n') && !quoted) {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell.push_back(c);
        }
    }
    std::string line = leading;
    // The leading text already holds id, name, factory, kind and reading, columns 0 to 4. Index 5
    // then gets 6, index 6 gets 7 and so on, so no two number columns share a value and a getter
    // that reads the wrong one can be told apart.
    for (size_t i = 5; i < cells.size(); ++i) {
        const bool isFlag = cells[i].starts_with("\"MP増加禁止フラグ") || cells[i].starts_with("MP増加禁止フラグ") ||
                            cells[i].starts_with("\"通信障害発生") || cells[i].starts_with("\"誘導兵器障害");
        line += "," + (isFlag ? flag : std::to_string(i + 1));
    }
    return line + "\n";
}

void expectKeysAgree(const AbstractCard& card) {
    for (const auto& k : kFloatKeys) {
        EXPECT_EQ(card.getFloat(k.key), (card.*k.getter)()) << "key " << k.key;
        if (!alwaysZero(k.key)) {
            // An unread column would answer 0 both by key and by getter and still agree; the
            // nonzero check shows that the cell really arrived.
            EXPECT_NE((card.*k.getter)(), 0.0f) << "key " << k.key;
        }
    }
    for (const auto& k : kIntKeys) {
        EXPECT_EQ(card.getInt(k.key), (card.*k.getter)()) << "key " << k.key;
        EXPECT_NE((card.*k.getter)(), 0) << "key " << k.key;
    }
    for (const auto& k : kBoolKeys) EXPECT_EQ(card.getBool(k.key), (card.*k.getter)()) << "key " << k.key;
    for (const auto& k : kTextKeys) EXPECT_EQ(card.getText(k.key), (card.*k.getter)()) << "key " << k.key;
    EXPECT_EQ(card.getText(2), card.getReading());
    // Any other key answers the getter's default.
    for (int key = -1; key <= kCardPropertyKeyCount; ++key) {
        SCOPED_TRACE(key);
        if (!keyIn(kFloatKeys, key)) {
            EXPECT_EQ(card.getFloat(key), 0.0f);
        }
        if (!keyIn(kIntKeys, key)) {
            EXPECT_EQ(card.getInt(key), 0);
        }
        if (!keyIn(kBoolKeys, key)) {
            // The default of a flag is true, unlike the zero and empty defaults of the other
            // getters.
            EXPECT_TRUE(card.getBool(key));
        }
        if (!keyIn(kTextKeys, key) && key != 2) {
            EXPECT_EQ(card.getText(key), "");
        }
    }
}

}  // namespace

TEST_F(CardTableTest, PilotAndItemCardsAnswerEveryKeyAsTheirTypedGetters) {
    const std::string header = shippedHeader();
    // One header serves both lines, each with its own factory. Flags are 0 for the pilot and 1 for
    // the item, which the two flag checks below rely on.
    load(header + fullLine(header, "5999,操縦士,PilotFactory,PilotK,ソウジュウシ", "0") +
         fullLine(header, "8999,道具,ItemFactory1,Item,ドウグ", "1"));
    // find answers only for an id that is in the table. findCard would fall back to another card
    // of the range and hide a line that failed to load.
    const AbstractCard* pilot = CardTable::instance().find(5999);
    const AbstractCard* item = CardTable::instance().find(8999);
    ASSERT_NE(pilot, nullptr);
    ASSERT_NE(item, nullptr);
    for (const AbstractCard* card : {pilot, item}) {
        SCOPED_TRACE(card->getId());
        expectKeysAgree(*card);
    }
    EXPECT_FALSE(pilot->getMpGainBan());
    EXPECT_TRUE(item->getCommJamming());
    // Each kind reads its own spelling of the effect-time and cost columns.
    EXPECT_NE(pilot->getEffectTime(), item->getEffectTime());
    EXPECT_NE(pilot->getFormationCost(), item->getFormationCost());
    // The pilot's own values; the item leaves them empty.
    EXPECT_NE(pilot->getPilotId(), 0);
    EXPECT_NE(pilot->getExclusiveNumber(), 0);
    EXPECT_FALSE(pilot->getActivationLine().empty());
    // The number cells of this line hold no line break, so one in the text was put there by the
    // card and not by a cell.
    EXPECT_NE(pilot->getAbilityText().find('\n'), std::string::npos);
    EXPECT_EQ(item->getPilotId(), 0);
    EXPECT_EQ(item->getActivationLine(), "");
    EXPECT_EQ(item->getAbilityText(), "");
    for (const AbstractCard* card : {pilot, item}) {
        EXPECT_NE(card->getChainCard1(), card->getChainCard2());
        EXPECT_NE(card->getUseOwnCountMin(), 0);
        EXPECT_NE(card->getUseHpAbove(), card->getUseHpBelow());
        EXPECT_EQ(card->getMoveSpeedAdj(), 0.0f);
    }
}

TEST_F(CardTableTest, ATargetCardAnswersZeroByKeyForItsOwnAdjustments) {
    mountShippedTables();
    const AbstractCard* weakest = findCard(1002);
    // Key 19 goes with getShotAtkAdj on pilot and item cards. A target card keeps its adjustments
    // apart from the parameter block, so the key answers 0 while the getter answers the table's
    // 30.
    EXPECT_EQ(weakest->getFloat(19), 0.0f);
    EXPECT_EQ(weakest->getShotAtkAdj(), 30.0f);
}

TEST(CardRow, CellsReadAsAtoiAndAtofAndBeyondTheRowAsNothing) {
    const std::vector<std::string> texts = {" 12abc", "abc", "-3.75", "2.5e1x", "", "+7", "99999999999", "1e60"};
    std::vector<QZCommonLib::CSVValue> cells;
    CardColumnMap columns;
    for (size_t i = 0; i < texts.size(); ++i) {
        cells.emplace_back(QZCommonLib::CSVValue::Text, texts[i]);
        columns["c" + std::to_string(i)] = static_cast<int>(i);
    }
    const CardRow row(cells, columns);
    // Leading blanks are skipped and reading stops at the first character that does not fit:
    // 2.5e1x is 2 as an int but 25 as a float. 99999999999 is past the int range and is held at
    // INT32_MAX; 1e60 is past the float range and becomes infinity, though as an int it stops at
    // the e and gives 1.
    const struct {
        const char* column;
        int asInt;
        float asFloat;
    } cases[] = {{"c0", 12, 12.0f}, {"c1", 0, 0.0f},          {"c2", -3, -3.75f},       {"c3", 2, 25.0f},
                 {"c4", 0, 0.0f},   {"c5", 7, 7.0f},          {"c6", INT32_MAX, 1e11f}, {"c7", 1, HUGE_VALF}};
    for (const auto& c : cases) {
        EXPECT_EQ(row.intOf(c.column), c.asInt) << c.column;
        EXPECT_EQ(row.floatOf(c.column), c.asFloat) << c.column;
    }
    EXPECT_EQ(row.textOf("c2"), "-3.75");
    EXPECT_EQ(row.intAt(texts.size()), 0);
    EXPECT_EQ(row.textAt(texts.size() + 5), "");
    try {
        // Column names match exactly: one trailing space makes it a different name, and by name a
        // missing column throws instead of reading as nothing.
        row.columnIndex("c0 ");
        ADD_FAILURE() << "found";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "\"c0 \":doesn't found.\n");
    }
}
