// The bodies of the fuzz targets: each takes one input and must neither crash
// nor read out of bounds, whatever the bytes. Shared by the libFuzzer entry
// (fuzzer.cpp) and the regression test that replays the inputs kept in
// fuzz/regressions/. They write their files into the working directory.
#pragma once

#include "commonlib/gui/AbstractQZComponentLayer.h"
#include "commonlib/resources/ArcStream.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CMapFileReader.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/CScrollBarManager.h"
#include "commonlib/resources/CsvReader.h"
#include "commonlib/field/FieldFile.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/models/LODObject3D.h"
#include "commonlib/models/Object3D.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/resources/PackWriter.h"
#include "commonlib/models/ShadowVolumeGeometry.h"
#include "commonlib/resources/TextScanner.h"
#include "commonlib/sound/WaveFile.h"
#include "commonlib/resources/ZStream.h"
#include "game/app/Preference.h"
#include "game/battle/DropPointFile.h"
#include "game/battle/EventSceneDataManager.h"
#include "game/battle/GameSettings.h"
#include "game/cards/AbstractCard.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardTable.h"
#include "game/cards/PilotTable.h"
#include "game/screens/SpriteRegionTable.h"
#include "game/units/Crawler.h"
#include "game/units/UnitTable.h"
#include "platform/d3dx9/image_readers.h"
#include "tests/support/FakeFieldCatalogs.h"
#include "tests/support/GameDoubles.h"
#include "tools/resgen/ModelWriter.h"

#include <cp932.h>
#include <messagebox.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void writeFile(const char* name, const uint8_t* data, size_t size) {
    std::ofstream(name, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
}

