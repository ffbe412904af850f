// The crawler over track bodies built in the test: the description read from
// packed entries (its statements, comments, slack runs and every error), the
// stone grid, the wheel spin and link phase, and the belt over a comb of
// ridges sharp enough to stretch it past its sub-step room.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/MathsMatchers.h"

#include <commonlib/field/HeightMap.h>
#include <commonlib/resources/ArcStream.h>
#include <commonlib/resources/PackFileSystem.h>
#include <game/3DEffect/EffectRandom.h>
#include <game/units/Crawler.h>
#include <tools/resgen/ResourceOutput.h>

#include <cp932.h>

#include <cmath>

using namespace unitmodeltest;

namespace {

constexpr const char* kDescription = "Resource\\VT\\TRACKS.csv";

std::string cp932(const char* utf8) { return platform::utf8ToCp932(utf8); }

std::string namingError(const std::string& node) {
    return cp932("■ノード命名規約に違反しました■\n") + node + cp932("\nがありません。");
}

// A track body: n road wheels a side spaced `spacing` apart along z, each
// `radius` over the ground with its axle `arm` ahead of it, a drive wheel
// over the front one, and the belt's points under every road wheel (rear
// first) and over the drive wheel ("ritai_00" to "ritai_<n>"). The sides lie
// at x = -2 (right) and +2. "tenrin_<n>_r" and "_l" come without axles.
ModelNode trackBody(int roadWheels, float spacing, float radius, float arm) {
    std::vector<ModelNode> gear;
    auto name = [](const char* prefix, int k, const char* side) {
        return prefix + std::string(k < 10 ? "0" : "") + std::to_string(k) + side;
    };
    auto wheelZ = [&](int k) { return (static_cast<float>(k) - static_cast<float>(roadWheels - 1) / 2) * spacing; };
    for (const auto& [side, x] : {std::pair<const char*, float>{"_r", -2.f}, {"_l", 2.f}}) {
        for (int k = 0; k < roadWheels; ++k) {
            const std::string wheel = name("tenrin_", k, side);
            gear.push_back(node(wheel + "_jiku", {x, radius, wheelZ(k) - arm}, {node(wheel, {0, 0, arm})}));
        }
        gear.push_back(node(name("tenrin_", roadWheels, side), {x, radius, 0}));
        gear.push_back(node(name("kudourin_", 0, side), {x, radius + 1, wheelZ(0)}));
        for (int k = 0; k < roadWheels; ++k) gear.push_back(node(name("ritai_", k, side), {x, 0, wheelZ(roadWheels - 1 - k)}));
        gear.push_back(node(name("ritai_", roadWheels, side), {x, radius + 2, wheelZ(0)}));
    }
    return node("body", {0, 0, 0}, {node("b_main", {0, 3, 0}, {node("b_body_angl", {0, 1, 0})}), node("gear", {0, 0, 0}, gear)});
}

// The description of trackBody(n): link models "LINK", the wheels, link
// length 0.5 and the belt round them.
std::string trackDescription(int roadWheels, float radius) {
    std::string text = "ritaiFileNameR , LINK\nritaiFileNameL , LINK\ntenrin , " + std::to_string(roadWheels);
    for (int k = 0; k < roadWheels; ++k) text += " , " + std::to_string(radius);
    text += "\nkudourin , 1 , 0.5\nritaiLength , 0.5\n";
    for (int k = 0; k < roadWheels; ++k)
        text += "ritai_" + std::string(k < 10 ? "0" : "") + std::to_string(k) + " , tenrin_" +
                std::string(roadWheels - 1 - k < 10 ? "0" : "") + std::to_string(roadWheels - 1 - k) + "\n";
    return text + "ritai_" + std::string(roadWheels < 10 ? "0" : "") + std::to_string(roadWheels) + " , kudourin_00\n";
}

class CrawlerTest : public UnitModelTest {
protected:
    void SetUp() override {
        UnitModelTest::SetUp();
        writeModel("Resource/VT/LINK.GDT", node("link", {0, 0, 0}));
        dir.write("Resource/VT/LINK.GDS", resgen::writeGds("LINK.GDT", {}));
        useBody(trackBody(3, 2, 1, 1));
    }
    void TearDown() override {
        crawler.reset();
        QZCommonLib::PackFileSystem::instance().unmountAll();
        UnitModelTest::TearDown();
    }
    void useBody(const ModelNode& tree) {
        cache.clear();
        writeModel("Resource/VT/TRACKS.GDT", tree);
        body = cache.get("Resource\\VT\\TRACKS.GDT");
        ASSERT_NE(body, nullptr);
    }
    // The description packed (cp932, CRLF) as the program finds it, then
    // read from the pack.
    void build(const std::string& utf8) {
        crawler.reset();
        resgen::ResourceOutput output;
        output.packed(0, kDescription, resgen::dataText(utf8, true));
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().unmountAll();
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        QZCommonLib::iarcstream in(kDescription, std::ios::in | std::ios::binary);
        ASSERT_TRUE(in);
        crawler = std::make_unique<Crawler>(body, cache, in, kDescription);
    }
    std::string error(const std::string& utf8) {
        try {
            build(utf8);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
    // Every node query the body's draw makes, in its order.
    void poseBody() {
        D3DXMATRIX m;
        for (int32_t index = 0; index < 64; ++index) crawler->getNodeMatrix(&m, index);
    }

    QZCommonLib::IObject3D* body = nullptr;
    std::unique_ptr<Crawler> crawler;
};

// Ground of that cell size whose height varies along z only.
void shape(QZCommonLib::HeightMap& ground, float cellSize, float (*height)(float z)) {
    ground.setCellSize(cellSize);
    for (int j = 0; j < ground.verticesPerSide(); ++j)
        for (int i = 0; i < ground.verticesPerSide(); ++i) {
            D3DXVECTOR3& v = ground.vertex(i, j);
            v.y = height(v.z);
        }
    ground.computeNormals();
}

// The walk's path line of a side: the points moved in y and z only.
std::vector<D3DXVECTOR3> beltLine(const CrawlerSide& side) {
    std::vector<D3DXVECTOR3> line;
    for (const CrawlerPathPoint& p : side.path) line.push_back({p.rest.x, p.rest.y + p.follows->y, p.rest.z + p.follows->z});
    return line;
}

float distanceToLine(const D3DXVECTOR3& point, const std::vector<D3DXVECTOR3>& line) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const D3DXVECTOR3 run = line[i + 1] - line[i], to = point - line[i];
        const float length2 = D3DXVec3Dot(&run, &run);
        const float t = length2 > 0 ? std::clamp(D3DXVec3Dot(&to, &run) / length2, 0.f, 1.f) : 0.f;
        const D3DXVECTOR3 off = to - run * t;
        best = std::min(best, D3DXVec3Length(&off));
    }
    return best;
}

}  // namespace

