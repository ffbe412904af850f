// Doubles of a battle unit and of the running battle for the tests and the
// benchmarks of the units, bullets and effects: every answer is a public
// field the test sets, and the calls that change a unit are counted or stored
// where a test reads them back.
#pragma once

#include "commonlib/field/HeightMap.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/ICardEffectObject.h"
#include "game/cards/IScoutScore.h"
#include "game/cards/PilotRecord.h"
#include "game/units/ICommandUnit.h"
#include "game/units/ThrusterModel.h"
#include "game/units/UnitCameraInfo.h"
#include "game/units/UnitTable.h"

#include <d3dx9math.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

// ------------------------------------------------------------ the cards

// A running card effect of parameters the test sets by key.
class FakeCardEffect : public ICardEffectObject {
public:
    // With no user given the effect belongs to no unit. The four maps start empty, so the getters
    // answer 0, false or an empty text until the test fills them.
    explicit FakeCardEffect(ICommandUnit* user = nullptr) : ICardEffectObject(user) {}
    // Of that special-process name (cp932) and value, from the unit reference.
    FakeCardEffect(const std::string& name, float value, UnitReference reference) : ICardEffectObject(nullptr) {
        // Key 49 is the one FakeCardEffects::findByName reads through getText, so an effect built
        // this way is found by its name once it stands in that double's list.
        texts[49] = name;
        floats[50] = value;
        setUnitReference(reference);
    }

    // One map per value type, so the same key can hold different values in each: with floats[50] =
    // 2 and no ints[50], getFloat(50) answers 2 and getInt(50) answers 0.
    std::map<int32_t, float> floats;
    std::map<int32_t, int32_t> ints;
    std::map<int32_t, bool> bools;
    std::map<int32_t, std::string> texts;

    float getFloat(int32_t key) const override { return find(floats, key, 0.0f); }
    int32_t getInt(int32_t key) const override { return find(ints, key, 0); }
    bool getBool(int32_t key) const override { return find(bools, key, false); }
    std::string getText(int32_t key) const override { return find(texts, key, std::string()); }

private:
    // T is deduced from the map and from the fallback alike, so both must agree exactly: 0.0f for
    // floats, a std::string and not a literal for texts.
    template <class T>
    static T find(const std::map<int32_t, T>& values, int32_t key, T otherwise) {
        // Looks up without operator[], which would insert the key and could not be used on a const
        // map. A key set to 0 therefore reads the same as one never set.
        const auto it = values.find(key);
        return it != values.end() ? it->second : otherwise;
    }
};

// A unit's card effects: sums by key (effects alone, and what the deck's
// cards add with the flag 1), the item boost, a list of effects for the
// special processes, a pilot and flags; the driving calls are counted.
class FakeCardEffects : public CardEffectObjectList {
public:
    // The length of both arrays is the bound that sumParameter checks; change the three together.
    float sums[64] = {};
    float cardSums[64] = {};
    float itemEnhancement = 0;
    // The test keeps these effects alive for as long as this object, or a copy of it, can be asked
    // for them.
    std::vector<ICardEffectObject*> effects;  // not owned
    PilotSpec pilot;
    bool guidanceJammed = false;
    bool mpGainBanned = false;
    float ticked = 0;
    int32_t removeAllCalls = 0, indicatorUpdates = 0, indicatorDrops = 0, hits = 0;

    // Has to be spelled out, since declaring the copy constructor takes away the implicit default
    // one.
    FakeCardEffects() = default;
    // Copies what the test set (the list's own part stays empty).
    FakeCardEffects(const FakeCardEffects& other) : CardEffectObjectList() { *this = other; }
    // Each field is copied by hand and the base is left out, so a field added to this class must
    // be added here too, or copies will silently keep its default. The effect pointers are copied,
    // not the effects: both objects then refer to the same ones.
    FakeCardEffects& operator=(const FakeCardEffects& other) {
        std::copy(std::begin(other.sums), std::end(other.sums), std::begin(sums));
        std::copy(std::begin(other.cardSums), std::end(other.cardSums), std::begin(cardSums));
        itemEnhancement = other.itemEnhancement;
        effects = other.effects;
        pilot = other.pilot;
        guidanceJammed = other.guidanceJammed;
        mpGainBanned = other.mpGainBanned;
        ticked = other.ticked;
        removeAllCalls = other.removeAllCalls;
        indicatorUpdates = other.indicatorUpdates;
        indicatorDrops = other.indicatorDrops;
        hits = other.hits;
        return *this;
    }

