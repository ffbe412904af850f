/*
 * Assembles a combat unit from its body, shield and weapon models, draws it, and answers where its
 * nodes are. The constructor fills parallel lists with the low-detail level first and the full one
 * last, and the detail mode picks an end of them. A draw stores the unit's pose and frames in the
 * object, which then serves as the pose for its own parts. Later matrix queries combine these
 * stored frames with a pose in a separate context, so they do not overwrite the matrix the draw is
 * using.
 */
#include "game/units/VantorObject3D.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/models/LinkedMesh.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "commonlib/resources/ArcStream.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/units/AttachableWeaponObject3D.h"
#include "game/units/Crawler.h"
#include "game/units/ICommandUnit.h"
#include "game/units/InplantedWeapon.h"
#include "game/units/ModelNodes.h"
#include "game/units/UnitTable.h"

#include <cp932.h>

#include <stdexcept>

using QZCommonLib::IObject3D;
using QZCommonLib::IPoseControle;
using QZCommonLib::LinkedMesh;

const char* const VantorObject3D::kBodyFolder = "Resource\\VT\\";
const char* const VantorObject3D::kWeaponFolder = "Resource\\Weapon\\";

namespace {

constexpr const char* kLowDetailPrefix = "L_";
const char* const kThrusterNames[] = {"mbp", "mbp_1", "mbp_2", "mbp_3"};

// The pose before the first draw: frame 0 and no matrices.
class DummyPose : public IPoseControle {
public:
    int32_t frame(const LinkedMesh*) override { return 0; }
    const D3DXMATRIX* localMatrix(const LinkedMesh*) override { return nullptr; }
    const D3DXMATRIX* parentMatrix(const LinkedMesh*) override { return nullptr; }
};
DummyPose dummyPose;

// Writes one upper-body mark into every node it visits.
class AttributeSetter : public QZCommonLib::INodeFunction {
public:
    explicit AttributeSetter(int32_t value) : value_(value) {}
    void visit(LinkedMesh* node) override { node->setAttribute(value_); }

private:
    int32_t value_;
};

struct ModelSettings {
    int battleMode;
    int quality;
};

// The preferences' battle mode and model quality; those of a fresh option
// file when there are no preferences.
ModelSettings modelSettings() {
    Preference* preference = Application::getPreference();
    // Both values non-zero make levelPaths give two levels.
    if (preference == nullptr) return {1, 1};
    return {preference->getBattleMode(), preference->getVTModelQuarity()};
}

// A body's or a shield's level paths: the "L_" model then the full one in a
// 3D battle with model quality, else the one the quality names.
std::vector<std::string> levelPaths(const char* folder, const std::string& name, const ModelSettings& settings) {
    // Low detail has to come first, as selected() takes the front for it and the back for full
    // detail. For a model "a.x" in mode 1 with quality 1 the names are "L_a.x" and "a.x"; quality
    // 0 gives "L_a.x" alone, and mode 0 with quality 1 "a.x" alone.
    if (settings.battleMode != 0 && settings.quality != 0)
        return {folder + std::string(kLowDetailPrefix) + name, folder + name};
    return {folder + std::string(settings.quality == 0 ? kLowDetailPrefix : "") + name};
}

// "VTID:<id> <name>", the start of the unit's error texts.
std::string unitLabel(const VantorSpec& spec) {
    return "VTID:" + std::to_string(spec.vtId) + " " + (spec.name ? spec.name : "");
}

const QZCommonLib::BoundingBox& emptyBox() {
    // Static because boundingBox() returns its address to callers.
    static const QZCommonLib::BoundingBox box;
    return box;
}

}  // namespace

// ---------------------------------------------------------------- construction

