// The drawable model of one battle unit, built from its unit table row: the
// body model (with its "L_" low-detail twin when two levels are loaded), an
// optional shield, up to four weapon objects per level, and the named body
// nodes that hold the shield ("s_grip1"), the weapon ("w_grip1"), extra
// models ("etc_grip1"), the thrusters ("mbp" to "mbp_3") and the back ("bp_l",
// "bp_r"). The body's upper half is the subtree of "b_body_angl".
//
// Every per-level list has one entry per loaded level, in load order; the
// detail mode picks the entry used everywhere: mode 2 the last, any other
// the first.
//
// Threads. The main thread draws (under the unit's lock, which it may take
// again) and sets the detail mode (under this model's lock). The battle logic
// thread asks getFireMatrix under this model's lock; it nests the unit's lock
// inside (isCommandBusy), so no draw may take this model's lock. Every matrix
// getter poses the body with a pose of its own call (PoseContext): frames and
// pose are handed in, nothing shared is written, so a query never disturbs a
// draw on the other thread, nor a draw a query. Models belong to the scene
// cache; weapon objects to this model.
#pragma once

#include "game/units/IVantorObject3D.h"
#include "game/units/IWeapon.h"
#include "game/units/ThrusterModel.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {
class HeightMap;
class LinkedMesh;
class OndemandSceneCache;
}  // namespace QZCommonLib
class Crawler;
struct VantorSpec;

class VantorObject3D : public IVantorObject3D, public ThrusterModel {
public:
    // The folders of body models and of shield and weapon models.
    static const char* const kBodyFolder;    // "Resource\VT\"
    static const char* const kWeaponFolder;  // "Resource\Weapon\"
    static constexpr int32_t kSlotCount = 4;
    // Model key frames per animation frame.
    static constexpr int32_t kKeysPerFrame = 160;

    // Loads the models through the cache (two body and shield levels, "L_"
    // first, when the preferences' battle mode and model quality are both
    // non-zero; else one, "L_" at quality 0) and builds the weapons. A model
    // that fails to load passes its error on; a level whose model the cache
    // answers null is kept, draws nothing and answers identity matrices.
    // Throws std::runtime_error (cp932):
    //   "VTID:<id> <name>武器 <cause>" when a weapon cannot be built;
    //   "VTID:<id> <name>には一つも武器が備えられていません\n" when no weapon
    //   has a maximum range above 0;
    //   "VTID:<id> <name> <path>: the body has no node b_body_angl" for a
    //   loaded body without the upper-body root.
    // unit record outlives the model.
    VantorObject3D(const VantorSpec& spec, QZCommonLib::OndemandSceneCache& cache);
    ~VantorObject3D() override;
    VantorObject3D(const VantorObject3D&) = delete;
    VantorObject3D& operator=(const VantorObject3D&) = delete;

    // ------------------------------------------------------------ 5-11

    // The selected body's; an empty box and no hit without one.
    const QZCommonLib::BoundingBox* boundingBox() override;
    bool hitTest(QZCommonLib::Segment* query, const D3DXMATRIX& matrix, QZCommonLib::IPoseControle* pose) override;

    // Each sets the frames from the unit (see setUpFrames), then draws the
    // body, the shield at "s_grip1" while the unit has its shield, the
    // current weapon at "w_grip1" while it is drawn, and the extra model at
    // "etc_grip1", each part posed through this model's pose face. A
    // tracked unit draws every part inside its hull's tilt; its ordinary
    // draw lets the crawler follow the ground and draw the belts and body.
    void draw(ICommandUnit* unit) override;
    using IVantorObject3D::drawShadowVolumes;
    void drawShadowVolumes(ICommandUnit* unit) override;
    void drawKeepMaterial(ICommandUnit* unit) override;
    // At the weapon's fire frame: while the unit's command is busy the upper
    // body at (motion + fire frame) x 160 over the unit's lower frame +
    // motion x 160, otherwise every node at (motion + fire frame) x 160. The
    // identity without weapon object.
    D3DXMATRIX* getFireMatrix(D3DXMATRIX* out, ICommandUnit* unit, int32_t firePoint, int32_t slot) override;
    float getWhipValue() override;

    // ------------------------------------------------------------ 12-23

