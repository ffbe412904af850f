// The card cut-in actors read from their scripts at set-up (the templates
// they make, and the shipped card's actors themselves), the shipped data
// set and its variants set up as the start button does, and the battle
// emptied again.
#include "tests/game/cards/CardTableFixture.h"
#include "tests/support/HandBuiltSession.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/ShippedProgram.h"
#include "tests/support/TempDir.h"

#include <commonlib/field/HeightMap.h>
#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <game/3DEffect/MuzzleShareResource.h>
#include <game/app/Application.h>
#include <game/app/Preference.h>
#include <game/battle/BenchmarkSettings.h>
#include <game/battle/GameSettings.h>
#include <game/cards/ICardPropertyParams.h>
#include <game/units/ActorCommandUnit.h>
#include <game/units/CommandUnit.h>
#include <game/units/UnitTable.h>
#include <game/units/VantorObject3D.h>

#include <cp932.h>
#include <gtest/gtest.h>
#include <messagebox.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records the templates the card cut-in lines ask for.
class ActorSession : public HandBuiltSession {
public:
    struct Actor {
        int32_t kind, number, card, side;
        bool operator==(const Actor&) const = default;
    };
    using HandBuiltSession::HandBuiltSession;

    std::vector<Actor> actors;

protected:
    void addCardEffectActor(const VantorSpec& spec, int32_t number, int32_t card, int32_t side) override {
        actors.push_back({spec.vtId, number, card, side});
    }
};

// The shipped unit table, with card cut-in scripts of the test's text.
class CardEffectActors : public CardTableTest {
protected:
    void SetUp() override {
        CardTableTest::SetUp();
        const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
        resgen::generateUnitTable(context, output);
    }
    void script(int32_t card, const std::string& text) {
        output.packed(2, "Resource/Scripts/CardEffect_" + std::to_string(card) + ".csv", platform::utf8ToCp932(text.c_str()));
    }
    // The actors of the card's script for each side, or the error's text.
    std::string read(int32_t card, std::vector<ActorSession::Actor>& actors) {
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        clearVantorSpecs();
        loadVantorSpecs(kVantorSpecFile);
        ActorSession session;
        CardDeck deck;
        try {
            for (int32_t side : {1, 0}) session.spawnCardEffectActors(deck, card, side);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        actors = session.actors;
        return "";
    }

    resgen::ResourceOutput output;
};

// The program started on the shipped data set; each case loads it (with the
// files it lays over it) and sets a session up for player side 1, as the
// start button does.
class ShippedBattle : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program.started()); }

    // A new session set up from the data set loaded afresh; the boxes shown
    // from here are recorded.
    ActorSession& setUp() {
        if (session != nullptr) session->tearDown();
        session = std::make_unique<ActorSession>(&cache);
        loadBenchmarkSettings();
        platform::installMessageBoxRecorder();
        session->setUp(benchmarkSettings(), 1);
        return *session;
    }

    ShippedProgram program;
    QZCommonLib::OndemandSceneCache cache;
    std::unique_ptr<ActorSession> session;
};

// The model a new unit of that kind gets from the cache while no pack can
// be read: null unless the kind's models were cached before.
QZCommonLib::IObject3D* cachedBody(QZCommonLib::OndemandSceneCache& cache, int32_t kind) {
    QZCommonLib::PackFileSystem::instance().unmountAll();
    QZCommonLib::IObject3D* body = nullptr;
    try {
        body = VantorObject3D(*findVantorSpec(kind), cache).getBodyModel();
    } catch (const std::exception&) {
    }
    QZCommonLib::PackFileSystem::instance().mount("Resource");
    return body;
}

}  // namespace

