// One combat unit of a battle, as every other part of the system (states,
// bullets, cards, the session, the screens, the scripted actors) talks to it.
// `CommandUnit` is the battle's unit; the scripted actors implement the same
// interface.
//
// Besides the operations below a unit has three faces: the self-updating
// object that the session adds to its object list, the shadow caster of the
// stencil shadows (both call the unit's face passes below), and the
// statistics block that bullet fire, damage and the states count in.
//
// Threads: the logic thread updates, commands and damages the unit; the main
// thread draws it, takes its snapshot and runs its camera work.
#pragma once

#include "commonlib/3Denv/ShadowCaster.h"
#include "commonlib/framework/AutonomousObject.h"
#include "game/units/AnimatedObject.h"

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {
class AutonomousObjectList;
}
class AbstractBullet;
class BasicCommand;
class BattleLog;
class CardEffectObjectList;
class IActionState;
class IActionTorsoState;
class IGameInformation;
class IVantorObject3D;
class TargetMemory;
class UnitCameraInfo;
struct VantorSpec;

// What a unit counts over a battle; the result record reads it. All 0 at
// construction.
struct IUnitStatistics {
    int32_t damageFrom[32] = {};  // damage received from the unit of each unit number
    int32_t damageDealt = 0;      // to enemies
    float destroyedAt = 0;        // battle elapsed seconds at destruction; 0 while it stands
    int32_t damageTaken = 0;
    int32_t kills = 0;
    int32_t hitsLanded = 0;     // hits on enemies
    int32_t shotsFired = 0;     // one per bullet-factory fire by this unit
    int32_t evadedAttacks = 0;  // shots and blows that missed this unit
    int32_t shotsAimedAt = 0;   // one per bullet-factory fire at this unit
};

class ICommandUnit : public AnimatedObject, public IUnitStatistics {
public:
    explicit ICommandUnit(int32_t side) : side(side) {}
    ~ICommandUnit() override = default;

    // ------------------------------------------------------------ 1-11: command, model, kind

    // Under the unit lock: a command exists and answers busy.
    virtual bool isCommandBusy() = 0;
    // The upper-body channel's current frame.
    virtual int32_t getUpperMotionFrame() = 0;
    virtual bool hasShield() = 0;
    // (4: the destructor above.)
    // Sets the pose source only.
    virtual void setModelRaw(IVantorObject3D* model) { poseSource = model; }
    virtual void setPosition(const D3DXVECTOR3& value) { position = value; }
    virtual TargetMemory* getTargetMemory() { return targetMemory; }
    // 1 for every unit kind of this system.
    virtual int32_t getUnitKind() = 0;
    // The whole-map view draws a unit's sight circle at the unit itself while
    // the first is true, and none while the second is.
    virtual bool isSpecialA() = 0;
    virtual bool isSpecialB() = 0;
    // Takes the command (owned) when active or in state 2; otherwise deletes it.
    virtual void setCommand(BasicCommand* command) = 0;

    // ------------------------------------------------------------ 12-21: numbers

    virtual void setUnitNumber(int32_t value) { unitNumber = value; }
    virtual int32_t getUnitNumber() { return unitNumber; }
    virtual void setDeckIndex(int32_t value) { deckIndex = value; }
    virtual int32_t getDeckIndex() { return deckIndex; }
    virtual void setSide(int32_t value) { side = value; }
    virtual int32_t getSide() { return side; }
    virtual void setGroup(int32_t value) { group = value; }
    virtual int32_t getGroup() { return group; }
    virtual void setDropFlag(bool value) { dropFlag = value; }
    virtual bool getDropFlag() { return dropFlag; }
    // The unit's best link level within its platoon (the platoon sets it).
    void setLinkLevel(int32_t value) { linkLevel = value; }
    int32_t getLinkLevel() const { return linkLevel; }

    // ------------------------------------------------------------ 22-38: state and weapons

    // Life state 0.
    virtual bool isActive() = 0;
    virtual bool isVisible() = 0;
    // While true the unit's deck cards add to its card-effect sums.
    virtual bool isDeckBound() = 0;
    // The command's velocity; zero without a command.
    virtual D3DXVECTOR3 getVelocity() = 0;
    virtual bool isSpareFlagSet() = 0;
    virtual bool isMoving() = 0;
    // The leg channel plays a walk motion (2, 3, 15, 16, 19 or 20).
    virtual bool isInWalkMotion() = 0;
    // 50 (the platoon evaluation).
    virtual float getRangePenalty() = 0;
    // The unit's copy of its unit record.
    virtual const VantorSpec& getSpec() = 0;
    virtual float getHpRatio() = 0;
    virtual float getHp() = 0;
    // Of the current weapon.
    virtual float getAmmoRatio() = 0;
    virtual int32_t getRoundsLeft() = 0;
    virtual int32_t getWeaponIndex() = 0;
    // Ignored above 2; negative puts the weapon away.
    virtual void selectWeapon(int32_t index) = 0;
    virtual bool isTargetable() = 0;
    virtual bool isInvincible() = 0;