VantorObject3D::VantorObject3D(const VantorSpec& spec, QZCommonLib::OndemandSceneCache& cache)
    : currentPose_(&dummyPose), spec_(&spec) {
    D3DXMatrixIdentity(&faceLocal_);
    const ModelSettings settings = modelSettings();
    const std::vector<std::string> bodyPaths = levelPaths(kBodyFolder, spec.bodyModel ? spec.bodyModel : "", settings);
    // An entry is pushed whatever the cache answers, so that the index in bodies_ stays the level
    // number.
    for (const std::string& path : bodyPaths) bodies_.push_back(cache.get(path.c_str()));
    // Mode 2 selects the last level, other values the first. It has to be set before
    // attachCrawler, which asks for the selected body.
    detailMode_ = settings.quality != 0 ? 2 : 1;
    const std::string& lastBody = bodyPaths.back();
    // Replaces a four-character extension: "Resource\VT\a.gds" looks for "Resource\VT\a.csv". The
    // last level's path is used, so the "L_" name counts only when it is the single level.
    attachCrawler(lastBody.substr(0, lastBody.size() - 4) + ".csv", cache);
    // One weapon row per body level; buildWeapons writes into these rows and does not add any.
    rows_.resize(bodies_.size());

    // The first slot that shoots at all; later ones with larger ranges do
    // not replace it.
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const WeaponSpec* weapon = spec.weapons[slot];
        if (weapon != nullptr && weapon->maxRange > 0) {
            currentSlot_ = slot;
            break;
        }
    }
    buildWeapons(cache, settings.quality);
    // Tested after the weapons are built, so a failure in building one is reported in preference
    // to this.
    if (currentSlot_ == -1) {
        static const std::string noWeapon = platform::utf8ToCp932("には一つも武器が備えられていません");
        throw std::runtime_error(unitLabel(spec) + noWeapon + "\n");
    }

    // The whole body is marked 0 first and findNodes then marks the upper part 1; in the other
    // order the upper marks would be lost.
    AttributeSetter lowerBody(0);
    for (IObject3D* body : bodies_)
        if (LinkedMesh* root = modelRoot(body)) root->forEachNode(lowerBody);
    if (spec.shieldModel != nullptr && spec.shieldModel[0] != '\0')
        for (const std::string& path : levelPaths(kWeaponFolder, spec.shieldModel, settings))
            shields_.push_back(cache.get(path.c_str()));
    findNodes(bodyPaths);
}

// Defined here because deleting through the unique_ptr members needs the complete weapon and
// crawler types.
VantorObject3D::~VantorObject3D() = default;

void VantorObject3D::buildWeapons(QZCommonLib::OndemandSceneCache& cache, int32_t modelQuality) {
    const size_t levels = bodies_.size();
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const WeaponSpec* weapon = spec_->weapons[slot];
        if (weapon == nullptr) continue;
        try {
            // A weapon without a control node leaves its list empty; selected() then gives null
            // and no node is pitched for it. Otherwise the list gets one entry per body level.
            if (weapon->controlNode != nullptr && weapon->controlNode[0] != '\0')
                for (IObject3D* body : bodies_)
                    controlNodes_[slot].push_back(findModelNode(modelRoot(body), weapon->controlNode));
            held_[slot] = !weapon->attackMotion.flag;
            // The spec has model names for the first three slots only, so a further slot is built
            // without a model.
            const char* modelName = slot < 3 ? spec_->weaponModel[slot] : nullptr;
            IObject3D* model = nullptr;
            if (modelName != nullptr && modelName[0] != '\0') {
                const std::string path =
                    kWeaponFolder + std::string(modelQuality == 0 ? kLowDetailPrefix : "") + modelName;
                // One model serves both levels; the weapons of the two rows differ in the
                // lowDetail flag they are given.
                model = cache.get(path.c_str());
            }
            // Two levels: the "L_" level into the first row, the other into
            // the last; one level into its one row.
            for (size_t level = 0; level < levels; ++level) {
                const bool lowDetail = levels >= 2 && level == 0;
                std::unique_ptr<IWeapon>& entry = rows_[lowDetail ? 0 : levels - 1][static_cast<size_t>(slot)];
                // Without a model the weapon is part of the body; with one, the attack motion's
                // flag decides between a weapon held in the hand and one fixed to the body.
                if (model == nullptr)
                    entry = std::make_unique<InplantedWeapon>(lowDetail, *this, nullptr, *weapon);
                else if (held_[slot])
                    entry = std::make_unique<AttachableWeaponObject3D>(lowDetail, *this, model, *weapon, true);
                else
                    entry = std::make_unique<InplantedWeapon>(lowDetail, *this, model, *weapon);
            }
        } catch (const std::runtime_error& error) {
            // Puts the unit's id and name in front of the message, so the log tells which table
            // row is at fault. Other exception types pass through unchanged.
            static const std::string word = platform::utf8ToCp932("武器 ");
            throw std::runtime_error(unitLabel(*spec_) + word + error.what());
        }
    }
}

