// The card table: the shipped file by kind and by lookup, the reader's line
// kinds, its errors, and the release.
#include "CardTableFixture.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/sound/SoundEffect.h"
#include "commonlib/sound/SoundResourceMap.h"
#include "game/cards/AbstractCard.h"
#include "game/cards/CardFactoryRegistry.h"
#include "game/cards/ConditionCard.h"
#include "game/cards/ItemCard.h"
#include "game/cards/TargetCard.h"
#include "game/cards/TargetSelectors.h"

#include <stdexcept>
#include <vector>

namespace {

// The columns of the small kinds used here.
const std::string kConditionHeader = CardTableTest::kBaseHeader + ",\"条件タイプ(値)\n（名称から自動入力）\",\"しきい値\n（指定値以下）\"\n";
// Fifteen columns follow the common ones: the type, then hit, attack, dodge and damage, each as
// melee, shot and bomb, then move speed and defence success. This is not the order of the property
// keys, where dodge comes before attack, so count the cells of a test line against this header.
const std::string kTargetHeader =
    CardTableTest::kBaseHeader +
    ",\"目標タイプ(値)\n（名称から自動入力）\",\"格闘命中率補正\nCC_HIT_ADJ\",\"射撃命中率補正\nSHOT_HIT_ADJ\","
    "\"砲撃命中率補正\nBOMB_HIT_ADJ\",\"格闘攻撃力補正\nCC_ATK_ADJ\",\"射撃攻撃力補正\nSHOT_ATK_ADJ\",\"砲撃攻撃力補正\nBOMB_ATK_ADJ\","
    "\"格闘回避率補正\nCC_DODGE_ADJ\",\"射撃回避率補正\nSHOT_DODGE_ADJ\",\"砲撃回避率補正\nBOMB_DODGE_ADJ\","
    "\"格闘被ダメージ補正\nCC_DMG_ADJ\",\"射撃被ダメージ補正\nSHOT_DMG_ADJ\",\"砲撃被ダメージ補正\nBOMB_DMG_ADJ\","
    "\"移動力補正\nMOVE_SPEED_ADJ\",\"防御成功率補正\nDEF_SUCCESS_ADJ\"\n";

std::vector<int> idsOfKind(const char* kind) {
    std::vector<int> ids;
    // A kind without cards has no list at all but a null pointer; it becomes an empty list here.
    // Order and repeats are kept.
    if (const auto* cards = CardFactoryRegistry::instance().cardsOfKind(kind))
        for (const AbstractCard* card : *cards) ids.push_back(card->getId());
    return ids;
}

std::vector<int> range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

}  // namespace

TEST_F(CardTableTest, TheShippedTableLoadsEveryKindInFileOrder) {
    mountShippedTables();
    loadCardDB();
    ASSERT_TRUE(CardTable::instance().isLoaded());
    const struct {
        const char* kind;
        std::vector<int> ids;
        int cardType;
    } kinds[] = {
        {"Fire", range(1, 5), 1},          {"Target", range(1000, 1012), 2}, {"Condition", range(2001, 2009), 5},
        {"VTK", range(3001, 3004), 4},     {"VTV", range(4001, 4004), 4},    {"PilotK", range(5001, 5004), 3},
        {"PilotV", range(6001, 6004), 3},  {"Item", range(7001, 7017), 6},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(idsOfKind(k.kind), k.ids);
        for (int id : k.ids) {
            const AbstractCard* card = CardTable::instance().find(id);
            ASSERT_NE(card, nullptr) << id;
            EXPECT_EQ(card->getCardType(), k.cardType) << id;
            EXPECT_EQ(card->getKindName(), k.kind);
            EXPECT_FALSE(card->getName().empty());
            EXPECT_FALSE(card->getRarity().empty());
        }
    }
    // The action cards run the five movement AI types; the conditions types 2 to 10.
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(findCard(id)->getMoveAIType(), id - 1);
    for (int id = 2001; id <= 2009; ++id) EXPECT_EQ(findCard(id)->getConditionType(), id - 1999);
    for (int id = 1000; id <= 1012; ++id) EXPECT_EQ(findCard(id)->getTargetType(), id - 1000);
    // Unit cards name units; pilot cards pilots 101-108, permanent, with a line to say.
    for (int id : {3001, 3002, 3003, 3004, 4001, 4002, 4003, 4004}) EXPECT_GT(findCard(id)->getVTID(), 0);
    int pilot = 101;
    for (int id : {5001, 5002, 5003, 5004, 6001, 6002, 6003, 6004}) {
        const AbstractCard* card = findCard(id);
        // The number runs on across both kinds: 5001 to 5004 are pilots 101 to 104, 6001 to 6004
        // are 105 to 108. The order of the ids in the loop therefore matters.
        EXPECT_EQ(card->getPilotId(), pilot++);
        EXPECT_EQ(card->getEffectTime(), -1.0f);
        EXPECT_FALSE(card->getActivationLine().empty());
    }

    // The card every scripted event names.
    const AbstractCard* scripted = findCard(7005);
    EXPECT_EQ(scripted->getEffectTime(), -1.0f);
    EXPECT_EQ(scripted->getMpCost(), 0);
    EXPECT_EQ(scripted->getShotHitAdj(), 30.0f);
    EXPECT_EQ(scripted->getFloat(13), 30.0f);
    for (float speed : {scripted->getForwardSpeedAdj(), scripted->getBackwardSpeedAdj(),
                        scripted->getWaterForwardSpeedAdj(), scripted->getWaterBackwardSpeedAdj()})
        EXPECT_EQ(speed, 10.0f);
    EXPECT_EQ(scripted->getSpecialProcess(), cp932("看破"));
    EXPECT_EQ(scripted->getSpecialValue(), 500.0f);
    // The header cell's line break is part of the column names read.
    EXPECT_EQ(findCard(1)->getRange(), 320.0f);
    // Lines count from 0, so this is the second of the eleven, and 10 is the last index that does
    // not throw.
    EXPECT_EQ(findCard(1)->getDescriptionLine(1), cp932("移動AIタイプ 0"));
    EXPECT_THROW(findCard(1)->getDescriptionLine(11), std::out_of_range);
}