TEST_F(ShippedBattle, StandsEightUnitsAtTheirDropPointsWithTheirDecksEventsAndActors) {
    ActorSession& battle = setUp();
    GameSettings& settings = benchmarkSettings();
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());

    // Side 0's four, then side 1's, numbered in that order: each of its deck
    // line's unit kind, on the ground at its drop point, of the point's group,
    // and the member of the point's id in its group's platoon.
    ASSERT_EQ(battle.getAllUnits().size(), 8u);
    QZCommonLib::HeightMap* field = battle.getHeightMap();
    ASSERT_NE(field, nullptr);
    for (int32_t n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        const int32_t side = n < 4 ? 0 : 1, line = n % 4;
        auto* unit = dynamic_cast<CommandUnit*>(battle.getAllUnits()[static_cast<size_t>(n)]);
        ASSERT_NE(unit, nullptr);
        const DropPoint& p = settings.getDropPoints(side)[static_cast<size_t>(line)];
        EXPECT_EQ(unit->getSide(), side);
        EXPECT_EQ(unit->getUnitNumber(), n);
        EXPECT_EQ(battle.getSideUnits(side)[static_cast<size_t>(line)], unit);
        EXPECT_EQ(unit->getSpec().vtId, settings.getDeck(side, 0).getEntry(line)->getUnitCard()->getVTID());
        EXPECT_EQ(unit->getDeckIndex(), p.id);
        EXPECT_EQ(unit->getGroup(), p.group);
        EXPECT_EQ(unit->position.x, p.x);
        EXPECT_EQ(unit->position.z, p.z);
        EXPECT_EQ(unit->position.y, field->getHeight(D3DXVECTOR3(p.x, 0, p.z)));
        EXPECT_GT(unit->position.y, 0.0f);
        ASSERT_NE(battle.getPlatoon(p.group), nullptr);
        EXPECT_EQ(battle.getPlatoon(p.group)->getMember(p.id), unit);
        EXPECT_NE(unit->getModel(), nullptr);
    }

    // The groups face each other; each group's deck is a copy of its side's,
    // attached to the session and the group's platoon, with the permanent
    // cards of every line already used.
    EXPECT_EQ(battle.getOpposingGroup(1), 2);
    EXPECT_EQ(battle.getOpposingGroup(2), 1);
    int passiveCards = 0;
    for (const int32_t side : {0, 1}) {
        SCOPED_TRACE(side);
        ICommandUnit* first = battle.getSideUnits(side).front();
        CardDeck& deck = battle.getDeckOf(first);
        EXPECT_NE(&deck, &settings.getDeck(side, 0));
        ASSERT_EQ(deck.getEntryCount(), 4);
        EXPECT_EQ(deck.getSession(), &battle);
        EXPECT_EQ(deck.getPlatoon(), battle.getPlatoon(first->getGroup()));
        for (int32_t line = 0; line < 4; ++line)
            for (int32_t item = 0; item < 2; ++item) {
                CardDeckEntry& entry = *deck.getEntry(line);
                const bool permanent = entry.getItemCard(item)->getEffectTime() == -1;
                passiveCards += permanent ? 1 : 0;
                EXPECT_EQ(entry.getItemUseCount(item), permanent ? 1 : 0) << line << "," << item;
            }
    }
    EXPECT_GT(passiveCards, 0);

    // Card 7005 (item of side 1's line 0 and side 0's line 1) sets up actors
    // 50 and 51 of each side's kinds; its event (one per line) comes before
    // the script's TIME event.
    const std::vector<ActorSession::Actor> actors = {
        {40303, 50, 7005, 0}, {40501, 51, 7005, 0}, {1206, 50, 7005, 1}, {801, 51, 7005, 1}};
    EXPECT_EQ(battle.actors, actors);
    ASSERT_EQ(battle.events.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(battle.events[i].getSourceNumber(), 7005);
        EXPECT_EQ(battle.events[i].getTriggerKind(), 0);
    }
    EXPECT_EQ(battle.events[2].getTriggerKind(), 1);
    EXPECT_EQ(battle.events[2].getSequenceNumber(), 1);
    EXPECT_EQ(battle.events[2].getTriggerTime(), 20.0f);

    // The player commands group 1, member 0 selected.
    PlatoonInfo* player = battle.getPlatoon(1);
    EXPECT_EQ(battle.getPlayerPlatoon(), player);
    EXPECT_EQ(battle.getPlayerUnits(), battle.getSide1Units());
    EXPECT_EQ(battle.getSelectedUnit(), player->getMember(0));
    EXPECT_EQ(battle.getTimeLimit(), 600.0f);
    EXPECT_EQ(battle.getEventHomePosition(), D3DXVECTOR3(40, 0, -30));
    EXPECT_EQ(battle.getWeatherKind(), 1);
    EXPECT_TRUE(MuzzleShareResource::getInstance()->isLoaded());

    // The stand-ins' models come from the cache with no pack to read; a
    // kind the battle never used does not.
    for (const int32_t kind : {1206, 801, 40303, 40501}) EXPECT_NE(cachedBody(cache, kind), nullptr) << kind;
    EXPECT_EQ(cachedBody(cache, 1101), nullptr);

    battle.tearDown();
    EXPECT_TRUE(battle.getAllUnits().empty());
    EXPECT_TRUE(battle.getPlayerUnits().empty());
    EXPECT_EQ(battle.getState(), GameSession::kStopped);
}