    // With sums[3] = 10 and cardSums[3] = 5, the flag 1 gives 15 and any other flag gives 10. Keys
    // outside 0 to 63 answer 0 instead of reading past the arrays.
    float sumParameter(int32_t key, int32_t withCards) override {
        if (key < 0 || key >= 64) return 0;
        return sums[key] + (withCards == 1 ? cardSums[key] : 0);
    }
    float sumItemEnhancement() override { return itemEnhancement; }
    // Every effect of the name, first one first.
    std::vector<ICardEffectObject*> findByName(const std::string& name) override {
        // A new vector for each call, so the caller may change it without touching the list. Names
        // are compared byte for byte, so both sides must use the same encoding; entries must not
        // be null.
        std::vector<ICardEffectObject*> found;
        for (ICardEffectObject* effect : effects)
            if (effect->getText(49) == name) found.push_back(effect);
        return found;
    }
    // Hands out the test's own vector, not a copy: adding to effects while a caller loops over it
    // can invalidate the loop.
    const std::vector<ICardEffectObject*>& getEffects() const override { return effects; }
    const PilotSpec& getPilotRecord() override { return pilot; }
    bool isGuidanceJammed() override { return guidanceJammed; }
    bool isMpGainBanned() override { return mpGainBanned; }
    // Only adds up the time: the effects in the list are not advanced and none of them expires.
    void tick(float dt) override { ticked += dt; }
    // Counts the request and leaves effects as it is, so a test that expects an empty list
    // afterwards must clear it itself.
    void scheduleRemoveAll() override { ++removeAllCalls; }
    void updateIndicators() override { ++indicatorUpdates; }
    void dropIndicators() override { ++indicatorDrops; }
    void onHit() override { ++hits; }
};

// A target card's scoring rule of the test's choice.
class FakeScoutScore : public IScoutScore {
public:
    // Anything the rule captures by reference has to outlive this object.
    std::function<int32_t(ICommandUnit*, ICommandUnit*, ICommandUnit*)> rule;
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override {
        // An empty std::function throws when called, so an unset rule scores 0 for every
        // candidate.
        return rule ? rule(self, candidate, argument) : 0;
    }
};

// One deck line of cards the test sets; the weapon it chooses at every
// distance, and the counters.
class FakeCardDeckEntry : public CardDeckEntry {
public:
    // Null stands for no card of that kind. The cards belong to the test and are handed out as
    // they are.
    const ICardPropertyParams* unitCard = nullptr;
    const ICardPropertyParams* pilotCard = nullptr;
    const ICardPropertyParams* itemCards[2] = {};
    const ICardPropertyParams* targetCard = nullptr;
    const ICardPropertyParams* actionCard = nullptr;
    int32_t weapon = 0;
    int32_t destroyed = 0;
    // Set by the test alone; no method here raises it, unlike destroyed, which countDestroyed
    // moves on.
    int32_t itemUses[2] = {};

    const ICardPropertyParams* getUnitCard() override { return unitCard; }
    const ICardPropertyParams* getPilotCard() override { return pilotCard; }
    // Slots other than 0 and 1 answer null, so a caller that probes further never reads past the
    // array.
    const ICardPropertyParams* getItemCard(int32_t slot) override { return slot == 0 || slot == 1 ? itemCards[slot] : nullptr; }
    const ICardPropertyParams* getTargetCard() override { return targetCard; }
    const ICardPropertyParams* getActionCard(ICommandUnit*) override { return actionCard; }
    int32_t chooseWeapon(float, ICommandUnit*) override { return weapon; }
    int32_t getDestroyedCount() override { return destroyed; }
    void countDestroyed() override { ++destroyed; }
    int32_t getItemUseCount(int32_t slot) override { return slot == 0 || slot == 1 ? itemUses[slot] : 0; }
};