TEST_F(CardTableTest, LookupsFallBackByIdRange) {
    mountShippedTables();
    // An id in the table answers itself; a missing one goes to the first card of the kind its
    // range belongs to, such as 1500 to 1000 and 4500 to 4001. The range from 9000 is split: up to
    // 9499 it goes with the 5000s, from 9500 to 9999 with the 6000s. Ids of 0 or below and 10000
    // end at card 1.
    const struct {
        int id;
        int answer;
    } cases[] = {
        {3002, 3002}, {0, 1},       {-5, 1},      {10000, 1},   {999, 1},     {1500, 1000}, {2999, 2001},
        {3999, 3001}, {4500, 4001}, {5999, 5001}, {9000, 5001}, {9499, 5001}, {6500, 6001}, {9500, 6001},
        {9999, 6001}, {7999, 7001}, {8999, 7001}, {7012, 7012},
    };
    for (const auto& c : cases) {
        const AbstractCard* card = findCard(c.id);
        ASSERT_NE(card, nullptr) << c.id;
        EXPECT_EQ(card->getId(), c.answer) << c.id;
    }
}

TEST_F(CardTableTest, ALaterLineOfAnIdReplacesTheEarlierCardAlsoForItsKind) {
    load(kConditionHeader + line("10", "先", "ConditionFactory", "Condition", ",2,10") +
         line("10", "後", "ConditionFactory", "Condition", ",3,20"));
    EXPECT_EQ(findCard(10)->getName(), cp932("後"));
    // The earlier card is still first of its kind; the fall-back goes by its id.
    EXPECT_EQ(findCard(2500)->getName(), cp932("後"));
    // Both entries stay in the list of the kind and both say 10: the replaced card is still there
    // to be asked for its id.
    EXPECT_EQ(idsOfKind("Condition"), (std::vector<int>{10, 10}));
}

TEST_F(CardTableTest, AKindWithoutCardsFallsBackToTheFirstFireCardOrToNone) {
    // No Fire card and no card 1: nothing to fall back to.
    load(kConditionHeader + line("2001", "条件", "ConditionFactory", "Condition", ",2,10"));
    EXPECT_EQ(findCard(2100)->getId(), 2001);
    // 1500 asks for a target card. There is none, and no Fire card to stand in, so the answer is
    // null and a caller must be ready for that.
    EXPECT_EQ(findCard(1500), nullptr);
    EXPECT_EQ(findCard(0), nullptr);
    // A row whose factory is unknown is a plain card, in no kind's list.
    load(kConditionHeader + line("7", "謎", "NoSuchFactory", "Fire") +
         line("2001", "条件", "ConditionFactory", "Condition", ",2,10"));
    ASSERT_NE(findCard(7), nullptr);
    EXPECT_EQ(findCard(7)->getCardType(), 0);
    EXPECT_EQ(findCard(7)->getName(), cp932("謎"));
    EXPECT_TRUE(idsOfKind("Fire").empty());
    // Card 7 is no fall-back for 8: the fall-back takes the first card of the Fire list, and card
    // 7 is not in it.
    EXPECT_EQ(findCard(8), nullptr);
}

