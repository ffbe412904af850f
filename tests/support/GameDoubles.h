// Doubles of a battle unit and of the running battle for the tests and the
// benchmarks of the units, bullets and effects: every answer is a public
// field the test sets, and the calls that change a unit are counted or stored
// where a test reads them back.
#pragma once

#include "commonlib/field/HeightMap.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardDeck.h"
#include "game/units/BattleLog.h"
#include "game/units/ICommandUnit.h"
#include "game/units/VantorSpec.h"

#include <d3dx9math.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeCommandUnit : public ICommandUnit {
public:
    explicit FakeCommandUnit(int32_t side = 0, IGameInformation* game = nullptr) : ICommandUnit(side), game(game) {}

    // What the unit answers.
    IGameInformation* game;
    VantorSpec spec{};
    bool active = true;
    bool visible = true;
    bool invincible = false;
    bool shield = false;
    bool commandBusy = false;
    int32_t upperMotionFrame = 0;
    float hp = 100;
    float maxHp = 100;
    float shieldHp = 0;
    float radius = 12;
    int32_t lifeState = 0;
    ICommandUnit* bestTarget = nullptr;
    D3DXVECTOR3 velocity{0, 0, 0};
    // What getWorldMatrix answers for every point and weapon.
    D3DXMATRIX worldMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The ray test's answer: hit at this fraction of the ray (none when < 0).
    float rayHitAt = -1;
    // The running card effects the unit answers (not owned; null for none).
    CardEffectObjectList* cardEffects = nullptr;
    BattleLog battleLog;

    // What was done to it.
    AbstractBullet* liveBullet = nullptr;
    int32_t lastShotResult = 0;
    float damageReceived = 0;
    int32_t damageCalls = 0;
    ICommandUnit* lastAttacker = nullptr;
    bool lastBlast = false;
    bool hitFlash = false;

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
    float getHpRatio() override { return maxHp > 0 ? hp / maxHp : 0; }
    float getHp() override { return hp; }
    float getAmmoRatio() override { return 1; }
    int32_t getRoundsLeft() override { return 0; }
    int32_t getWeaponIndex() override { return 0; }
    void selectWeapon(int32_t) override {}
    bool isTargetable() override { return active; }
    bool isInvincible() override { return invincible; }
    bool intersectRay(D3DXVECTOR3& direction, const D3DXVECTOR3&) override {
        if (rayHitAt < 0) return false;
        direction *= rayHitAt;
        return true;
    }
    IGameInformation* getGameInformation() override { return game; }
    void setLastShotResult(int32_t code) override { lastShotResult = code; }
    bool takeDamage(ICommandUnit* attacker, float amount, bool, bool blast) override {
        ++damageCalls;
        damageReceived += amount;
        lastAttacker = attacker;
        lastBlast = blast;
        hp = hp > amount ? hp - amount : 0;
        return hp == 0;
    }
    float getArmPitch() override { return 0; }
    void setArmPitch(float) override {}
    float getTorsoYaw() override { return 0; }
    void setTorsoYaw(float) override {}
    ICommandUnit* getBestTarget() override { return bestTarget; }
    void setHeading(float radians) override { heading = radians; }
    void updateCameraWork(float) override {}
    CardEffectObjectList* getCardEffects() override { return cardEffects; }
    void draw() override {}
    void disposeObject(QZCommonLib::AutonomousObject* object) override { delete object; }
    void disposeOtherObject(QZCommonLib::AutonomousObject* object) override { delete object; }
    void setModel(IVantorObject3D* model) override { poseSource = model; }
    D3DXMATRIX* getWorldMatrix(D3DXMATRIX* out, int32_t, int32_t) override {
        *out = worldMatrix;
        return out;
    }
    void queueWalkForward() override {}
    void queueStepBack() override {}
    void startWalkForward() override {}
    void startWalkBackward() override {}
    void stopWalking() override {}
    void queueLegAimMotion() override {}
    void playLegFireMotion() override {}
    void playLegLowerMotion() override {}
    void playLegRestMotion() override {}
    bool onDestroyed(ICommandUnit*) override {
        active = false;
        lifeState = 3;
        return true;
    }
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
    int32_t getWeaponMotionFrame() override { return 0; }
    bool hasSpareFlag() override { return false; }
    void setVisible(bool value) override { visible = value; }
    void setDeckBound(bool) override {}
    BattleLog* getBattleLog() override { return &battleLog; }
    UnitCameraInfo* getCameraInfo() override { return nullptr; }
    int32_t getLifeState() override { return lifeState; }
    void setLifeState(int32_t value) override { lifeState = value; }
    void updateViewPoint() override {}
    float getViewDistance() override { return 0; }
    D3DXVECTOR3 getViewPoint() override { return position; }
    void addHp(float amount) override { hp = hp + amount < maxHp ? hp + amount : maxHp; }
    float getMaxHp() override { return maxHp; }
    void setHp(float value) override { hp = value; }
    float getRadius() override { return radius; }
    float getAngle() override { return 90; }
    CardEffectObjectList* getCardEffectList() override { return cardEffects; }
    float getMoveSpeed() override { return 0; }
    void extendInvincible(float) override {}
    AbstractBullet* getLiveBullet() override { return liveBullet; }
    void registerLiveBullet(AbstractBullet* bullet) override { liveBullet = bullet; }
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

