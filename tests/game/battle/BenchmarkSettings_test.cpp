#include "tests/game/cards/CardTableFixture.h"
#include "tests/support/SampleTerrain.h"

#include <commonlib/resources/ArcStream.h>
#include <commonlib/resources/PackFileSystem.h>
#include <game/battle/BenchmarkSettings.h>
#include <game/battle/EventSceneDataManager.h>
#include <game/cards/CardDeck.h>
#include <game/cards/ICardPropertyParams.h>
#include <tools/resgen/Generators.h>

#include <cp932.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The shipped data set with the card and unit tables it reads its decks
// through; each case may replace a file of it before it loads.
class BenchmarkData : public CardTableTest {
protected:
    void SetUp() override {
        CardTableTest::SetUp();
        const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
        for (Generate generate : {resgen::generateBenchmarkData, resgen::generateWindowSounds,
                                  resgen::generateCardTables, resgen::generateUnitTable})
            generate(context, output);
    }
    void TearDown() override {
        releaseBenchmarkSettings();
        CardTableTest::TearDown();
    }

    // Replaces a packed file of the data set.
    void replace(const std::string& name, const std::string& text) { output.packed(2, name, text); }

    // Mounts the packs, reads the tables as the start-up does, then the set.
    IGameSettings* load() {
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        releaseCardDB();
        clearVantorSpecs();
        loadVantorSpecs(kVantorSpecFile);
        loadCardDB();
        return loadBenchmarkSettings();
    }

    resgen::ResourceOutput output;
};

}  // namespace

TEST_F(BenchmarkData, TheShippedSetHasItsMapPlatoonsDecksSettingsAndScript) {
    IGameSettings* data = load();
    ASSERT_EQ(data, &benchmarkSettings());
    GameSettings& settings = benchmarkSettings();
    EXPECT_EQ(settings.getMapName(), "Resource\\Benchmark\\MapData1.map");
    const int32_t groupOfSide[2] = {2, 1};
    const std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    for (int32_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        // Side 1 fields the KVRA deck of 3000s units, side 0 the Vesk deck
        // of 4000s, each of four lines, held unattached.
        ASSERT_EQ(settings.getDecks(side).size(), 1u);
        CardDeck& deck = settings.getDeck(side, 0);
        ASSERT_EQ(deck.getEntryCount(), 4);
        EXPECT_EQ(deck.getEntry(0)->getUnitCard()->getId() / 1000, side == 1 ? 3 : 4);
        EXPECT_EQ(deck.getEntry(3)->getOwner(), nullptr);
        EXPECT_EQ(settings.getGroups(side), std::vector<int32_t>{groupOfSide[side]});
        const std::vector<DropPoint>& points = settings.getDropPoints(side);
        ASSERT_EQ(points.size(), 4u);
        for (int32_t k = 0; k < 4; ++k) {
            const DropPoint& p = points[k];
            EXPECT_EQ(p.id, k);
            EXPECT_EQ(p.group, groupOfSide[side]);
            // Each side faces the other across the open ground, 180 apart
            // (within the sides' sighting of each other, so that the battle
            // starts by itself), on dry land that a unit may stand on.
            EXPECT_EQ(p.z, side == 1 ? 90.0f : -90.0f);
            EXPECT_EQ(p.headingDegrees, side == 1 ? 0 : 180);
            const D3DXVECTOR3 at(p.x, 0, p.z);
            EXPECT_GT(field->getHeight(at), 0.0f);
            QZCommonLib::GridAddress cell;
            field->toGridAddress(&cell, at);
            EXPECT_FALSE(field->getBlockOf(cell)->isImpassable());
        }
    }
    EXPECT_EQ(settings.getTimeLimit(), 600.0f);
    EXPECT_EQ(settings.getEventHomePosition(), D3DXVECTOR3(40, 0, -30));
    EXPECT_EQ(settings.lightPosition, D3DXVECTOR3(300, 200, 0));
    EXPECT_EQ(settings.weatherKind, 1);
    EXPECT_EQ(settings.weatherStrength, 1.0f);
    EXPECT_EQ(settings.getGroundHitEffect(), 1);
    EXPECT_EQ(settings.getSkyObjectName(), "sora.gdt");
    EXPECT_NE(settings.fogColour, 0u);

    // The opening event at 20 s: its sound is in the packs, its score and its END.
    ASSERT_EQ(settings.getEvents().size(), 1u);
    const EventSceneData& opening = settings.getEvents()[0];
    EXPECT_EQ(opening.getTriggerKind(), 1);
    EXPECT_EQ(opening.getTriggerTime(), 20.0f);
    EXPECT_EQ(opening.getSequenceNumber(), 1);
    const std::vector<EventSceneCommand>& commands = opening.getCommands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, kSoundCommand);
    EXPECT_EQ(commands[0].text, "Resource/Sound/bench_start.wav");
    EXPECT_TRUE(QZCommonLib::iarcstream(commands[0].text, std::ios::binary).good());
    EXPECT_EQ(commands[1].kind, kScoreCommand);
    EXPECT_EQ(commands[1].args[0], 10.0f);
    EXPECT_EQ(commands[2].kind, kEndCommand);
    EXPECT_EQ(commands[2].time, 25.0f);

    // A second start reads the same set again, nothing twice.
    loadBenchmarkSettings();
    EXPECT_EQ(settings.getEvents().size(), 1u);
    EXPECT_EQ(settings.getDropPoints(1).size(), 4u);
    EXPECT_EQ(settings.getGroups(1).size(), 1u);
    EXPECT_EQ(settings.getDecks(0).size(), 1u);
}