TEST_F(CardTableTest, LinesAreCommentsHeadersDataOrSkipped) {
    // The id 2001.0 reads as 2001. The blank line, the two lines that begin with # and the one
    // whose first cell is empty make no card, although the last two mention 2002 and 2003; the
    // cards of both ids come from later lines.
    load("#ヘッダの前の注釈\n" + kConditionHeader + "\n" + line("2001.0", "実数", "ConditionFactory", "Condition", ",2,50") +
         "#注釈,2002,x\n,,2003,ConditionFactory\n" +
         // Cells the line lacks keep the previous line's values.
         "2002,短い,ConditionFactory,Condition\n" +
         // A second header section names the columns of the lines after it.
         "PROPERTYNAMELINE,名称,工場,種別,読み,レアリティー,１行説明,\"条件タイプ(値)\n（名称から自動入力）\","
         "\"しきい値\n（指定値以下）\",カード説明1,カード説明2,カード説明3,カード説明4,カード説明5,カード説明6,カード説明7,"
         "カード説明8,カード説明9,カード説明10,カード説明11\n" +
         "2003,並べ替え,ConditionFactory,Condition,よみ,ＳＲ,一行,9,75\n");
    EXPECT_EQ(idsOfKind("Condition"), (std::vector<int>{2001, 2002, 2003}));
    const auto* real = dynamic_cast<const ConditionCard*>(findCard(2001));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->getConditionType(), 2);
    EXPECT_EQ(real->getThreshold(), 50.0f);
    // A threshold of 50 gives 0.5: the ratio is the percentage over one hundred.
    EXPECT_FLOAT_EQ(real->getThresholdRatio(), 0.5f);
    const AbstractCard* shortLine = findCard(2002);
    EXPECT_EQ(shortLine->getName(), cp932("短い"));
    EXPECT_EQ(shortLine->getDescriptionLine(10), cp932("十一"));
    EXPECT_EQ(shortLine->getConditionType(), 2);
    const AbstractCard* reordered = findCard(2003);
    EXPECT_EQ(reordered->getRarity(), cp932("ＳＲ"));
    EXPECT_EQ(reordered->getConditionType(), 9);
    EXPECT_EQ(reordered->getDescriptionLine(0), "");
}

TEST_F(CardTableTest, TheFirstLineAfterAHeaderReadsMissingCellsAsZeroAndEmpty) {
    load(kConditionHeader + "2001,短い,ConditionFactory,Condition\n");
    const AbstractCard* card = findCard(2001);
    EXPECT_EQ(card->getConditionType(), 0);
    EXPECT_EQ(card->getRarity(), "");
    EXPECT_EQ(card->getOneLineDescription(), "");
}

TEST_F(CardTableTest, TargetCardsKeepTheirAdjustmentsAndSelectorOutsideTheBlock) {
    // Thirteen values for fourteen adjustment columns: hit 1, 2, 30, attack 4, 5, 6, dodge 7, 8,
    // 9, damage 10, 11, 12 and move speed 13. Defence success, the last column, gets no cell.
    const std::string adjustments = ",1,2,30,4,5,6,7,8,9,10,11,12,13\n";
    load(kTargetHeader + "1000,近,TargetFactory,Target,よ,一,,,,,,,,,,,,R,0" + adjustments +
         "1001,範囲外,TargetFactory,Target,よ,一,,,,,,,,,,,,R,15" + adjustments +
         "1002,負,TargetFactory,Target,よ,一,,,,,,,,,,,,R,-1" + adjustments +
         "1003,最後,TargetFactory,Target,よ,一,,,,,,,,,,,,R,12" + adjustments);
    // The target type is kept as written, but the selector is used as an index into
    // targetSelectorTable: 15 and -1 both turn into 0, while 12 stays 12.
    const struct {
        int id;
        int targetType;
        int selector;
    } cases[] = {{1000, 0, 0}, {1001, 15, 0}, {1002, -1, 0}, {1003, 12, 12}};
    for (const auto& c : cases) {
        const auto* card = dynamic_cast<const TargetCard*>(findCard(c.id));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getTargetType(), c.targetType);
        EXPECT_EQ(card->getInt(46), c.targetType);
        EXPECT_EQ(card->getSelectorIndex(), c.selector) << c.id;
        EXPECT_EQ(card->getScoutScore(), targetSelectorTable[static_cast<size_t>(c.selector)]) << c.id;
    }
    const AbstractCard* card = findCard(1000);
    EXPECT_EQ(card->getShotHitAdj(), 2.0f);
    EXPECT_EQ(card->getBombHitAdj(), 30.0f);
    EXPECT_EQ(card->getShotAtkAdj(), 5.0f);
    EXPECT_EQ(card->getCcDodgeAdj(), 7.0f);
    EXPECT_EQ(card->getBombDmgAdj(), 12.0f);
    EXPECT_EQ(card->getMoveSpeedAdj(), 13.0f);
    EXPECT_EQ(card->getDefSuccessAdj(), 0.0f);  // the row has no cell for it
    for (int key = 12; key <= 23; ++key) EXPECT_EQ(card->getFloat(key), 0.0f) << key;
    EXPECT_EQ(card->getFloat(40), 0.0f);
}