    // The owner of every weapon's whip, and the unit a crawler follows.
    virtual void setOwnerUnit(ICommandUnit* unit);
    // A tracked unit's ground, given once when the unit gets its model: the
    // crawler starts following it (a legged unit keeps nothing).
    void setHeightMap(const QZCommonLib::HeightMap* map);
    virtual void updateWhips(float value);
    // Main thread: the held current weapon's blades at the stored place and
    // heading, while the weapon is drawn.
    virtual void drawTranslucent(ICommandUnit* unit);
    // The unit's drawn place and heading, set before each draw.
    virtual void setPosition(float x, float y, float z);
    virtual void setHeading(float radians);
    // "b_main" posed with the given unit pose and the frames of the last draw.
    virtual D3DXMATRIX* getMainMatrix(D3DXMATRIX* out, QZCommonLib::IPoseControle* pose);
    // Of the selected level, 0 to 4.
    int32_t getThrusterCount() override;
    // Thruster index posed as getMainMatrix; the identity past the count.
    D3DXMATRIX* getThrusterMatrix(D3DXMATRIX* out, QZCommonLib::IPoseControle* pose, int32_t index) override;
    // "bp_r" and "bp_l" at their rest; the pose is not used.
    virtual D3DXMATRIX* getBpRightMatrix(D3DXMATRIX* out, QZCommonLib::IPoseControle* pose);
    virtual D3DXMATRIX* getBpLeftMatrix(D3DXMATRIX* out, QZCommonLib::IPoseControle* pose);
    // "w_grip1" posed as the last draw posed it.
    virtual D3DXMATRIX* getWeaponGripMatrix(D3DXMATRIX* out);
    // A copy of the list (one model a level; not owned).
    virtual void setExtraModels(const std::vector<QZCommonLib::IObject3D*>& models);

    // "w_grip1" posed by bodyPose: a weapon's fire matrix within one query.
    D3DXMATRIX* getWeaponGripMatrix(D3DXMATRIX* out, QZCommonLib::IPoseControle* bodyPose);

    // ------------------------------------------------------------ the pose face (draws only)

    // RotationX(weapon pitch) for the current weapon's control node,
    // RotationY(torso yaw) for the body-angle node, each after the unit
    // pose's local matrix when it gives one; none for every other node.
    const D3DXMATRIX* localMatrix(const QZCommonLib::LinkedMesh* node) override;
    // The unit pose's local matrix for the body's root; none for the others.
    const D3DXMATRIX* parentMatrix(const QZCommonLib::LinkedMesh* node) override;

    // The pose face with frames and a unit pose of one call's own.
    class PoseContext : public QZCommonLib::IPoseControle {
    public:
        PoseContext(const VantorObject3D& model, int32_t lowerFrame, int32_t upperFrame,
                    QZCommonLib::IPoseControle* unitPose);
        int32_t frame(const QZCommonLib::LinkedMesh* node) override;
        const D3DXMATRIX* localMatrix(const QZCommonLib::LinkedMesh* node) override;
        const D3DXMATRIX* parentMatrix(const QZCommonLib::LinkedMesh* node) override;

    private:
        const VantorObject3D& model_;
        int32_t lowerFrame_, upperFrame_;
        QZCommonLib::IPoseControle* unitPose_;
        D3DXMATRIX local_;
    };

    // ------------------------------------------------------------ selection

    // Main thread. Under the model's lock when it changes.
    void setDetailMode(int32_t mode);
    int32_t getDetailMode() const { return detailMode_.load(); }
    int32_t getLevelCount() const { return static_cast<int32_t>(bodies_.size()); }

    // -1 for none, else 0-3; the unit's selectWeapon sets it.
    int32_t getCurrentWeaponSlot() const { return currentSlot_.load(); }
    void setCurrentWeaponSlot(int32_t slot) { currentSlot_.store(slot); }
    // While false neither the held weapon nor its blades are drawn.
    bool isWeaponDrawn() const { return weaponDrawn_.load(); }
    void setWeaponDrawn(bool drawn) { weaponDrawn_.store(drawn); }
    // Whether the slot's weapon is held in the hand (else built in).
    bool isHeld(int32_t slot) const { return slot >= 0 && slot < kSlotCount && held_[slot]; }
    // The current slot's weapon in the selected row; null for none.
    IWeapon* getCurrentWeapon() const;