// ---------------------------------------------------------------- the description

TEST_F(CrawlerTest, TheDescriptionsErrorsNameTheirCause) {
    const std::string base = trackDescription(3, 1);
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"a wheel beyond the body's", base + "kudourin , 2 , 0.5 , 0.5\n", namingError("kudourin_01_r")},
        {"a road wheel without axle", base + "tenrin , 4 , 1 , 1 , 1 , 1\n", namingError("tenrin_03_r_jiku")},
        {"a kind the body has none of", base + "sijirin , 1 , 0.2\n", namingError("sijirin_00_r")},
        {"a path point the body lacks", base + "ritai_09 , tenrin_00\n", namingError("ritai_09_r")},
        {"no left link model", "ritaiFileNameR , LINK\n" + base.substr(base.find("tenrin")),
         cp932("履帯のGDSファイル名をCSVに記述してください。")},
        {"a malformed number", base + "ritaiLength , long\n", cp932("数詞を期待したが裏切られた")},
        {"a count that is no number", "tenrin , x\n", cp932("数詞を期待したが裏切られた")},
        {"a link length of 0", base + "# shorter\nritaiLength , 0\n",
         std::string(kDescription) + " line 11: ritaiLength must be greater than 0"},
        {"a negative link length", "ritaiLength , -0.5\n" + base,
         std::string(kDescription) + " line 1: ritaiLength must be greater than 0"},
        {"no link length", base.substr(0, base.find("ritaiLength")) + base.substr(base.find("ritai_00")),
         std::string(kDescription) + ": ritaiLength must be given, greater than 0"},
        {"a link far too short", base + "ritaiLength , 0.0001\n", std::string(kDescription) + ": ritaiLength is too short for the belt"},
        {"a stone grid too fine", base + "stoneGrid , 101\n", std::string(kDescription) + " line 10: stoneGrid must be 100 or less"},
        {"a path point on a wheel not listed", base + "ritai_00 , tenrin_07\n",
         std::string(kDescription) + " line 10: tenrin_07 names a wheel the description has not listed"},
    };
    for (const Case& c : cases) EXPECT_EQ(error(c.text), c.error) << c.what;
}