// Card 7005's cut-in script sets up one actor of each side, with the kinds
// for a side-1 and a side-0 card, and has no trigger.
TEST_F(BenchmarkData, TheShippedCardScriptSetsUpAnActorOfEachSide) {
    load();
    EventSceneDataManager manager;
    manager.loadCardEffectScript(7005);
    ASSERT_EQ(manager.getEvents().size(), 1u);
    const EventSceneData& event = manager.getEvents()[0];
    EXPECT_EQ(event.getTriggerKind(), 0);
    EXPECT_EQ(event.getSourceNumber(), 7005);
    const std::vector<EventSceneCommand>& commands = event.getCommands();
    ASSERT_EQ(commands.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(commands[k].kind, kUnitCommand);
        EXPECT_EQ(commands[k].subKind, 0);
        EXPECT_EQ(commands[k].side, k);
        EXPECT_EQ(commands[k].args[0], 50.0f + static_cast<float>(k));
    }
    EXPECT_EQ(commands[2].kind, kEndCommand);
}

TEST_F(BenchmarkData, RefusesABadDataSetNamingTheFileAndTheReadersText) {
    const std::string points = "FEDERAL\n0,0,300,0,1\n1,0,300,0,1\n2,0,300,0,1\n";
    const struct {
        const char* what;
        std::string dropPoints;
        std::string veskDeck;  // replaces the shipped one when not empty
        std::string error;
    } cases[] = {
        {"a drop-point id past the platoon", points + "4,0,300,0,1\n", "",
         "Resource\\Benchmark\\DropPoint1.csv: drop point id 4 is no entry of the platoon of group 1 (0 to 3)"},
        {"a negative drop-point id", points + "-1,0,300,0,1\n", "",
         "Resource\\Benchmark\\DropPoint1.csv: drop point id -1 is no entry of the platoon of group 1 (0 to 3)"},
        {"a missing comma in the drop points", points + "3,0 300,0,1\n", "",
         "Resource\\Benchmark\\DropPoint1.csv: " + platform::utf8ToCp932("カンマが無い")},
        {"a deck of three lines", points + "3,0,300,0,1\n", "4001\n4002\n4003\n",
         std::string("Resource\\Benchmark\\CardDeckVesk1.csv: ") + CardDeck::shortDeckMessage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        replace("Resource\\Benchmark\\DropPoint1.csv", c.dropPoints);
        if (!c.veskDeck.empty()) replace("Resource\\Benchmark\\CardDeckVesk1.csv", c.veskDeck);
        try {
            load();
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        QZCommonLib::PackFileSystem::instance().unmountAll();
    }
}

// Ids are checked against the platoon of their own group: a group without
// a deck has none, and the set-up decides what becomes of its points.
TEST_F(BenchmarkData, AGroupWithoutADeckLeavesItsIdsUnchecked) {
    replace("Resource\\Benchmark\\DropPoint1.csv", "FEDERAL\n0,0,300,0,1\n1,0,300,0,1\n9,0,300,0,5\n");
    IGameSettings* settings = load();
    EXPECT_EQ(settings->getGroups(1), (std::vector<int32_t>{1, 5}));
    EXPECT_TRUE(settings->getDropPoints(0).empty());
}
