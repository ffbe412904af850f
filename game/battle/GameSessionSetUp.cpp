// The battle built from a data set, and emptied again.
#include "game/battle/GameSession.h"

#include "commonlib/field/FieldFile.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "commonlib/resources/ArcStream.h"
#include "commonlib/resources/TextScanner.h"
#include "game/3DEffect/MuzzleShareResource.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UnitExplosionResource.h"
#include "game/battle/CurrentBattle.h"
#include "game/battle/EventSceneDataManager.h"
#include "game/battle/GameSettings.h"
#include "game/cards/ICardEffectObject.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/units/ActionCommand.h"
#include "game/units/ActorCommandUnit.h"
#include "game/units/CommandUnit.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/UnitIndex.h"
#include "game/units/VantorObject3D.h"
#include "game/units/UnitTable.h"

#include <cp932.h>
#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

// The unit kinds the scripted stand-ins take: their models are cached at set-up.
constexpr int32_t kWarmUpKinds[] = {1206, 1206, 801, 40303, 40303, 40501};

// The box is modal, so the calling thread waits here until it is closed and then carries on.
// Without a framework it has no owner window.
void showError(const std::string& text) {
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    MessageBoxA(framework != nullptr ? framework->getWindow() : nullptr, text.c_str(), "Error", MB_OK);
}

// A side whose deck lines outnumber its drop points spawns no more units.
void showOutOfDropPoints(int32_t side, size_t points) {
    // MessageBoxA takes text in the ANSI code page, hence the conversion of the UTF-8 literal to
    // cp932.
    showError(platform::utf8ToCp932("ドロップポイントが足りない ") + std::to_string(side) + "," + std::to_string(points));
}

// The pairing of each group of from with a group of to, by position and
// round again; a group keeps its first pairing. Nothing when to is empty.
void pairGroups(std::map<int32_t, int32_t>& pairing, const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
    if (to.empty()) return;
    // From {1, 2, 3} to {11, 12} this pairs 1 with 11, 2 with 12 and 3 with 11 again.
    for (size_t i = 0; i < from.size(); ++i) pairing.try_emplace(from[i], to[i % to.size()]);
}

enum ActorKeyword : int32_t { kUnit, kEnd, kSet, kAlly, kEnemy };
const QZCommonLib::TextScannerKeyword kActorKeywords[] = {
    {"UNIT", kUnit}, {"END", kEnd}, {"Set", kSet}, {"ALLY", kAlly}, {"ENEMY", kEnemy}, {nullptr, 0},
};

}  // namespace

// The order of the steps matters: the terrain and the platoons must exist before units are
// spawned, and the player's choice, the deck attachment and the unit index need the spawned units
// or platoons. A missing map or an unknown unit kind leaves by exception, with the steps done so
// far still in place.
void GameSession::setUp(GameSettings& settings, int32_t side) {
    playerSide = side;
    heightMap = QZCommonLib::loadFieldFile(settings.getMapName());
    if (heightMap == nullptr) throw std::runtime_error(settings.getMapName() + ": the battlefield cannot be opened");
    const D3DXVECTOR3 light = settings.lightPosition;
    const float length = D3DXVec3Length(&light);
    // The light position is taken as a direction from the origin and scaled to length 1: (300,
    // 200, 0) has length about 360.6 and gives about (0.83, 0.55, 0). A position at the origin is
    // divided by 1 instead, which avoids a division by zero.
    heightMap->castTerrainShadows(light / (length <= 0.000001f ? 1.0f : length));
    timeLimit = timeOverrideValue = settings.getTimeLimit();
    homePosition = settings.getEventHomePosition();
    weatherKind = settings.weatherKind;
    weatherStrength = settings.weatherStrength;
    currentObjectList = &objects;
    currentGameInformation = this;
    sceneCache->clear();

    makePlatoons(settings);
    // One call per direction, so that getOpposingGroup can answer for groups of either side.
    pairGroups(opposingGroup, settings.getGroups(1), settings.getGroups(0));
    pairGroups(opposingGroup, settings.getGroups(0), settings.getGroups(1));
    // spawnSide adds decks with try_emplace, which would keep a deck still stored under the same
    // group.
    decks.clear();
    for (int32_t s = 0; s < 2; ++s) spawnSide(settings, s);
    warmUpModels();
    const std::vector<EventSceneData>& scripted = settings.getEvents();
    // These land behind the card script events that spawnSide has already added. findEventBySource
    // and findEventBySequence return the first match, so the order decides between equal numbers.
    events.insert(events.end(), scripted.begin(), scripted.end());
    choosePlayerUnits(settings);
    // Goes by drop point, so the deck of a group with several points is attached once for each of
    // them. Groups without a deck are passed over.
    for (int32_t s = 0; s < 2; ++s)
        for (const DropPoint& p : settings.getDropPoints(s)) {
            const auto deck = decks.find(p.group);
            if (deck != decks.end()) deck->second.attach(this, getPlatoon(p.group));
        }
    // Built after both sides are spawned, when allUnits is complete.
    unitIndex = std::make_unique<UnitIndex>(allUnits);
    PowderMagazine::getInstance()->loadAll();
    MuzzleShareResource::getInstance()->load();
    UnitExplosionResource::getInstance()->setupParams();
}