// The input as a pack: mounted, then every entry read in both modes.
inline void packReader(const uint8_t* data, size_t size) {
    using namespace QZCommonLib;
    PackFileSystem& packs = PackFileSystem::instance();
    packs.unmountAll();
    writeFile("Resource0000.pak", data, size);
    try {
        packs.mount("Resource");
    } catch (const std::runtime_error&) {
        return;  // a damaged or unknown pack stops the start-up: an expected outcome
    }
    std::set<std::string> names;
    packs.listWild("*", names);
    for (const std::string& name : names) {
        for (const auto mode : {std::ios::in | std::ios::binary, std::ios::in}) {
            iweakstream in(name, mode);
            std::vector<char> block(4096);
            // A small input may claim a huge inflated length: read a bounded part.
            try {
                for (int i = 0; i < 64 && in.read(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
                }
            } catch (const zlib_exception&) {
            }
        }
    }
    packs.unmountAll();
}

inline void csvReader(const uint8_t* data, size_t size) {
    std::istringstream in(text(data, size));
    QZCommonLib::CsvReader reader(in);
    // Every cell, separator or line feed takes at least one byte.
    for (size_t i = 0; i <= size + 1 && reader.next().kind != QZCommonLib::CSVValue::EndOfInput; ++i) {
    }
}

// The first byte picks the options.
inline void textScanner(const uint8_t* data, size_t size) {
    static const QZCommonLib::TextScannerKeyword keywords[] = {{"frame", 1}, {"mesh", 2}, {nullptr, 0}};
    const uint8_t options = size ? data[0] : 0;
    std::istringstream in(size ? text(data + 1, size - 1) : std::string());
    QZCommonLib::TextScanner scanner(in, keywords);
    scanner.endOfLineToken = options & 1;
    scanner.negativeNumbers = options & 2;
    scanner.quotedStringAsWord = options & 4;
    scanner.commentChar = (options & 8) ? '#' : 0;
    for (size_t i = 0; i <= size + 1 && scanner.next() != QZCommonLib::TextScanner::EndOfInput; ++i) {
        if (scanner.kind & QZCommonLib::TextScanner::Number) scanner.pushBack();
        try {
            scanner.expectInt();
        } catch (const std::runtime_error&) {
        }
    }
}

// The input as Option.ini, read by the section reader into every buffer size
// from 0 to 64, and by the preferences with all their getters.
inline void iniReader(const uint8_t* data, size_t size) {
    const std::string content = text(data, size);
    std::vector<char> buffer(64);
    for (DWORD length = 0; length <= buffer.size(); ++length)
        platform::profileSection(content, "Tavrenok", buffer.data(), length);
    writeFile("Option.ini", data, size);
    Preference p(std::filesystem::current_path().string());
    p.isFullScreen();
    p.getLODMode();
    p.getRefrectLevel();
    p.getShadowMapSize();
    p.isShadowMapEnable();
    p.isDepthOfField();
    p.getBGMVolume();
    p.getSEVolume();
    p.getTextureQuarity();
    p.getParticleQuarity();
    p.getVTModelQuarity();
    p.isVSync();
    p.getBeginCameraMode();
    p.getBattleMode();
    p.getAutoMapLimit();
}

// The input as a WAV file: parsed, then its data read to the end twice.
inline void waveFile(const uint8_t* data, size_t size) {
    std::istringstream in(text(data, size));
    QZCommonLib::WaveFile wave;
    if (FAILED(wave.openFromStream(in, static_cast<uint32_t>(size)))) return;
    const WAVEFORMATEX* format = wave.getFormat();
    if (format == nullptr) return;
    // The extra bytes the format announces must be there to read.
    const BYTE* extra = reinterpret_cast<const BYTE*>(format + 1);
    const std::vector<BYTE> copy(extra, extra + format->cbSize);
    BYTE block[257];
    for (int pass = 0; pass < 2; ++pass) {
        DWORD read = 0;
        DWORD total = 0;
        while (SUCCEEDED(wave.read(block, sizeof block, &read)) && read > 0) total += read;
        if (total > wave.getSize() || FAILED(wave.resetFile())) std::abort();
    }
}

// The input as an image file of the reader: its header only, then decoded.
inline void imageReader(bool (*reader)(std::span<const uint8_t>, platform::d3dx::Image&, bool), const uint8_t* data,
                        size_t size) {
    const std::span<const uint8_t> file(data, size);
    platform::d3dx::Image image;
    if (reader(file, image, false)) reader(file, image, true);
}
inline void ddsReader(const uint8_t* data, size_t size) { imageReader(platform::d3dx::readDds, data, size); }
inline void bmpReader(const uint8_t* data, size_t size) { imageReader(platform::d3dx::readBmp, data, size); }

// The input as a field file; a map that loads answers the ground queries of
// units and bullets at the corners, the centre and beyond the edges.
inline void fieldReader(const uint8_t* data, size_t size) {
    std::istringstream in(text(data, size));
    std::unique_ptr<QZCommonLib::HeightMap> map;
    try {
        map = QZCommonLib::readFieldFile(in, FakeFieldCatalogs::factory());
    } catch (const std::runtime_error&) {
        return;  // a damaged file is refused
    }
    const float half = map->fieldWidth() / 2.0f;
    for (float x : {-half - 1.0f, -half, 0.0f, half - 0.5f, half}) {
        for (float z : {-half, 0.0f, half - 0.5f}) {
            D3DXVECTOR3 p(x, 5.0f, z), normal;
            map->getHeight(p);
            map->getNormal(&normal, p);
            map->collideUnit(&p);
            D3DXVECTOR3 end(-x, -5.0f, -z);
            float power = 10.0f;
            map->intersectSegment(p, &end, &power);
        }
    }
    map->castTerrainShadows(D3DXVECTOR3(0.3f, 1.0f, 0.2f));
}

// A valid binary model with one empty root node: what the scripts refer to.
inline void writeBareModel(const char* name) {
    static const uint8_t bare[] = {'p', 4, 0, 0, 0, 0, 0, 0, 0, 'e', 'N', 0, 0, 0, 0, 'r', 0, 'E'};
    writeFile(name, bare, sizeof bare);
}

// Makes the shadow volume of every mesh, as the first shadow-volume draw does.
class MakeShadowVolumes : public QZCommonLib::INodeFunction {
public:
    void visit(QZCommonLib::LinkedMesh* node) override {
        if (node->mesh()) QZCommonLib::makeShadowVolume(node->mesh()->vertices());
    }
};

// Loads a model; malformed input throws the reader's text or, for a missing
// file, std::runtime_error. A model that loads has its shadow volumes made
// and is collapsed as a packed detail level would be.
inline void loadModel(const char* name) {
    try {
        QZCommonLib::Object3D model(name);
        MakeShadowVolumes volumes;
        model.root()->forEachNode(volumes);
        model.collapse();
    } catch (const char*) {
    } catch (const std::runtime_error&) {
    }
}

inline void gdtReader(const uint8_t* data, size_t size) {
    writeFile("m.gdt", data, size);
    loadModel("m.gdt");
}

// The input as a model script next to a model it may name.
inline void gdsScript(const uint8_t* data, size_t size) {
    writeBareModel("p.gdt");
    writeFile("m.gds", data, size);
    loadModel("m.gds");
}

// The input as a detail-level script in a folder with a model it may name,
// read in each detail mode.
inline void lodScript(const uint8_t* data, size_t size) {
    std::filesystem::create_directories("d");
    writeBareModel("d/p.gdt");
    for (int32_t mode : {0, 1, 2}) {
        QZCommonLib::setLODMode(mode);
        std::istringstream in(text(data, size));
        try {
            delete QZCommonLib::readLODScript(in, "d/");
        } catch (const char*) {
        } catch (const std::runtime_error&) {
        }
    }
    QZCommonLib::setLODMode(2);
}

// A layout as a window without a device: its parts built, linked and in a
// layer, its scroll lists filled, a few frames played with the pointer
// moving, pressing and releasing over it.
inline void layoutRun(QZCommonLib::CMapBuffer& buffer) {
    using namespace QZCommonLib;
    auto render = std::make_unique<CMapRender>(&buffer, nullptr, nullptr, 1024, 768);
    AbstractQZComponentLayer layer;
    render->attachParts(layer);
    for (int number = 0; number < 4; ++number)
        if (CScrollBarManager* list = render->findScrollBarManager(number)) list->setItemCount(7);
    QZMouseEvent event;
    event.button = 1;
    for (int i = 0; i < 4; ++i) {
        event.x = 100 * i;
        event.y = 80 * i;
        render->update(0.05f);
        render->updateHover(event);
        bool handled = false;
        event.kind = 1;
        layer.dispatchMousePressed(&event, &handled);
        event.kind = 2;
        layer.dispatchMouseReleased(&event, &handled);
        if (CGuiParts* part = render->findPassivePartAt(event)) render->onPartReleased(event, part);
    }
    render->detachParts(layer);
}

// The input as a packed layout map, read without a device (its boxes are
// recorded); a refused file leaves no animations behind, one that loads runs.
inline void mapReader(const uint8_t* data, size_t size) {
    using namespace QZCommonLib;
    PackFileSystem& packs = PackFileSystem::instance();
    packs.unmountAll();
    PackWriter pack('P', 'K', 0);
    pack.add("Resource\\MenuData\\fuzz.map", text(data, size));
    pack.write("Resource0000.pak");
    packs.mount("Resource");
    platform::installMessageBoxRecorder();
    {
        CMapBuffer buffer(false);
        const bool read = CMapFileReader(defaultMapDirectory).ReadMapFile("fuzz.map", buffer, nullptr);
        if (!read && !buffer.animations().empty()) std::abort();
        if (read) layoutRun(buffer);
    }
    platform::uninstallMessageBoxRecorder();
    packs.unmountAll();
}

// The input as the card table: read, every card looked up with the ids of
// every fall-back range, then released; a refused table leaves none.
// Unit cards of ids the (empty) unit table lacks show boxes: recorded, not shown.
inline void cardTable(const uint8_t* data, size_t size) {
    std::istringstream in(text(data, size));
    CardTable& table = CardTable::instance();
    platform::installMessageBoxRecorder();
    try {
        table.load(in);
    } catch (const std::runtime_error&) {
        platform::uninstallMessageBoxRecorder();
        if (table.isLoaded()) std::abort();
        return;
    }
    for (int id : {-1, 0, 1, 500, 1000, 1500, 2500, 3500, 4500, 5500, 6500, 7500, 8500, 9200, 9700, 10000}) {
        if (const AbstractCard* card = table.findWithFallBack(id)) {
            card->getName();
            card->getFloat(id & 63);
            card->getDescriptionLine(10);
        }
    }
    table.release();
    platform::uninstallMessageBoxRecorder();
}

// The input as the pilot table, every record found again.
inline void pilotTable(const uint8_t* data, size_t size) {
    std::istringstream in(text(data, size));
    try {
        for (const auto& [id, spec] : PilotSpecDB::readTable(in, "PilotSpec.csv"))
            if (id == 0 || spec.id != id) std::abort();
    } catch (const std::runtime_error&) {
    }
}

// The input as a deck file over a table of six plain cards (ids 1, 1001,
// 2001, 3001, 5001, 7001; plain cards are in no kind list, so every other id
// finds no card): a deck that reads has four lines holding the cards of the
// ids read, and its copy can be used and ticked.
inline void cardDeck(const uint8_t* data, size_t size) {
    std::string cards = "PROPERTYNAMELINE,名称,工場,種別,読み,１行説明";
    for (int line = 1; line <= AbstractCard::kDescriptionLines; ++line) cards += ",カード説明" + std::to_string(line);
    cards += ",レアリティー\n";
    for (const char* id : {"1", "1001", "2001", "3001", "5001", "7001"}) cards += std::string(id) + ",札,無し,無し\n";
    std::istringstream table(platform::utf8ToCp932(cards));
    CardTable::instance().load(table);
    const std::string input = text(data, size);
    try {
        std::istringstream idsIn(input), deckIn(input);
        const auto ids = readCardDeckIds(idsIn);
        const CardDeck read(deckIn);
        CardDeck copy(read);
        if (ids.size() != 4 || copy.getEntryCount() != 4 || copy.getEntry(4) != nullptr) std::abort();
        for (int32_t i = 0; i < 4; ++i) {
            CardDeckEntry* entry = copy.getEntry(i);
            if (entry == nullptr || entry->getLineIndex() != i || entry->getOwner() != nullptr) std::abort();
            const auto& line = ids[static_cast<size_t>(i)];
            if (entry->getUnitCard() != CardTable::instance().findWithFallBack(line[CardDeckEntry::kUnit]) ||
                entry->getPilotCard() != CardTable::instance().findWithFallBack(line[CardDeckEntry::kPilot]))
                std::abort();
            entry->getTargetCard();
            entry->getActionCard(nullptr);
            entry->chooseWeapon(100, nullptr);
            copy.usePilotCard(i);
            copy.useItemCard(nullptr, i, 1);
            entry->countDestroyed();
        }
        copy.update(1);
    } catch (const std::invalid_argument&) {
    }
    CardTable::instance().release();
}

// The input as the HUD sprite table: every record it kept is found again
// under its name, with its position in both forms.
inline void spriteTable(const uint8_t* data, size_t size) {
    std::istringstream in(text(data, size));
    std::ostringstream report;
    const std::unique_ptr<SpriteRegionTable> table = readSpriteRegionTable(in, "w_battle.csv", report);
    std::istringstream again(text(data, size));
    size_t found = 0;
    for (std::string line; std::getline(again, line) && !line.empty() && line != "\r";) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            if (!cell.empty()) fields.push_back(cell);
        if (fields.size() < 9) continue;
        if (fields[8].back() == '\r' && fields.size() == 9) fields[8].pop_back();
        const SpriteRegion& r = table->find(fields[8]);
        if (r.position.x != static_cast<std::int16_t>(r.x) || r.position.y != static_cast<std::int16_t>(r.y)) std::abort();
        ++found;
    }
    if (table->size() > found) std::abort();
}