// A deck of the lines the test adds; the passive uses are recorded.
class FakeCardDeck : public CardDeck {
public:
    // The lines are held by value and getEntry hands out their addresses. Add every line before
    // the deck is used: a later push_back may move them and leave earlier pointers, those in
    // passiveUses included, dangling.
    std::vector<FakeCardDeckEntry> entries;
    std::vector<CardDeckEntry*> passiveUses;

    CardDeckEntry* getEntry(int32_t index) override {
        // The size is cast to a signed type so that the comparison stays signed. With three lines
        // the indices 0 to 2 answer a line, and -1 or 3 answer null.
        return index >= 0 && index < static_cast<int32_t>(entries.size()) ? &entries[index] : nullptr;
    }
    // Keeps the order of the calls, and a line used twice is listed twice.
    void usePassiveCards(CardDeckEntry* entry) override { passiveUses.push_back(entry); }
};

// ------------------------------------------------------------ the unit and the battle

class FakeCommandUnit : public ICommandUnit {
public:
    explicit FakeCommandUnit(int32_t side = 0, IGameInformation* game = nullptr) : ICommandUnit(side), game(game) {}

    // What the unit answers.
    IGameInformation* game;
    VantorSpec spec{};
    // Answers both isActive and isTargetable. takeDamage does not clear it; onDestroyed does, and
    // revive sets it again.
    bool active = true;
    bool visible = true;
    // Only reported through isInvincible: takeDamage does not look at it, so a caller that ignores
    // it shows up in damageCalls.
    bool invincible = false;
    bool shield = false;
    bool commandBusy = false;
    int32_t upperMotionFrame = 0;
    int32_t weaponMotionFrame = 0;  // key units, with the weapon's offset
    float hp = 100;
    float maxHp = 100;
    float shieldHp = 0;
    float radius = 12;
    int32_t lifeState = 0;
    ICommandUnit* bestTarget = nullptr;  // also the drawn best target
    int32_t weaponType = 0;              // of the drawn current weapon
    int32_t weaponIndex = 0;
    // The drawn live bullet's position while liveBulletDrawn.
    bool liveBulletDrawn = false;
    D3DXVECTOR3 liveBulletPosition{0, 0, 0};
    // The camera work filming this unit; updateCameraWork runs it.
    UnitCameraInfo cameraInfo{this};
    // Only reported: update is empty, so the unit stays where the test puts it.
    D3DXVECTOR3 velocity{0, 0, 0};
    // What getWorldMatrix answers for every point and weapon.
    D3DXMATRIX worldMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The ray test's answer: hit at this fraction of the ray (none when < 0).
    float rayHitAt = -1;

    // What was done to it.
    AbstractBullet* liveBullet = nullptr;
    int32_t lastShotResult = 0;
    // Sums the full amounts, even what goes beyond the remaining hp: two hits of 80 on 100 hp
    // leave hp 0 and 160 here.
    float damageReceived = 0;
    int32_t damageCalls = 0;
    ICommandUnit* lastAttacker = nullptr;
    bool lastBlast = false;
    bool hitFlash = false;

    // The position can be written through this reference. The drawn position follows only when
    // onSnapshot runs.
    D3DXVECTOR3& logicPosition() { return position; }
    // The leg frame the unit's pose face hands the model, and the turned
    // torso whose half turn it offers as every node's local matrix.
    void setLegFrame(int32_t frame) { channels[kLegsForward].setFrame(frame); }
    void setTorsoReversed(bool reversed) { torsoReversed = reversed; }

