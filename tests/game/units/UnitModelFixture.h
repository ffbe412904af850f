// Unit models over node trees that the test builds: body, shield and weapon
// models written as binary model files into a temporary folder (no sample
// data), the preferences that choose the detail levels, a unit table row with its
// weapon records and a unit double.
#pragma once

#include "tests/support/GameDoubles.h"
#include "tests/support/TempDir.h"

#include <commonlib/models/LinkedMesh.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <game/app/Application.h>
#include <game/app/Preference.h>
#include <game/units/ModelNodes.h>
#include <game/units/VantorObject3D.h>
#include <game/units/UnitTable.h>
#include <tools/resgen/ModelWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace unitmodeltest {

using resgen::ModelNode;

inline ModelNode node(std::string name, D3DXVECTOR3 position, std::vector<ModelNode> children = {}) {
    ModelNode n;
    n.name = std::move(name);
    n.position = position;
    n.children = std::move(children);
    return n;
}

// Drops every node of those names with its subtree.
inline void prune(ModelNode& tree, const std::vector<std::string>& names) {
    auto& c = tree.children;
    c.erase(std::remove_if(c.begin(), c.end(),
                           [&](const ModelNode& n) { return std::find(names.begin(), names.end(), n.name) != names.end(); }),
            c.end());
    for (ModelNode& child : c) prune(child, names);
}

// The test body, without rotations so that a node's rest place is the sum of
// its and its ancestors' positions; the "L_" twin is written at scale 0.5 so
// that a test can tell the levels apart. Lower body: "b_main" with the right
// leg; upper body under "b_body_angl": both arms with "w_grip1" on the right
// and "s_grip1", "etc_grip1" and "HeatRod" on the left, the back nodes, the
// thrusters "mbp", "mbp_1" and "mbp_3", the fire nodes "gun" and "gun_1" to
// "gun_8", and the melee nodes "b_start", "b_goal", "b_mid".
inline ModelNode testBody(float s) {
    std::vector<ModelNode> upper = {
        node("arm_r", {3 * s, 4 * s, 0}, {node("w_grip1", {0, -3 * s, -1 * s})}),
        node("arm_l", {-3 * s, 4 * s, 0},
             {node("s_grip1", {-1 * s, -2 * s, 0}), node("etc_grip1", {0, -3 * s, 0}),
              node("HeatRod", {0, -4 * s, 0})}),
        node("bp_l", {-1 * s, 3 * s, 2 * s}),
        node("bp_r", {1 * s, 3 * s, 2 * s}),
        node("mbp", {-1 * s, 1 * s, 3 * s}),
        node("mbp_1", {1 * s, 1 * s, 3 * s}),
        node("mbp_3", {0, 2 * s, 3 * s}),
        node("b_start", {0, 6 * s, -1 * s}),
        node("b_goal", {0, 7 * s, -1 * s}),
        node("b_mid", {0, 8 * s, -1 * s}),
    };
    upper.push_back(node("gun", {0, 5 * s, -2 * s}));
    for (int k = 1; k <= 8; ++k) upper.push_back(node("gun_" + std::to_string(k), {static_cast<float>(k) * s, 5 * s, -2 * s}));
    return node("body", {0, 0, 0},
                {node("b_main", {0, 10 * s, 0},
                      {node("leg_r", {1 * s, -1 * s, 0}, {node("foot_r", {0, -8 * s, 0})}),
                       node("b_body_angl", {0, 2 * s, 0}, std::move(upper))})});
}

// The attack motions of the unit table (flag, first, last, fire, return),
// which the table's load builds.
inline AttackMotion attackMotion(const std::string& key) {
    if (key == "HAND_FIRE") return {false, 301, 369, 330, 349};
    if (key == "HAND_CC_G" || key == "HAND_CC_S") return {false, 300, 343, 323, 325};
    if (key == "FIX_A") return {true, 501, 569, 530, 550};
    if (key == "FIX_B") return {true, 601, 669, 630, 650};
    if (key == "HAND_WHIP") return {true, 300, 399, 356, 398};
    return {};
}

inline D3DXVECTOR3 translation(const D3DXMATRIX& m) { return {m._41, m._42, m._43}; }

// A model file type whose factory answers no model, as a cache may store.
inline constexpr const char* kNullModelExtension = ".NUL";

class UnitModelTest : public ::testing::Test {
protected:
    static constexpr const char* kBody = "TBODY.GDT";

    void SetUp() override {
        preference = std::make_unique<Preference>(dir.path().string());
        Application::setPreference(preference.get());
        setLevels(1, 2);
        spec.vtId = 12;
        spec.name = "T";
        spec.bodyModel = kBody;
    }
    void TearDown() override { Application::setPreference(nullptr); }

    void setLevels(int battleMode, int quality) {
        preference->setBattleMode(battleMode);
        preference->setVTModelQuarity(quality);
    }
    void writeModel(const std::string& path, ModelNode root) const {
        resgen::ModelFile file;
        file.root = std::move(root);
        dir.write(path, resgen::writeGdt(file));
    }
    // The body and its "L_" twin, without the named nodes.
    void writeBody(const std::vector<std::string>& without = {}) const {
        for (const auto& [prefix, scale] : {std::pair<std::string, float>{"", 1.f}, {"L_", 0.5f}}) {
            ModelNode body = testBody(scale);
            prune(body, without);
            writeModel("Resource/VT/" + prefix + kBody, body);
        }
    }
    // A weapon model and its "L_" twin: a root with the named points.
    void writeWeapon(const std::string& name, const std::vector<ModelNode>& points) const {
        for (const char* prefix : {"", "L_"}) writeModel("Resource/Weapon/" + std::string(prefix) + name, node("weapon", {0, 0, 0}, points));
    }
    // Weapon slot of the row: a record named name with that attack motion
    // and maximum range, firing the muzzle effect.
    WeaponSpec& weapon(int slot, const char* name, const char* attackMotion, float maxRange,
                       const char* muzzleEffect = "MG_FIRE") {
        WeaponSpec& w = weapons[slot];
        w = WeaponSpec{};
        w.name = name;
        w.attackMotion = unitmodeltest::attackMotion(attackMotion);
        w.maxRange = maxRange;
        effects[slot].name = muzzleEffect;
        w.muzzleEffect = &effects[slot];
        spec.weapons[slot] = &w;
        return w;
    }
    std::unique_ptr<VantorObject3D> build() { return std::make_unique<VantorObject3D>(spec, cache); }
    // The error text the constructor throws, or "" when it builds.
    std::string buildError() {
        try {
            build();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
    QZCommonLib::LinkedMesh* bodyNode(const VantorObject3D& model, bool firstLevel, const char* name) const {
        return model.getBodyRoot(firstLevel)->findNode(name);
    }

    TempDir dir;
    std::unique_ptr<Preference> preference;
    QZCommonLib::OndemandSceneCache cache;
    VantorSpec spec{};
    WeaponSpec weapons[3];
    EffectNameHandle effects[3];
    FakeCommandUnit unit;
};

}  // namespace unitmodeltest