// The input as the unit table (LF line ends, as the packs hand it out):
// read, then the record of every row that starts with a VTID visited with its
// weapons, and freed.
inline void vtSpecTable(const uint8_t* data, size_t size) {
    const std::string input = text(data, size);
    std::istringstream in(input);
    std::ostringstream log;
    platform::installMessageBoxRecorder();
    try {
        loadVantorSpecs(in, "vt_spec.csv", log);
    } catch (const std::runtime_error&) {
    }
    std::istringstream lines(input);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string first = line.substr(0, line.find(','));
        if (first.empty() || first.size() > 9 || first.find_first_not_of("0123456789") != std::string::npos) continue;
        const VantorSpec* spec = findVantorSpec(std::atoi(first.c_str()));
        if (spec == nullptr) continue;
        if (spec->weapons[3] != nullptr) std::abort();
        for (const WeaponSpec* weapon : spec->weapons) {
            if (weapon == nullptr) continue;
            if (weapon->name == nullptr) std::abort();
            for (const EffectNameHandle* handle :
                 {weapon->muzzleEffect, weapon->bulletEffect, weapon->hitEffect, weapon->groundEffect})
                if (handle != nullptr && handle->name == nullptr) std::abort();
        }
    }
    clearVantorSpecs();
    platform::uninstallMessageBoxRecorder();
}