    // ------------------------------------------------------------ 39-50: hits, aim, heading

    // Tests the segment origin to origin + direction against the unit's box;
    // on a hit shortens direction to the hit point and answers true.
    virtual bool intersectRay(D3DXVECTOR3& direction, const D3DXVECTOR3& origin) = 0;
    // The battle the unit was made in; not owned.
    virtual IGameInformation* getGameInformation() = 0;
    // 1 timeout, 2 enemy hit, 3 friend hit, 4 terrain.
    virtual void setLastShotResult(int32_t code) = 0;
    // True when the hit points are 0 afterwards.
    virtual bool takeDamage(ICommandUnit* attacker, float amount, bool skipAbilityBreak, bool blast) = 0;
    virtual float getArmPitch() = 0;
    virtual void setArmPitch(float radians) = 0;
    virtual float getTorsoYaw() = 0;
    virtual void setTorsoYaw(float radians) = 0;
    // The best unit of the target memory, or null.
    virtual ICommandUnit* getBestTarget() = 0;
    virtual void setHeading(float radians) = 0;
    // Main thread, once per frame.
    virtual void updateCameraWork(float dt) = 0;
    virtual CardEffectObjectList* getCardEffects() = 0;

    // ------------------------------------------------------------ 51-54: drawing and the model

    // Main thread: the model at the drawn position and heading.
    virtual void draw() = 0;
    // Delete the given object when not null (two slots of the same meaning).
    virtual void disposeObject(QZCommonLib::AutonomousObject* object) = 0;
    virtual void disposeOtherObject(QZCommonLib::AutonomousObject* object) = 0;
    // Takes the model (owned).
    virtual void setModel(IVantorObject3D* model) = 0;
    // The world matrix of a point of a weapon (weapon -1: the current one);
    // point 0 is the muzzle.
    virtual D3DXMATRIX* getWorldMatrix(D3DXMATRIX* out, int32_t point, int32_t weapon) = 0;

    // ------------------------------------------------------------ 55-63: leg motions

    virtual void queueWalkForward() = 0;
    virtual void queueStepBack() = 0;
    virtual void startWalkForward() = 0;
    virtual void startWalkBackward() = 0;
    virtual void stopWalking() = 0;
    virtual void queueLegAimMotion() = 0;
    virtual void playLegFireMotion() = 0;
    virtual void playLegLowerMotion() = 0;
    virtual void playLegRestMotion() = 0;

    // ------------------------------------------------------------ 64-65: destruction

    // The result of the card-effect list's visual fade-out.
    virtual bool onDestroyed(ICommandUnit* killer) = 0;
    virtual void revive(float hp) = 0;

    // ------------------------------------------------------------ 66-78: upper-body motions

    virtual QZCommonLib::AnimationControler* getUpperController() = 0;
    virtual void playAimMotion() = 0;
    virtual void playFireMotion() = 0;
    virtual void playLowerMotion() = 0;
    virtual void playParriedMotion() = 0;
    virtual void playParryMotion() = 0;
    virtual void playClashMotion() = 0;
    virtual void playClashLostMotion() = 0;
    virtual void playCompeteLoseMotion() = 0;
    virtual void playShieldMotion() = 0;
    virtual void queueShieldEndMotion() = 0;
    virtual void playIdleUpperMotion() = 0;
    // The current weapon's motion x 160 + the upper channel's frame.
    virtual int32_t getWeaponMotionFrame() = 0;

    // ------------------------------------------------------------ 79-88: flags, log, camera, sight

    // The same answer as isSpareFlagSet.
    virtual bool hasSpareFlag() = 0;
    virtual void setVisible(bool value) = 0;
    virtual void setDeckBound(bool value) = 0;
    virtual BattleLog* getBattleLog() = 0;
    virtual UnitCameraInfo* getCameraInfo() = 0;
    // 0 active, 1 and 2 held by the script or the session, 3 destroyed.
    virtual int32_t getLifeState() = 0;
    virtual void setLifeState(int32_t value) = 0;
    // The smoothed sight circle in front of the unit.
    virtual void updateViewPoint() = 0;
    virtual float getViewDistance() = 0;
    virtual D3DXVECTOR3 getViewPoint() = 0;

    // ------------------------------------------------------------ 89-106: hit points, bullets, states

