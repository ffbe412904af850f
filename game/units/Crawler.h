// The tracks of a tracked unit: on each side road wheels on swinging axles,
// drive and idler wheels and return rollers, and a belt of links laid round
// them, over a body model whose hull tilts with the ground while its upper
// body stays level. Built from the crawler description that sits beside the
// body model ("Resource\VT\<body>.csv", from the packs).
//
// The description is text, one statement a line ("#" starts a comment):
//   ritaiFileNameR , name   ritaiFileNameL , name   the link models
//                                        "Resource\VT\<name>.GDS"
//   tenrin , n , r0 , ... , r(n-1)       road wheels per side and their radii
//   kudourin , n , ...   sijirin , n , ...   drive/idler wheels, return rollers
//   ritaiLength , f   ritaiThick , f     link length (above 0), belt thickness
//   stoneGrid , i   stoneSize , f        stone cells per side (10 when 0 or
//                                        less, at most 100), a stone's height
//   ritai_NN , tenrin_KK [, sag]         a belt path point following that
//                                        wheel (kudourin_KK, sijirin_KK too);
//                                        a sag lets the run up to it slacken
// Body nodes, suffix "_r" right and "_l" left, indices two digits from 00:
// "tenrin_KK_r" with its axle "tenrin_KK_r_jiku", "kudourin_KK_r",
// "sijirin_KK_r", "ritai_NN_r", and "b_body_angl", the upper body's root.
//
// Threads: everything runs on the main thread inside the unit's draw. The
// terrain update reads the owner's drawn position and heading (the pair the
// snapshot copies for drawing), never the logic thread's.
//
// Frame rate: the wheel spin advances at every wheel-node query and the link
// phase and slack at every draw, by the unit's motion since the last draw:
// both turn faster at higher frame rates.
#pragma once

#include <d3dx9math.h>

#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {
class HeightMap;
class IObject3D;
class IPoseControle;
class OndemandSceneCache;
}  // namespace QZCommonLib
class ICommandUnit;

struct CrawlerWheel {
    float radius = 0;
    float lift = 0;  // vertical offset over the ground, within +-radius
    D3DXMATRIX rest;  // the node's model matrix at key frame 0
    D3DXVECTOR3 displacement{0, 0, 0};  // how far the axle swing moved the centre
};

struct CrawlerPathPoint {
    const D3DXVECTOR3* follows;  // a wheel's displacement or a slack point's offset
    D3DXVECTOR3 rest;
};

// The run up to a path point with a sag: five inner points between its ends.
struct CrawlerSlackSegment {
    static constexpr int kInner = 5;
    D3DXVECTOR3 startRest;
    const D3DXVECTOR3* startDisplacement;
    D3DXVECTOR3 endRest;
    const D3DXVECTOR3* endDisplacement;
    D3DXVECTOR3 innerOffset[kInner];
    D3DXVECTOR3 innerRest[kInner];
    float sag;
    float jiggle = 0;
};

struct CrawlerLink {
    QZCommonLib::IObject3D* model;  // the side's link model (the scene cache's)
    D3DXVECTOR3 position{0, 0, 0};  // (0, 0, 0): not placed, not drawn
    float angle = 0;                // about x
};

struct CrawlerSide {
    // In file order. Deques: path points and the node table point at wheels.
    std::deque<CrawlerWheel> roadWheels, driveWheels, returnRollers;
    D3DXVECTOR3 lastPosition{0, 0, 0};  // of the side's reference point
    float phase = 0;      // of the links between sub-steps, 0.01 to 0.99
    float speed = 0;      // world units since the last update
    int32_t direction = 0;  // +1 forward, -1 backward, 0 still
    float restLength = 0;
    float spinAngle = 0;  // degrees, of every wheel of the side
    float referenceLength = 0;  // the belt length the slack measures against
    std::string linkModelName;
    std::vector<CrawlerLink> links;
    std::vector<CrawlerPathPoint> path;  // closed: the last point repeats the first
    std::vector<D3DXVECTOR3> subSteps;   // links x 4 entries
    std::vector<std::unique_ptr<CrawlerSlackSegment>> slack;
};

class Crawler {
public:
    static constexpr int kSubStepsPerLink = 4;
    // Beyond this a description is refused: its belt would need more links.
    static constexpr int kMaxLinksPerSide = 4096;