// A tracked body for crawler descriptions: three road wheels a side on
// axles ("tenrin_00_r" to "tenrin_02_r", "_l"), a drive wheel "kudourin_00",
// a return roller "sijirin_00" and belt points "ritai_00" to "ritai_19"
// round an oval; and the link model "Resource/VT/L.GDS".
inline void writeTrackBody() {
    auto node = [](std::string name, D3DXVECTOR3 position, std::vector<resgen::ModelNode> children = {}) {
        resgen::ModelNode n;
        n.name = std::move(name);
        n.position = position;
        n.children = std::move(children);
        return n;
    };
    std::vector<resgen::ModelNode> gear;
    for (const auto& [side, x] : {std::pair<const char*, float>{"_r", -2.f}, {"_l", 2.f}}) {
        for (int k = 0; k < 3; ++k) {
            const std::string wheel = "tenrin_0" + std::to_string(k) + side;
            gear.push_back(node(wheel + "_jiku", {x, 1, 2.f * static_cast<float>(k) - 3}, {node(wheel, {0, 0, 1})}));
        }
        gear.push_back(node(std::string("kudourin_00") + side, {x, 1.5f, -3.5f}));
        gear.push_back(node(std::string("sijirin_00") + side, {x, 2, 0}));
        for (int k = 0; k < 20; ++k) {
            const float a = 0.314159f * static_cast<float>(k);
            gear.push_back(node("ritai_" + std::string(k < 10 ? "0" : "") + std::to_string(k) + side,
                                D3DXVECTOR3(x, 1.2f - std::cos(a), 4 * std::sin(a))));
        }
    }
    resgen::ModelFile body;
    body.root = node("body", {0, 0, 0}, {node("b_main", {0, 3, 0}, {node("b_body_angl", {0, 1, 0})}), node("gear", {0, 0, 0}, gear)});
    const std::string model = resgen::writeGdt(body);
    writeFile("body.gdt", reinterpret_cast<const uint8_t*>(model.data()), model.size());
    std::filesystem::create_directories("Resource/VT");
    writeBareModel("Resource/VT/L.gdt");
    const std::string script = resgen::writeGds("L.gdt", {});
    writeFile("Resource/VT/L.GDS", reinterpret_cast<const uint8_t*>(script.data()), script.size());
}

