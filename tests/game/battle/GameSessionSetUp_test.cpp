// The card cut-in actors read from their scripts at set-up (the templates
// they make, and the shipped card's actors themselves), and the battle
// emptied again.
#include "tests/game/cards/CardTableFixture.h"
#include "tests/support/HandBuiltSession.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"

#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <game/app/Application.h>
#include <game/app/Preference.h>
#include <game/battle/GameSettings.h>
#include <game/units/ActorCommandUnit.h>
#include <game/units/UnitTable.h>

#include <cp932.h>
#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace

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