    // Parses the description (name: for the error texts) and builds the
    // wheels, path and links on the body's nodes. Throws std::runtime_error
    // (cp932): "■ノード命名規約に違反しました■\n<node>\nがありません。" for a
    // wheel, axle or path node the body lacks; "履帯のGDSファイル名をCSVに記述
    // してください。" for a side without link model name; the scanner's
    // error for a malformed number; "<name> line <n>: ..." for a link length
    // of 0 or less, a stone grid above 100 and a path point naming a wheel
    // not read; "<name>: ..." when the link length is missing or too short
    // for the belt. The body and the cache outlive the crawler.
    Crawler(QZCommonLib::IObject3D* body, QZCommonLib::OndemandSceneCache& cache, std::istream& description,
            const std::string& name);
    ~Crawler();
    Crawler(const Crawler&) = delete;
    Crawler& operator=(const Crawler&) = delete;

    // Once, when the unit gets its model: the ground it follows, and the
    // stones (each cell a stone when an effect draw is even).
    void init(const QZCommonLib::HeightMap* map);
    // Re-pointed at the other detail level's body (numbered alike).
    void setBody(QZCommonLib::IObject3D* body) { body_ = body; }
    // The unit whose drawn position and heading the tracks follow.
    void setOwnerUnit(ICommandUnit* unit) { owner_ = unit; }

    // The terrain update, then inside the hull's placement each side's
    // slack, link placement and links, then the body, posed by pose.
    void draw(QZCommonLib::IPoseControle* pose);

    // ------------------------------------------------------------ the steps of a draw

    // Tilt, wheel lifts and motion from the ground under the owner; nothing
    // without ground or owner, or with two road wheels or fewer a side.
    void updateTerrain();
    // The side's slack, then its links along the path.
    void placeLinks(int side);
    // The hull's place within the unit's: the body offset, then the tilt.
    D3DXMATRIX placement() const;

    // ------------------------------------------------------------ the pose face

    // The axle swing of a road-wheel axle, or the spin of a wheel (which
    // advances the side's spin); false for other nodes and without ground.
    bool getNodeMatrix(D3DXMATRIX* out, int32_t nodeIndex);
    // For the body-angle node: the torso yaw over the heading, undoing the
    // tilt, so that the upper body stays level; false for other nodes.
    bool getBodyAngleMatrix(D3DXMATRIX* out, int32_t nodeIndex, float yaw) const;

    // ------------------------------------------------------------ state

    const CrawlerSide& side(int index) const { return sides_[index]; }
    CrawlerSide& side(int index) { return sides_[index]; }
    float linkLength() const { return linkLength_; }
    float beltThickness() const { return beltThickness_; }
    int32_t stoneGrid() const { return stoneGrid_; }
    float stoneSize() const { return stoneSize_; }
    // The stone under a point: stoneSize scaled down with its distance from
    // its cell's centre; 0 off stones.
    float stoneLift(float x, float z) const;
    const D3DXVECTOR3& groundNormal() const { return groundNormal_; }
    float tiltAngle() const { return tiltAngle_; }
    const D3DXVECTOR3& bodyOffset() const { return bodyOffset_; }
    // Sub-steps the last placement of the side wrote.
    int32_t subStepsWritten(int side) const { return written_[side]; }

private:
    enum NodeKind : int32_t { kNone = 0, kRightWheel = 1, kLeftWheel = 2, kRoadAxle = 6 };
    struct NodeEntry {
        NodeKind kind = kNone;
        CrawlerWheel* wheel = nullptr;  // kRoadAxle: the road wheel on it
        D3DXMATRIX axleRest;
    };
    class Parser;

    void slacken(CrawlerSide& side);
    void axleSwing(D3DXMATRIX* out, NodeEntry& entry) const;
    D3DXMATRIX* wheelSpin(D3DXMATRIX* out, CrawlerSide& side) const;

    QZCommonLib::IObject3D* body_;
    CrawlerSide sides_[2];
    std::vector<NodeEntry> nodes_;
    const QZCommonLib::HeightMap* map_ = nullptr;
    D3DXVECTOR3 groundNormal_{0, 1, 0};
    D3DXVECTOR3 tiltAxis_{0, 0, 0};
    float tiltAngle_ = 0;
    float heading_ = 0;
    float linkLength_ = 0;
    float beltThickness_ = 0;
    int32_t bodyAngleIndex_ = -1;
    std::vector<uint8_t> stones_;
    int32_t stoneGrid_ = 0;
    float stoneSize_ = 0;
    ICommandUnit* owner_ = nullptr;
    D3DXVECTOR3 bodyOffset_{0, 0, 0};
    int32_t written_[2] = {};
    bool overflowReported_ = false;
    std::string name_;
};