TEST_F(CardTableTest, ABrokenTableFailsWithItsTextAndLeavesNoTable) {
    // The bracket starts with the number of the row, not of the line of text: the condition header
    // holds quoted line breaks, yet the row x after one header and one data row is number 3.
    // Quotes are gone from the reported cell. In the last case a single space before the closing
    // quote makes the column name a different one.
    const struct {
        std::string table;
        std::string error;  // UTF-8
    } cases[] = {
        {kConditionHeader + line("1", "一", "ConditionFactory", "Condition", ",2,3") + "x,1\n",
         "Unkown format:x:[3,1]\n"},
        {kConditionHeader + "\"引用\",1\n", "Unkown format:引用:[2,1]\n"},
        // A data line before any header has no columns to fill.
        {line("1", "一", "ConditionFactory", "Condition"), "Unkown format:1:[1,1]\n"},
        {"PROPERTYNAMELINE,名称,工場,種別,読み,１行説明,カード説明1,カード説明2,カード説明3,カード説明4,カード説明5,"
         "カード説明6,カード説明7,カード説明8,カード説明9,カード説明10,カード説明11\n" +
             line("1", "一", "NoSuchFactory", "Fire"),
         "\"レアリティー\":doesn't found.\n"},
        {kBaseHeader + ",\"条件タイプ(値)\n（名称から自動入力）\",\"しきい値\n（指定値以下） \"\n" +
             line("2001", "一", "ConditionFactory", "Condition", ",2,3"),
         "\"しきい値\n（指定値以下）\":doesn't found.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        try {
            load(c.table);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), cp932(c.error.c_str()));
        }
        EXPECT_FALSE(CardTable::instance().isLoaded());
        // In the first case card 1 was read before the bad row; it must be gone too, so a failed
        // load leaves nothing half filled.
        EXPECT_EQ(CardTable::instance().find(1), nullptr);
        EXPECT_EQ(CardTable::instance().find(2001), nullptr);
        EXPECT_EQ(CardFactoryRegistry::instance().cardsOfKind("Condition"), nullptr);
        // The next table loads whole.
        load(kConditionHeader + line("2001", "一", "ConditionFactory", "Condition", ",2,3"));
        EXPECT_TRUE(CardTable::instance().isLoaded());
        EXPECT_EQ(idsOfKind("Condition"), std::vector<int>{2001});
    }
}

TEST_F(CardTableTest, WithoutThePacksTheLookupFailsUntilTheyAreThere) {
    // findCard loads the table when none is loaded, so with nothing mounted it is the load that
    // throws. The failure is not remembered, and the same lookup works once the packs are mounted.
    EXPECT_THROW(findCard(1), std::runtime_error);
    EXPECT_FALSE(CardTable::instance().isLoaded());
    mountShippedTables();
    EXPECT_EQ(findCard(1)->getId(), 1);
}

TEST_F(CardTableTest, AReleasedTableLoadsAgainOnTheNextLookup) {
    mountShippedTables();
    ASSERT_EQ(findCard(7005)->getId(), 7005);
    releaseCardDB();
    EXPECT_FALSE(CardTable::instance().isLoaded());
    // find does not load anything and answers null on a released table; findCard below is what
    // brings the table back.
    EXPECT_EQ(CardTable::instance().find(7005), nullptr);
    EXPECT_EQ(CardFactoryRegistry::instance().cardsOfKind("Item"), nullptr);
    // Under AddressSanitizer: no lookup reaches a card of the released table.
    const AbstractCard* card = findCard(7999);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getId(), 7001);
    EXPECT_EQ(card->getSpecialProcess(), "");
}

TEST_F(CardTableTest, ItemCardsLoadTheMissileHitSoundIntoTheBank) {
    mountShippedTables({resgen::generateWindowSounds, resgen::generateBulletSounds});
    {
        // The bank is made before loadCardDB, which loads the sound of the item cards into it, and
        // the inner block ends it before the sweep below.
        QZCommonLib::SoundEffect bank(nullptr);
        const int se001 = QZCommonLib::SoundResourceMap::getInstance()->getSoundId("se001");
        loadCardDB();
        const int index = ItemCard::hitMissileSound();
        // Not -1 and not the index of se001: the sound got a place of its own, and the map knows
        // it by name under the same index.
        EXPECT_NE(index, -1);
        EXPECT_NE(index, se001);
        EXPECT_EQ(QZCommonLib::SoundResourceMap::getInstance()->getSoundId("hit_Missile"), index);
    }
    // The map's indexes were the bank's.
    QZCommonLib::autoTerminationSweep();
}