    bool isCommandBusy() override { return commandBusy; }
    int32_t getUpperMotionFrame() override { return upperMotionFrame; }
    bool hasShield() override { return shield; }
    int32_t getUnitKind() override { return 1; }
    bool isSpecialA() override { return false; }
    bool isSpecialB() override { return false; }
    void setCommand(BasicCommand*) override {}
    bool isActive() override { return active; }
    bool isVisible() override { return visible; }
    bool isDeckBound() override { return true; }
    D3DXVECTOR3 getVelocity() override { return velocity; }
    bool isSpareFlagSet() override { return false; }
    bool isMoving() override { return false; }
    bool isInWalkMotion() override { return false; }
    float getRangePenalty() override { return 50; }
    const VantorSpec& getSpec() override { return spec; }
    // The check keeps a maxHp of 0 from dividing by zero; the ratio is then 0.
    float getHpRatio() override { return maxHp > 0 ? hp / maxHp : 0; }
    float getHp() override { return hp; }
    float getAmmoRatio() override { return 1; }
    int32_t getRoundsLeft() override { return 0; }
    int32_t getWeaponIndex() override { return weaponIndex; }
    void selectWeapon(int32_t) override {}
    bool isTargetable() override { return active; }
    bool isInvincible() override { return invincible; }
    // The direction is both input and answer: on a hit it is cut to the part before the hit point,
    // on a miss it is left alone. With rayHitAt 0.25 a ray of (0, 0, 100) comes back as (0, 0,
    // 25). A value of 0 is still a hit and gives a zero vector. The ray's start is ignored.
    bool intersectRay(D3DXVECTOR3& direction, const D3DXVECTOR3&) override {
        if (rayHitAt < 0) return false;
        direction *= rayHitAt;
        return true;
    }
    IGameInformation* getGameInformation() override { return game; }
    void setLastShotResult(int32_t code) override { lastShotResult = code; }
    // Applies the damage without asking for shield, invincibility or activity, and returns true
    // when no hp is left, so also for a further hit on a unit already at 0. It does not call
    // onDestroyed; that step stays with the caller.
    bool takeDamage(ICommandUnit* attacker, float amount, bool, bool blast) override {
        ++damageCalls;
        damageReceived += amount;
        lastAttacker = attacker;
        lastBlast = blast;
        // Stops at exactly 0, which the comparison in the next line relies on: 30 hp hit for 50
        // gives 0, not -20.
        hp = hp > amount ? hp - amount : 0;
        return hp == 0;
    }
    float getArmPitch() override { return 0; }
    void setArmPitch(float) override {}
    float getTorsoYaw() override { return 0; }
    void setTorsoYaw(float) override {}
    ICommandUnit* getBestTarget() override { return bestTarget; }
    void setHeading(float radians) override { heading = radians; }
    void updateCameraWork(float dt) override { cameraInfo.update(dt); }
    // Null here and in getCardEffectList, so the unit shows no effects through either getter.
    CardEffectObjectList* getCardEffects() override { return nullptr; }
    void draw() override {}
    // Deletes at once, not at the end of a frame. The object must come from new, and neither the
    // caller nor a list may use it afterwards.
    void disposeObject(QZCommonLib::AutonomousObject* object) override { delete object; }
    void disposeOtherObject(QZCommonLib::AutonomousObject* object) override { delete object; }
    void setModel(IVantorObject3D* model) override { poseSource = model; }
    // Both indices are ignored. The matrix is written to out, which must not be null, and the same
    // pointer is returned so that the call can be nested in another.
    D3DXMATRIX* getWorldMatrix(D3DXMATRIX* out, int32_t, int32_t) override {
        *out = worldMatrix;
        return out;
    }
    // The walking and motion calls do nothing, so they never move upperMotionFrame or
    // weaponMotionFrame; a test that waits for a frame sets those fields itself.
    void queueWalkForward() override {}
    void queueStepBack() override {}
    void startWalkForward() override {}
    void startWalkBackward() override {}
    void stopWalking() override {}
    void queueLegAimMotion() override {}
    void playLegFireMotion() override {}
    void playLegLowerMotion() override {}
    void playLegRestMotion() override {}
    // Always reports success and leaves hp alone, so a unit destroyed by this call alone is
    // inactive with its hp unchanged.
    bool onDestroyed(ICommandUnit*) override {
        active = false;
        lifeState = 3;
        return true;
    }
    // Undoes onDestroyed. The value is not limited to maxHp, and the damage records are kept, so
    // they go on adding up over several lives.
    void revive(float value) override {
        hp = value;
        active = true;
        lifeState = 0;
    }
    QZCommonLib::AnimationControler* getUpperController() override { return &channels[kUpperBody]; }
    void playAimMotion() override {}
    void playFireMotion() override {}
    void playLowerMotion() override {}
    void playParriedMotion() override {}
    void playParryMotion() override {}
    void playClashMotion() override {}
    void playClashLostMotion() override {}
    void playCompeteLoseMotion() override {}
    void playShieldMotion() override {}
    void queueShieldEndMotion() override {}
    void playIdleUpperMotion() override {}
    int32_t getWeaponMotionFrame() override { return weaponMotionFrame; }
    bool hasSpareFlag() override { return false; }
    void setVisible(bool value) override { visible = value; }
    void setDeckBound(bool) override {}
    BattleLog* getBattleLog() override { return nullptr; }
    UnitCameraInfo* getCameraInfo() override { return &cameraInfo; }
    int32_t getLifeState() override { return lifeState; }
    void setLifeState(int32_t value) override { lifeState = value; }
    void updateViewPoint() override {}
    float getViewDistance() override { return 0; }
    D3DXVECTOR3 getViewPoint() override { return position; }
    // Limited at the top only: 90 + 20 with a maxHp of 100 gives 100, while a negative amount can
    // take hp below 0. An hp that setHp or revive put above maxHp drops back to it here, even for
    // an amount of 0.
    void addHp(float amount) override { hp = hp + amount < maxHp ? hp + amount : maxHp; }
    float getMaxHp() override { return maxHp; }
    void setHp(float value) override { hp = value; }
    float getRadius() override { return radius; }
    float getAngle() override { return 90; }
    CardEffectObjectList* getCardEffectList() override { return nullptr; }
    float getMoveSpeed() override { return 0; }
    void extendInvincible(float) override {}
    AbstractBullet* getLiveBullet() override { return liveBullet; }
    // Replaces the bullet held before without deleting it.
    void registerLiveBullet(AbstractBullet* bullet) override { liveBullet = bullet; }
    // Returns the bullet held before the call, whether or not it was the one named, and empties
    // the slot only on a match. While A is held, releasing B returns A and keeps it; releasing A
    // returns A and leaves null.
    AbstractBullet* releaseLiveBullet(AbstractBullet* bullet) override {
        AbstractBullet* previous = liveBullet;
        if (liveBullet == bullet) liveBullet = nullptr;
        return previous;
    }
    void setTorsoState(IActionTorsoState*) override {}
    void setLegState(IActionState*) override {}
    void setHasShield(bool value) override { shield = value; }
    float getShieldHp() override { return shieldHp; }
    void setShieldHp(float value) override { shieldHp = value; }
    void setHitFlash(bool value) override { hitFlash = value; }
    bool getHitFlash() override { return hitFlash; }
    ICommandUnit* getDrawnBestTarget() override { return bestTarget; }
    int32_t getDrawnWeaponType() override { return weaponType; }
    // Writes out only when a bullet is drawn, so the caller must check the result before reading
    // the position.
    bool getDrawnLiveBulletPosition(D3DXVECTOR3* out) override {
        if (liveBulletDrawn) *out = liveBulletPosition;
        return liveBulletDrawn;
    }
    D3DXMATRIX* getDrawnWorldMatrix(D3DXMATRIX* out, int32_t, int32_t) override {
        *out = worldMatrix;
        return out;
    }

protected:
    void drawSolid() override {}
    void update(QZCommonLib::AutonomousObjectList&, float) override {}
    // The one place where the logic position reaches the drawn one: move the unit, then take a
    // snapshot, or drawing code still sees the old place.
    void onSnapshot() override { drawnPosition = position; }
    void drawTranslucent() override {}
    void extra() override {}
    float getShadowRadius() const override { return radius; }
    void drawShadowVolume() override {}
};