void VantorObject3D::findNodes(const std::vector<std::string>& bodyPaths) {
    AttributeSetter upperBody(1);
    for (size_t level = 0; level < bodies_.size(); ++level) {
        LinkedMesh* root = modelRoot(bodies_[level]);
        appendFoundNode(&mainNodes_, root, "b_main");
        // Missing grips are stored as null so that the index stays the level; users test for null
        // before drawing at a grip.
        shieldGrips_.push_back(findModelNode(root, "s_grip1"));
        weaponGrips_.push_back(findModelNode(root, "w_grip1"));
        extraGrips_.push_back(findModelNode(root, "etc_grip1"));
        bpLeft_.push_back(findModelNode(root, "bp_l"));
        bpRight_.push_back(findModelNode(root, "bp_r"));
        LinkedMesh* bodyAngle = findModelNode(root, "b_body_angl");
        bodyAngles_.push_back(bodyAngle);
        // The torso turns about this node, so a loaded body without it is refused. A level whose
        // body is null is passed over.
        if (bodyAngle != nullptr)
            bodyAngle->forEachNode(upperBody);
        else if (bodies_[level] != nullptr)
            throw std::runtime_error(unitLabel(*spec_) + " " + bodyPaths[level] +
                                     ": the body has no node b_body_angl");
        int32_t count = 0;
        for (const char* name : kThrusterNames) {
            // Found nodes are packed from index 0: a body with just "mbp" and "mbp_2" fills
            // indices 0 and 1. A list may lack the entry of a level with fewer thrusters, so
            // getThrusterMatrix checks the selected level's count before reading it.
            if (LinkedMesh* node = findModelNode(root, name)) thrusterNodes_[count++].push_back(node);
            if (count == 4) break;
        }
        thrusterCounts_.push_back(count);
    }
}

void VantorObject3D::attachCrawler(const std::string& description, QZCommonLib::OndemandSceneCache& cache) {
    crawlerDescription_ = description;
    QZCommonLib::iarcstream in(description, std::ios::in | std::ios::binary);
    // The description file is optional: without it crawler_ stays null and the body is treated as
    // a legged one.
    if (!in || modelRoot(getBodyModel()) == nullptr) return;
    // The crawler is tied to the body selected now, so setDetailMode has to give it the new one
    // after a switch.
    crawler_ = std::make_unique<Crawler>(getBodyModel(), cache, in, description);
    in.close();
}

void VantorObject3D::setHeightMap(const QZCommonLib::HeightMap* map) {
    if (crawler_) crawler_->init(map);
}

// ---------------------------------------------------------------- selection

template <class T>
T VantorObject3D::selected(const std::vector<T>& list) const {
    // An empty list gives null or 0. With a single level front and back are the same entry, so the
    // mode makes no difference.
    if (list.empty()) return T{};
    return detailMode_.load() == 2 ? list.back() : list.front();
}

size_t VantorObject3D::selectedRow() const {
    // levelPaths gives at least one path, so rows_ is not empty and the subtraction cannot wrap.
    return detailMode_.load() == 2 ? rows_.size() - 1 : 0;
}

