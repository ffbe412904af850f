// The sample units' models as the program meets them: every body, weapon
// and shield with its "L_" twin loaded from the packs through the scene
// cache; every body with the nodes and tracks its kind's row and weapons
// need, from the catalogue and from the sample unit table, which names the
// catalogue's files, nodes and motions; the motions' seams; the joint
// rotations' convention; and the attack frames against the unit table's.
#include "tests/support/OffscreenFramework.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SampleUnitPacks.h"
#include "tests/support/SampleUnitRecords.h"
#include "tests/support/TempDir.h"

#include <commonlib/models/Object3D.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <commonlib/resources/ArcStream.h>
#include <commonlib/resources/PackFileSystem.h>
#include <commonlib/resources/PackWriter.h>
#include <game/units/AttachableWeaponObject3D.h>
#include <game/units/Crawler.h>
#include <game/units/InplantedWeapon.h>
#include <game/units/ModelNodes.h>
#include <game/units/VantorObject3D.h>
#include <tools/resgen/Generators.h>
#include <tools/resgen/UnitModels.h>
#include <tools/resgen/UnitPoses.h>

#include <cp932.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

using namespace QZCommonLib;

namespace {

// Gives each test the sample packs and a cache that loads models from them. Pointers handed out by
// the cache are borrowed, so tests use them only before TearDown empties it.
class SampleUnitModels : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the packs would be built on a framework that failed to start.
        if (HasFatalFailure()) return;
        packs = std::make_unique<SampleUnitPacks>();
    }
    void TearDown() override {
        // The cached models go first, while the packs and the framework are still there. Left to
        // the destructor, the cache would outlive both, because the fixture's members are
        // destroyed after TearDown.
        cache.clear();
        packs.reset();
        OffscreenFramework::TearDown();
    }
    // A missing entry or one of another type is reported here but still comes back as null, so a
    // caller that goes on to use the model must check it.
    Object3D* load(const std::string& path) {
        auto* model = dynamic_cast<Object3D*>(cache.get(path.c_str()));
        EXPECT_NE(model, nullptr) << path;
        return model;
    }

    std::unique_ptr<SampleUnitPacks> packs;
    OndemandSceneCache cache;
};

// Sums the vertices of all nodes that have a mesh, three to a triangle: 36 vertices count as 12.
size_t triangles(LinkedMesh* root) {
    struct Count : INodeFunction {
        void visit(LinkedMesh* node) override {
            if (node->mesh()) total += node->mesh()->vertices().size() / 3;
        }
        size_t total = 0;
    } count;
    root->forEachNode(count);
    return count.total;
}

// Collects the nodes without a mesh in the order of the walk, so comparing two lists also compares
// the order of the nodes, not just the set of names.
std::vector<std::string> nodeNames(LinkedMesh* root) {
    struct Names : INodeFunction {
        void visit(LinkedMesh* node) override {
            if (!node->mesh()) names.push_back(node->name());
        }
        std::vector<std::string> names;
    } names;
    root->forEachNode(names);
    return names.names;
}

// Whether a track holds a key at every animation frame from first to last.
bool keysCover(const KeyTrack* track, int32_t first, int32_t last) {
    // A joint without a track counts as not covered, which makes the expectation fail instead of
    // reading through null.
    if (track == nullptr) return false;
    const std::set<uint32_t> frames(track->frames().begin(), track->frames().end());
    // Both ends are included, and track keys count 160 to an animation frame: for frames 2 to 4
    // the keys 320, 480 and 640 must all be there. Extra keys between them do no harm.
    for (int32_t f = first; f <= last; ++f)
        if (!frames.count(static_cast<uint32_t>(f) * 160)) return false;
    return true;
}

}  // namespace