// A unit model's thruster nodes: count nozzles, nozzle i at places[i] in
// model space (the pose is not used).
class FakeThrusterModel : public ThrusterModel {
public:
    explicit FakeThrusterModel(int32_t count = 0) : count(count) {}

    // May be set above 4, but only the first four nozzles have a place; the rest answer the
    // identity matrix.
    int32_t count;
    D3DXVECTOR3 places[4] = {{-2, 12, 3}, {2, 12, 3}, {-2, 9, 3}, {2, 9, 3}};

    int32_t getThrusterCount() override { return count; }
    D3DXMATRIX* getThrusterMatrix(D3DXMATRIX* out, QZCommonLib::IPoseControle*, int32_t index) override {
        // Out of range gives the identity, a nozzle at the model's origin, so out is filled in
        // every case.
        if (index < 0 || index >= count || index >= 4) return D3DXMatrixIdentity(out);
        return D3DXMatrixTranslation(out, places[index].x, places[index].y, places[index].z);
    }
};

// Nothing the test puts in is owned: units, effects, decks, platoons and locks must outlive their
// use here. The pointers start as null and are handed out like that until set.
class FakeGameInformation : public IGameInformation {
public:
    // What the battle answers.
    QZCommonLib::HeightMap* heightMap = nullptr;
    QZCommonLib::AutonomousObjectList* objects = nullptr;
    ICommandUnit* selectedUnit = nullptr;
    // Independent lists: addUnit fills allUnits and the list of the unit's side, while playerUnits
    // and the card actors are filled by the test.
    UnitList playerUnits, allUnits, side0Units, side1Units, neutralUnits, side0CardActors, side1CardActors;
    std::vector<ICardEffectObject*> logicEffects;
    // Place 1 is the memory of side 1, place 0 that of every other side.
    SightedEnemyMemory* sightMemory[2] = {};
    PlatoonInfo* playerPlatoon = nullptr;
    CardDeck* deck = nullptr;
    // The platoon of each unit; units not listed answer playerPlatoon.
    std::map<ICommandUnit*, PlatoonInfo*> platoons;
    // The group facing each group; 0 for groups not listed.
    std::map<int32_t, int32_t> opposingGroups;
    // The deck of each side, when set; else deck.
    CardDeck* decks[2] = {};
    QZCommonLib::CriticalSection* cardEffectLock = nullptr;
    QZCommonLib::CriticalSection* sightMemoryLock = nullptr;
    int32_t playerSide = 1;
    int32_t state = 1;
    int32_t battleResult = 0;
    float elapsed = 0;
    float timeLimit = 500;
    int32_t weatherKind = 0;
    float weatherStrength = 0;

