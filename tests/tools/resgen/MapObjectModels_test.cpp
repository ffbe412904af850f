// The map objects' models as resgen makes them: each detail level is coarser
// than the one before, each damage stage of the house more broken; the
// foliage's atlas is keyed. (That every catalogued name loads is a test of
// the sample battlefield.)
#include <commonlib/models/Mesh.h>
#include <tools/resgen/MapObjectArt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace QZCommonLib;

namespace {

size_t triangles(const resgen::ModelNode& node) {
    size_t n = node.mesh ? node.mesh->size() / 3 : 0;
    for (const resgen::ModelNode& child : node.children) n += triangles(child);
    return n;
}

// The highest point of the meshes below the root (each in its parent's frame).
float top(const resgen::ModelNode& node, float parentY = 0.0f) {
    float high = -1e9f;
    if (node.mesh)
        for (const MeshVertex& v : *node.mesh) high = std::max(high, v.position.y + parentY);
    for (const resgen::ModelNode& child : node.children) high = std::max(high, top(child, parentY + node.position.y));
    return high;
}

}  // namespace

TEST(MapObjectModels, EachDetailLevelIsCoarserThanTheOneBefore) {
    using Maker = std::function<resgen::ModelFile(int)>;
    const std::pair<const char*, Maker> kinds[] = {
        {"broadleaf", [](int l) { return resgen::treeModel(resgen::TreeKind::broadleaf, l); }},
        {"conifer", [](int l) { return resgen::treeModel(resgen::TreeKind::conifer, l); }},
        {"birch", [](int l) { return resgen::treeModel(resgen::TreeKind::birch, l); }},
        {"bush", resgen::bushModel},
        {"house", [](int l) { return resgen::houseModel(0, l); }},
        {"ruin", [](int l) { return resgen::houseModel(2, l); }},
        {"fence", resgen::fenceModel},
        {"wall", resgen::wallModel},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        const size_t near = triangles(make(1).root), middle = triangles(make(2).root), far = triangles(make(3).root);
        EXPECT_GT(near, middle);
        EXPECT_GT(middle, far);
        EXPECT_GT(far, 0u);
    }
    // Trees stand a house's height, over a cell.
    EXPECT_GT(top(resgen::treeModel(resgen::TreeKind::conifer, 2).root), 25.0f);
    EXPECT_GT(top(resgen::treeModel(resgen::TreeKind::broadleaf, 2).root), 20.0f);
}

// Lower with every stage: the roof and chimney go, then the walls; the whole
// house fills its two cells, which its collision box is.
TEST(MapObjectModels, EveryDamageStageOfTheHouseStandsLower) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        float before = 1e9f;
        for (int stage = 0; stage < 4; ++stage) {
            const float high = top(resgen::houseModel(stage, level).root);
            EXPECT_LT(high, before - 2.0f) << "stage " << stage;
            before = high;
        }
        float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
        const resgen::ModelFile whole = resgen::houseModel(0, level);
        for (const MeshVertex& v : *whole.root.children.front().mesh) {
            lowX = std::min(lowX, v.position.x), highX = std::max(highX, v.position.x);
            lowZ = std::min(lowZ, v.position.z), highZ = std::max(highZ, v.position.z);
        }
        EXPECT_EQ(lowX, 0.0f);
        EXPECT_EQ(highX, 40.0f);
        EXPECT_EQ(lowZ, 0.0f);
        EXPECT_EQ(highZ, 40.0f);
    }
}

// The cards' texture: the key where no leaf is, leaves and bark elsewhere.
TEST(MapObjectModels, FoliageIsAlphaTestedThroughItsColourKey) {
    const resgen::ModelFile tree = resgen::treeModel(resgen::TreeKind::broadleaf, 1);
    ASSERT_TRUE(tree.materials.front().texture.has_value());
    const TextureRecord& texture = *tree.materials.front().texture;
    EXPECT_TRUE(texture.colourKeyed);
    size_t clear = 0;
    for (const uint32_t texel : texture.argb()) clear += (texel >> 24) == 0;
    const double share = static_cast<double>(clear) / (texture.width * texture.height);
    EXPECT_GT(share, 0.15);
    EXPECT_LT(share, 0.6);
}