void GameSession::makePlatoons(IGameSettings& settings) {
    platoons.clear();
    for (int32_t side = 0; side < 2; ++side) {
        const std::vector<int32_t>& groups = settings.getGroups(side);
        const std::vector<CardDeck>& sideDecks = settings.getDecks(side);
        // A mismatch is reported but does not stop the set-up: the loop below ends at the shorter
        // list, and the groups beyond it get no platoon.
        if (groups.size() != sideDecks.size())
            showError(platform::utf8ToCp932("グループ数とデッキ数が一致していない ") + std::to_string(groups.size()) +
                      "," + std::to_string(sideDecks.size()));
        for (size_t i = 0; i < groups.size() && i < sideDecks.size(); ++i) {
            const int32_t count = sideDecks[i].getEntryCount();
            // A group whose deck has no entries gets no platoon, so getPlatoon answers null for it
            // and callers must allow for that.
            if (count > 0) platoons[groups[i]] = std::make_shared<PlatoonInfo>(this, side, groups[i], count);
        }
    }
}

void GameSession::spawnSide(IGameSettings& settings, int32_t side) {
    const std::vector<DropPoint>& points = settings.getDropPoints(side);
    // Runs on across all decks of the side: with decks of 4 and 2 entries, the first uses points 0
    // to 3 and the second points 4 and 5. With just 5 points, the sixth entry brings up the
    // message and ends the side.
    size_t next = 0;
    for (const CardDeck& sideDeck : settings.getDecks(side)) {
        if (next >= points.size()) {
            // Empty decks need no drop point, so they pass without a message even when the points
            // are used up.
            if (sideDeck.getEntryCount() > 0) return showOutOfDropPoints(side, points.size());
            continue;
        }
        // A deck takes the group of the first drop point it uses.
        CardDeck& deck = decks.try_emplace(points[next].group, sideDeck).first->second;
        // Works on the session's copy of the deck, not on the one in the settings. Pointers to its
        // entries are handed out below; std::map does not move its values when further decks are
        // added.
        for (int32_t k = 0; k < deck.getEntryCount(); ++k) {
            if (next >= points.size()) return showOutOfDropPoints(side, points.size());
            const DropPoint& p = points[next++];
            PlatoonInfo* platoon = getPlatoon(p.group);
            CommandUnit* unit = spawnUnit(*deck.getEntry(k), p, side, platoon);
            // Taken before the unit is appended, so the number equals the unit's position in
            // allUnits, starting at 0 and running on over both sides.
            unit->setUnitNumber(static_cast<int32_t>(allUnits.size()));
            unit->setGroup(p.group);
            // The deck index is the drop point's id, not k; findUnit and prepareDeckLine look
            // things up by it.
            unit->setDeckIndex(p.id);
            unit->setDropFlag(p.flag);
            allUnits.push_back(unit);
            getSideUnits(side).push_back(unit);
            // The object list now refers to a part of the unit, which is why tearDown empties that
            // list before it deletes the units.
            objects.add(&unit->getObjectFace());
            if (platoon != nullptr) platoon->setMember(unit);
            prepareDeckLine(deck, p.id, side);
        }
    }
}

