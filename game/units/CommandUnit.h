// One combat unit of a battle: its copy of its unit record, hit points, shield and
// weapons, its command, its three animation channels over its motion set, and
// its model. Updated on the battle logic thread (the object face's update),
// drawn on the main thread from the copies the snapshot takes.
//
// Locks. The unit lock guards the command and the model during drawing and is
// re-entered (the model's draw asks isCommandBusy). The position lock guards
// the copies from the logic position to the published one and from there to
// the drawn one, with their headings and the drawn pose. The position lock is
// never taken while the unit lock is held.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "game/3DEffect/WaterRing.h"
#include "game/units/DropPoint.h"
#include "game/units/ICommandUnit.h"
#include "game/units/TargetMemory.h"
#include "game/units/UnitCameraInfo.h"
#include "game/units/UnitMotionSet.h"
#include "game/units/UnitTable.h"
#include "game/units/WeaponState.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

struct TargetBearing;
class VantorObject3D;

class CommandUnit : public ICommandUnit {
public:
    // The longest step the command, the terrain snap and the water rings see.
    static constexpr float kMaxSlice = 0.16f;

    // session: not owned, outlives the unit (null in tests without terrain).
    CommandUnit(IGameInformation* session, const VantorSpec& spec, const DropPoint& drop, int32_t side);
    ~CommandUnit() override;

    // ------------------------------------------------------------ ICommandUnit

    bool isCommandBusy() override;
    int32_t getUpperMotionFrame() override;
    // While this thread draws the unit: the drawn record's.
    bool hasShield() override;
    int32_t getUnitKind() override { return 1; }
    bool isSpecialA() override { return false; }
    bool isSpecialB() override { return false; }
    void setCommand(BasicCommand* command) override;
    bool isActive() override { return lifeState_ == 0; }
    bool isVisible() override { return visible_; }
    bool isDeckBound() override { return deckBound_; }
    D3DXVECTOR3 getVelocity() override;
    bool isSpareFlagSet() override { return false; }
    bool isMoving() override;
    bool isInWalkMotion() override;
    float getRangePenalty() override { return 50; }
    const VantorSpec& getSpec() override { return spec_; }
    // 0 for a unit record of no hit points.
    float getHpRatio() override;
    float getHp() override { return hp_; }
    float getAmmoRatio() override;
    int32_t getRoundsLeft() override;
    int32_t getWeaponIndex() override { return weaponSlot_; }
    // The choice reaches the drawn model with the next snapshot.
    void selectWeapon(int32_t index) override;
    bool isTargetable() override { return isActive(); }
    bool isInvincible() override { return invincibleTime_ > 0; }
    // Against the model's box turned by the heading at the unit; false
    // without a model.
    bool intersectRay(D3DXVECTOR3& direction, const D3DXVECTOR3& origin) override;
    IGameInformation* getGameInformation() override { return session_; }
    void setLastShotResult(int32_t code) override { lastShotResult_ = code; }
    // Lowers the hit points by the whole part of amount, never below 0, and
    // destroys the unit at 0; otherwise passes on the attacker's ability
    // breaks (unless skipAbilityBreak). Counts the blow in the statistics and
    // both platoons' points. True when the hit points are 0. Ignored for an
    // inactive unit and for an amount that is not finite.
    bool takeDamage(ICommandUnit* attacker, float amount, bool skipAbilityBreak, bool blast) override;
    float getArmPitch() override;
    void setArmPitch(float radians) override;
    float getTorsoYaw() override;
    // Wrapped into -pi..pi; past the unit's torso turn limit the torso counts
    // as reversed.
    void setTorsoYaw(float radians) override;
    // The target memory's best target.
    ICommandUnit* getBestTarget() override;
    // Kept in whole ten-thousandths of a degree, modulo a full turn.
    void setHeading(float radians) override;
    // Runs the unit's camera work (main thread).
    void updateCameraWork(float dt) override { cameraInfo_.update(dt); }
    CardEffectObjectList* getCardEffects() override { return cardEffects_.get(); }
    void draw() override;
    void disposeObject(QZCommonLib::AutonomousObject* object) override { delete object; }
    void disposeOtherObject(QZCommonLib::AutonomousObject* object) override { delete object; }
    // Owned from here on.
    void setModel(IVantorObject3D* model) override;

