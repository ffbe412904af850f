/*
 * Runs one combat unit. The logic update steps its command, terrain height and water rings in
 * short slices, then publishes position, heading and pose under the position lock. The snapshot
 * copies the published values to the drawn ones, and a per-thread marker makes the pose answers
 * come from that copy during a draw. The unit lock keeps the command and the model in place
 * meanwhile. Leg motions go to a forward and a backward channel as a pair, while the upper body
 * plays the motions of the weapon slot on a channel of its own.
 */
#include "game/units/CommandUnit.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/BoundingBox.h"
#include "commonlib/render/RenderValues.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/units/AbstractBullet.h"
#include "game/units/BasicCommand.h"
#include "game/units/SightRadii.h"
#include "game/units/VantorObject3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using QZCommonLib::CriticalSection;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegree = 0.017453292f;

// Indexed by move type x 5 + leg type.
constexpr int32_t kTerrainClasses[6][5] = {
    {0, 0, 0, 0, 0}, {0, 0, 0, 1, 4}, {0, 0, 0, 1, 4}, {0, 0, 0, 1, 4}, {0, 2, 2, 1, 4}, {0, 3, 3, 1, 4},
};

// Ten-thousandths of a degree in a full turn.
constexpr int64_t kHeadingSteps = 3600000;

// Works in whole steps so that headings repeat exactly. A heading of -90 degrees becomes -900000
// steps, a full turn is added, and 2700000 steps come back as 270 degrees in radians.
float normalisedHeading(float radians) {
    const double steps = std::trunc(static_cast<double>(radians) / kDegree * 10000.0);
    // Tested before the cast, because converting NaN or infinity to an integer is undefined. The
    // fmod below likewise brings a huge heading into integer range first.
    if (!std::isfinite(steps)) return 0;
    int64_t whole = static_cast<int64_t>(std::fmod(steps, static_cast<double>(kHeadingSteps)));
    // fmod keeps the sign of its first operand, so a negative rest is lifted into the range from 0
    // to just under a full turn.
    if (whole < 0) whole += kHeadingSteps;
    return static_cast<float>(static_cast<double>(whole) / 10000.0 * kDegree);
}

// The unit being drawn on this thread: while set, the pose answers read the
// drawn record.
thread_local const CommandUnit* drawingUnit = nullptr;

// Remembers the marker it replaces and restores it on leaving, so a scope opened inside another
// one, for the same unit or a different one, hands the outer draw its marker back.
class DrawingScope {
public:
    explicit DrawingScope(const CommandUnit* unit) : previous_(drawingUnit) { drawingUnit = unit; }
    ~DrawingScope() { drawingUnit = previous_; }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    const CommandUnit* previous_;
};

}  // namespace

// Move type 4 with leg type 1 gives class 2, and move type 5 with the same legs gives class 3. The
// range check keeps the table lookup in bounds.
int32_t CommandUnit::terrainClassOf(int32_t moveType, int32_t legType) {
    if (moveType < 0 || moveType > 5 || legType < 0 || legType > 4) return 0;
    return kTerrainClasses[moveType][legType];
}

CommandUnit::CommandUnit(IGameInformation* session, const VantorSpec& spec, const DropPoint& drop, int32_t side)
    : ICommandUnit(side),
      terrainClass_(terrainClassOf(spec.moveType, spec.legType)),
      spec_(spec),
      session_(session),
      motions_(spec.weapons),
      hp_(spec.hp),
      shieldHp_(spec.shieldModel != nullptr ? spec.shieldHp : 0),
      hasShield_(spec.shieldModel != nullptr),
      dropPoint_(drop) {
    position = D3DXVECTOR3(drop.x, drop.y, drop.z);
    // All three copies start at the drop point, so a draw before the first update and snapshot
    // finds the unit in its place.
    publishedPosition = drawnPosition = position;
    setHeading(static_cast<float>(drop.headingDegrees) * kDegree);
    // Copied from the member rather than from the drop, because setHeading has rounded and wrapped
    // the value.
    publishedHeading = drawnHeading = heading;
    for (int32_t w = 0; w < 3; ++w) weaponStates_[w] = WeaponState(spec.weapons[w], this);
    targetMemory_.clear(this);
    targetMemory = &targetMemory_;
    // The view point is averaged with its old value on each update, so it starts at the unit
    // instead of drifting in from the origin.
    viewPoint_ = position;
    waterRings_.init(0, 18);
    channels[kLegsForward].setMotion(motion(UnitMotionSet::kIdle));
    cardEffects_ = std::make_unique<CardEffectObjectList>();
    cardEffects_->setOwner(this);
}

