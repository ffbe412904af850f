/*
 * Animates and draws a vehicle's two tracks: the hull tilts to the ground, the road wheels ride
 * over it and the links run along a closed path round the wheels. The constructor reads a text
 * description into wheels and path points and sizes the link arrays from the belt's rest length;
 * init then supplies the height map and the stone pattern. Each draw samples the terrain first,
 * then places and draws the links of both sides, then the body. Wheel movement reaches the belt
 * through pointers: getNodeMatrix turns a road wheel's lift into its displacement, and the path
 * points read that displacement when the links are next placed.
 */
#include "game/units/Crawler.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/models/LinkedMesh.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "commonlib/resources/TextScanner.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/units/ICommandUnit.h"
#include "game/units/ModelNodes.h"
#include "game/units/VantorObject3D.h"

#include <cp932.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using QZCommonLib::LinkedMesh;
using QZCommonLib::TextScanner;

namespace {

constexpr float kDegree = 0.017453292f;
constexpr int32_t kDefaultStoneGrid = 10;
// Bounds the stone pattern to 100 x 100 cells, which also keeps a cell at least one unit wide.
constexpr int32_t kMaxStoneGrid = 100;
const D3DXVECTOR3 kUp(0, 1, 0);

// The ids the scanner reports for the known words. The three wheel kinds must stay consecutive and
// in the order of kWheelPrefixes, because statement subtracts kRoadWheels to get the index.
enum Keyword : int32_t {
    kLinkModelRight = 0,
    kLinkModelLeft = 1,
    kRoadWheels = 2,
    kDriveWheels = 3,
    kReturnRollers = 4,
    kLinkLength = 6,
    kBeltThickness = 7,
    kStoneGrid = 9,
    kStoneSize = 10,
};

const QZCommonLib::TextScannerKeyword kKeywords[] = {
    {"ritaiFileNameR", kLinkModelRight}, {"ritaiFileNameL", kLinkModelLeft}, {"tenrin", kRoadWheels},
    {"kudourin", kDriveWheels},          {"sijirin", kReturnRollers},        {"ritaiLength", kLinkLength},
    {"ritaiThick", kBeltThickness},      {"stoneGrid", kStoneGrid},          {"stoneSize", kStoneSize},
    {nullptr, 0},
};

// The wheel kinds by their node prefix, in the order a path point's part
// name is matched against them.
const char* const kWheelPrefixes[] = {"tenrin_", "kudourin_", "sijirin_"};
// Indexed like the crawler's sides_: 0 is the right side, 1 the left.
const char* const kSideSuffixes[] = {"_r", "_l"};

// D3DX matrices act on row vectors, so the translation stands in the fourth row.
D3DXVECTOR3 translationOf(const D3DXMATRIX& m) { return {m._41, m._42, m._43}; }

float lengthOf(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

D3DXVECTOR3 normalised(const D3DXVECTOR3& v) {
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

// acos kept to its domain: rounding may put a unit dot product past 1.
float safeAcos(float cosine) { return std::acos(std::clamp(cosine, -1.0f, 1.0f)); }

// The angle of direction d against reference, negative when the x of
// reference x d is.
float signedAngle(const D3DXVECTOR3& d, const D3DXVECTOR3& reference) {
    const float angle = safeAcos(D3DXVec3Dot(&d, &reference));
    D3DXVECTOR3 cross;
    D3DXVec3Cross(&cross, &reference, &d);
    // Against the reference (0, 0, 1), a direction straight up gives a cross product with x = -1
    // and so -pi/2, the turn about x that brings +Z to +Y.
    return cross.x < 0 ? -angle : angle;
}

D3DXMATRIX rotationAxis(const D3DXVECTOR3& axis, float angle) {
    D3DXMATRIX m;
    return *D3DXMatrixRotationAxis(&m, &axis, angle);
}

std::string cp932(const char* utf8) { return platform::utf8ToCp932(utf8); }

std::runtime_error missingNode(const std::string& node) {
    return std::runtime_error(cp932("■ノード命名規約に違反しました■\n") + node + cp932("\nがありません。"));
}

// A path point's position for the link walk: its rest place moved by its
// displacement in y and z only.
D3DXVECTOR3 walkPosition(const CrawlerPathPoint& point) {
    return {point.rest.x, point.rest.y + point.follows->y, point.rest.z + point.follows->z};
}

// The side's belt length through the rest places moved by the displacements.
float currentLength(const CrawlerSide& side) {
    // Adds up the runs between neighbouring points; an empty path or a single point gives 0.
    float length = 0;
    for (size_t i = 1; i < side.path.size(); ++i)
        length += lengthOf((side.path[i].rest + *side.path[i].follows) - (side.path[i - 1].rest + *side.path[i - 1].follows));
    return length;
}

}  // namespace

// ---------------------------------------------------------------- the description

// Reads the description line by line into the crawler.
class Crawler::Parser {
public:
    Parser(Crawler& crawler, std::istream& in) : crawler_(crawler), scanner_(in, kKeywords) {
        // Line ends must arrive as tokens, since a statement ends with its line and optional
        // values are recognised by what is left on it.
        scanner_.endOfLineToken = true;
        scanner_.commentChar = '#';
        root_ = modelRoot(crawler.body_);
    }

    void run() {
        for (;;) {
            const int kind = scanner_.next();
            if (kind & TextScanner::EndOfInput) return;
            if (kind & TextScanner::EndOfLine) continue;
            // Noted before the statement reads on, so that an error names the line on which the
            // statement began.
            line_ = scanner_.line;
            if (kind & TextScanner::Word) statement();
            // Skips what a statement left unread. When the end of the line was already taken,
            // skipping again would swallow the following line.
            if (!atLineEnd()) scanner_.skipLine();
        }
    }

private:
    bool atLineEnd() const { return (scanner_.kind & (TextScanner::EndOfLine | TextScanner::EndOfInput)) != 0; }
    // Past the current token and an optional comma, staying on the line.
    void toValue() {
        // At the end of the line the scanner stays put, so a keyword without a value does not take
        // its value from the next line.
        if (!atLineEnd()) scanner_.next();
        scanner_.acceptChar(',');
    }
    std::runtime_error valueError(const std::string& what) const {
        return std::runtime_error(crawler_.name_ + " line " + std::to_string(line_) + ": " + what);
    }
    LinkedMesh* node(const std::string& name) const {
        LinkedMesh* found = findModelNode(root_, name);
        if (found == nullptr) throw missingNode(name);
        return found;
    }

    void statement() {
        switch (scanner_.id) {
        case kLinkModelRight:
        case kLinkModelLeft: {
            CrawlerSide& side = crawler_.sides_[scanner_.id == kLinkModelRight ? 0 : 1];
            toValue();
            const bool named = (scanner_.kind & (TextScanner::Word | TextScanner::Number | TextScanner::QuotedString)) != 0;
            // A missing name is stored as empty, and the constructor refuses it once the whole
            // description has been read.
            side.linkModelName = named ? scanner_.text : "";
            break;
        }
        case kRoadWheels:
        case kDriveWheels:
        case kReturnRollers:
            wheels(scanner_.id - kRoadWheels);
            break;
        case kLinkLength:
            toValue();
            crawler_.linkLength_ = static_cast<float>(scanner_.expectFloat());
            // Written as a negated comparison so that a value that is not a number is refused
            // along with zero and negative ones.
            if (!(crawler_.linkLength_ > 0)) throw valueError("ritaiLength must be greater than 0");
            break;
        case kBeltThickness:
            toValue();
            crawler_.beltThickness_ = static_cast<float>(scanner_.expectFloat());
            break;
        case kStoneGrid:
            toValue();
            crawler_.stoneGrid_ = scanner_.expectInt();
            if (crawler_.stoneGrid_ > kMaxStoneGrid) throw valueError("stoneGrid must be 100 or less");
            break;
        case kStoneSize:
            toValue();
            crawler_.stoneSize_ = static_cast<float>(scanner_.expectFloat());
            break;
        default:
            // Path points are not in the keyword table, as their number varies; they are known by
            // the length, six characters of "ritai_" plus two digits. Other unknown words are
            // passed over.
            if (scanner_.text.size() == 8 && scanner_.text.find("ritai_") != std::string::npos) pathPoint();
            break;
        }
    }

    // The lists are deques because wheels are added at the end while path points and axle entries
    // already hold pointers to earlier ones; a deque's push at the end leaves its elements where
    // they are.
    static std::deque<CrawlerWheel>& wheelList(CrawlerSide& side, int type) {
        return type == 0 ? side.roadWheels : type == 1 ? side.driveWheels : side.returnRollers;
    }

    // A wheel line: the count and the radii, then each wheel's node on both
    // sides (and a road wheel's axle).
    void wheels(int type) {
        toValue();
        const int count = scanner_.expectInt();
        std::vector<float> radii;
        // The radii are read once, ahead of the nodes, because wheel k has the same radius on both
        // sides.
        for (int k = 0; k < count; ++k) {
            scanner_.acceptChar(',');
            radii.push_back(static_cast<float>(scanner_.expectFloat()));
        }
        for (int s = 0; s < 2; ++s) {
            CrawlerSide& side = crawler_.sides_[s];
            for (int k = 0; k < count; ++k) {
                char index[16];
                std::snprintf(index, sizeof index, "%02d", k);
                // For k = 2 on the right side the road wheel's node is "tenrin_02_r", and its
                // axle's below is "tenrin_02_r_jiku".
                const std::string name = kWheelPrefixes[type] + std::string(index) + kSideSuffixes[s];
                const LinkedMesh* wheelNode = node(name);
                CrawlerWheel& wheel = wheelList(side, type).emplace_back();
                wheel.radius = radii[static_cast<size_t>(k)];
                restNodeMatrix(&wheel.rest, wheelNode);
                entry(wheelNode).kind = s == 0 ? kRightWheel : kLeftWheel;
                if (type != 0) continue;
                const LinkedMesh* axleNode = node(name + "_jiku");
                NodeEntry& axle = entry(axleNode);
                axle.kind = kRoadAxle;
                // Lets axleSwing get from the axle's node to the wheel whose lift it must follow
                // and whose displacement it sets.
                axle.wheel = &wheel;
                restNodeMatrix(&axle.axleRest, axleNode);
            }
        }
    }

    // at() throws for a node whose index lies outside the table, which the constructor sized from
    // the model's highest index.
    NodeEntry& entry(const LinkedMesh* node) { return crawler_.nodes_.at(static_cast<size_t>(node->index())); }

    // "ritai_NN , part [, sag]": a point of both sides' paths following the
    // part's wheel; with a sag the run from the previous point slackens.
    void pathPoint() {
        // Copied because the scanner's text changes with the next token.
        const std::string point = scanner_.text;
        toValue();
        const std::string part = (scanner_.kind & TextScanner::Word) ? scanner_.text : "";
        if (!atLineEnd()) scanner_.next();
        float sag = 0;
        if (scanner_.acceptChar(',') && (scanner_.kind & TextScanner::Number)) sag = static_cast<float>(scanner_.realValue);

        int type = 0;
        for (; type < 3; ++type) {
            const size_t at = part.find(kWheelPrefixes[type]);
            if (at == std::string::npos) continue;
            // The digits after the prefix give the wheel: "kudourin_01" matches type 1 and yields
            // index 1. The index is a member so that a later line without a prefix can reuse it.
            lastIndex_ = std::atoi(part.c_str() + at + std::char_traits<char>::length(kWheelPrefixes[type]));
            break;
        }
        if (type == 3) type = 0;  // no prefix: the road wheel of the last match
        for (int s = 0; s < 2; ++s) {
            CrawlerSide& side = crawler_.sides_[s];
            std::deque<CrawlerWheel>& wheels = wheelList(side, type);
            // The wheel lines must come before the path points that use them, since the address of
            // the wheel's displacement is taken right here.
            if (lastIndex_ < 0 || static_cast<size_t>(lastIndex_) >= wheels.size())
                throw valueError(part + " names a wheel the description has not listed");
            D3DXMATRIX rest;
            restNodeMatrix(&rest, node(point + kSideSuffixes[s]));
            const CrawlerPathPoint added{&wheels[static_cast<size_t>(lastIndex_)].displacement, translationOf(rest)};
            // The inner points of a slack run go into the path before the point that ends it. The
            // first point has no run before it, so a sag given there has no effect.
            if (sag != 0 && !side.path.empty()) slackRun(side, side.path.back(), added, sag);
            side.path.push_back(added);
        }
    }

    // start is taken by value: it is the path's last element, and the pushes below could move it.
    static void slackRun(CrawlerSide& side, const CrawlerPathPoint start, const CrawlerPathPoint& end, float sag) {
        // The path keeps pointers into the segment's innerOffset, so each segment has its own heap
        // block whose address does not change as the list of segments grows.
        auto segment = std::make_unique<CrawlerSlackSegment>();
        segment->startRest = start.rest;
        segment->startDisplacement = start.follows;
        segment->endRest = end.rest;
        segment->endDisplacement = end.follows;
        segment->sag = sag;
        for (int k = 0; k < CrawlerSlackSegment::kInner; ++k) {
            segment->innerOffset[k] = {0, 0, 0};
            // Spaces the inner points evenly by sixths of the run, the first at 1/6; slacken uses
            // the same fractions.
            segment->innerRest[k] = start.rest + (end.rest - start.rest) * (static_cast<float>(k + 1) / 6);
            side.path.push_back({&segment->innerOffset[k], segment->innerRest[k]});
        }
        side.slack.push_back(std::move(segment));
    }

    Crawler& crawler_;
    TextScanner scanner_;
    LinkedMesh* root_;
    int line_ = 1;
    int lastIndex_ = 0;
};

// ---------------------------------------------------------------- construction

namespace {

// Counts the nodes of a tree: its highest index + 1.
class NodeCounter : public QZCommonLib::INodeFunction {
public:
    void visit(LinkedMesh* node) override { count = std::max(count, node->index() + 1); }
    int32_t count = 0;
};

}  // namespace

// Builds everything that depends on the model and the description, and throws when either lacks
// something the belt needs. The ground is not needed yet; it comes with init.
Crawler::Crawler(QZCommonLib::IObject3D* body, QZCommonLib::OndemandSceneCache& cache, std::istream& description,
                 const std::string& name)
    : body_(body), name_(name) {
    NodeCounter counter;
    LinkedMesh* root = modelRoot(body);
    if (root != nullptr) root->forEachNode(counter);
    // Must be sized before the parser runs, which writes the wheel and axle entries by node index.
    nodes_.resize(static_cast<size_t>(counter.count));
    Parser(*this, description).run();

    for (CrawlerSide& side : sides_) {
        // Closes the belt by repeating the first point, including its pointer, so both ends keep
        // moving together. Fewer than three points cannot enclose anything and stay open.
        if (side.path.size() >= 3) side.path.push_back(side.path.front());
        float length = 0;
        for (size_t i = 1; i < side.path.size(); ++i) length += lengthOf(side.path[i].rest - side.path[i - 1].rest);
        // Tested again because the parser sees the value only when the description has such a
        // line; the division below needs it above zero.
        if (!(linkLength_ > 0)) throw std::runtime_error(name_ + ": ritaiLength must be given, greater than 0");
        // Five spare links leave room for a belt that grows past its rest length: a length of 100
        // with links of 4 gives 25 + 5 = 30.
        const float links = length / linkLength_ + 5;
        // Refused before the cast below, and in negated form so that a count that is not a number
        // fails too.
        if (!(links <= kMaxLinksPerSide)) throw std::runtime_error(name_ + ": ritaiLength is too short for the belt");
        if (side.linkModelName.empty()) throw std::runtime_error(cp932("履帯のGDSファイル名をCSVに記述してください。"));
        QZCommonLib::IObject3D* model = cache.get((VantorObject3D::kBodyFolder + side.linkModelName + ".GDS").c_str());
        side.links.assign(static_cast<size_t>(links), CrawlerLink{model});
        // The size is fixed here for good; placeLinks treats it as the most it may write, so no
        // memory is allocated while drawing.
        side.subSteps.assign(side.links.size() * kSubStepsPerLink, D3DXVECTOR3(0, 0, 0));
        side.restLength = side.referenceLength = length;
    }
    if (const LinkedMesh* bodyAngle = findModelNode(root, "b_body_angl")) bodyAngleIndex_ = bodyAngle->index();
}

Crawler::~Crawler() = default;

void Crawler::init(const QZCommonLib::HeightMap* map) {
    map_ = map;
    // A description that gives no usable grid gets the default. This has to come before the
    // resize, and it keeps stoneLift from dividing by zero.
    if (stoneGrid_ <= 0) stoneGrid_ = kDefaultStoneGrid;
    stones_.resize(static_cast<size_t>(stoneGrid_) * static_cast<size_t>(stoneGrid_));
    // Each cell holds a stone or not by the parity of a random number; the pattern is drawn once
    // and then stays until the next init.
    for (uint8_t& cell : stones_) cell = effectRandom().next() % 2 == 0 ? 1 : 0;
}

// ---------------------------------------------------------------- the terrain

float Crawler::stoneLift(float x, float z) const {
    // Off any ground a unit stands on (and beyond what int holds): no stone.
    if (stones_.empty() || !(std::fabs(x) < 1e9f && std::fabs(z) < 1e9f)) return 0;
    const float cell = 100.0f / static_cast<float>(stoneGrid_);
    // The pattern repeats every 100 units and is mirrored about zero, so x = 237, 37 and -37 all
    // give 37. The absolute value keeps the cell index from going negative.
    const int a = std::abs(static_cast<int>(x) % 100), b = std::abs(static_cast<int>(z) % 100);
    // As a and b are at most 99, the index stays below the grid: with 10 cells of width 10, 99
    // falls in cell 9.
    const int i = static_cast<int>(static_cast<float>(a) / cell), j = static_cast<int>(static_cast<float>(b) / cell);
    if (stones_[static_cast<size_t>(j) * static_cast<size_t>(stoneGrid_) + static_cast<size_t>(i)] == 0) return 0;
    const float dx = static_cast<float>(a) - (static_cast<float>(i) + 0.5f) * cell;
    const float dz = static_cast<float>(b) - (static_cast<float>(j) + 0.5f) * cell;
    const float d = std::sqrt(dx * dx + dz * dz);
    struct Step {
        float within, scale;
    };
    // A stepped dome, the highest step first. In a cell 10 wide, a point 1 from the centre gets
    // the full stone size, one 3 away 0.6 of it, and the corners, about 7.1 away, still get 0.2.
    static constexpr Step kSteps[] = {{0.2f, 1.0f}, {0.25f, 0.8f}, {1.0f / 3, 0.6f}, {0.5f, 0.4f}, {1.0f, 0.2f}};
    for (const Step& step : kSteps)
        if (d < step.within * cell) return stoneSize_ * step.scale;
    return 0;
}

// Tilts the hull to the ground and turns it about the ground's normal instead of the vertical. The
// unit's own matrix turns by the heading as well, so the third rotation takes that turn off
// beforehand. On level ground the two heading turns cancel and only the offset remains.
D3DXMATRIX Crawler::placement() const {
    D3DXMATRIX offset;
    D3DXMatrixTranslation(&offset, bodyOffset_.x, bodyOffset_.y, bodyOffset_.z);
    return rotationAxis(tiltAxis_, tiltAngle_) * rotationAxis(groundNormal_, heading_) *
           rotationAxis(D3DXVECTOR3(0, -1, 0), heading_) * offset;
}

void Crawler::updateTerrain() {
    if (map_ == nullptr || owner_ == nullptr) return;
    // The samples below use the second and the second-to-last wheel, so three wheels a side are
    // the least that works; with exactly three both are the middle one. Otherwise the earlier
    // placement and lifts are kept.
    for (const CrawlerSide& side : sides_)
        if (side.roadWheels.size() <= 2) return;
    const D3DXVECTOR3 position = owner_->drawnPosition;
    const float heading = owner_->drawnHeading;
    D3DXMATRIX turn, move;
    D3DXMatrixRotationY(&turn, heading);
    D3DXMatrixTranslation(&move, position.x, position.y, position.z);
    const D3DXMATRIX unitPlace = turn * move;

    // The ground under the second and the second-to-last road wheels.
    D3DXVECTOR3 reference[2][2];
    float height = 0;
    D3DXVECTOR3 normal(0, 0, 0);
    for (int s = 0; s < 2; ++s) {
        const std::deque<CrawlerWheel>& wheels = sides_[s].roadWheels;
        const D3DXVECTOR3 ends[2] = {translationOf(wheels[1].rest), translationOf(wheels[wheels.size() - 2].rest)};
        for (int e = 0; e < 2; ++e) {
            D3DXVec3TransformCoord(&reference[s][e], &ends[e], &unitPlace);
            height += map_->getHeight(reference[s][e]);
            D3DXVECTOR3 n;
            normal += *map_->getNormal(&n, reference[s][e]);
        }
    }
    // The sum of the four normals needs no division, since normalising leaves just their mean
    // direction.
    groundNormal_ = normalised(normal);
    D3DXVECTOR3 axis;
    // On level ground this product is zero and so is the angle, which leaves no tilt.
    D3DXVec3Cross(&axis, &kUp, &groundNormal_);
    tiltAxis_ = normalised(axis);
    tiltAngle_ = safeAcos(D3DXVec3Dot(&kUp, &groundNormal_));
    heading_ = heading;
    // The mean of the four heights relative to the unit: ground at 12 under a unit at 10 raises
    // the hull by 2.
    bodyOffset_ = D3DXVECTOR3(0, height / 4 - position.y, 0);

    // Each road wheel reaches down to the ground under it, measured where
    // the tilted hull carries the wheel.
    const D3DXMATRIX hull = placement() * unitPlace;
    for (CrawlerSide& side : sides_)
        for (CrawlerWheel& wheel : side.roadWheels) {
            const D3DXVECTOR3 bottom(0, -wheel.radius, 0);
            const D3DXMATRIX carried = wheel.rest * hull;
            D3DXVECTOR3 contact;
            D3DXVec3TransformCoord(&contact, &bottom, &carried);
            // Positive when the ground, with its stone, lies above the wheel's lowest point. The
            // next line keeps the travel within one radius: a radius of 5 turns a lift of 8 into
            // 5.
            const float lift = map_->getHeight(contact) - contact.y + stoneLift(contact.x, contact.z);
            wheel.lift = std::clamp(lift, -wheel.radius, wheel.radius);
        }

    // The motion since the last update, in the unit's frame; a side that has
    // not moved keeps what the side before it was given.
    D3DXMATRIX unturn;
    D3DXMatrixRotationY(&unturn, -heading);
    int32_t direction = 0;
    float speed = 0;
    for (int s = 0; s < 2; ++s) {
        CrawlerSide& side = sides_[s];
        // Each side is followed at its own second road wheel, so a unit turning on the spot gets
        // different motions on its two sides. Height is left out.
        D3DXVECTOR3 moved = reference[s][0] - side.lastPosition;
        moved.y = 0;
        // Below the threshold lastPosition is not moved on, so a very slow creep adds up until it
        // counts.
        if (lengthOf(moved) > 0.001f) {
            D3DXVECTOR3 local;
            D3DXVec3TransformNormal(&local, &moved, &unturn);
            // Forward is -Z in the unit's frame and gives direction 1, backward gives -1. The
            // speed is the distance covered since the last counted move, without regard to time.
            if (local.z < 0) {
                direction = 1;
                speed = -local.z;
            } else if (local.z > 0) {
                direction = -1;
                speed = local.z;
            }
            side.lastPosition = reference[s][0];
        }
        side.direction = direction;
        side.speed = speed;
    }
}

// ---------------------------------------------------------------- the pose face

void Crawler::axleSwing(D3DXMATRIX* out, NodeEntry& entry) const {
    // The wheel hangs on an arm that turns about the axle, so a lift becomes a rotation of the arm
    // and the wheel's centre travels on an arc instead of straight up.
    CrawlerWheel& wheel = *entry.wheel;
    const D3DXVECTOR3 centre = translationOf(wheel.rest), axle = translationOf(entry.axleRest);
    const D3DXVECTOR3 arm = centre - axle;
    const D3DXVECTOR3 r = normalised(arm);
    const D3DXVECTOR3 raise(0, wheel.lift, 0);
    D3DXVECTOR3 lifted;
    // Passing the lift through the rest matrix gives the raised centre in the same space as the
    // axle, so the two can be subtracted.
    D3DXVec3TransformCoord(&lifted, &raise, &wheel.rest);
    const D3DXVECTOR3 p = normalised(lifted - axle);
    QZCommonLib::Quaternion q;
    // The quaternion's w is the cosine of half the angle from r to p, which is why the angle is
    // doubled below. Without a lift r equals p and the rotation vanishes.
    QZCommonLib::quaternionFromArc(&q, r, p);
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &r, &p);
    *out = rotationAxis(axis, 2 * safeAcos(q.w));
    D3DXVECTOR3 swung;
    D3DXVec3TransformNormal(&swung, &arm, out);
    // The path points that follow this wheel read this value through their pointers, which is how
    // the belt moves with the wheel.
    wheel.displacement = swung - arm;
}

// Moves the side's angle on and returns it as a turn about x. The angle belongs to the side, so
// its wheels share it and each call advances it.
D3DXMATRIX* Crawler::wheelSpin(D3DXMATRIX* out, CrawlerSide& side) const {
    // Degrees for one call, held to 5: a speed of 0.4 turns by 2, a speed of 3 by 5.
    const float step = std::min(side.speed * 5, 5.0f);
    if (side.direction == 1) side.spinAngle -= step;
    if (side.direction == -1) side.spinAngle += step;
    if (side.spinAngle > 360) side.spinAngle = 0;
    if (side.spinAngle < 0) side.spinAngle = 360;
    return D3DXMatrixRotationX(out, side.spinAngle * kDegree);
}

// Returns false, leaving out untouched, for nodes the crawler does not drive and before init has
// set a map. It is not const because the answer also updates the wheel's displacement or the
// side's spin.
bool Crawler::getNodeMatrix(D3DXMATRIX* out, int32_t nodeIndex) {
    if (map_ == nullptr || nodeIndex < 0 || static_cast<size_t>(nodeIndex) >= nodes_.size()) return false;
    NodeEntry& entry = nodes_[static_cast<size_t>(nodeIndex)];
    switch (entry.kind) {
    case kRoadAxle: axleSwing(out, entry); return true;
    case kRightWheel: wheelSpin(out, sides_[0]); return true;
    case kLeftWheel: wheelSpin(out, sides_[1]); return true;
    default: return false;
    }
}

bool Crawler::getBodyAngleMatrix(D3DXMATRIX* out, int32_t nodeIndex, float yaw) const {
    if (nodeIndex != bodyAngleIndex_ || bodyAngleIndex_ < 0) return false;
    D3DXMATRIX turn, tilt = rotationAxis(tiltAxis_, tiltAngle_) * rotationAxis(groundNormal_, heading_), untilt;
    // The inverse cancels the tilt and the turn about the normal that placement applies.
    // Placement's turn back then takes the heading off again, so the node ends up turned by yaw
    // alone about the vertical.
    D3DXMatrixInverse(&untilt, nullptr, &tilt);
    *out = *D3DXMatrixRotationY(&turn, yaw + heading_) * untilt;
    return true;
}

// ---------------------------------------------------------------- the belt

void Crawler::slacken(CrawlerSide& side) {
    // The three tables have one entry for each inner point of a slack run, from its start to its
    // end.
    static constexpr float kStartWeight[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    static constexpr float kJiggle[] = {1, 2, 3, 2, 1};
    static constexpr float kSag[] = {1.0f / 3, 2.0f / 3, 1, 2.0f / 3, 1.0f / 3};
    for (const std::unique_ptr<CrawlerSlackSegment>& segment : side.slack) {
        // The ends are taken where their wheels have carried them, not at rest.
        const D3DXVECTOR3 start = segment->startRest + *segment->startDisplacement;
        const D3DXVECTOR3 end = segment->endRest + *segment->endDisplacement;
        // The run is first laid straight between its ends, because the length measured next must
        // not include the sag left from the previous frame.
        for (int k = 0; k < CrawlerSlackSegment::kInner; ++k)
            segment->innerOffset[k] = start + (end - start) * (static_cast<float>(k + 1) / 6) - segment->innerRest[k];
        const float length = currentLength(side);
        float stretch = length - side.referenceLength;
        // A belt no more than 0.01 longer than the reference leaves this run straight, and the
        // reference follows it. Only a greater excess is turned into sag.
        if (!(stretch > 0.01f)) {
            side.referenceLength = length;
            continue;
        }
        // The description's sag is the most this run may hang: an excess of 3 with a sag of 2
        // counts as 2.
        stretch = std::min(stretch, segment->sag);
        // A new shake is drawn only while the side moves; a standing belt keeps the last one
        // instead of trembling. With a stretch of 2 it lies between 0 and 0.6.
        if (side.direction != 0)
            segment->jiggle = static_cast<float>(effectRandom().next() % 10) * stretch * 0.1f / 3;
        D3DXMATRIX quarter;
        D3DXVECTOR3 perp;
        const D3DXVECTOR3 along = normalised(end - start);
        // A quarter turn about x gives the direction across the run and stays in the belt's own
        // y-z plane.
        D3DXVec3TransformNormal(&perp, &along, D3DXMatrixRotationX(&quarter, D3DX_PI / 2));
        for (int k = 0; k < CrawlerSlackSegment::kInner; ++k) {
            const float ws = kStartWeight[k], we = 1 - kStartWeight[k];
            const D3DXVECTOR3 blend = *segment->startDisplacement * ws + *segment->endDisplacement * we;
            const float shift = segment->jiggle * kJiggle[k];
            // Each inner point follows its two ends by weight and hangs out across the run, the
            // middle most: a stretch of 3 gives 1, 2, 3, 2, 1. x stays 0, so the belt is not
            // pushed sideways.
            segment->innerOffset[k] = D3DXVECTOR3(0, blend.y + shift + stretch * kSag[k] * perp.y,
                                                  blend.z + shift + stretch * kSag[k] * perp.z);
        }
    }
}

// Walks the closed path in equal sub-steps, then sets each link between the sub-steps where it
// begins and ends, shifted by the side's phase. The phase moves on with each call, so one call
// belongs to one drawn frame.
void Crawler::placeLinks(int sideIndex) {
    CrawlerSide& side = sides_[sideIndex];
    // Must come first: the walk reads the inner points' offsets that this sets.
    slacken(side);
    const float step = linkLength_ / kSubStepsPerLink;
    const size_t capacity = side.subSteps.size();
    size_t written = 0;
    bool cut = false;
    auto write = [&](const D3DXVECTOR3& at) {
        // The array never grows here. Further points are dropped and the cut is remembered for the
        // links at the end.
        if (written == capacity) {
            cut = true;
            return;
        }
        side.subSteps[written++] = at;
    };

    // Sub-steps every step along the path, carrying what is left of each run.
    float carry = 0;
    D3DXVECTOR3 firstDirection(0, 0, 0);
    // Written as i + 1 < size because size - 1 would wrap round for an empty path.
    for (size_t i = 0; i + 1 < side.path.size(); ++i) {
        const D3DXVECTOR3 from = walkPosition(side.path[i]), run = walkPosition(side.path[i + 1]) - from;
        const float length = lengthOf(run);
        const D3DXVECTOR3 direction = normalised(run);
        if (i == 0) firstDirection = direction;
        // Kept to what fits (and to 0 for a run that is no number): a run
        // past the room left writes no more than the room anyway.
        const float steps = (length - (step - carry)) / step;
        const int more = steps > 0 ? static_cast<int>(std::min(steps, static_cast<float>(capacity))) : 0;
        // With a step of 2, a carry of 0.5 and a run of 6, more is 2: points fall at 1.5, 3.5 and
        // 5.5, and 0.5 is carried into the next run. A short run that gets no point adds its
        // length to the carry.
        if (more > 0 || length > step) {
            for (int k = 0; k <= more; ++k) write(from + direction * (step - carry + static_cast<float>(k) * step));
            carry = length - (step - carry) - static_cast<float>(more) * step;
        } else {
            carry += length;
        }
    }
    // The belt is closed: four more along the first run.
    if (written > 0) {
        // Taken before the loop, since each write moves the end. The extra points give the last
        // link a sub-step to end on.
        const D3DXVECTOR3 last = side.subSteps[written - 1];
        for (int k = 1; k <= kSubStepsPerLink; ++k) write(last + firstDirection * (step * static_cast<float>(k)));
    }
    if (cut && !overflowReported_) {
        // Reported once for each crawler, as the same overflow would otherwise be printed on every
        // frame.
        overflowReported_ = true;
        std::fprintf(stderr, "crawler %s: the belt needs more than %zu sub-steps; the last links are piled up\n",
                     name_.c_str(), capacity);
    }
    written_[sideIndex] = static_cast<int32_t>(written);

    const float advance = std::min(side.speed, 0.5f);
    if (side.direction == 1) {
        side.phase -= advance;
        // The phase is a share of one link's length and jumps from one end to the other. As a
        // side's links all use the same model, each one landing near its neighbour's place looks
        // like steady motion.
        if (side.phase <= 0.01f) side.phase = 0.99f;
    } else if (side.direction == -1) {
        side.phase += advance;
        if (side.phase >= 0.99f) side.phase = 0.01f;
    }

    const D3DXVECTOR3 backward(0, 0, 1);
    // A link needs its own first sub-step and the next link's, hence the minus one: 101 sub-steps
    // at four a link place 25 links.
    const size_t placed = written > 0 ? (written - 1) / kSubStepsPerLink : 0;
    for (size_t k = 0; k < side.links.size(); ++k) {
        CrawlerLink& link = side.links[k];
        if (k < placed) {
            const size_t at = k * kSubStepsPerLink;
            const D3DXVECTOR3& here = side.subSteps[at];
            link.position = here + (side.subSteps[at + kSubStepsPerLink] - here) * side.phase;
            // Picks the sub-step the phase falls in: 0.6 of four is 2.4, so the third. The phase
            // stays below 1, which keeps from + 1 within this link's span.
            const size_t from = at + static_cast<size_t>(kSubStepsPerLink * side.phase);
            link.angle = signedAngle(normalised(side.subSteps[from + 1] - side.subSteps[from]), backward);
        } else if (cut) {
            // The walk ran out of room: the rest of the belt lies on its end.
            link.position = side.subSteps[written - 1];
            // A cut means that the array is full, and it holds at least five links' worth, so the
            // last two sub-steps exist.
            link.angle = signedAngle(normalised(side.subSteps[written - 1] - side.subSteps[written - 2]), backward);
        } else {
            // The origin marks a spare link; draw passes over links whose x is 0.
            link.position = D3DXVECTOR3(0, 0, 0);
        }
    }
}

// ---------------------------------------------------------------- drawing

void Crawler::draw(QZCommonLib::IPoseControle* pose) {
    // Comes first because the placement and the links below use the tilt, speed and direction it
    // sets.
    updateTerrain();
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    framework->multMatrix(placement());
    for (int s = 0; s < 2; ++s) {
        placeLinks(s);
        for (const CrawlerLink& link : sides_[s].links) {
            if (link.position.x == 0 || link.model == nullptr) continue;
            framework->pushMatrix();
            // The later call acts on the model first: the link turns about its own x axis and is
            // then moved to its place.
            framework->translateBy(link.position);
            framework->rotateAxis(D3DXVECTOR3(1, 0, 0), link.angle);
            link.model->drawPosed(pose);
            framework->popMatrix();
        }
    }
    // Drawn inside the same pushed matrix as the links, so body and belt share the hull's tilt and
    // height; the pop then gives the caller back its matrix.
    if (body_ != nullptr) body_->drawPosed(pose);
    framework->popMatrix();
}