// Drop-point files laid over the shipped one: what each shows and which
// units it stands.
TEST_F(ShippedBattle, DropPointVariantsShowTheirBoxesAndStandTheUnitsTheirPointsAllow) {
    const std::string federal = "FEDERAL\n0,-90,300,0,1\n1,-30,300,0,1\n2,30,300,0,1\n3,90,300,0,1\n";
    const std::string vesk = "VESK\n0,-90,-300,180,2\n1,-30,-300,180,2\n2,30,-300,180,2\n";
    const auto box = [](const char* utf8) { return platform::RecordedMessageBox{"Error", utf8, MB_OK}; };
    const struct {
        const char* what;
        std::string dropPoints;
        std::vector<platform::RecordedMessageBox> boxes;
        std::vector<int32_t> side0Entries;  // of side 0's units in creation order
        int32_t opposing[3];                // of groups 1, 2 and 3
    } cases[] = {
        {"two groups and one deck on side 0", federal + vesk + "3,90,-300,180,2\n0,0,-400,180,3\n",
         {box("グループ数とデッキ数が一致していない 2,1")}, {0, 1, 2, 3}, {2, 1, 1}},
        {"three drop points for side 0's four deck lines", federal + vesk,
         {box("ドロップポイントが足りない 0,3")}, {0, 1, 2}, {2, 1, 0}},
        {"a side without drop points", federal,
         {box("グループ数とデッキ数が一致していない 0,1"), box("ドロップポイントが足りない 0,0")}, {}, {0, 0, 0}},
        {"ids out of file order", federal + "VESK\n3,-90,-300,180,2\n1,-30,-300,180,2\n0,30,-300,180,2\n2,90,-300,180,2\n",
         {}, {3, 1, 0, 2}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.layOver({{"Resource\\Benchmark\\DropPoint1.csv", c.dropPoints}});
        ActorSession& battle = setUp();
        EXPECT_EQ(platform::recordedMessageBoxes(), c.boxes);
        // Side 1 stands whole whatever side 0 lacks: the player's four.
        EXPECT_EQ(battle.getSide1Units().size(), 4u);
        EXPECT_EQ(battle.getPlayerUnits(), battle.getSide1Units());
        const IGameInformation::UnitList& side0 = battle.getSide0Units();
        ASSERT_EQ(side0.size(), c.side0Entries.size());
        for (size_t k = 0; k < side0.size(); ++k) {
            EXPECT_EQ(side0[k]->getDeckIndex(), c.side0Entries[k]) << k;
            EXPECT_EQ(battle.getPlatoon(2)->getMember(c.side0Entries[k]), side0[k]) << k;
        }
        EXPECT_EQ(battle.getPlatoon(3), nullptr);  // a group without a deck has no platoon
        for (int32_t group = 1; group <= 3; ++group)
            EXPECT_EQ(battle.getOpposingGroup(group), c.opposing[group - 1]) << group;
    }
}

TEST_F(CardEffectActors, ASetLineOfAnActorNumberMakesTheKindOfItsSide) {
    const std::string line = ",0,0,0,0,1206,40303\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<ActorSession::Actor> actors;
        std::string error;
    } cases[] = {
        {"actor 50", "0,UNIT,Set,ALLY,50" + line, {{1206, 50, 9001, 1}, {40303, 50, 9001, 0}}, ""},
        {"actor 99, a comment and other lines", "# actors\n0,UNIT,Set,ENEMY,99" + line + "1,UNIT,Move,ALLY,50\n2,END\n",
         {{1206, 99, 9001, 1}, {40303, 99, 9001, 0}}, ""},
        {"actor 49", "0,UNIT,Set,ALLY,49" + line, {}, ""},
        {"actor 100", "0,UNIT,Set,ALLY,100" + line, {}, ""},
        {"a line that starts with a word", "UNIT,Set,ALLY,50" + line, {}, ""},
        {"a kind missing from the table", "0,UNIT,Set,ALLY,50,0,0,0,0,77,77\n", {}, ""},
        {"no comma after the time", "0 UNIT,Set,ALLY,50" + line, {}, platform::utf8ToCp932("カンマが無い")},
        {"no comma before the kinds", "0,UNIT,Set,ALLY,50,0,0,0,0 1206,40303\n", {}, platform::utf8ToCp932("カンマが無い")},
        {"a word for the actor number", "0,UNIT,Set,ALLY,fifty" + line, {}, platform::utf8ToCp932("数詞を期待したが裏切られた")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script(9001, c.text);
        std::vector<ActorSession::Actor> actors;
        EXPECT_EQ(read(9001, actors), c.error);
        EXPECT_EQ(actors, c.actors);
        QZCommonLib::PackFileSystem::instance().unmountAll();
    }
}

TEST_F(CardEffectActors, ACardWithoutAScriptHasNoActors) {
    std::vector<ActorSession::Actor> actors;
    EXPECT_EQ(read(9002, actors), "");
    EXPECT_TRUE(actors.empty());
}

TEST(TearDown, LeavesNoUnitsAndTheStateStopped) {
    HandBuiltSession session;
    session.state = GameSession::kRunning;
    CardUnit& player = session.addUnit(1);
    session.playerUnits.push_back(&player);
    session.selectedUnit.store(&player);
    session.addUnit(0);
    session.tearDown();
    EXPECT_EQ(session.getState(), GameSession::kStopped);
    EXPECT_TRUE(session.getAllUnits().empty());
    EXPECT_TRUE(session.getSide0Units().empty());
    EXPECT_TRUE(session.getSide1Units().empty());
    EXPECT_TRUE(session.getPlayerUnits().empty());
    EXPECT_EQ(session.getSelectedUnit(), nullptr);
}

TEST(SetUp, RefusesABattlefieldThatCannotBeOpened) {
    QZCommonLib::PackFileSystem::instance().unmountAll();
    GameSettings settings;
    settings.setMapName("Resource\\Benchmark\\NoSuchMap.map");
    HandBuiltSession session;
    try {
        session.setUp(settings, 1);
        ADD_FAILURE() << "set up";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Resource\\Benchmark\\NoSuchMap.map: the battlefield cannot be opened");
    }
    EXPECT_TRUE(session.getAllUnits().empty());
}

// ------------------------------------------------------------ the actors themselves

namespace {

// A session over a model cache, as the main window builds it.
class CachedSession : public GameSession {
public:
    explicit CachedSession(QZCommonLib::OndemandSceneCache* cache) : GameSession(cache) {}
};

// The shipped unit table, unit models and card 7005's cut-in script in the
// packs, with the device the models' textures need.
class ShippedCardActors : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        if (HasFatalFailure()) return;
        QZCommonLib::PackFileSystem::instance().unmountAll();
        const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
        resgen::ResourceOutput output;
        resgen::generateUnitTable(context, output);
        resgen::generateUnitModels(context, output);
        std::ifstream in(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/Scripts/CardEffect_7005.csv");
        ASSERT_TRUE(in);
        std::stringstream text;
        text << in.rdbuf();
        output.packed(2, "Resource/Scripts/CardEffect_7005.csv", platform::utf8ToCp932(text.str().c_str()));
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        clearVantorSpecs();
        loadVantorSpecs(kVantorSpecFile);
        preference = std::make_unique<Preference>(dir.path().string());
        Application::setPreference(preference.get());
    }
    void TearDown() override {
        Application::setPreference(nullptr);
        clearVantorSpecs();
        QZCommonLib::PackFileSystem::instance().unmountAll();
        OffscreenFramework::TearDown();
    }

    TempDir dir;
    std::unique_ptr<Preference> preference;
};

}  // namespace