CommandUnit::~CommandUnit() {
    releaseCardPicture();
    // The channels belong to a base class and are destroyed after motions_, so their motion
    // pointers are dropped while the motion set still exists.
    for (QZCommonLib::AnimationControler& channel : channels) channel.setMotion(nullptr);
    deleteCommand();
    waterRings_.release();
}

void CommandUnit::deleteCommand() {
    CriticalSection::Guard guard(unitLock_);
    // The awaited pointer must not outlive its command, or a later command at the same address
    // could be taken for it. The done flag is left alone, so the result can still be read after
    // the deletion.
    if (command_ == awaitedCommand_) awaitedCommand_ = nullptr;
    delete command_;
    command_ = nullptr;
}

// ------------------------------------------------------------ command and state

bool CommandUnit::isCommandBusy() {
    // The drawing thread takes the published answer, so a command that changes during the draw
    // cannot alter the pose halfway through.
    if (isDrawingThread()) return drawnPose_.commandBusy;
    CriticalSection::Guard guard(unitLock_);
    return command_ != nullptr && command_->isBusy();
}

int32_t CommandUnit::getUpperMotionFrame() {
    return isDrawingThread() ? drawnPose_.upperFrame : channels[kUpperBody].frame();
}

int32_t CommandUnit::frame(const QZCommonLib::LinkedMesh* node) {
    return isDrawingThread() ? drawnPose_.lowerFrame : AnimatedObject::frame(node);
}

const D3DXMATRIX* CommandUnit::localMatrix(const QZCommonLib::LinkedMesh* node) {
    // Null means no extra turn. The choice follows the torso flag as it was published, not the one
    // the logic may be changing now.
    if (isDrawingThread()) return drawnPose_.torsoReversed ? &reverseRoot : nullptr;
    return AnimatedObject::localMatrix(node);
}

bool CommandUnit::hasShield() { return isDrawingThread() ? drawnPose_.shield : hasShield_; }

// True just for the thread that opened the scope and for the unit it named; other threads, and
// other units on this thread, keep reading the logic values.
bool CommandUnit::isDrawingThread() const { return drawingUnit == this; }

// Takes ownership in every case, and null merely removes the present command. Passing the command
// already held keeps it instead of deleting it.
void CommandUnit::setCommand(BasicCommand* command) {
    CriticalSection::Guard guard(unitLock_);
    // Outside life states 0 and 2 the new command is refused and deleted, so the caller must not
    // use its pointer after the call.
    if (lifeState_ != 0 && lifeState_ != 2) {
        if (command == awaitedCommand_) awaitedCommand_ = nullptr;
        delete command;
        return;
    }
    // State 2 ends here: being given a command makes the unit active again.
    lifeState_ = 0;
    if (command_ != command) {
        if (command_ == awaitedCommand_) awaitedCommand_ = nullptr;
        delete command_;
    }
    command_ = command;
}

// Call this while the unit still holds the command. The flag is raised by update when it sees this
// very pointer finish, so a command that is already gone would leave it false.
void CommandUnit::setAwaitedCommand(BasicCommand* command) {
    awaitedCommand_ = command;
    awaitedCommandDone_ = false;
}

D3DXVECTOR3 CommandUnit::getVelocity() {
    CriticalSection::Guard guard(unitLock_);
    return command_ != nullptr ? command_->getVelocity() : D3DXVECTOR3(0, 0, 0);
}

bool CommandUnit::isMoving() {
    CriticalSection::Guard guard(unitLock_);
    return command_ != nullptr && command_->isMoving();
}

float CommandUnit::getHpRatio() { return spec_.hp > 0 ? hp_ / spec_.hp : 0; }

// Capped at the record's hit points: with a maximum of 100, adding 20 to 90 gives 100.
void CommandUnit::addHp(float amount) { hp_ = std::min(hp_ + amount, spec_.hp); }

// Times do not add up. With 2 seconds left, a call with 1 changes nothing and a call with 3 sets
// 3.
void CommandUnit::extendInvincible(float seconds) { invincibleTime_ = std::max(invincibleTime_, seconds); }

// Returns the bullet registered before the call, whether or not it was the one named. The
// comparison keeps the release of an older bullet from dropping a newer registration.
AbstractBullet* CommandUnit::releaseLiveBullet(AbstractBullet* bullet) {
    AbstractBullet* previous = liveBullet_;
    if (liveBullet_ == bullet) liveBullet_ = nullptr;
    return previous;
}

void CommandUnit::setCardEffects(std::unique_ptr<CardEffectObjectList> list) {
    // The old list is destroyed here, so pointers got from getCardEffects before the call become
    // invalid. Null is accepted and leaves the unit without effects.
    cardEffects_ = std::move(list);
    if (cardEffects_ != nullptr) cardEffects_->setOwner(this);
}

