#include "tests/support/GameDoubles.h"
#include "tests/support/SampleTerrain.h"
#include "tests/support/TempDir.h"

#include <commonlib/resources/ArcStream.h>
#include <commonlib/resources/PackFileSystem.h>
#include <game/battle/BenchmarkSettings.h>
#include <game/battle/EventSceneDataManager.h>
#include <tools/resgen/Generators.h>

#include <cp932.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class BenchmarkData : public ::testing::Test {
protected:
    void SetUp() override {
        QZCommonLib::PackFileSystem::instance().unmountAll();
        resgen::generateBenchmarkData({CORVANTIS_SAMPLE_DATA}, output);
        resgen::generateWindowSounds({CORVANTIS_SAMPLE_DATA}, output);
        deck("CardDeckKVRA1.csv", 4);
        deck("CardDeckVesk1.csv", 4);
    }
    void TearDown() override {
        QZCommonLib::PackFileSystem::instance().unmountAll();
        releaseBenchmarkSettings();
    }

    // A loose deck file of that many lines.
    void deck(const std::string& name, int lines) {
        std::string text;
        for (int k = 0; k < lines; ++k) text += std::to_string(1101 + k) + ",0,0,0\n";
        dir.write("Resource/Benchmark/" + name, text);
    }
    // Replaces a packed file of the data set.
    void replace(const std::string& name, const std::string& text) { output.packed(2, name, text); }

    IGameSettings* load() {
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        return loadBenchmarkSettings(readDeck);
    }

    // Stands in for the deck reader: a deck of one line per line of the
    // file, refused unless it has four, as the deck reader does.
    CardDeckReader readDeck = [this](std::istream& in, const std::string& path) {
        decksRead.push_back(path);
        auto deck = std::make_unique<FakeCardDeck>();
        for (std::string line; std::getline(in, line);) deck->entries.emplace_back();
        if (deck->entries.size() != 4)
            throw std::invalid_argument(path + ": " + std::to_string(deck->entries.size()) + " lines");
        return deck;
    };

    TempDir dir;
    resgen::ResourceOutput output;
    std::vector<std::string> decksRead;
};

}  // namespace

TEST_F(BenchmarkData, TheShippedSetHasItsMapPlatoonsDecksSettingsAndScript) {
    IGameSettings* data = load();
    ASSERT_EQ(data, &benchmarkSettings());
    GameSettings& settings = benchmarkSettings();
    EXPECT_EQ(settings.getMapName(), "Resource\\Benchmark\\MapData1.map");
    EXPECT_EQ(decksRead, (std::vector<std::string>{"Resource\\Benchmark\\CardDeckKVRA1.csv",
                                                   "Resource\\Benchmark\\CardDeckVesk1.csv"}));
    const int32_t groupOfSide[2] = {2, 1};
    const std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    for (int32_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(settings.getDecks(side).size(), 1u);
        EXPECT_EQ(settings.getGroups(side), std::vector<int32_t>{groupOfSide[side]});
        const std::vector<DropPoint>& points = settings.getDropPoints(side);
        ASSERT_EQ(points.size(), 4u);
        for (int32_t k = 0; k < 4; ++k) {
            const DropPoint& p = points[k];
            EXPECT_EQ(p.id, k);
            EXPECT_EQ(p.group, groupOfSide[side]);
            // Each side faces the other across the open ground, on dry land
            // that a unit may stand on.
            EXPECT_EQ(p.z, side == 1 ? 300.0f : -300.0f);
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
    loadBenchmarkSettings(readDeck);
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

TEST_F(BenchmarkData, RefusesABadDataSetWithItsReadersTexts) {
    const std::string points = "FEDERAL\n0,0,300,0,1\n1,0,300,0,1\n2,0,300,0,1\n";
    const struct {
        const char* what;
        std::string dropPoints;
        int veskLines;
        std::string error;
    } cases[] = {
        {"a drop-point id past the platoon", points + "4,0,300,0,1\n", 4,
         "Resource\\Benchmark\\DropPoint1.csv: drop point id 4 is no entry of the platoon of group 1 (0 to 3)"},
        {"a negative drop-point id", points + "-1,0,300,0,1\n", 4,
         "Resource\\Benchmark\\DropPoint1.csv: drop point id -1 is no entry of the platoon of group 1 (0 to 3)"},
        {"a missing comma in the drop points", points + "3,0 300,0,1\n", 4, platform::utf8ToCp932("カンマが無い")},
        {"a deck of three lines", points + "3,0,300,0,1\n", 3, "Resource\\Benchmark\\CardDeckVesk1.csv: 3 lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        replace("Resource\\Benchmark\\DropPoint1.csv", c.dropPoints);
        deck("CardDeckVesk1.csv", c.veskLines);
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