TEST_F(CrawlerTest, StatementsCommentsAndSlackRunsBuildTheBelt) {
    build("# a comment line\n"
          "ritaiFileNameR , LINK   # the right links\n"
          "ritaiFileNameL , LINK\n"
          "tenrin , 3 , 1.5 , 1.25 , 1\n"
          "kudourin , 1 , 0.5\n"
          "ritaiLength , 0.5\n"
          "ritaiThick , 0.25\n"
          "stoneSize , 0.3\n"
          "unknown , 12\n"
          "ritai_00 , tenrin_02\n"
          "ritai_01 , tenrin_00 , 0\n"     // a sag of 0 slackens nothing
          "ritai_02 , kudourin_00 , 0.4\n"  // the run from ritai_01 slackens
          "ritai_03 , 7\n");                // no prefix: the road wheel of the last match (0)
    EXPECT_FLOAT_EQ(crawler->beltThickness(), 0.25f);
    EXPECT_FLOAT_EQ(crawler->stoneSize(), 0.3f);
    for (int s = 0; s < 2; ++s) {
        const CrawlerSide& side = crawler->side(s);
        ASSERT_EQ(side.roadWheels.size(), 3u);
        EXPECT_FLOAT_EQ(side.roadWheels[0].radius, 1.5f);
        EXPECT_FLOAT_EQ(side.roadWheels[2].radius, 1.f);
        EXPECT_EQ(side.driveWheels.size(), 1u);
        ASSERT_EQ(side.slack.size(), 1u);
        EXPECT_FLOAT_EQ(side.slack[0]->sag, 0.4f);
        // 4 points, 5 inner points of the slack run, the closing copy.
        ASSERT_EQ(side.path.size(), 10u);
        const float x = s == 0 ? -2.f : 2.f;
        EXPECT_TRUE(vectorNear(side.path[0].rest, {x, 0, 2}));
        EXPECT_EQ(side.path[0].follows, &side.roadWheels[2].displacement);
        EXPECT_EQ(side.path[1].follows, &side.roadWheels[0].displacement);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(side.path[2 + k].follows, &side.slack[0]->innerOffset[k]);
            EXPECT_TRUE(vectorNear(side.path[2 + k].rest, side.path[1].rest + (side.path[7].rest - side.path[1].rest) * ((k + 1) / 6.f)));
        }
        EXPECT_EQ(side.path[7].follows, &side.driveWheels[0].displacement);
        EXPECT_EQ(side.path[8].follows, &side.roadWheels[0].displacement);
        EXPECT_TRUE(vectorNear(side.path[9].rest, side.path[0].rest));
        // Links: the closed belt's length / 0.5 + 5; four sub-steps each.
        float length = 0;
        for (size_t i = 1; i < side.path.size(); ++i) {
            const D3DXVECTOR3 run = side.path[i].rest - side.path[i - 1].rest;
            length += D3DXVec3Length(&run);
        }
        EXPECT_EQ(side.links.size(), static_cast<size_t>(length / 0.5f + 5));
        EXPECT_EQ(side.subSteps.size(), side.links.size() * 4);
        EXPECT_FLOAT_EQ(side.referenceLength, length);
        EXPECT_EQ(side.links[0].model, cache.get("Resource\\VT\\LINK.GDS"));
    }
}