// ------------------------------------------------------------ heading, torso and aim

void CommandUnit::setHeading(float radians) { heading = normalisedHeading(radians); }

float CommandUnit::getArmPitch() { return armPitch_; }

void CommandUnit::setArmPitch(float radians) {
    // Kept in the unit as well as in the pose source, so that setModel can hand it to a model that
    // arrives later.
    armPitch_ = radians;
    if (poseSource != nullptr) poseSource->setArmPitch(radians);
}

float CommandUnit::getTorsoYaw() { return torsoYaw_; }

void CommandUnit::setTorsoYaw(float radians) {
    // remainder gives the nearest equivalent angle, so 270 degrees becomes -90. Infinite input
    // yields NaN, which the next line turns into 0.
    float yaw = std::remainder(radians, 2 * kPi);
    if (!std::isfinite(yaw)) yaw = 0;
    const float limit = spec_.torsoTurnLimit * kDegree;
    // With a limit of 90 degrees, a yaw of 100 sets the flag and 80 clears it. Exactly at the
    // limit neither branch runs and the flag keeps its value. The yaw itself is stored without
    // being cut to the limit.
    if (std::fabs(yaw) > limit) torsoReversed = true;
    else if (std::fabs(yaw) < limit) torsoReversed = false;
    torsoYaw_ = yaw;
    if (poseSource != nullptr) poseSource->setTorsoYaw(yaw);
}

// Fits a circle that reaches the outer radius ahead of the unit and the inner radius behind it.
// With 300 and 100 the centre lies 100 ahead and the radius is 200.
void CommandUnit::updateViewPoint() {
    const SightRadii sight = sightRadiiOf(*this);
    const float outer = sight.outer;
    const float inner = sight.inner;
    // Heading 0 faces along negative z.
    const D3DXVECTOR3 facing(-std::sin(heading), 0, -std::cos(heading));
    const D3DXVECTOR3 centre = position + facing * ((outer - inner) * 0.5f);
    // Each call goes half of the remaining way, whatever time has passed: towards 200 from 0 the
    // distance runs 100, 150, 175. The view point below follows in the same way.
    viewDistance_ = ((outer + inner) * 0.5f + viewDistance_) * 0.5f;
    viewPoint_ = (centre + viewPoint_) * 0.5f;
}

// ------------------------------------------------------------ weapons

WeaponState* CommandUnit::currentWeaponRecord() {
    const int32_t w = currentWeapon();
    return w >= 0 ? &weaponStates_[w] : nullptr;
}

int32_t CommandUnit::fireNodeCount() {
    // Asks for the weapon the model holds, which drawModel sets from the drawn pose, so after
    // selectWeapon it can trail weaponSlot_ until the next draw.
    IWeapon* weapon = weaponModel_ != nullptr ? weaponModel_->getCurrentWeapon() : nullptr;
    return weapon != nullptr ? weapon->getFirePointCount() : 0;
}

ICommandUnit* CommandUnit::getBestTarget() { return targetMemory_.getBestTarget(); }

const WeaponState* CommandUnit::currentWeaponState() const {
    const int32_t w = currentWeapon();
    return w >= 0 ? &weaponStates_[w] : nullptr;
}

float CommandUnit::getAimTime() const {
    const int32_t w = currentWeapon();
    // Each weapon has three consecutive times, with aim first and fire second: weapon 2 has its
    // aim time at index 6 and its fire time at 7.
    return w >= 0 ? motions_.weaponTime(w * 3) : 0;
}

float CommandUnit::getFireTime() const {
    const int32_t w = currentWeapon();
    return w >= 0 ? motions_.weaponTime(w * 3 + 1) : 0;
}

float CommandUnit::getAmmoRatio() {
    const WeaponState* state = currentWeaponState();
    return state != nullptr ? state->ammoRatio() : 0;
}

int32_t CommandUnit::getRoundsLeft() {
    const WeaponState* state = currentWeaponState();
    return state != nullptr ? state->roundsLeft() : 0;
}

void CommandUnit::selectWeapon(int32_t index) {
    if (index > 2) return;
    // Putting the weapon away keeps the slot, so the weapon index, ammunition and motion answers
    // go on describing the last weapon chosen.
    if (index < 0) {
        weaponDrawn_ = false;
        return;
    }
    // A slot without a weapon model is ignored and the present choice stays.
    if (spec_.weaponModel[index] == nullptr) return;
    weaponSlot_ = index;
    weaponDrawn_ = true;
}