void VantorObject3D::setDetailMode(int32_t mode) {
    if (mode == detailMode_.load()) return;
    // getFireMatrix takes the same guard, so it does not run while the mode and the crawler's body
    // disagree.
    Guard guard(*this);
    // Set first, because getBodyModel() in the next line reads it.
    detailMode_ = mode;
    if (crawler_) crawler_->setBody(getBodyModel());
}

IWeapon* VantorObject3D::getCurrentWeapon() const {
    // Read once, so that the value tested is the value used as an index even if the slot changes
    // meanwhile. The result is null for an empty slot too.
    const int32_t slot = currentSlot_.load();
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return rows_[selectedRow()][static_cast<size_t>(slot)].get();
}

IObject3D* VantorObject3D::getBodyModel() const { return selected(bodies_); }
IObject3D* VantorObject3D::getShieldModel() const { return selected(shields_); }

LinkedMesh* VantorObject3D::getBodyRoot(bool firstLevel) const {
    // Picks the level by the argument and ignores the detail mode.
    return modelRoot(firstLevel ? bodies_.front() : bodies_.back());
}

const QZCommonLib::BoundingBox* VantorObject3D::boundingBox() {
    IObject3D* body = getBodyModel();
    return body ? body->boundingBox() : &emptyBox();
}

bool VantorObject3D::hitTest(QZCommonLib::Segment* query, const D3DXMATRIX& matrix, IPoseControle* pose) {
    IObject3D* body = getBodyModel();
    return body != nullptr && body->hitTest(query, matrix, pose);
}

// ---------------------------------------------------------------- the pose face

const D3DXMATRIX* VantorObject3D::localMatrixWith(const LinkedMesh* node, IPoseControle* unitPose,
                                                  D3DXMATRIX* scratch, Crawler* crawler) const {
    // The result is null when this object has no matrix of its own for the node. Otherwise it
    // points to the caller's scratch matrix, which the next call with the same scratch overwrites.
    // Two callers that may overlap therefore need a scratch each.
    const D3DXMATRIX* poseLocal = unitPose->localMatrix(node);
    const int32_t slot = currentSlot_.load();
    const LinkedMesh* control = slot >= 0 && slot < kSlotCount ? selected(controlNodes_[slot]) : nullptr;
    D3DXMATRIX own;
    // Tested before the crawler branch, so the weapon pitches on tracked bodies too. The null test
    // keeps a null node from matching a weapon without a control node.
    if (node == control && control != nullptr) {
        D3DXMatrixRotationX(&own, weaponPitch_.load());
    } else if (crawler != nullptr) {
        // A wheel's or an axle's matrix stands alone; the level upper body
        // takes the unit pose's correction like the legged one.
        if (crawler->getNodeMatrix(scratch, node->index())) return scratch;
        if (!crawler->getBodyAngleMatrix(&own, node->index(), torsoYaw_.load())) return nullptr;
    } else if (node == selected(bodyAngles_) && node != nullptr) {
        // The unit pose's own matrix, if any, is multiplied in from the left below. D3DX uses row
        // vectors, so that correction acts first and the torso yaw after it.
        D3DXMatrixRotationY(&own, torsoYaw_.load());
    } else {
        return nullptr;
    }
    *scratch = poseLocal ? *poseLocal * own : own;
    return scratch;
}

const D3DXMATRIX* VantorObject3D::parentMatrixWith(const LinkedMesh* node, IPoseControle* unitPose) const {
    const LinkedMesh* root = modelRoot(getBodyModel());
    // The root alone gets a parent matrix, and it is the unit pose's local matrix for that node.
    // The null test keeps a null node from matching a missing root.
    return node == root && root != nullptr ? unitPose->localMatrix(node) : nullptr;
}