protected:
    void drawSolid() override {}
    void update(QZCommonLib::AutonomousObjectList&, float) override {}
    void onSnapshot() override { drawnPosition = position; }
    void drawTranslucent() override {}
    void extra() override {}
    float getShadowRadius() const override { return radius; }
    void drawShadowVolume() override {}
};

class FakeGameInformation : public IGameInformation {
public:
    // What the battle answers.
    QZCommonLib::HeightMap* heightMap = nullptr;
    QZCommonLib::AutonomousObjectList* objects = nullptr;
    ICommandUnit* selectedUnit = nullptr;
    UnitList playerUnits, allUnits, side0Units, side1Units, neutralUnits, side0CardActors, side1CardActors;
    std::vector<ICardEffectObject*> logicEffects;
    SightedEnemyMemory* sightMemory[2] = {};
    PlatoonInfo* playerPlatoon = nullptr;
    // The platoon of each unit; units not listed answer playerPlatoon.
    std::map<ICommandUnit*, PlatoonInfo*> platoons;
    // The deck of each side (empty until a test adds lines).
    CardDeck decks[2];
    QZCommonLib::CriticalSection* cardEffectLock = nullptr;
    QZCommonLib::CriticalSection* sightMemoryLock = nullptr;
    int32_t playerSide = 1;
    int32_t state = 1;
    float elapsed = 0;
    float timeLimit = 500;
    int32_t weatherKind = 0;
    float weatherStrength = 0;

    // The console lines printed and posted.
    std::vector<std::pair<std::string, uint32_t>> printed, posted;

    // Adds the unit to the list of all units and to its side's.
    void addUnit(ICommandUnit* unit) {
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
    UnitList& getFriendUnits(ICommandUnit* unit) override { return sideList(unit->getSide()); }
    UnitList& getEnemyUnits(ICommandUnit* unit) override {
        const int32_t side = unit->getSide();
        return side == 0 || side == 1 ? sideList(1 - side) : neutralUnits;
    }
    QZCommonLib::AutonomousObjectList* getObjectList() override { return objects; }
    std::vector<ICardEffectObject*>& getLogicEffectList() override { return logicEffects; }
    UnitList& getSide1CardActors() override { return side1CardActors; }
    UnitList& getSide0CardActors() override { return side0CardActors; }
    SightedEnemyMemory* getOwnSightMemory(ICommandUnit* unit) override { return sightMemory[unit->getSide() == 1]; }
    SightedEnemyMemory* getEnemySightMemory(ICommandUnit* unit) override { return sightMemory[unit->getSide() != 1]; }
    int32_t countDestroyedGroupMates(ICommandUnit* unit) override {
        int32_t count = 0;
        for (ICommandUnit* mate : getFriendUnits(unit))
            if (!mate->isActive() && mate->getGroup() == unit->getGroup()) ++count;
        return count;
    }
    void printInfo(const char* text, uint32_t colour) override { printed.emplace_back(text, colour); }
    void postInfo(const char* text, uint32_t colour) override { posted.emplace_back(text, colour); }
    int32_t getPlayerSide() override { return playerSide; }
    PlatoonInfo* getPlayerPlatoon() override { return playerPlatoon; }
    PlatoonInfo* getPlatoonOf(ICommandUnit* unit) override {
        const auto found = platoons.find(unit);
        return found != platoons.end() ? found->second : playerPlatoon;
    }
    int32_t getOpposingGroup(int32_t) override { return 0; }
    void stopAndWait() override {}
    void resetRunFlags() override {}
    float getElapsedTime() override { return elapsed; }
    float getTimeLimit() override { return timeLimit; }
    float getRemainingTime() override { return timeLimit > elapsed ? timeLimit - elapsed : 0; }
    CardDeck& getDeckOf(ICommandUnit* unit) override { return decks[unit->getSide() == 1]; }
    QZCommonLib::CriticalSection* getCardEffectLock() override { return cardEffectLock; }
    QZCommonLib::CriticalSection* getSightMemoryLock() override { return sightMemoryLock; }
    int32_t getState() override { return state; }
    int32_t getSideResult(int32_t) override { return 0; }
    bool reservedFlagB() override { return true; }
    bool isQuitLocked() override { return false; }
    bool isAutoCardUse() override { return true; }
    const void* reservedPointerC() override { return nullptr; }
    int32_t getWeatherKind() override { return weatherKind; }
    float getWeatherStrength() override { return weatherStrength; }

private:
    UnitList& sideList(int32_t side) { return side == 1 ? side1Units : side == 0 ? side0Units : neutralUnits; }
};