float CommandUnit::getWeaponHitModifier(float distance, bool withDistance) {
    const WeaponState* state = currentWeaponState();
    if (state == nullptr || !state->present) return 0;
    float modifier = state->spec.hitModifier;
    if (!withDistance) return modifier;
    // The distance term falls with the gap to the optimal range, on either side of it, and turns
    // negative past 120 for group 0, 16 for groups 1 and 3, and 80 for group 2. In group 1 a gap
    // of 8 adds 20 - 10 = 10.
    const float d = std::fabs(distance - state->spec.optimalRange);
    switch (state->spec.cardGroup) {
    case 0: modifier += 10 - d * 0.083333336f; break;
    case 1:
    case 3: modifier += 20 - d * 1.25f; break;
    case 2: modifier += 10 - d * 0.125f; break;
    default: break;
    }
    return modifier;
}

// ------------------------------------------------------------ the model

void CommandUnit::setModel(IVantorObject3D* model) {
    // Held throughout, because reset deletes the old model while poseSource and weaponModel_ still
    // point at it. A draw must wait until all three agree.
    CriticalSection::Guard guard(unitLock_);
    model_.reset(model);
    poseSource = model;
    // A second view of the same object, not owned. It is null for a model of another type, which
    // the other methods test before using weapon features.
    weaponModel_ = dynamic_cast<VantorObject3D*>(model);
    if (weaponModel_ != nullptr) {
        // The model's own slot and drawn state win over an earlier selectWeapon.
        weaponSlot_ = weaponModel_->getCurrentWeaponSlot();
        weaponDrawn_ = weaponModel_->isWeaponDrawn();
        // The whips and a crawler follow this unit; a crawler keeps to the
        // session's ground.
        weaponModel_->setOwnerUnit(this);
        if (session_ != nullptr) weaponModel_->setHeightMap(session_->getHeightMap());
    }
    if (model != nullptr) {
        // A new model starts in the unit's present aim instead of its default pose.
        model->setArmPitch(armPitch_);
        model->setTorsoYaw(torsoYaw_);
    }
}

// direction is both input and output: on a hit it receives the offset the box test left in the
// segment, and on a miss it stays as it was. The test uses the logic position, not the drawn one.
bool CommandUnit::intersectRay(D3DXVECTOR3& direction, const D3DXVECTOR3& origin) {
    if (model_ == nullptr) return false;
    const QZCommonLib::BoundingBox* box = model_->boundingBox();
    if (box == nullptr) return false;
    D3DXMATRIX turn, move;
    D3DXMatrixRotationY(&turn, heading);
    D3DXMatrixTranslation(&move, position.x, position.y, position.z);
    const D3DXMATRIX world = turn * move;
    QZCommonLib::Segment segment{direction, origin};
    if (!box->intersectsTransformed(world, &segment)) return false;
    direction = segment.offset;
    return true;
}

// D3DX matrices act on row vectors, so the leftmost factor applies first. The node is turned about
// the unit's own origin and then moved; the other order would swing it round the world's origin.
D3DXMATRIX* CommandUnit::placed(D3DXMATRIX* out, const D3DXMATRIX& node, float heading, const D3DXVECTOR3& at) {
    D3DXMATRIX turn, move;
    D3DXMatrixRotationY(&turn, heading);
    D3DXMatrixTranslation(&move, at.x, at.y, at.z);
    *out = node * turn * move;
    return out;
}

D3DXMATRIX* CommandUnit::getWorldMatrix(D3DXMATRIX* out, int32_t nodeSelector, int32_t weapon) {
    D3DXMATRIX node;
    D3DXMatrixIdentity(&node);
    if (model_ != nullptr) model_->getFireMatrix(&node, this, nodeSelector, weapon);
    return placed(out, node, heading, position);
}

D3DXMATRIX* CommandUnit::getDrawnWorldMatrix(D3DXMATRIX* out, int32_t nodeSelector, int32_t weapon) {
    D3DXMATRIX node;
    D3DXMatrixIdentity(&node);
    if (model_ != nullptr) {
        // The pose answers come from the drawn record, as in a draw.
        DrawingScope scope(this);
        model_->getFireMatrix(&node, this, nodeSelector, weapon);
    }
    return placed(out, node, drawnHeading, drawnPosition);
}

D3DXMATRIX* CommandUnit::getNodeWorldMatrix(D3DXMATRIX* out) {
    D3DXMATRIX node;
    D3DXMatrixIdentity(&node);
    if (weaponModel_ != nullptr) weaponModel_->getMainMatrix(&node, this);
    return placed(out, node, heading, position);
}

