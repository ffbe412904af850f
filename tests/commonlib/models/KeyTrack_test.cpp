// The key look-up of the node tracks (no interpolation: a request between two
// keys shows a neighbouring key), visibility, and hit tests through a pose.
#include <commonlib/models/IPoseControle.h>
#include <commonlib/models/KeyTrack.h>
#include <commonlib/models/LinkedMesh.h>
#include <tools/resgen/ModelWriter.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace QZCommonLib;

namespace {

KeyTrack positions(std::vector<uint32_t> frames) {
    std::vector<KeyTrack::Value> values;
    for (uint32_t f : frames) values.push_back({static_cast<float>(f), 0, 0, 0});
    return KeyTrack(std::move(frames), std::move(values));
}

}  // namespace

TEST(KeyTracks, LookUpPicksANeighbouringKeyAndNeverTheLast) {
    const KeyTrack track = positions({160, 320, 480});
    const std::pair<int32_t, size_t> cases[] = {
        {0, 0}, {1, 0}, {160, 0}, {200, 0}, {320, 1}, {400, 1}, {480, 1}, {10000, 1},
    };
    for (const auto& [frame, key] : cases) EXPECT_EQ(track.findKey(frame), key) << frame;
    EXPECT_EQ(track.findKey(0), track.findKey(1)) << "frame 0 counts as 1";
    EXPECT_EQ(track.positionAt(400).x, 320.0f);
}

TEST(KeyTracks, OneKeyAnswersEveryRequest) {
    const KeyTrack track = positions({640});
    for (int32_t frame : {0, 1, 639, 640, 641, 1 << 30}) EXPECT_EQ(track.findKey(frame), 0u) << frame;
}

TEST(KeyTracks, AWalkCycleShowsEachKeyAtItsFrame) {
    // Keys every 640 units with the last one doubled, as resgen writes them:
    // each key frame shows its own key, frames between show a neighbour.
    std::vector<uint32_t> frames;
    for (uint32_t f = 0; f <= 5120; f += 640) frames.push_back(f);
    frames.push_back(5120);
    const KeyTrack track = positions(frames);
    for (uint32_t f = 640; f <= 5120; f += 640) EXPECT_EQ(track.positionAt(static_cast<int32_t>(f)).x, f) << f;
    EXPECT_EQ(track.positionAt(0).x, 0.0f);
    const float between = track.positionAt(1000).x;
    EXPECT_TRUE(between == 640.0f || between == 1280.0f) << between;
}

TEST(KeyTracks, VisibilityReadsItsKindsAndDropsEmptyTracks) {
    auto read = [](const std::string& bytes) {
        std::istringstream in(bytes);
        ModelReader reader(in, bytes.size(), "short");
        return VisibilityTrack::read(reader);
    };
    EXPECT_EQ(read("X"), nullptr);
    EXPECT_EQ(read(std::string("V\0\0\0\0", 5)), nullptr);
    resgen::ByteWriter out;
    out.u8('T');  // 20 extra bytes a key
    out.u32(2);
    out.u32(160);
    out.f32(0.4f);
    out.text(std::string(20, '\x7F'));
    out.u32(320);
    out.f32(0.6f);
    out.text(std::string(20, '\x7F'));
    const auto track = read(out.take());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->frames(), (std::vector<uint32_t>{160, 320}));
    EXPECT_FALSE(track->isVisible(160));
    EXPECT_EQ(track->visibleBits(), (std::vector<bool>{false, true}));
}

TEST(NodeTrees, HitTestFollowsThePose) {
    // A root with a child "arm" at (5, 0, 0) carrying a unit box mesh.
    resgen::ByteWriter out;
    out.u32(1);
    out.text(std::string("root\0", 5));
    out.u8('N');
    out.u32(1);
    out.text(std::string("joint\0", 6));
    out.u8('B');
    out.vec3({5, 0, 0});
    out.quaternion({1, 0, 0, 0});
    out.u8('N');
    out.u32(0);
    out.text(std::string("arm\0", 4));
    out.u8('T');
    out.u32(1);
    for (const D3DXVECTOR3& p : {D3DXVECTOR3(4, -1, -1), D3DXVECTOR3(6, 1, -1), D3DXVECTOR3(6, 1, 1)}) {
        out.vec3({0, 1, 0});
        out.vec3({0, 0, 0});
        out.vec3(p);
    }
    out.text("EEE");
    std::istringstream in(out.bytes());
    ModelReader reader(in, out.bytes().size(), "Illegal Node stream");
    LinkedMesh root(reader, 4);
    ASSERT_EQ(root.numberNodes(), 3);
    EXPECT_EQ(root.findNode("ARM")->index(), 2);

    struct Pose : IPoseControle {
        int32_t frame(const LinkedMesh*) override { return 0; }
        const D3DXMATRIX* localMatrix(const LinkedMesh*) override { return nullptr; }
        const D3DXMATRIX* parentMatrix(const LinkedMesh* node) override {
            return node->name() == "joint" && lift ? &up : nullptr;
        }
        bool lift = false;
        D3DXMATRIX up;
    } pose;
    D3DXMatrixTranslation(&pose.up, 0, 10, 0);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The file holds the mesh in model space (x 4..6); it is drawn in the
    // joint's frame, which the pose can move.
    auto shoot = [&](float y) {
        Segment segment{{0, 0, 20}, {5, y, -10}};
        return root.hitTest(&segment, identity, &pose);
    };
    EXPECT_NEAR(root.findNode("arm")->mesh()->vertices()[0].position.x, -1.0f, 1e-5f);
    EXPECT_TRUE(shoot(0));
    EXPECT_FALSE(shoot(5));
    pose.lift = true;
    EXPECT_FALSE(shoot(0));
    EXPECT_TRUE(shoot(10));
}