    void queueWalkForward() override;
    void queueStepBack() override;
    void startWalkForward() override;
    void startWalkBackward() override;
    void stopWalking() override;
    void queueLegAimMotion() override;
    void playLegFireMotion() override;
    void playLegLowerMotion() override;
    void playLegRestMotion() override;

    // Deletes the command, clears the target memory, counts the kill, adds the unit explosion, posts the
    // kill message, counts the loss in the deck line, ends the card effects
    // and fades the status visuals; false when the unit has no card effects.
    bool onDestroyed(ICommandUnit* killer) override;
    // Standing and active again with these hit points, under a new action
    // command of its platoon and deck line (which throws while no battle is
    // set up); the deck uses the line's passive cards.
    void revive(float hp) override;

    QZCommonLib::AnimationControler* getUpperController() override { return &channels[kUpperBody]; }
    void playAimMotion() override;
    void playFireMotion() override;
    void playLowerMotion() override;
    void playParriedMotion() override;
    void playParryMotion() override;
    void playClashMotion() override;
    void playClashLostMotion() override;
    void playCompeteLoseMotion() override;
    void playShieldMotion() override;
    void queueShieldEndMotion() override;
    void playIdleUpperMotion() override;
    int32_t getWeaponMotionFrame() override;

    bool hasSpareFlag() override { return false; }
    void setVisible(bool value) override { visible_ = value; }
    void setDeckBound(bool value) override { deckBound_ = value; }
    BattleLog* getBattleLog() override { return nullptr; }
    UnitCameraInfo* getCameraInfo() override { return &cameraInfo_; }
    int32_t getLifeState() override { return lifeState_; }
    void setLifeState(int32_t value) override { lifeState_ = value; }
    void updateViewPoint() override;
    float getViewDistance() override { return viewDistance_; }
    D3DXVECTOR3 getViewPoint() override { return viewPoint_; }

    void addHp(float amount) override;
    float getMaxHp() override { return spec_.hp; }
    void setHp(float value) override { hp_ = value; }
    float getRadius() override { return 12; }
    float getAngle() override { return 90; }
    CardEffectObjectList* getCardEffectList() override { return cardEffects_.get(); }
    float getMoveSpeed() override;
    void extendInvincible(float seconds) override;
    AbstractBullet* getLiveBullet() override { return liveBullet_; }
    void registerLiveBullet(AbstractBullet* bullet) override { liveBullet_ = bullet; }
    AbstractBullet* releaseLiveBullet(AbstractBullet* bullet) override;
    void setTorsoState(IActionTorsoState* state) override { torsoState_ = state; }
    void setLegState(IActionState* state) override { legState_ = state; }
    void setHasShield(bool value) override { hasShield_ = value; }
    float getShieldHp() override { return shieldHp_; }
    void setShieldHp(float value) override { shieldHp_ = value; }
    void setHitFlash(bool value) override { hitFlash_ = value; }
    bool getHitFlash() override { return hitFlash_; }

    ICommandUnit* getDrawnBestTarget() override { return drawnPose_.bestTarget; }
    int32_t getDrawnWeaponType() override { return drawnPose_.weaponType; }
    // The live bullet's position as the last snapshot copied it.
    bool getDrawnLiveBulletPosition(D3DXVECTOR3* out) override;
    // The model's node matrix posed from the drawn record (main thread).
    D3DXMATRIX* getDrawnWorldMatrix(D3DXMATRIX* out, int32_t nodeSelector, int32_t weapon) override;

    // ------------------------------------------------------------ the pose face

    // While this thread draws the unit: the drawn lower frame.
    int32_t frame(const QZCommonLib::LinkedMesh* node) override;
    // While this thread draws the unit: the half turn by the drawn torso.
    const D3DXMATRIX* localMatrix(const QZCommonLib::LinkedMesh* node) override;