bool CommandUnit::getCartridgeEjectPoint(D3DXVECTOR3* out) {
    IWeapon* weapon = weaponModel_ != nullptr ? weaponModel_->getCurrentWeapon() : nullptr;
    if (weapon == nullptr || weapon->getCt1Count() == 0) return false;
    D3DXMATRIX point, grip, world;
    // The eject point is relative to the weapon and the grip places the weapon in the model, hence
    // point x grip before the unit's own turn and move. The fourth row of the product holds the
    // position.
    weapon->getCt1Matrix(&point);
    weaponModel_->getWeaponGripMatrix(&grip);
    placed(&world, point * grip, heading, position);
    *out = D3DXVECTOR3(world._41, world._42, world._43);
    return true;
}

float CommandUnit::getShadowRadius() const {
    if (model_ == nullptr) return 0;
    const QZCommonLib::BoundingBox* box = model_->boundingBox();
    if (box == nullptr) return 0;
    // Half the diagonal between opposite corners, which covers the box at any heading. A box of 6
    // x 8 x 24 has a diagonal of 26 and so a radius of 13.
    const D3DXVECTOR3 diagonal =
        box->corner(QZCommonLib::BoundingBox::kX1Y1Z1) - box->corner(QZCommonLib::BoundingBox::kX0Y0Z0);
    return D3DXVec3Length(&diagonal) / 2;
}

// ------------------------------------------------------------ drawing

void CommandUnit::drawModel(DrawKind kind) {
    // Held for the whole draw, so that setModel cannot delete the model and no command can be
    // replaced or deleted under it.
    CriticalSection::Guard guard(unitLock_);
    if (model_ == nullptr) return;
    if (weaponModel_ != nullptr) {
        // The model is shared with the logic, so the drawn slot, position and heading are written
        // into it before each draw.
        weaponModel_->setCurrentWeaponSlot(drawnPose_.weaponSlot);
        weaponModel_->setWeaponDrawn(drawnPose_.weaponDrawn);
        weaponModel_->setPosition(drawnPosition.x, drawnPosition.y, drawnPosition.z);
        weaponModel_->setHeading(drawnHeading);
    }
    // Opened before the model draws, because its calls back for frames, shield and torso must meet
    // the drawn record.
    DrawingScope scope(this);
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    framework->translateBy(drawnPosition);
    framework->rotateAxis(D3DXVECTOR3(0, 1, 0), drawnHeading);
    if (kind == DrawKind::solid) model_->draw(this);
    else model_->drawShadowVolumes(this);
    framework->popMatrix();
}

void CommandUnit::draw() {
    if (isActive() && visible_) drawModel(DrawKind::solid);
}

void CommandUnit::drawSolid() {
    // Tests single states instead of isActive: a life state other than 0 to 3 is still drawn here,
    // though draw would skip it.
    if (lifeState_ == 1 || lifeState_ == 2 || lifeState_ == 3 || !visible_) return;
    drawModel(DrawKind::solid);
}

void CommandUnit::drawShadowVolume() {
    // The shadow hook captures the ordinary draw of the posed model.
    if (isActive() && visible_) drawModel(DrawKind::solid);
}

void CommandUnit::drawTranslucent() {
    {
        // The inner block gives the lock back before the rings, which are drawn even for an
        // inactive or hidden unit.
        CriticalSection::Guard guard(unitLock_);
        if (weaponModel_ != nullptr && isActive() && visible_) {
            DrawingScope scope(this);
            weaponModel_->drawTranslucent(this);
        }
    }
    // The rings lie on the water plane and are not mirrored in it.
    if (!QZCommonLib::isDrawingReflection) waterRings_.draw();
}

// ------------------------------------------------------------ update and publishing