// The input as that body's crawler description; a crawler that builds
// follows a bumpy ground for a few frames while its owner drives on.
inline void crawlerDescription(const uint8_t* data, size_t size) {
    writeTrackBody();
    QZCommonLib::OndemandSceneCache cache;
    QZCommonLib::HeightMap ground(2, 8);
    ground.setCellSize(1);
    for (int j = 0; j < ground.verticesPerSide(); ++j)
        for (int i = 0; i < ground.verticesPerSide(); ++i) ground.vertex(i, j).y = static_cast<float>((i * 7 + j * 3) % 5) * 0.6f;
    ground.computeNormals();
    FakeCommandUnit owner;
    std::istringstream in(text(data, size));
    try {
        Crawler crawler(cache.get("body.gdt"), cache, in, "fuzz.csv");
        crawler.init(&ground);
        crawler.setOwnerUnit(&owner);
        for (int frame = 0; frame < 4; ++frame) {
            owner.drawnPosition = D3DXVECTOR3(0.3f, 1, -0.7f * static_cast<float>(frame));
            owner.drawnHeading = 0.4f * static_cast<float>(frame);
            crawler.updateTerrain();
            D3DXMATRIX m;
            for (int32_t index = -1; index < 80; ++index) {
                crawler.getNodeMatrix(&m, index);
                crawler.getBodyAngleMatrix(&m, index, 0.5f);
            }
            crawler.placeLinks(0);
            crawler.placeLinks(1);
        }
    } catch (const char*) {
    } catch (const std::runtime_error&) {
    }
}