CommandUnit* GameSession::spawnUnit(CardDeckEntry& entry, const DropPoint& p, int32_t side, PlatoonInfo* platoon) {
    DropPoint grounded = p;
    // Replaces the point's own height with the terrain height at its x and z, so units start on
    // the ground. This needs the height map loaded by setUp.
    grounded.y = heightMap->getHeight(D3DXVECTOR3(p.x, 0, p.z));
    const ICardPropertyParams* unitCard = entry.getUnitCard();
    // An entry without a unit card is looked up as kind 0; when the table has no such kind, the
    // set-up stops with the exception below.
    const VantorSpec* spec = findVantorSpec(unitCard != nullptr ? unitCard->getVTID() : 0);
    if (spec == nullptr)
        throw std::runtime_error("drop point " + std::to_string(p.id) + " of group " + std::to_string(p.group) +
                                 ": its deck line names no unit of the unit table");
    auto* model = new VantorObject3D(*spec, *sceneCache);
    auto* unit = new CommandUnit(this, *spec, grounded, side);
    unit->setModel(model);
    unit->setCommand(new ActionCommand(unit, platoon, &entry));
    // Unit and model are linked in both directions, so both must exist before the links are made.
    model->setOwnerUnit(unit);
    return unit;
}

// Handles the cards that come with one unit: passive cards first, then the actor templates and the
// script events of its pilot card and two item cards. Empty card slots are skipped, and an index
// without an entry does nothing.
void GameSession::prepareDeckLine(CardDeck& deck, int32_t entryIndex, int32_t side) {
    CardDeckEntry* entry = deck.getEntry(entryIndex);
    if (entry == nullptr) return;
    deck.usePassiveCards(entry);
    const ICardPropertyParams* cards[] = {entry->getPilotCard(), entry->getItemCard(0), entry->getItemCard(1)};
    for (const ICardPropertyParams* card : cards)
        if (card != nullptr) spawnCardEffectActors(deck, card->getId(), side);
    EventSceneDataManager script;
    for (const ICardPropertyParams* card : cards)
        if (card != nullptr) script.loadCardEffectScript(card->getId());
    // The sweep passes over events with a source number other than 0, so those carrying their
    // card's number are not fired by time or destruction.
    events.insert(events.end(), script.getEvents().begin(), script.getEvents().end());
}

// Reads the card's script for lines that place a unit, and makes a template for each. In
// "0,UNIT,Set,ALLY,50,10,0,20,180,1206,801" the actor is 50, four position values are skipped, and
// side 1 gets kind 1206 while side 0 gets 801.
void GameSession::spawnCardEffectActors(CardDeck&, int32_t number, int32_t side) {
    using QZCommonLib::TextScanner;
    QZCommonLib::iarcstream in("Resource/Scripts/CardEffect_" + std::to_string(number) + ".csv", std::ios::in);
    // A card without a script file simply has no actors.
    if (!in) return;
    TextScanner scanner(in, kActorKeywords);
    // Line ends must arrive as tokens, because atLineEnd and the line-by-line loop depend on
    // seeing them.
    scanner.endOfLineToken = true;
    scanner.commentChar = '#';
    const auto atLineEnd = [&] { return (scanner.kind & (TextScanner::EndOfLine | TextScanner::EndOfInput)) != 0; };
    const auto comma = [&] {
        // Once a line has started with a number, a missing comma in the part read here ends the
        // whole set-up by exception.
        if (!scanner.acceptChar(',')) throw std::runtime_error(platform::utf8ToCp932("カンマが無い"));
    };
    // Moves past the current token, never past the line's end.
    const auto skipToken = [&] {
        if (!atLineEnd()) scanner.next();
    };
    // The kind is tested as well because kUnit is 0, so the id alone would not prove that a
    // keyword was read.
    const auto isWord = [&](int32_t keyword) { return scanner.kind == TextScanner::Word && scanner.id == keyword; };
    for (scanner.next(); (scanner.kind & TextScanner::EndOfInput) == 0; scanner.next()) {
        if ((scanner.kind & TextScanner::Number) != 0) {
            scanner.next();  // the time
            comma();
            if (isWord(kUnit)) {
                scanner.next();
                comma();
                if (isWord(kSet)) {
                    scanner.next();
                    comma();
                    skipToken();  // the side word
                    comma();
                    const int32_t actor = scanner.expectInt();
                    // Other actor numbers, such as 49 or 100, make no template and the rest of
                    // their line is dropped.
                    if (actor >= 50 && actor <= 99) {
                        comma();
                        for (int i = 0; i < 4; ++i) {
                            skipToken();  // the position and heading
                            comma();
                        }
                        const int32_t side1Kind = scanner.expectInt();
                        comma();
                        const int32_t side0Kind = scanner.expectInt();
                        // Both kinds are read before one is chosen by side. A kind missing from
                        // the unit table is passed over without an error, unlike in spawnUnit.
                        if (const VantorSpec* spec = findVantorSpec(side == 1 ? side1Kind : side0Kind))
                            addCardEffectActor(*spec, actor, number, side);
                    }
                }
            }
        }
        // Drops what is left of the line, which also covers lines that start with no number or
        // hold another command.
        if (!atLineEnd()) scanner.skipLine();
    }
}