void CommandUnit::update(QZCommonLib::AutonomousObjectList&, float dt) {
    if (!isActive()) {
        // An inactive unit still ages its rings, but passes false where an active one reports
        // touching the water.
        waterRings_.update(dt, position, false);
    } else {
        if (invincibleTime_ > 0) invincibleTime_ = std::max(invincibleTime_ - dt, 0.0f);
        // The flash is timed just on the 2D map. With steps of 0.06 the time reaches 0.06, then
        // 0.12, and the third update clears the flag.
        if (hitFlash_ && isBattleMap2D()) {
            if (hitFlashTime_ < 0.1f) {
                hitFlashTime_ += dt;
            } else {
                hitFlash_ = false;
                hitFlashTime_ = 0;
            }
        }
        // Runs once per update, not once per slice, so the memory fades by updates rather than by
        // seconds.
        targetMemory_.decay();
        updateViewPoint();
        float left = dt;
        // A step of 0.4 runs as slices of 0.16, 0.16 and 0.08, so a long frame cannot carry the
        // command far between two terrain snaps.
        while (left > 0) {
            const float slice = std::min(left, kMaxSlice);
            left -= slice;
            waterRings_.update(slice, position, position.y <= 0);
            BasicCommand* command;
            {
                CriticalSection::Guard guard(unitLock_);
                // The lock covers just the copy of the pointer, so a draw is not held up for the
                // length of the command's update.
                command = command_;
            }
            // Without a command the rest of the step is dropped, and with it the terrain snap and
            // the whips.
            if (command == nullptr) break;
            command->update(slice);
            if (command->isFinished()) {
                // Must come before the deletion, since deleteCommand clears awaitedCommand_ and
                // the two would no longer match.
                if (command == awaitedCommand_) awaitedCommandDone_ = true;
                CriticalSection::Guard guard(unitLock_);
                if (command_ == command) deleteCommand();
            }
            // Also done in the slice in which the command finished, so its last move ends on the
            // ground.
            snapToTerrain(position);
            if (weaponModel_ != nullptr) weaponModel_->updateWhips(slice);
        }
    }
    // Published whatever stopped the slices, so that a move made without a
    // command, or by a command that finished, reaches the drawn unit.
    const DrawnPose pose = poseNow();
    // Taken after poseNow, which uses the unit lock, so the two locks are not nested. Position,
    // heading and pose go out together and a snapshot cannot mix two updates.
    CriticalSection::Guard guard(positionLock);
    publishedPosition = position;
    publishedHeading = heading;
    publishedPose_ = pose;
}

CommandUnit::DrawnPose CommandUnit::poseNow() {
    DrawnPose pose;
    // Calls the base class directly, because the override would answer from the drawn record if
    // this unit were being drawn on this thread.
    pose.lowerFrame = AnimatedObject::frame(nullptr);
    pose.upperFrame = channels[kUpperBody].frame();
    pose.weaponSlot = weaponSlot_;
    pose.weaponDrawn = weaponDrawn_;
    pose.torsoReversed = torsoReversed;
    pose.shield = hasShield_;
    pose.bestTarget = getBestTarget();
    const WeaponState* weapon = currentWeaponState();
    pose.weaponType = weapon != nullptr && weapon->present ? weapon->spec.type : 0;
    CriticalSection::Guard guard(unitLock_);
    pose.commandBusy = command_ != nullptr && command_->isBusy();
    return pose;
}

void CommandUnit::onSnapshot() {
    {
        CriticalSection::Guard guard(positionLock);
        drawnHeading = publishedHeading;
        drawnPosition = publishedPosition;
        drawnPose_ = publishedPose_;
    }
    // A move made without a command was published without a terrain snap, so the drawn copy is
    // corrected here.
    snapToTerrain(drawnPosition);
    // The flush holds the list's update lock: the bullet neither moves nor goes.
    drawnLiveBullet_.reset();
    if (liveBullet_ != nullptr) drawnLiveBullet_ = liveBullet_->getPosition();
}

bool CommandUnit::getDrawnLiveBulletPosition(D3DXVECTOR3* out) {
    if (!drawnLiveBullet_) return false;
    *out = *drawnLiveBullet_;
    return true;
}

// Class 3 sets the height outright, up or down, while the other classes just raise a position that
// is too low. Over ground at -5, class 1 is lifted to at least 1, class 3 stands at 40, and the
// rest may go down to -5. Without a height map the position stays as it is.
void CommandUnit::snapToTerrain(D3DXVECTOR3& at) const {
    QZCommonLib::HeightMap* map = session_ != nullptr ? session_->getHeightMap() : nullptr;
    if (map == nullptr) return;
    const float h = map->getHeight(at);
    switch (terrainClass_) {
    case 1: at.y = std::max(at.y, std::max(h, 1.0f)); break;
    case 3: at.y = h < 0 ? 40 : h + 40; break;
    default: at.y = std::max(at.y, h); break;
    }
}

// ------------------------------------------------------------ leg motions

bool CommandUnit::isDeep() const { return terrainClass_ == 2 && position.y < -20; }

// Judges by the forward channel alone and compares motion pointers. The null test keeps an idle
// channel from matching a slot that has no motion.
bool CommandUnit::legPlays(std::initializer_list<int32_t> slots) const {
    const QZCommonLib::Motion* current = channels[kLegsForward].currentMotion();
    for (int32_t slot : slots)
        if (current != nullptr && current == motion(slot)) return true;
    return false;
}

bool CommandUnit::isInWalkMotion() {
    using M = UnitMotionSet;
    return legPlays({M::kWalkStart, M::kWalk, M::kWaterStart, M::kWaterMove, M::kWalkBack, M::kWalkBackStart});
}