const D3DXMATRIX* VantorObject3D::localMatrix(const LinkedMesh* node) {
    // Uses the object's one scratch matrix, so it suits a single drawing caller; other queries go
    // through a PoseContext.
    return localMatrixWith(node, currentPose_.load(), &faceLocal_, crawler_.get());
}

const D3DXMATRIX* VantorObject3D::parentMatrix(const LinkedMesh* node) {
    return parentMatrixWith(node, currentPose_.load());
}

VantorObject3D::PoseContext::PoseContext(const VantorObject3D& model, int32_t lowerFrame, int32_t upperFrame,
                                         IPoseControle* unitPose)
    : model_(model), lowerFrame_(lowerFrame), upperFrame_(upperFrame), unitPose_(unitPose ? unitPose : &dummyPose) {
    // The context has a scratch matrix of its own but refers to the model and the pose, so both
    // have to outlive it.
    D3DXMatrixIdentity(&local_);
}

int32_t VantorObject3D::PoseContext::frame(const LinkedMesh* node) {
    return frameFor(node, lowerFrame_, upperFrame_);
}

const D3DXMATRIX* VantorObject3D::PoseContext::localMatrix(const LinkedMesh* node) {
    // The crawler is left out: wheel and axle nodes get no matrix here, and the body-angle node
    // gets the plain torso yaw.
    return model_.localMatrixWith(node, unitPose_, &local_, nullptr);
}

const D3DXMATRIX* VantorObject3D::PoseContext::parentMatrix(const LinkedMesh* node) {
    return model_.parentMatrixWith(node, unitPose_);
}

VantorObject3D::PoseContext VantorObject3D::lastDrawnPose(IPoseControle* unitPose) const {
    // The frames are those setUpFrames stored last, while the pose is the caller's; a null pose
    // falls back to dummyPose.
    return PoseContext(*this, lowerFrame_.load(), upperFrame_.load(), unitPose);
}

// ---------------------------------------------------------------- drawing

void VantorObject3D::setUpFrames(ICommandUnit* unit) {
    IPoseControle* unitPose = unit;
    currentPose_ = unitPose;
    const int32_t slot = currentSlot_.load();
    const WeaponSpec* weapon = slot >= 0 && slot < kSlotCount ? spec_->weapons[slot] : nullptr;
    // An empty slot keeps the frames of the previous draw, although the new pose is already in
    // use.
    if (weapon == nullptr) return;
    // Each step of the weapon's motion value shifts the pose by one animation frame: motion 2 adds
    // 2 * kKeysPerFrame to both frames.
    const int32_t offset = weapon->motion * kKeysPerFrame;
    lowerFrame_ = unitPose->frame(nullptr) + offset;
    // Upper frame 0 means no separate upper-body motion, so the fire frame for an idle unit is
    // also built with 0.
    upperFrame_ = unit->isCommandBusy() ? unit->getUpperMotionFrame() + offset : 0;
}