    // The console lines printed and posted.
    std::vector<std::pair<std::string, uint32_t>> printed, posted;

    // Adds the unit to the list of all units and to its side's.
    void addUnit(ICommandUnit* unit) {
        // No check for duplicates: a unit added twice is listed, and counted, twice.
        allUnits.push_back(unit);
        sideList(unit->getSide()).push_back(unit);
    }

    QZCommonLib::HeightMap* getHeightMap() override { return heightMap; }
    ICommandUnit* getSelectedUnit() override { return selectedUnit; }
    UnitList& getPlayerUnits() override { return playerUnits; }
    UnitList& getAllUnits() override { return allUnits; }
    UnitList& getSide1Units() override { return side1Units; }
    UnitList& getSide0Units() override { return side0Units; }
    UnitList& getNeutralUnits() override { return neutralUnits; }
    // The list includes the unit itself, so callers that look for others must skip it.
    UnitList& getFriendUnits(ICommandUnit* unit) override { return sideList(unit->getSide()); }
    UnitList& getEnemyUnits(ICommandUnit* unit) override {
        const int32_t side = unit->getSide();
        // 1 - side swaps 0 and 1 but would be meaningless for other sides, which get the neutral
        // list instead.
        return side == 0 || side == 1 ? sideList(1 - side) : neutralUnits;
    }
    QZCommonLib::AutonomousObjectList* getObjectList() override { return objects; }
    std::vector<ICardEffectObject*>& getLogicEffectList() override { return logicEffects; }
    UnitList& getSide1CardActors() override { return side1CardActors; }
    UnitList& getSide0CardActors() override { return side0CardActors; }
    SightedEnemyMemory* getOwnSightMemory(ICommandUnit* unit) override { return sightMemory[unit->getSide() == 1]; }
    // The mirror of getOwnSightMemory: for side 1 this is place 0, for side 0 place 1.
    SightedEnemyMemory* getEnemySightMemory(ICommandUnit* unit) override { return sightMemory[unit->getSide() != 1]; }
    int32_t countDestroyedGroupMates(ICommandUnit* unit) override {
        int32_t count = 0;
        // The unit is in its own friend list, so once inactive it counts too: with two inactive
        // units in a group, one of them asking, the answer is 2.
        for (ICommandUnit* mate : getFriendUnits(unit))
            if (!mate->isActive() && mate->getGroup() == unit->getGroup()) ++count;
        return count;
    }
    // The text is copied into a std::string, so the caller's buffer may go away after the call; it
    // must not be null.
    void printInfo(const char* text, uint32_t colour) override { printed.emplace_back(text, colour); }
    void postInfo(const char* text, uint32_t colour) override { posted.emplace_back(text, colour); }
    int32_t getPlayerSide() override { return playerSide; }
    PlatoonInfo* getPlayerPlatoon() override { return playerPlatoon; }
    PlatoonInfo* getPlatoonOf(ICommandUnit* unit) override {
        // A unit listed with a null platoon answers null; only an unlisted one falls back to
        // playerPlatoon.
        const auto found = platoons.find(unit);
        return found != platoons.end() ? found->second : playerPlatoon;
    }
    int32_t getOpposingGroup(int32_t group) override {
        const auto found = opposingGroups.find(group);
        return found != opposingGroups.end() ? found->second : 0;
    }
    // Returns at once: there is no thread to wait for, and state keeps the value the test gave it.
    void stopAndWait() override {}
    void resetRunFlags() override {}
    float getElapsedTime() override { return elapsed; }
    float getTimeLimit() override { return timeLimit; }
    // Never negative: at 480 of 500 it answers 20, at 510 it answers 0. The clock moves only when
    // the test changes elapsed.
    float getRemainingTime() override { return timeLimit > elapsed ? timeLimit - elapsed : 0; }
    // The side's deck, else deck, else an empty one (as for an unknown group).
    CardDeck& getDeckOf(ICommandUnit* unit) override {
        // Side 1 reads decks[1] and every other side decks[0]. A reference has to refer to some
        // deck, hence the last fallback to a member that lives as long as this object.
        if (CardDeck* own = decks[unit->getSide() == 1]) return *own;
        return deck != nullptr ? *deck : noDeck;
    }
    QZCommonLib::CriticalSection* getCardEffectLock() override { return cardEffectLock; }
    QZCommonLib::CriticalSection* getSightMemoryLock() override { return sightMemoryLock; }
    int32_t getState() override { return state; }
    int32_t getBattleResult() override { return battleResult; }
    int32_t getSideResult(int32_t) override { return 0; }
    bool reservedFlagB() override { return true; }
    bool isQuitLocked() override { return false; }
    bool isAutoCardUse() override { return true; }
    const void* reservedPointerC() override { return nullptr; }
    int32_t getWeatherKind() override { return weatherKind; }
    float getWeatherStrength() override { return weatherStrength; }

private:
    // Shared by all units without a deck. It has no lines, so getEntry answers null for every
    // index.
    FakeCardDeck noDeck;
    // Returns the list itself, so that addUnit can append through it. Sides other than 0 and 1 all
    // share neutralUnits.
    UnitList& sideList(int32_t side) { return side == 1 ? side1Units : side == 0 ? side0Units : neutralUnits; }
};
