#include "game/battle/BenchmarkSettings.h"

#include "commonlib/resources/ArcStream.h"
#include "game/battle/DropPointFile.h"
#include "game/battle/EventSceneDataManager.h"
#include "game/cards/CardDeck.h"

#include <algorithm>
#include <stdexcept>

namespace {

const std::string kFolder = "Resource\\Benchmark\\";
const std::string kDropPointFile = kFolder + "DropPoint" + "1.csv";

std::unique_ptr<GameSettings>& settingsHolder() {
    static std::unique_ptr<GameSettings> settings;
    return settings;
}

// The reader's error with the file it was reading in front, so that the box
// that shows it says which file of the data set is broken.
template <class Read>
auto namingFile(const std::string& file, Read read) {
    try {
        return read();
    } catch (const std::exception& error) {
        throw std::runtime_error(file + ": " + error.what());
    }
}

void readDropPointFile(GameSettings& settings) {
    QZCommonLib::iarcstream in(kDropPointFile, std::ios::in);
    if (!in) return;  // no points
    const std::array<std::vector<DropPoint>, 2> sides = namingFile(kDropPointFile, [&] { return readDropPoints(in); });
    for (int32_t side = 0; side < 2; ++side) {
        for (const DropPoint& point : sides[side]) settings.addDropPoint(side, point);
        for (const int32_t group : groupsOf(sides[side])) settings.addGroup(side, group);
    }
}

void readDeckFile(GameSettings& settings, int32_t side, const std::string& path) {
    QZCommonLib::iweakstream in(path, std::ios::in);
    settings.addDeck(side, namingFile(path, [&] { return CardDeck(in); }));
}

// A drop point's id is its unit's entry index in the platoon of its group,
// which has as many entries as the deck paired with the group (the side's
// groups and decks pair up in order). Outside them the unit would be
// stored past the platoon's end.
void checkDropPointIds(GameSettings& settings) {
    for (int32_t side = 0; side < 2; ++side) {
        const std::vector<int32_t>& groups = settings.getGroups(side);
        for (const DropPoint& point : settings.getDropPoints(side)) {
            const size_t pair = static_cast<size_t>(std::find(groups.begin(), groups.end(), point.group) - groups.begin());
            if (pair >= settings.getDecks(side).size()) continue;  // a group without a deck has no platoon
            const int32_t lines = settings.getDeck(side, pair).getEntryCount();
            if (point.id >= 0 && point.id < lines) continue;
            throw std::runtime_error(kDropPointFile + ": drop point id " + std::to_string(point.id) +
                                     " is no entry of the platoon of group " + std::to_string(point.group) +
                                     " (0 to " + std::to_string(lines - 1) + ")");
        }
    }
}

}  // namespace

GameSettings& benchmarkSettings() {
    std::unique_ptr<GameSettings>& settings = settingsHolder();
    if (settings == nullptr) settings = std::make_unique<GameSettings>();
    return *settings;
}

void releaseBenchmarkSettings() { settingsHolder().reset(); }

IGameSettings* loadBenchmarkSettings() {
    GameSettings& settings = benchmarkSettings();
    settings.clear();
    settings.setMapName(kFolder + "MapData" + "1.map");
    readDropPointFile(settings);
    readDeckFile(settings, 1, kFolder + "CardDeckKVRA" + "1.csv");
    readDeckFile(settings, 0, kFolder + "CardDeckVesk" + "1.csv");
    checkDropPointIds(settings);
    settings.readMapSettings(kFolder + "MapSetting1.txt");
    EventSceneDataManager script;
    script.loadScript("Resource\\Scripts\\Benchmark.csv");
    std::vector<EventSceneData>& events = settings.getEvents();
    events.insert(events.end(), script.getEvents().begin(), script.getEvents().end());
    return &settings;
}