bool CommandUnit::isWalking() {
    using M = UnitMotionSet;
    return legPlays({M::kWalkStart, M::kWalk, M::kWaterStart, M::kWaterMove});
}

bool CommandUnit::isWalkingBackward() {
    using M = UnitMotionSet;
    // The water motions stand in this list and in that of isWalking, so both answers are true
    // while they play.
    return legPlays({M::kWaterStart, M::kWaterMove, M::kWalkBack, M::kWalkBackStart});
}

void CommandUnit::playLegs(int32_t slot) {
    channels[kLegsForward].setMotion(motion(slot));
    channels[kLegsBackward].setMotion(motion(slot));
}

void CommandUnit::queueLegs(int32_t forward, int32_t backward) {
    channels[kLegsForward].queueMotion(motion(forward));
    channels[kLegsBackward].queueMotion(motion(backward));
}

void CommandUnit::queueWalkForward() {
    using M = UnitMotionSet;
    // Deep means terrain class 2 below a height of -20. There both channels share one motion, as
    // the water set has no backward variant.
    if (isDeep()) {
        queueLegs(M::kWaterStart, M::kWaterStart);
        queueLegs(M::kWaterMove, M::kWaterMove);
    } else {
        // The channels get opposite walks, and the start pair is queued before the walking pair
        // because that is the playing order.
        queueLegs(M::kWalkStart, M::kWalkBackStart);
        queueLegs(M::kWalk, M::kWalkBack);
    }
}

void CommandUnit::queueStepBack() {
    using M = UnitMotionSet;
    queueLegs(M::kWalkBackStart, M::kWalkStart);
    queueLegs(M::kWalkBack, M::kWalk);
}

void CommandUnit::startWalkForward() {
    using M = UnitMotionSet;
    if (isDeep()) {
        playLegs(M::kWaterMove);
        return;
    }
    // Replaces the motion being played and leaves out the start motion, unlike queueWalkForward.
    channels[kLegsForward].setMotion(motion(M::kWalk));
    channels[kLegsBackward].setMotion(motion(M::kWalkBack));
}

void CommandUnit::startWalkBackward() {
    using M = UnitMotionSet;
    channels[kLegsForward].setMotion(motion(M::kWalkBack));
    channels[kLegsBackward].setMotion(motion(M::kWalk));
}

void CommandUnit::stopWalking() {
    using M = UnitMotionSet;
    if (isDeep()) {
        playLegs(M::kWaterStop);
    } else if (legPlays({M::kWalkStart, M::kWalk, M::kWaterStart, M::kWaterMove})) {
        channels[kLegsForward].setMotion(motion(M::kWalkStop));
        channels[kLegsBackward].setMotion(motion(M::kWalkBackStop));
    } else {
        channels[kLegsForward].setMotion(motion(M::kWalkBackStop));
        channels[kLegsBackward].setMotion(motion(M::kWalkStop));
    }
}

void CommandUnit::queueLegAimMotion() {
    // Each weapon slot has its own motion after the base slot. With no weapon the index would be
    // -1 and land before that run, so slot 0 stands in.
    const int32_t w = std::max(currentWeapon(), 0);
    queueLegs(UnitMotionSet::kAim + w, UnitMotionSet::kAim + w);
}

void CommandUnit::playLegFireMotion() { playLegs(UnitMotionSet::kFire + std::max(currentWeapon(), 0)); }

void CommandUnit::playLegLowerMotion() { playLegs(UnitMotionSet::kLower + std::max(currentWeapon(), 0)); }

void CommandUnit::playLegRestMotion() { playLegs(UnitMotionSet::kRest); }

// ------------------------------------------------------------ upper-body motions

void CommandUnit::playUpper(int32_t slot) { channels[kUpperBody].setMotion(motion(slot)); }

void CommandUnit::queueUpper(int32_t slot) { channels[kUpperBody].queueMotion(motion(slot)); }

int32_t CommandUnit::upperWeapon() const { return std::max(currentWeapon(), 0); }

void CommandUnit::playAimMotion() {
    const int32_t w = upperWeapon();
    playUpper(UnitMotionSet::kAim + w);
    // A melee attack is queued whole, as aim, strike and lower, so no later call is needed to
    // carry it through.
    if (weaponStates_[w].isMelee()) {
        queueUpper(UnitMotionSet::kFire + w);
        queueUpper(UnitMotionSet::kLower + w);
    }
}

void CommandUnit::playFireMotion() {
    const int32_t w = upperWeapon();
    // playAimMotion has already queued a melee strike; playing it here would cut into that
    // sequence.
    if (!weaponStates_[w].isMelee()) playUpper(UnitMotionSet::kFire + w);
}