TEST_F(CrawlerTest, APathOfTwoPointsIsNotClosed) {
    build("ritaiFileNameR , LINK\nritaiFileNameL , LINK\ntenrin , 2 , 1 , 1\nritaiLength , 0.5\n"
          "ritai_00 , tenrin_01\nritai_01 , tenrin_00\n");
    EXPECT_EQ(crawler->side(0).path.size(), 2u);
    EXPECT_EQ(crawler->side(0).links.size(), static_cast<size_t>(2 / 0.5f + 5));
}

TEST_F(CrawlerTest, AStoneGridOfZeroOrLessHasTenCellsASide) {
    for (const char* grid : {"0", "-3", "4"}) {
        build(trackDescription(3, 1) + "stoneGrid , " + grid + "\n");
        QZCommonLib::HeightMap ground(2, 4);
        crawler->init(&ground);
        EXPECT_EQ(crawler->stoneGrid(), std::string(grid) == "4" ? 4 : 10) << grid;
    }
}

// ---------------------------------------------------------------- the parts that move

TEST_F(CrawlerTest, AStoneLiesWhereTheTruncatedCoordinateFallsInItsCell) {
    // Two cells a side of 50; in the cell (0, 0) the lift falls with the
    // distance from (25, 25): 0.8 below 12.5, 0.6 below 16.7.
    build(trackDescription(3, 1) + "stoneGrid , 2\nstoneSize , 1\n");
    QZCommonLib::HeightMap ground(2, 4);
    for (uint32_t seed = 1; crawler->stoneLift(25, 25) == 0; ++seed) {
        ASSERT_LT(seed, 100u);
        seedEffectRandom(seed);
        crawler->init(&ground);
    }
    EXPECT_FLOAT_EQ(crawler->stoneLift(25, 25), 1.0f);
    EXPECT_FLOAT_EQ(crawler->stoneLift(-37.5f, 25), 0.8f);  // a = |int(-37.5) mod 100| = 37, 12 off
    EXPECT_FLOAT_EQ(crawler->stoneLift(37.9f, 25), 0.8f);
    EXPECT_FLOAT_EQ(crawler->stoneLift(-38.5f, -25), 0.6f);  // 38: 13 off
    EXPECT_FLOAT_EQ(crawler->stoneLift(-137.5f, 125.2f), 0.8f);
}

TEST_F(CrawlerTest, TheWheelsSpinAndTheLinksAdvanceWithTheMotion) {
    build(trackDescription(3, 1));
    QZCommonLib::HeightMap ground(2, 4);
    crawler->init(&ground);
    CrawlerSide& side = crawler->side(0);
    D3DXMATRIX spin;
    struct Spin {
        float angle, speed;
        int32_t direction;
        float after;
    };
    const Spin spins[] = {{10, 0.5f, 1, 7.5f}, {10, 3, 1, 5}, {2, 1, 1, 360}, {358, 1, -1, 0}, {20, 1, 0, 20}};
    const int32_t rightWheel = modelRoot(body)->findNode("tenrin_01_r")->index();
    for (const Spin& s : spins) {
        side.spinAngle = s.angle;
        side.speed = s.speed;
        side.direction = s.direction;
        ASSERT_TRUE(crawler->getNodeMatrix(&spin, rightWheel));
        EXPECT_FLOAT_EQ(side.spinAngle, s.after) << s.angle;
        D3DXMATRIX expected;
        EXPECT_TRUE(matrixNear(spin, *D3DXMatrixRotationX(&expected, s.after * 0.017453292f)));
    }
    struct Phase {
        float phase, speed;
        int32_t direction;
        float after;
    };
    const Phase phases[] = {{0.5f, 0.8f, -1, 0.01f}, {0.5f, 0.8f, 0, 0.5f}, {0.5f, 0.2f, 1, 0.3f},
                            {0.3f, 0.295f, 1, 0.99f}, {0.5f, 0.3f, -1, 0.8f}};
    for (const Phase& p : phases) {
        side.phase = p.phase;
        side.speed = p.speed;
        side.direction = p.direction;
        crawler->placeLinks(0);
        EXPECT_FLOAT_EQ(side.phase, p.after) << p.phase << " at " << p.speed;
    }
}