TEST_F(SampleUnitModels, EveryModelAndItsTwinLoadsThroughTheCacheWithoutDiagnostic) {
    std::vector<std::string> scripts;
    for (const resgen::SampleUnit& unit : resgen::sampleUnits()) scripts.push_back(std::string("Resource\\VT\\") + unit.body);
    for (const resgen::SampleWeaponModel& weapon : resgen::sampleWeaponModels())
        scripts.push_back("Resource\\Weapon\\" + weapon.script);
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        const size_t folder = script.rfind('\\') + 1;
        Object3D* full = load(script);
        Object3D* low = load(script.substr(0, folder) + "L_" + script.substr(folder));
        // Stops before the roots are read, since load returns null after a failed look-up.
        ASSERT_TRUE(full && low);
        EXPECT_NE(full->selectedTexture(), nullptr);
        EXPECT_NE(low->selectedTexture(), nullptr);
        // The twin may drop triangles but no nodes: code that finds a node by name has to find it
        // in either level. The two checks after this one make it lighter, yet not empty.
        EXPECT_EQ(nodeNames(low->root()), nodeNames(full->root()));
        EXPECT_LT(triangles(low->root()), triangles(full->root()));
        EXPECT_GT(triangles(low->root()), 0u);
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

namespace {

// Lets a null pointer compare equal to an empty string, and makes the expectations compare
// characters instead of addresses.
std::string text(const char* pooled) { return pooled ? pooled : ""; }

// The nodes every body has, its lower body and its heat rod, in both levels.
void expectBody(VantorObject3D& model, const resgen::SampleUnit& unit) {
    // The loop below asks for two bodies, so a wrong count ends the helper. A fatal assertion
    // leaves only this function, and the calling test carries on.
    ASSERT_EQ(model.getLevelCount(), 2);
    for (bool first : {true, false}) {
        LinkedMesh* body = model.getBodyRoot(first);
        for (const char* name : {"b_main", "b_body_angl", "w_grip1", "s_grip1", "etc_grip1", "bp_l", "bp_r", "mbp", "mbp_1",
                                 "mbp_2", "mbp_3"})
            EXPECT_NE(body->findNode(name), nullptr) << name;
        // Both lines compare truth values, so they fail in either direction: a tracked body must
        // lack the leg node and a legged one must have it, and a heat rod node may exist only
        // where the catalogue says so.
        EXPECT_EQ(body->findNode("leg_r1") == nullptr, unit.tracked);
        EXPECT_EQ(body->findNode("HeatRod") != nullptr, unit.heatRod);
    }
    EXPECT_EQ(model.getThrusterCount(), 4);
}

// The weapon of slot as its row makes it, in both detail modes: its control
// and fire nodes in the body, the fire points, blades, eject point and whip
// node its shape gives, and the body's joints moving over its attack frames
// and over the walks of its block of frames.
void expectWeapon(VantorObject3D& model, int32_t slot, const WeaponSpec& row, const resgen::SampleWeapon& weapon) {
    SCOPED_TRACE(weapon.name);
    // The slot is chosen before the mode loop because getCurrentWeapon answers for the current
    // slot. Mode 1 is paired with getBodyRoot(true), mode 2 with getBodyRoot(false).
    model.setCurrentWeaponSlot(slot);
    for (int32_t mode : {1, 2}) {
        model.setDetailMode(mode);
        LinkedMesh* body = model.getBodyRoot(mode == 1);
        // A row may leave either name null or empty, which means there is no node to look for.
        for (const char* node : {row.controlNode, row.muzzleNode})
            if (node != nullptr && node[0] != '\0') {
                EXPECT_NE(body->findNode(node), nullptr) << node;
            }
        IWeapon* object = model.getCurrentWeapon();
        ASSERT_NE(object, nullptr);
        // One fire point is the default, and a shape with more replaces it. The last condition
        // must stay last: a weapon of card group 1 with a model of its own ends with 0 fire points
        // and 3 blades whatever its shape gave before, while one without a model keeps its shape's
        // count.
        int32_t firePoints = 1, blades = 0;
        if (weapon.shape == resgen::WeaponShape::beamRifle) firePoints = 5;
        if (weapon.shape == resgen::WeaponShape::cannon) firePoints = 2;
        if (weapon.shape == resgen::WeaponShape::missilePods) firePoints = 6;
        if (weapon.shape == resgen::WeaponShape::beamCannon) firePoints = 3;
        if (weapon.shape == resgen::WeaponShape::heatRod) firePoints = 3;
        if (weapon.cardGroup == 1 && weapon.model) firePoints = 0, blades = 3;
        EXPECT_EQ(object->getFirePointCount(), firePoints);
        // Blades are asked of held weapons only. For a built-in weapon the cast gives null and the
        // count is skipped.
        if (auto* held = dynamic_cast<AttachableWeaponObject3D*>(object)) {
            EXPECT_EQ(held->getBladeNodeCount(), blades);
        }
        const bool ejects = weapon.shape == resgen::WeaponShape::machineGun || weapon.shape == resgen::WeaponShape::beamRifle;
        EXPECT_EQ(object->getCt1Count(), ejects ? 1 : 0);
        auto* builtIn = dynamic_cast<InplantedWeapon*>(object);
        // The class follows from the catalogue: no model file means the weapon is part of the
        // body, and a model file means it must not be an InplantedWeapon.
        EXPECT_EQ(builtIn != nullptr, weapon.model == nullptr);
        if (builtIn != nullptr) {
            EXPECT_EQ(builtIn->getWhipNodeCount(), weapon.shape == resgen::WeaponShape::heatRod ? 1 : 0);
        }
    }
    // All frames here are offsets from row.motion, the start of the weapon's block. With a block
    // at 1000, the walks need every frame from 1002 to 1079 and from 1901 to 1990, the first of
    // them at key 1002 * 160 = 160320.
    const AttackMotion& frames = row.attackMotion;
    for (const char* joint : {"b_body_angl", "arm_r1", "arm_l2"}) {
        const LinkedMesh* node = model.getBodyRoot(false)->findNode(joint);
        EXPECT_TRUE(keysCover(node->rotationTrack(), row.motion + frames.firstFrame, row.motion + frames.lastFrame)) << joint;
        EXPECT_TRUE(keysCover(node->rotationTrack(), row.motion + 2, row.motion + 79)) << joint;
        EXPECT_TRUE(keysCover(node->rotationTrack(), row.motion + 901, row.motion + 990)) << joint;
    }
}

// The VTIDs of the rows of the sample unit table, in its order.
std::vector<int32_t> sampleTableIds() {
    // Reads the table from the sample data folder itself, not from a pack, so the ids do not
    // depend on the generator or the loader.
    std::ifstream in(std::filesystem::path(CORVANTIS_SAMPLE_DATA) / "Resource/Scripts/vt_spec.csv");
    std::vector<int32_t> ids;
    for (std::string line; std::getline(in, line);) {
        const std::string first = line.substr(0, line.find(','));
        // Only rows whose first cell is all digits are units, which passes over headings and blank
        // lines. The empty test is needed because all_of is true for an empty range and stoi would
        // then throw. Taking unsigned char keeps bytes above 127 valid for isdigit.
        if (!first.empty() && std::all_of(first.begin(), first.end(), [](unsigned char c) { return std::isdigit(c); }))
            ids.push_back(std::stoi(first));
    }
    return ids;
}

}  // namespace

TEST_F(SampleUnitModels, EveryBodyHasTheNodesItsRowAndWeaponsNeed) {
    const SampleUnitRecords specs;
    for (size_t kind = 0; kind < specs.size(); ++kind) {
        // Records and catalogue are paired by position, so kind must mean the same unit in both
        // lists. The same holds for slot in the weapon loop below.
        const resgen::SampleUnit& unit = resgen::sampleUnits()[kind];
        SCOPED_TRACE(unit.label);
        std::unique_ptr<VantorObject3D> model;
        ASSERT_NO_THROW(model = std::make_unique<VantorObject3D>(specs[kind], cache));
        expectBody(*model, unit);
        for (size_t slot = 0; slot < unit.weapons.size(); ++slot)
            expectWeapon(*model, static_cast<int32_t>(slot), *specs[kind].weapons[slot], unit.weapons[slot]);
    }
}

// The tracked kinds read their crawler description beside either level's
// body (the same text) and build it on the nodes of each, which are
// numbered alike; the legged kinds have none.
TEST_F(SampleUnitModels, TheTrackedKindsStandOnTheirCrawlersInEitherLevel) {
    const SampleUnitRecords specs;
    for (size_t kind = 0; kind < specs.size(); ++kind) {
        const resgen::SampleUnit& unit = resgen::sampleUnits()[kind];
        SCOPED_TRACE(unit.label);
        for (int quality : {0, 1}) {
            // Set before the model is constructed, so that each pass builds the unit under its own
            // quality value.
            packs->preference->setVTModelQuarity(quality);
            std::unique_ptr<VantorObject3D> model;
            ASSERT_NO_THROW(model = std::make_unique<VantorObject3D>(specs[kind], cache));
            ASSERT_EQ(model->getCrawler() != nullptr, unit.tracked);
            // Leaves only this quality pass. The legged unit is still built under the other value,
            // and the same test after the loop then skips the file comparisons.
            if (!unit.tracked) continue;
            const CrawlerSide& side = model->getCrawler()->side(0);
            EXPECT_EQ(side.roadWheels.size(), static_cast<size_t>(unit.roadWheels));
            EXPECT_EQ(side.slack.size(), 2u);
            // Compares addresses: the links must use the very model the cache holds, not a second
            // load of it. The check for null that follows is needed because two failed look-ups
            // would also be equal.
            EXPECT_EQ(side.links.front().model, cache.get("Resource\\VT\\RITAI_R.GDS"));
            EXPECT_NE(side.links.front().model, nullptr);
        }
        if (!unit.tracked) continue;
        auto description = [](const std::string& name) {
            iarcstream in(name, std::ios::in | std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        const std::string csv = resgen::crawlerDescription(unit);
        EXPECT_EQ(description("Resource\\VT\\L_" + csv), description("Resource\\VT\\" + csv));
        // Records each node's name with its index in walking order. Equal lists mean that an index
        // taken from one level names the same node in the other.
        struct Numbers : INodeFunction {
            void visit(LinkedMesh* node) override { numbers.emplace_back(node->name(), node->index()); }
            std::vector<std::pair<std::string, int32_t>> numbers;
        } full, low;
        load(std::string("Resource\\VT\\") + unit.body)->root()->forEachNode(full);
        load(std::string("Resource\\VT\\L_") + unit.body)->root()->forEachNode(low);
        EXPECT_EQ(low.numbers, full.numbers);
    }
    packs->preference->setVTModelQuarity(1);
}

// The sample unit table and the catalogue the models are written from hold
// the same kinds, and each row names the catalogue's files, nodes, motions
// and weapons; every kind builds its model from its row, with every weapon's
// nodes, fire points or blades and frames in the body.
TEST_F(SampleUnitModels, EveryKindOfTheSampleUnitTableIsTheCataloguesAndBuildsItsModel) {
    std::vector<int32_t> catalogue;
    for (const resgen::SampleUnit& unit : resgen::sampleUnits()) catalogue.push_back(unit.vtId);
    // Compares count, values and order at once, so a row added to one side or moved there fails
    // here.
    EXPECT_EQ(sampleTableIds(), catalogue);

    // Models and table go into one output, so the names in the table are resolved against files
    // written in the same run.
    resgen::ResourceOutput output;
    resgen::generateUnitModels({CORVANTIS_SAMPLE_DATA}, output);
    resgen::generateUnitTable({CORVANTIS_SAMPLE_DATA}, output);
    // The mounted packs are released before new ones are written to their folder. Nothing has been
    // loaded through this test's cache yet, so every model below comes from the new packs.
    PackFileSystem::instance().unmountAll();
    output.write(packs->dir.path());
    PackFileSystem::instance().mount("Resource");
    std::ostringstream log;
    loadVantorSpecs(kVantorSpecFile, log);
    EXPECT_EQ(log.str(), "");
    for (const resgen::SampleUnit& unit : resgen::sampleUnits()) {
        SCOPED_TRACE(unit.label);
        const VantorSpec* spec = findVantorSpec(unit.vtId);
        ASSERT_NE(spec, nullptr) << unit.vtId;
        EXPECT_EQ(text(spec->englishName), unit.label);
        EXPECT_EQ(text(spec->bodyModel), unit.body);
        EXPECT_EQ(text(spec->shieldModel), text(unit.shield));
        // A spec has three weapon slots, and those past the unit's own weapons must be empty: a
        // unit with two weapons has slot 2 checked here.
        for (size_t slot = unit.weapons.size(); slot < 3; ++slot) {
            EXPECT_EQ(spec->weapons[slot], nullptr);
            EXPECT_EQ(spec->weaponModel[slot], nullptr);
        }
        for (size_t slot = 0; slot < unit.weapons.size(); ++slot) {
            const resgen::SampleWeapon& weapon = unit.weapons[slot];
            const WeaponSpec* row = spec->weapons[slot];
            ASSERT_NE(row, nullptr) << slot;
            SCOPED_TRACE(weapon.name);
            // The catalogue holds its names in UTF-8 and the loaded table in code page 932, so the
            // expected text is converted before the bytes are compared.
            EXPECT_EQ(text(row->name), platform::utf8ToCp932(weapon.name));
            EXPECT_EQ(text(spec->weaponModel[slot]), text(weapon.model));
            EXPECT_EQ(text(row->controlNode), text(weapon.controlNode));
            EXPECT_EQ(text(row->muzzleNode), text(weapon.muzzleNode));
            EXPECT_EQ(row->motion, weapon.motion);
            const resgen::AttackFrames& frames = resgen::attackFrames(weapon.attackMotion);
            EXPECT_EQ(row->attackMotion.flag, frames.builtIn);
            EXPECT_EQ(row->attackMotion.firstFrame, frames.first);
            EXPECT_EQ(row->attackMotion.fireFrame, frames.fire);
            EXPECT_EQ(row->cardGroup, weapon.cardGroup);
            EXPECT_EQ(row->maxRange, weapon.maxRange);
            EXPECT_EQ(text(row->muzzleEffect->name), weapon.muzzleEffect);
        }

        std::unique_ptr<VantorObject3D> model;
        ASSERT_NO_THROW(model = std::make_unique<VantorObject3D>(*spec, cache));
        expectBody(*model, unit);
        for (size_t slot = 0; slot < unit.weapons.size(); ++slot)
            expectWeapon(*model, static_cast<int32_t>(slot), *spec->weapons[slot], unit.weapons[slot]);
    }
    // Comes after the loop, when no model built from a spec and no pointer from findVantorSpec is
    // in use any more.
    clearVantorSpecs();
}

TEST_F(SampleUnitModels, TheRaisedArmHoldsTheWeaponForwardAtTheFireFrame) {
    const SampleUnitRecords specs;
    for (size_t kind = 0; kind < specs.size(); ++kind) {
        const resgen::SampleUnit& unit = resgen::sampleUnits()[kind];
        const resgen::SampleWeapon& weapon = unit.weapons[0];
        // The raised arm belongs to this motion alone, so units whose first weapon uses another
        // one are passed over. Building a std::string makes this a comparison of text.
        if (std::string(weapon.attackMotion) != "HAND_FIRE") continue;
        SCOPED_TRACE(unit.label);
        VantorObject3D model(specs[kind], cache);
        const LinkedMesh* grip = model.getBodyRoot(false)->findNode("w_grip1");
        D3DXMATRIX rest, fire;
        // Frame 1 is the standing pose. Times are given in track units, hence the factor of 160,
        // the same as for the keys.
        grip->getWorldMatrix(&rest, 1 * 160);
        grip->getWorldMatrix(&fire, (weapon.motion + resgen::attackFrames(weapon.attackMotion).fire) * 160);
        // The last row of the matrix holds the position: _42 is the height and _43 the depth.
        // Forward is -z, so a hand that moved to the front has the smaller _43.
        EXPECT_GT(fire._42, rest._42 + 2) << "raised";
        EXPECT_LT(fire._43, rest._43 - 1) << "forward (-z)";
    }
}

TEST_F(SampleUnitModels, TheWhipHandPointsTheWhipToTheFrontAtFullReach) {
    // The whip lies along the right hand's -y; at the fire frame of the heat
    // rod (its full reach) that axis points forward and nearly level.
    const SampleUnitRecords specs;
    // Counts the whips met, because the loop would pass without checking anything if no weapon
    // used the motion. The sample units have exactly one.
    int whips = 0;
    for (size_t kind = 0; kind < specs.size(); ++kind) {
        const resgen::SampleUnit& unit = resgen::sampleUnits()[kind];
        for (const resgen::SampleWeapon& weapon : unit.weapons) {
            if (std::string(weapon.attackMotion) != "HAND_WHIP") continue;
            SCOPED_TRACE(unit.label);
            ++whips;
            VantorObject3D model(specs[kind], cache);
            const LinkedMesh* grip = model.getBodyRoot(false)->findNode("w_grip1");
            D3DXMATRIX fire;
            grip->getWorldMatrix(&fire, (weapon.motion + resgen::attackFrames(weapon.attackMotion).fire) * 160);
            // With row vectors the second row is where the local y axis points, so its negative is
            // the hand's -y. It is normalised to make z a cosine: below -0.85 means within about
            // 32 degrees of straight ahead.
            D3DXVECTOR3 along(-fire._21, -fire._22, -fire._23);
            D3DXVec3Normalize(&along, &along);
            EXPECT_LT(along.z, -0.85f) << "forward (-z)";
        }
    }
    EXPECT_EQ(whips, 1);
}

TEST(UnitModels, JointRotationsTurnAsTheMatrixRotations) {
    TempDir dir;
    resgen::ModelFile file;
    file.root.name = "root";
    resgen::ModelNode joint;
    joint.name = "joint";
    joint.position = {1, 2, 3};
    joint.rotation = resgen::jointRotation({{{1, 0, 0}, 0.5f}, {{0, 0, 1}, 0.3f}});
    resgen::ModelNode child;
    child.name = "child";
    child.position = {0, -1, 0};
    joint.children.push_back(child);
    file.root.children.push_back(joint);
    dir.write("j.gdt", resgen::writeGdt(file));
    Object3D model("j.gdt");
    D3DXMATRIX got, x, z, t, c;
    model.root()->findNode("child")->getWorldMatrix(&got, 0);
    D3DXMatrixRotationX(&x, 0.5f);
    D3DXMatrixRotationZ(&z, 0.3f);
    D3DXMatrixTranslation(&t, 1, 2, 3);
    D3DXMatrixTranslation(&c, 0, -1, 0);
    // Row vectors apply the leftmost matrix first: the child's offset, the turn about x, the turn
    // about z, then the joint's position. The child at (0, -1, 0) ends near (1.26, 1.16, 2.52).
    // Swapping the two turns, or turning the other way, gives another place and fails.
    EXPECT_TRUE(matrixNear(got, c * x * z * t, 1e-5f));
}

TEST(UnitPoses, TheLoopsCloseAndTheMotionsEndWhereTheyShould) {
    // Two poses are the same when every hip, knee, shoulder and elbow on both sides, the pelvis
    // height and the waist turn agree to within 1e-4. Other parts of a pose are not looked at.
    auto same = [](const resgen::UnitPose& a, const resgen::UnitPose& b) {
        for (int s = 0; s < 2; ++s)
            if (std::fabs(a.hip[s] - b.hip[s]) > 1e-4f || std::fabs(a.knee[s] - b.knee[s]) > 1e-4f ||
                std::fabs(a.shoulder[s] - b.shoulder[s]) > 1e-4f || std::fabs(a.elbow[s] - b.elbow[s]) > 1e-4f)
                return false;
        return std::fabs(a.pelvisHeight - b.pelvisHeight) < 1e-4f && std::fabs(a.waistYaw - b.waistYaw) < 1e-4f;
    };
    for (const resgen::SampleUnit& unit : resgen::sampleUnits()) {
        SCOPED_TRACE(unit.label);
        for (int32_t block : resgen::unitMotionBlocks(unit)) {
            // Takes frames relative to the block, so the same numbers are checked in each of the
            // unit's blocks.
            auto at = [&](int32_t f) { return resgen::unitPose(unit, block + f); };
            EXPECT_TRUE(same(at(20), at(54))) << "the forward walk's loop meets its stop";
            EXPECT_TRUE(same(at(820), at(854))) << "the backward walk's";
            EXPECT_TRUE(same(at(1), at(2))) << "a walk starts from standing";
            EXPECT_TRUE(same(at(1), at(79))) << "and ends there";
            // Guards the checks around it: a walk that never moved would satisfy all the
            // equalities.
            EXPECT_FALSE(same(at(1), at(36))) << "mid-walk differs";
            EXPECT_TRUE(same(at(1), at(160))) << "the shield block lowers back";
        }
        for (const resgen::SampleWeapon& weapon : unit.weapons) {
            const resgen::AttackFrames& frames = resgen::attackFrames(weapon.attackMotion);
            // The comparison is with the unit's frame 1, not with a frame of the weapon's block,
            // so every attack has to return to the one standing pose. The fire frame must differ
            // from it, or an attack without movement would pass.
            EXPECT_TRUE(same(resgen::unitPose(unit, weapon.motion + frames.last), resgen::unitPose(unit, 1))) << weapon.name;
            EXPECT_FALSE(same(resgen::unitPose(unit, weapon.motion + frames.fire), resgen::unitPose(unit, 1))) << weapon.name;
        }
    }
}

TEST(UnitPoses, TheAttackFramesAreTheUnitTablesAttackMotions) {
    TempDir dir;
    PackFileSystem::instance().unmountAll();
    PackWriter writer('P', 'K', 0);
    // The table has a heading and no units, which is enough here since only the attack motions are
    // read afterwards.
    writer.add(kVantorSpecFile, platform::utf8ToCp932("＃,名称\n"));
    writer.write(dir.path() / "Resource0000.pak");
    PackFileSystem::instance().mount("Resource");
    loadVantorSpecs(kVantorSpecFile);  // builds the attack-motion table
    for (const char* key : {"HAND_FIRE", "HAND_CC_G", "HAND_CC_S", "FIX_A", "FIX_B", "HAND_WHIP"}) {
        SCOPED_TRACE(key);
        const AttackMotion table = findAttackMotion(key);
        const resgen::AttackFrames& frames = resgen::attackFrames(key);
        EXPECT_EQ(table.flag, frames.builtIn);
        EXPECT_EQ(table.firstFrame, frames.first);
        EXPECT_EQ(table.lastFrame, frames.last);
        EXPECT_EQ(table.fireFrame, frames.fire);
        EXPECT_EQ(table.returnFrame, frames.back);
    }
    // This test has no fixture, so it clears the loaded table and the mounts itself. Both are
    // global and would carry over into the next test.
    clearVantorSpecs();
    PackFileSystem::instance().unmountAll();
}