void CommandUnit::playLowerMotion() {
    QZCommonLib::Motion* lower = motion(UnitMotionSet::kLower + upperWeapon());
    // Lowering that is already under way is not restarted, so repeated calls let it run to its
    // end.
    if (channels[kUpperBody].currentMotion() != lower) channels[kUpperBody].setMotion(lower);
}

void CommandUnit::playParriedMotion() {
    playUpper(UnitMotionSet::kAim + upperWeapon());
    queueUpper(UnitMotionSet::kParried + upperWeapon());
}

void CommandUnit::playParryMotion() {
    playUpper(UnitMotionSet::kParry);
    queueUpper(UnitMotionSet::kIdle);
}

void CommandUnit::playClashMotion() { playUpper(UnitMotionSet::kClash + upperWeapon()); }

void CommandUnit::playClashLostMotion() {
    playUpper(UnitMotionSet::kThrownBack + upperWeapon());
    // No idle follows the hold, unlike in playCompeteLoseMotion, which recovers and then returns
    // to idle.
    queueUpper(UnitMotionSet::kThrownBackHold + upperWeapon());
}

void CommandUnit::playCompeteLoseMotion() {
    playUpper(UnitMotionSet::kRecover + upperWeapon());
    queueUpper(UnitMotionSet::kIdle);
}

void CommandUnit::playShieldMotion() { playUpper(UnitMotionSet::kShield); }

void CommandUnit::queueShieldEndMotion() { queueUpper(UnitMotionSet::kShieldEnd); }

void CommandUnit::playIdleUpperMotion() { playUpper(UnitMotionSet::kIdle); }

int32_t CommandUnit::getWeaponMotionFrame() {
    const WeaponState* state = currentWeaponState();
    // Shifts the frame into the block of the weapon's motion number: motion 2 at frame 5 gives 2 x
    // kKeysPerFrame + 5. An absent weapon uses the first block.
    const int32_t base = state != nullptr && state->present ? state->spec.motion * UnitMotionSet::kKeysPerFrame : 0;
    return base + channels[kUpperBody].frame();
}

// ------------------------------------------------------------ move speed

bool CommandUnit::forwardWalk() const {
    using M = UnitMotionSet;
    // The inequality acts as an exclusive or: a reversed torso turns forward legs into a backward
    // walk and the other way round. Resting legs count as backward, or as forward with a reversed
    // torso.
    return legPlays({M::kWalkStart, M::kWalk, M::kWaterStart, M::kWaterMove}) != torsoReversed;
}

// More than a getter: it also records the percentage per kind of movement (0 water, 1 backward, 2
// forward) and sets the speed of the walk motion.
float CommandUnit::getMoveSpeed() {
    const bool forward = forwardWalk();
    const bool inWater = position.y < -1;
    float base;
    int32_t key;
    int32_t memory;
    if (inWater) {
        base = forward ? spec_.waterSpeed : spec_.waterBackSpeed;
        key = forward ? kWaterForwardSpeed : kWaterBackwardSpeed;
        memory = 0;
    } else {
        base = forward ? spec_.forwardSpeed : spec_.backSpeed;
        key = forward ? kForwardSpeed : kBackwardSpeed;
        memory = forward ? 2 : 1;
    }
    float percent = 100 + (cardEffects_ != nullptr ? cardEffects_->sumParameter(key, 1) : 0);
    // Compared before the weather is applied, so the flag reports changes from cards and not from
    // rain or wind strength alone.
    if (percent != moveSpeedPercent[memory]) moveSpeedChanged[memory] = true;
    moveSpeedPercent[memory] = percent;
    if (!inWater && session_ != nullptr) {
        const int32_t kind = session_->getWeatherKind();
        const float strength = session_->getWeatherStrength();
        // On land a weather strength of 100 takes 10 points off for kinds 1 and 2, and 20 off for
        // kind 3.
        if (kind == 1 || kind == 2) percent += strength * -0.1f;
        else if (kind == 3) percent += strength * -0.2f;
    }
    // Clamped at 0, so heavy penalties stop the unit instead of reversing it. A base of 40 at 90
    // percent gives 90 x 40 x 0.01 x 0.25 = 9, and the walk motion then gets 1.8.
    const float speed = std::max(percent, 0.0f) * base * 0.01f * 0.25f;
    if (QZCommonLib::Motion* walk = motion(forward ? UnitMotionSet::kWalk : UnitMotionSet::kWalkBack))
        walk->setSpeed(speed * 0.2f, 0);
    return speed;
}