    // ------------------------------------------------------------ for the other parts

    // The model's node matrix for the selector, turned by the heading and
    // moved to the logic position; the identity node without a model.
    D3DXMATRIX* getWorldMatrix(D3DXMATRIX* out, int32_t nodeSelector, int32_t weapon) override;
    // The same composition for the model's main node ("b_main"), posed as
    // last drawn; the unit's place without a model.
    D3DXMATRIX* getNodeWorldMatrix(D3DXMATRIX* out);
    // The world position of the current weapon's cartridge eject point;
    // false when the weapon has none (or no weapon is held).
    bool getCartridgeEjectPoint(D3DXVECTOR3* out);
    // The current weapon's raise (aim) and fire seconds; 0 without one.
    float getAimTime() const;
    float getFireTime() const;
    // What the last bullet of the unit reported (setLastShotResult).
    int32_t getLastShotResult() const { return lastShotResult_; }
    // Radians per second.
    float getTurnRate() const { return spec_.turnSpeed * 0.017453292f; }
    float getTorsoTurnRate() const { return spec_.torsoTurnSpeed * 0.017453292f; }
    // Keeps a position on or above the terrain by the unit's terrain class.
    void snapToTerrain(D3DXVECTOR3& at) const;
    bool isWalking();
    bool isWalkingBackward();
    // The current weapon's hit modifier, with the distance term by card group
    // when withDistance.
    float getWeaponHitModifier(float distance, bool withDistance);
    int32_t getTerrainClass() const { return terrainClass_; }
    // The record of a weapon slot 0 to 2.
    WeaponState& weaponState(int32_t slot) { return weaponStates_[slot]; }
    const UnitMotionSet& motions() const { return motions_; }
    // Replaces the unit's own card-effect list (built with the unit; owned),
    // which then belongs to the unit.
    void setCardEffects(std::unique_ptr<CardEffectObjectList> list);
    // The unit card's picture, "Resource\\cardImage\\card_" + the deck line's
    // unit card id + ".bmp" (empty without a deck line); loaded at 40 x 60
    // once, on the main thread with the device; null when it cannot be.
    std::string cardPictureFile();
    void loadCardPicture();
    IDirect3DTexture9* getCardPicture() const { return cardPicture_; }
    // The current weapon slot's record; null while no weapon is selected.
    WeaponState* currentWeaponRecord();
    // The fire nodes of the current weapon model; 0 without one.
    int32_t fireNodeCount();
    // The state pointers last set on the unit (by the command or an opponent).
    IActionState* legState() const { return legState_; }
    IActionTorsoState* torsoState() const { return torsoState_; }
    // Turns the torso and raises the arm toward target: melee weapons (card
    // group 1) lower the arm and turn torso and heading by the bearing; other
    // weapons lead the target by the bullet's flight plus remaining seconds,
    // turn the torso at most the torso turn rate per call and move the arm
    // pitch by fraction of the way (arcing weapons to the launch angle).
    void solveAim(const TargetBearing& bearing, ICommandUnit& target, float remaining, float fraction, float dt);
    // The scripted actors' awaited command and whether it has finished.
    void setAwaitedCommand(BasicCommand* command);
    bool isAwaitedCommandDone() const { return awaitedCommandDone_; }
    IVantorObject3D* getModel() const { return model_.get(); }
    const WaterRingManager& waterRings() const { return waterRings_; }

    // The terrain class of a move type and leg type (0 outside the table).
    static int32_t terrainClassOf(int32_t moveType, int32_t legType);

protected:
    // The object face's passes.
    void drawSolid() override;
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;
    // Loads the card picture once (main thread).
    void extra() override { loadCardPicture(); }
    float getShadowRadius() const override;
    void drawShadowVolume() override;