// The input as an event-scene script, read as the benchmark's and as a
// card's: every event read ends with its END, its commands carry the
// script's number, and only the benchmark's timed and destruction events
// are numbered, 1 up.
inline void eventScript(const uint8_t* data, size_t size) {
    for (const int32_t source : {0, 7005}) {
        EventSceneDataManager manager;
        std::istringstream in(text(data, size));
        try {
            manager.parseScript(source, in, "fuzz.csv");
        } catch (const std::runtime_error&) {
        }
        int32_t sequence = 0;
        for (const EventSceneData& event : manager.getEvents()) {
            const std::vector<EventSceneCommand>& commands = event.getCommands();
            if (commands.empty() || commands.back().kind != kEndCommand || event.getSourceNumber() != source) std::abort();
            for (const EventSceneCommand& command : commands)
                if (command.source != source || command.kind < kAnimCommand || command.kind > kEndCommand) std::abort();
            const bool numbered = source == 0 && event.getTriggerKind() != 0;
            if (event.getSequenceNumber() != (numbered ? ++sequence : 0)) std::abort();
        }
    }
}

// The input as a drop-point file: each side's groups hold every point's group.
inline void dropPointFile(const uint8_t* data, size_t size) {
    std::istringstream in(text(data, size));
    try {
        for (const std::vector<DropPoint>& points : readDropPoints(in)) {
            const std::vector<int32_t> groups = groupsOf(points);
            if (std::adjacent_find(groups.begin(), groups.end(), std::greater_equal<int32_t>()) != groups.end()) std::abort();
            for (const DropPoint& point : points)
                if (!std::binary_search(groups.begin(), groups.end(), point.group)) std::abort();
        }
    } catch (const std::runtime_error&) {
    }
}

// The input as a map-settings file: the coded values stay in their ranges.
inline void mapSettings(const uint8_t* data, size_t size) {
    writeFile("MapSetting1.txt", data, size);
    GameSettings settings;
    settings.readMapSettings("MapSetting1.txt");
    if (settings.getGroundHitEffect() < 0 || settings.getGroundHitEffect() > 3 || settings.weatherKind < 0 ||
        settings.weatherKind > 3)
        std::abort();
    for (const uint32_t colour : {settings.fogColour, settings.lightDiffuseColour, settings.lightSpecularColour,
                                  settings.globalAmbientColour, settings.waterSpecularColour})
        if (colour > 0xFFFFFF) std::abort();
}

}  // namespace fuzz