    QZCommonLib::IObject3D* getBodyModel() const;
    QZCommonLib::IObject3D* getShieldModel() const;
    // The node tree of the first or the last body level (null without).
    QZCommonLib::LinkedMesh* getBodyRoot(bool firstLevel) const;
    // The crawler description the tracked kinds are built from: the last
    // body path with ".csv" for its extension.
    const std::string& getCrawlerDescription() const { return crawlerDescription_; }
    // A tracked unit's tracks, built on the selected body; null for a legged unit.
    Crawler* getCrawler() const { return crawler_.get(); }
    const VantorSpec& getSpec() const { return *spec_; }

private:
    enum class DrawKind { posed, shadowVolumes, keepMaterial };

    void buildWeapons(QZCommonLib::OndemandSceneCache& cache, int32_t modelQuality);
    void findNodes(const std::vector<std::string>& bodyPaths);
    // The unit becomes the current pose; with a weapon in the current slot,
    // lower frame = the unit's frame + motion x 160 and upper frame =
    // getUpperMotionFrame + motion x 160 while the command is busy, else 0.
    void setUpFrames(ICommandUnit* unit);
    void drawParts(ICommandUnit* unit, DrawKind kind);
    // A tracked kind's crawler, from the description in the packs; a missing
    // description (or body) leaves the unit legged. The description's errors
    // pass on.
    void attachCrawler(const std::string& description, QZCommonLib::OndemandSceneCache& cache);

    // The entry of a per-level list that the detail mode selects.
    template <class T>
    T selected(const std::vector<T>& list) const;
    size_t selectedRow() const;
    // The node rules of the pose face and of PoseContext. The crawler's
    // wheels, axles and level upper body are the draws' alone (crawler set):
    // a query poses a tracked body as it stands untilted on its tracks.
    const D3DXMATRIX* localMatrixWith(const QZCommonLib::LinkedMesh* node, QZCommonLib::IPoseControle* unitPose,
                                      D3DXMATRIX* scratch, Crawler* crawler) const;
    const D3DXMATRIX* parentMatrixWith(const QZCommonLib::LinkedMesh* node,
                                       QZCommonLib::IPoseControle* unitPose) const;
    // The current pose with the frames of the last draw.
    PoseContext lastDrawnPose(QZCommonLib::IPoseControle* unitPose) const;

    std::atomic<int32_t> currentSlot_{-1};
    std::vector<QZCommonLib::IObject3D*> bodies_;
    std::vector<QZCommonLib::IObject3D*> shields_;
    std::vector<std::array<std::unique_ptr<IWeapon>, kSlotCount>> rows_;
    std::vector<QZCommonLib::IObject3D*> extraModels_;
    bool held_[kSlotCount] = {};
    std::atomic<bool> weaponDrawn_{true};
    D3DXVECTOR3 position_{0, 0, 0};
    float heading_ = 0;
    std::vector<QZCommonLib::LinkedMesh*> mainNodes_;
    std::vector<QZCommonLib::LinkedMesh*> shieldGrips_;
    std::vector<QZCommonLib::LinkedMesh*> weaponGrips_;
    std::vector<QZCommonLib::LinkedMesh*> extraGrips_;
    std::vector<QZCommonLib::LinkedMesh*> controlNodes_[kSlotCount];
    std::vector<QZCommonLib::LinkedMesh*> bodyAngles_;
    std::vector<QZCommonLib::LinkedMesh*> thrusterNodes_[4];
    std::vector<int32_t> thrusterCounts_;
    std::vector<QZCommonLib::LinkedMesh*> bpLeft_;
    std::vector<QZCommonLib::LinkedMesh*> bpRight_;
    // The unit being drawn; the dummy pose (frame 0, no matrices) at first.
    std::atomic<QZCommonLib::IPoseControle*> currentPose_;
    const VantorSpec* spec_;
    std::atomic<int32_t> detailMode_{1};
    std::string crawlerDescription_;
    std::unique_ptr<Crawler> crawler_;
    // The pose face's answer of localMatrix (main thread).
    D3DXMATRIX faceLocal_;
};