    enum class DrawKind { solid, shadow };
    // Draws the model at the drawn place and heading under the unit lock.
    void drawModel(DrawKind kind);

private:
    // What a draw reads, copied in the snapshot.
    struct DrawnPose {
        int32_t lowerFrame = 0;
        int32_t upperFrame = 0;
        int32_t weaponSlot = -1;
        bool weaponDrawn = true;
        bool commandBusy = false;
        bool torsoReversed = false;
        bool shield = false;
        ICommandUnit* bestTarget = nullptr;
        int32_t weaponType = 0;
    };

    // node x the turn by heading x the move to at.
    static D3DXMATRIX* placed(D3DXMATRIX* out, const D3DXMATRIX& node, float heading, const D3DXVECTOR3& at);
    bool isDrawingThread() const;
    bool isDeep() const;
    bool legPlays(std::initializer_list<int32_t> slots) const;
    bool forwardWalk() const;
    QZCommonLib::Motion* motion(int32_t slot) const { return motions_.at(slot); }
    int32_t currentWeapon() const { return weaponSlot_ >= 0 && weaponSlot_ < 3 ? weaponSlot_ : -1; }
    const WeaponState* currentWeaponState() const;
    // Plays on both leg channels.
    void playLegs(int32_t slot);
    void queueLegs(int32_t forward, int32_t backward);
    void deleteCommand();
    // The pose of the logic values, published at the end of the update.
    DrawnPose poseNow();
    void playUpper(int32_t slot);
    void queueUpper(int32_t slot);
    // The current weapon slot, 0 while the weapon is put away.
    int32_t upperWeapon() const;

    int32_t terrainClass_;
    VantorSpec spec_;
    int32_t lastShotResult_ = 0;
    IGameInformation* session_;
    BasicCommand* command_ = nullptr;  // guarded by unitLock_
    BasicCommand* awaitedCommand_ = nullptr;
    bool awaitedCommandDone_ = false;
    std::unique_ptr<IVantorObject3D> model_;
    VantorObject3D* weaponModel_ = nullptr;  // the same model, when it carries weapons
    UnitMotionSet motions_;
    WeaponState weaponStates_[3];
    int32_t weaponSlot_ = -1;
    bool weaponDrawn_ = true;
    bool deckBound_ = true;
    // Written by the logic thread, read by the draws and the cameras too.
    std::atomic<bool> visible_{true};
    std::atomic<int32_t> lifeState_{0};
    float viewDistance_ = 0;
    D3DXVECTOR3 viewPoint_{0, 0, 0};
    std::unique_ptr<CardEffectObjectList> cardEffects_;
    UnitCameraInfo cameraInfo_{this};
    // Aged by the update, drawn by the translucent pass.
    WaterRingManager waterRings_;
    // The logic arm pitch and torso yaw, also written to the pose source.
    float armPitch_ = 0;
    float torsoYaw_ = 0;
    float hp_;
    float shieldHp_;
    bool hasShield_;
    float invincibleTime_ = 0;
    // Registered and released by the logic inside the object list's update
    // (and by the bullet's deletion at the list's flush), read at the
    // snapshot, which the list's update lock keeps apart from both.
    AbstractBullet* liveBullet_ = nullptr;
    IActionState* legState_ = nullptr;
    IActionTorsoState* torsoState_ = nullptr;
    TargetMemory targetMemory_;

public:
    int32_t torsoCode = 1;  // torso boot-up
    int32_t legCode = 0;

private:
    bool hitFlash_ = false;
    float hitFlashTime_ = 0;
    DropPoint dropPoint_;
    DrawnPose publishedPose_;  // guarded by positionLock
    DrawnPose drawnPose_;      // main thread
    // The live bullet's position at the last snapshot, while it had one
    // (main thread): the camera follows this copy, never the bullet.
    std::optional<D3DXVECTOR3> drawnLiveBullet_;
    QZCommonLib::CriticalSection unitLock_;

    // Damage and destruction.
    void passAbilityBreaks(ICommandUnit* attacker);
    void countBlow(ICommandUnit* attacker, int32_t damage, float amount, bool skipAbilityBreak, bool blast);
    void releaseCardPicture();
    IDirect3DTexture9* cardPicture_ = nullptr;
    std::string cardPictureName_;
    bool cardPictureTried_ = false;
};