    // Not above the maximum.
    virtual void addHp(float amount) = 0;
    virtual float getMaxHp() = 0;
    virtual void setHp(float value) = 0;
    // 12 and 90.
    virtual float getRadius() = 0;
    virtual float getAngle() = 0;
    // The same list as getCardEffects.
    virtual CardEffectObjectList* getCardEffectList() = 0;
    virtual float getMoveSpeed() = 0;
    // Invincible for at least that many seconds from now.
    virtual void extendInvincible(float seconds) = 0;
    virtual AbstractBullet* getLiveBullet() = 0;
    virtual void registerLiveBullet(AbstractBullet* bullet) = 0;
    // Clears the live bullet only when it is that bullet; the previous value.
    virtual AbstractBullet* releaseLiveBullet(AbstractBullet* bullet) = 0;
    virtual void setTorsoState(IActionTorsoState* state) = 0;
    virtual void setLegState(IActionState* state) = 0;
    virtual void setHasShield(bool value) = 0;
    virtual float getShieldHp() = 0;
    virtual void setShieldHp(float value) = 0;
    // Used on the 2D battle map only.
    virtual void setHitFlash(bool value) = 0;
    virtual bool getHitFlash() = 0;

    // ------------------------------------------------------------ what the main thread reads

    // As the last snapshot took them, for the cameras and the effects drawn
    // at the unit: the best target; the current weapon's type (0 while none);
    // the position of the live bullet, false while the unit knows none.
    virtual ICommandUnit* getDrawnBestTarget() = 0;
    virtual int32_t getDrawnWeaponType() = 0;
    virtual bool getDrawnLiveBulletPosition(D3DXVECTOR3* out) = 0;
    // getWorldMatrix as the unit is drawn: posed as drawn, at the drawn
    // position and heading.
    virtual D3DXMATRIX* getDrawnWorldMatrix(D3DXMATRIX* out, int32_t point, int32_t weapon) = 0;

    // ------------------------------------------------------------ the self-updating face

    // What the session adds to its object list. The list never deletes it
    // and it never finishes: the session deletes its units itself.
    class ObjectFace : public QZCommonLib::AutonomousObject {
    public:
        explicit ObjectFace(ICommandUnit& unit) : unit_(unit) {}
        bool isListOwned() const override { return false; }
        void draw() override { unit_.drawSolid(); }
        void update(QZCommonLib::AutonomousObjectList& list, float dt) override { unit_.update(list, dt); }
        void onSnapshot() override { unit_.onSnapshot(); }
        void drawTranslucent() override { unit_.drawTranslucent(); }
        void extra() override { unit_.extra(); }

    private:
        ICommandUnit& unit_;
    };
    QZCommonLib::AutonomousObject& getObjectFace() { return objectFace; }

    // ------------------------------------------------------------ the shadow face

    // Casts from the drawn position: the renderer asks on the main thread,
    // where the logic position may be changing.
    class ShadowFace : public QZCommonLib::ShadowCaster {
    public:
        explicit ShadowFace(ICommandUnit& unit) : unit_(unit) {}
        void position(float out[3]) const override {
            out[0] = unit_.drawnPosition.x;
            out[1] = unit_.drawnPosition.y;
            out[2] = unit_.drawnPosition.z;
        }
        float radius() const override { return unit_.getShadowRadius(); }
        void drawShadowVolume() override { unit_.drawShadowVolume(); }

    private:
        ICommandUnit& unit_;
    };
    QZCommonLib::ShadowCaster& getShadowFace() { return shadowFace; }

protected:
    // The object face's passes: the solid draw, the logic tick, the snapshot
    // of the drawn position, the translucent parts and the card picture's load.
    virtual void drawSolid() = 0;
    virtual void update(QZCommonLib::AutonomousObjectList& list, float dt) = 0;
    virtual void onSnapshot() = 0;
    virtual void drawTranslucent() = 0;
    virtual void extra() = 0;
    // The shadow face's: half the model box's diagonal, and the model's
    // shadow volume at the drawn position.
    virtual float getShadowRadius() const = 0;
    virtual void drawShadowVolume() = 0;

    int32_t unitNumber = -1;
    int32_t deckIndex = -1;  // the unit's line in its side's deck
    int32_t side;
    int32_t group = 0;
    bool dropFlag = false;
    // The unit's best link level within its platoon.
    int32_t linkLevel = 0;
    // Made and deleted by the implementer.
    TargetMemory* targetMemory = nullptr;
    // The move-speed memory: water, land backward, land forward.
    float moveSpeedPercent[3] = {1, 1, 1};
    bool moveSpeedChanged[3] = {true, true, true};

private:
    ObjectFace objectFace{*this};
    ShadowFace shadowFace{*this};
};