void VantorObject3D::drawParts(ICommandUnit* unit, DrawKind kind) {
    // Has to come first: the parts below are drawn with this object as their pose, which reads the
    // pose and frames stored here.
    setUpFrames(unit);
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    auto drawPart = [this, kind](IObject3D* part) {
        switch (kind) {
        case DrawKind::posed: part->drawPosed(this); break;
        case DrawKind::shadowVolumes: part->drawShadowVolumes(static_cast<IPoseControle*>(this)); break;
        case DrawKind::keepMaterial: part->drawPosedKeepMaterial(this); break;
        }
    };
    auto drawAt = [&](const LinkedMesh* grip, IObject3D* part) {
        D3DXMATRIX place;
        // The grip's matrix is taken under the same pose as the body, so the part follows the
        // hand. The push and pop keep it from moving the parts drawn after it.
        grip->getPosedWorldMatrix(&place, this);
        framework->pushMatrix();
        framework->multMatrix(place);
        drawPart(part);
        framework->popMatrix();
    };
    // A tracked body stands tilted on its tracks; its upper body's level
    // correction undoes that tilt, so every part is drawn inside it. The
    // ordinary draw lets the crawler follow the ground and draw the belts.
    IObject3D* body = getBodyModel();
    if (crawler_ != nullptr) {
        framework->pushMatrix();
        // Drawn before placement() is read, because this call is what settles the body on the
        // ground. In this kind the body is not drawn again below; the other kinds draw it
        // themselves.
        if (kind == DrawKind::posed) crawler_->draw(this);
        framework->multMatrix(crawler_->placement());
        if (kind != DrawKind::posed && body != nullptr) drawPart(body);
    } else if (body != nullptr) {
        drawPart(body);
    }
    const LinkedMesh* shieldGrip = selected(shieldGrips_);
    IObject3D* shield = getShieldModel();
    // The shield disappears as soon as the unit reports it lost; the model stays loaded.
    if (unit->hasShield() && shieldGrip != nullptr && shield != nullptr) drawAt(shieldGrip, shield);
    const LinkedMesh* weaponGrip = selected(weaponGrips_);
    IWeapon* weapon = getCurrentWeapon();
    if (weaponDrawn_.load() && weaponGrip != nullptr && weapon != nullptr) drawAt(weaponGrip, weapon);
    const LinkedMesh* extraGrip = selected(extraGrips_);
    IObject3D* extra = selected(extraModels_);
    if (extraGrip != nullptr && extra != nullptr) drawAt(extraGrip, extra);
    // Matches the push made for the crawler. It stands after the last part so that shield, weapon
    // and extra model share the body's tilt.
    if (crawler_ != nullptr) framework->popMatrix();
}

void VantorObject3D::draw(ICommandUnit* unit) { drawParts(unit, DrawKind::posed); }
void VantorObject3D::drawShadowVolumes(ICommandUnit* unit) { drawParts(unit, DrawKind::shadowVolumes); }
void VantorObject3D::drawKeepMaterial(ICommandUnit* unit) { drawParts(unit, DrawKind::keepMaterial); }

void VantorObject3D::drawTranslucent(ICommandUnit* unit) {
    IWeapon* weapon = getCurrentWeapon();
    // Blades belong to weapons held in the hand; a fixed weapon, a hidden one or an empty slot
    // draws nothing.
    if (!weaponDrawn_.load() || !isHeld(currentSlot_.load()) || weapon == nullptr) return;
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    // Builds the place from the stored position and heading, not from the grip, so setPosition and
    // setHeading have to be called before this.
    framework->translateBy(position_);
    framework->rotateAxis(D3DXVECTOR3(0, 1, 0), heading_);
    weapon->drawBlades(unit);
    framework->popMatrix();
}

void VantorObject3D::setPosition(float x, float y, float z) { position_ = D3DXVECTOR3(x, y, z); }
void VantorObject3D::setHeading(float radians) { heading_ = radians; }

// Drawn at the extra grip and chosen like the body levels: the first entry for low detail, the
// last for full.
void VantorObject3D::setExtraModels(const std::vector<IObject3D*>& models) { extraModels_ = models; }

// ---------------------------------------------------------------- matrices