TEST_F(ShippedCardActors, CardSevenThousandAndFiveGivesEachSideItsTwoStandInActorsOutsideTheObjectList) {
    QZCommonLib::OndemandSceneCache cache;
    CachedSession session(&cache);
    CardDeck deck;
    for (int32_t side : {1, 0}) session.spawnCardEffectActors(deck, 7005, side);
    EXPECT_EQ(session.getObjectList()->count(), 0);
    const struct {
        int32_t side;
        IGameInformation::UnitList& actors;
        int32_t kinds[2];
    } sides[] = {{1, session.getSide1CardActors(), {1206, 801}}, {0, session.getSide0CardActors(), {40303, 40501}}};
    for (const auto& s : sides) {
        ASSERT_EQ(s.actors.size(), 2u) << s.side;
        for (size_t i = 0; i < 2; ++i) {
            auto* actor = dynamic_cast<ActorCommandUnit*>(s.actors[i]);
            ASSERT_NE(actor, nullptr);
            EXPECT_EQ(actor->getUnitNumber(), 50 + static_cast<int32_t>(i));
            EXPECT_EQ(actor->getSpec().vtId, s.kinds[i]) << s.side;
            EXPECT_EQ(actor->getSide(), s.side);
            EXPECT_EQ(actor->getCardEffectNumber(), 7005);
            EXPECT_EQ(actor->getDeckIndex(), 0);
            EXPECT_FALSE(actor->isDeckBound());
            EXPECT_NE(actor->getModel(), nullptr);
            EXPECT_EQ(actor->getGameInformation(), &session);
        }
    }
    session.tearDown();
    EXPECT_TRUE(session.getSide1CardActors().empty());
    cache.clear();
}