TEST_F(CrawlerTest, TheBeltOverACombOfRidgesStaysOnItsTrack) {
    // Seven wheels that reach 3 down on long arms, over ridges 5 high under
    // every other one (a cell wide, with flats under the others, where the
    // hull finds level ground): the belt zigzags far past the room of its
    // sub-steps.
    useBody(trackBody(7, 1, 3, 4));
    build(trackDescription(7, 3));
    QZCommonLib::HeightMap ground(2, 32);
    shape(ground, 0.25f, [](float z) { return static_cast<int>(std::floor(z + 0.5f)) % 2 != 0 ? 5.f : 0.f; });
    crawler->init(&ground);
    unit.drawnPosition = {0, 0, 0};
    crawler->setOwnerUnit(&unit);

    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        crawler->updateTerrain();
        poseBody();
        for (int s = 0; s < 2; ++s) crawler->placeLinks(s);
    }
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1) << diagnostics;
    for (int s = 0; s < 2; ++s) {
        const CrawlerSide& side = crawler->side(s);
        EXPECT_EQ(static_cast<size_t>(crawler->subStepsWritten(s)), side.subSteps.size());
        const std::vector<D3DXVECTOR3> line = beltLine(side);
        for (const CrawlerLink& link : side.links) {
            ASSERT_NE(link.position.x, 0) << "every link is placed";
            EXPECT_FLOAT_EQ(link.position.x, s == 0 ? -2.f : 2.f);
            EXPECT_LT(distanceToLine(link.position, line), crawler->linkLength() / 2);
        }
    }
}

TEST_F(CrawlerTest, ALiftIsClampedToTheWheelsReachAndTwoWheelsFollowNoGround) {
    // Wheels that reach 2 down, the front one over a block 3 high, the rear
    // one over a pit 3 deep; the middle one gives the hull its level.
    useBody(trackBody(3, 2, 2, 1));
    build(trackDescription(3, 2));
    QZCommonLib::HeightMap ground(2, 16);
    shape(ground, 0.5f, [](float z) { return z < -1.25f ? 3.f : z > 1.25f ? -3.f : 0.f; });
    crawler->init(&ground);
    crawler->setOwnerUnit(&unit);
    // The crawler follows where the unit is drawn, not where its logic is.
    unit.logicPosition() = {0, 0, 6};
    crawler->updateTerrain();
    for (int s = 0; s < 2; ++s) {
        const std::deque<CrawlerWheel>& wheels = crawler->side(s).roadWheels;
        EXPECT_FLOAT_EQ(wheels[0].lift, 2);
        EXPECT_NEAR(wheels[1].lift, 0, 1e-5f);
        EXPECT_FLOAT_EQ(wheels[2].lift, -2);
    }
    // Driven forward (-z) by 0.25: both sides roll forward that far.
    unit.drawnPosition = {0, 0, -0.25f};
    crawler->updateTerrain();
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(crawler->side(s).direction, 1);
        EXPECT_FLOAT_EQ(crawler->side(s).speed, 0.25f);
    }

    useBody(trackBody(2, 2, 2, 1));
    build(trackDescription(2, 2));
    crawler->init(&ground);
    crawler->setOwnerUnit(&unit);
    unit.drawnPosition = {0, 0, -1};
    crawler->updateTerrain();
    EXPECT_EQ(crawler->side(0).roadWheels[0].lift, 0);
    EXPECT_EQ(crawler->tiltAngle(), 0);
    EXPECT_EQ(crawler->side(0).speed, 0);
}