D3DXMATRIX* VantorObject3D::getFireMatrix(D3DXMATRIX* out, ICommandUnit* unit, int32_t firePoint, int32_t slot) {
    // Set first, so that a slot out of range or without a weapon leaves a valid matrix in the
    // result.
    D3DXMatrixIdentity(out);
    Guard guard(*this);
    // -1 asks for the current slot and a number too high falls back to slot 0. Other negative
    // numbers, or -1 with no current slot, return the identity.
    if (slot == -1)
        slot = currentSlot_.load();
    else if (slot >= kSlotCount)
        slot = 0;
    if (slot < 0 || slot >= kSlotCount) return out;
    IPoseControle* unitPose = unit;
    int32_t lower = lowerFrame_.load(), upper = upperFrame_.load();
    if (const WeaponSpec* weapon = spec_->weapons[slot]) {
        // Gives the muzzle's place at the moment of firing, not in the pose on screen. With motion
        // 2 and fire frame 330 that is key 332 * kKeysPerFrame.
        const int32_t fire = (weapon->motion + weapon->attackMotion.fireFrame) * kKeysPerFrame;
        // A busy unit fires with its upper body while the legs go on with their present frame;
        // otherwise the whole body is set to the fire frame.
        if (unit->isCommandBusy()) {
            upper = fire;
            lower = unitPose->frame(nullptr) + weapon->motion * kKeysPerFrame;
        } else {
            upper = 0;
            lower = fire;
        }
    }
    // A context of its own, so the frames stored by the last draw are not disturbed.
    PoseContext fireFrame(*this, lower, upper, unitPose);
    if (IWeapon* weapon = rows_[selectedRow()][static_cast<size_t>(slot)].get())
        weapon->getFireMatrix(out, firePoint, &fireFrame);
    return out;
}

float VantorObject3D::getWhipValue() {
    IWeapon* weapon = getCurrentWeapon();
    return weapon ? weapon->getWhipValue() : 0;
}

void VantorObject3D::setOwnerUnit(ICommandUnit* unit) {
    if (crawler_) crawler_->setOwnerUnit(unit);
    // Reaches the weapons of the first and the last level, not just the selected one, so a later
    // change of detail needs no new call.
    for (auto* row : {&rows_.front(), &rows_.back()})
        for (const std::unique_ptr<IWeapon>& weapon : *row)
            if (weapon) weapon->setWhipOwner(unit);
}

void VantorObject3D::updateWhips(float value) {
    // Weapons that are not in use get the value too, so their whips are current when the slot or
    // the detail level changes.
    for (auto* row : {&rows_.front(), &rows_.back()})
        for (const std::unique_ptr<IWeapon>& weapon : *row)
            if (weapon) weapon->updateWhip(value);
}

D3DXMATRIX* VantorObject3D::getMainMatrix(D3DXMATRIX* out, IPoseControle* pose) {
    // The body node is placed with the frames of the last draw, so the answer matches what was
    // shown.
    PoseContext context = lastDrawnPose(pose);
    return posedNodeMatrix(out, selected(mainNodes_), &context);
}

int32_t VantorObject3D::getThrusterCount() { return selected(thrusterCounts_); }

D3DXMATRIX* VantorObject3D::getThrusterMatrix(D3DXMATRIX* out, IPoseControle* pose, int32_t index) {
    // Checked against the selected level's count, since the two body levels may have different
    // thrusters.
    if (index < 0 || index >= getThrusterCount()) return D3DXMatrixIdentity(out);
    PoseContext context = lastDrawnPose(pose);
    return posedNodeMatrix(out, selected(thrusterNodes_[index]), &context);
}

D3DXMATRIX* VantorObject3D::getBpRightMatrix(D3DXMATRIX* out, IPoseControle*) {
    // The pose argument is ignored: the node's rest matrix is returned, so the result does not
    // follow the animation.
    return restNodeMatrix(out, selected(bpRight_));
}

D3DXMATRIX* VantorObject3D::getBpLeftMatrix(D3DXMATRIX* out, IPoseControle*) {
    return restNodeMatrix(out, selected(bpLeft_));
}

D3DXMATRIX* VantorObject3D::getWeaponGripMatrix(D3DXMATRIX* out) {
    // Takes both the frames and the pose from the last draw, while the overload below relies
    // wholly on the pose it is given.
    PoseContext context = lastDrawnPose(currentPose_.load());
    return posedNodeMatrix(out, selected(weaponGrips_), &context);
}

D3DXMATRIX* VantorObject3D::getWeaponGripMatrix(D3DXMATRIX* out, IPoseControle* bodyPose) {
    return posedNodeMatrix(out, selected(weaponGrips_), bodyPose);
}