// The actor is filed in its side's card actor list and not in allUnits, so findUnit does not see
// it; tearDown deletes it through that list.
void GameSession::addCardEffectActor(const VantorSpec& spec, int32_t number, int32_t cardNumber, int32_t side) {
    // A template the scenario copies; never in the object list.
    auto* actor = new ActorCommandUnit(sceneCache, this, spec, DropPoint{number, 0, 0, 0, 0, 0, false}, side);
    actor->setUnitNumber(number);
    actor->setCardEffectNumber(cardNumber);
    actor->setDeckIndex(0);
    actor->setModel(new VantorObject3D(spec, *sceneCache));
    actor->setDeckBound(false);
    (side == 1 ? side1CardActors : side0CardActors).push_back(actor);
}

void GameSession::warmUpModels() {
    for (const int32_t kind : kWarmUpKinds)
        if (const VantorSpec* spec = findVantorSpec(kind)) {
            // Destroyed again at the end of this pass; it is built for what its construction
            // leaves in sceneCache.
            const VantorObject3D cached(*spec, *sceneCache);
        }
}

// The player's platoon is the one at the first drop point of the player's side. Up to four members
// are taken, and empty slots are left out, so a position in playerUnits can be lower than the
// member's index. The first one found becomes the selection, or null when there is none.
void GameSession::choosePlayerUnits(IGameSettings& settings) {
    const std::vector<DropPoint>& points = settings.getDropPoints(playerSide);
    playerPlatoon = points.empty() ? nullptr : getPlatoon(points.front().group);
    playerUnits.clear();
    if (playerPlatoon != nullptr)
        for (int32_t i = 0; i < 4 && i < playerPlatoon->getMemberCount(); ++i)
            if (ICommandUnit* member = playerPlatoon->getMember(i)) playerUnits.push_back(member);
    selectedUnit.store(playerUnits.empty() ? nullptr : playerUnits.front());
}

void GameSession::tearDown() {
    state.store(kStopped);
    // Swapping with a temporary also frees the vector's storage, which clear() would keep. These
    // three lists merely refer to units, so nothing is deleted through them.
    UnitList().swap(side1Units);
    UnitList().swap(side0Units);
    UnitList().swap(playerUnits);
    selectedUnit.store(nullptr);
    // The session owns the effects appended to this list; they are deleted while the units still
    // exist.
    for (ICardEffectObject* effect : logicEffects) delete effect;
    logicEffects.clear();
    objects.clear();
    objects.flush();
    // These three lists own their units. The side lists hold the same pointers as allUnits, so
    // deleting through them too would free each unit twice.
    for (UnitList* owned : {&allUnits, &side1CardActors, &side0CardActors}) {
        for (ICommandUnit* unit : *owned) delete unit;
        owned->clear();
    }
    unitIndex.reset();
}
