#include "tools/resgen/UnitModels.h"

#include "tools/resgen/Modeller.h"
#include "tools/resgen/UnitPoses.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace resgen {

using QZCommonLib::Quaternion;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kKeysPerFrame = 160;
const D3DXVECTOR3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// ---------------------------------------------------------------- atlases

// The bands of both atlases, 32 texels high each.
enum Band { kMain, kSecond, kFrame, kAccent, kGlow, kMetal, kMarking, kDark, kBandCount };
constexpr uint32_t kBandTexels = 32;

struct Scheme {
    uint32_t colour[kBandCount];
};

// Side 0: white and blue with red trim and a green visor; side 1: olive and
// dark green with ochre trim and a pink eye.
const Scheme kSchemes[2] = {
    {{0xE4E8EE, 0x2B55B8, 0x4A4E58, 0xC8302A, 0x48F0A8, 0xA4A8B0, 0xE4E8EE, 0x1E2024}},
    {{0x5C7E3E, 0x33502C, 0x3C3C42, 0xC89C34, 0xFF3C6C, 0x8E9094, 0x5C7E3E, 0x1E2024}},
};

uint32_t darker(uint32_t rgb, float factor) {
    auto channel = [&](int shift) {
        return static_cast<uint32_t>(static_cast<float>((rgb >> shift) & 0xFF) * factor) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// A small hash of a texel, for a little deterministic grain.
uint32_t grain(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0x07;
}

// The side's emblem on the marking band, u and v 0..1 across the band: a
// star in a ring (side 0) or a bar through a diamond (side 1).
bool emblem(int32_t side, float u, float v) {
    const float x = u - 0.5f, y = v - 0.5f, r = std::sqrt(x * x + y * y);
    if (side == 0) {
        if (r > 0.34f && r < 0.42f) return true;
        const float angle = std::atan2(y, x) + kPi / 2;
        const float spike = std::fabs(std::fmod(angle * 5 / (2 * kPi) + 10.5f, 1.0f) - 0.5f);  // 0 at a point
        return r < 0.3f * (1 - 1.3f * spike);
    }
    return std::fabs(x) + std::fabs(y) < 0.36f || (std::fabs(y) < 0.06f && std::fabs(x) < 0.46f);
}

// Panel lines every 16 texels with rivets at their crossings, caution
// stripes on the accent band, a glowing gradient on the sensor band and the
// emblem on the marking band.
Picture atlas(int32_t side, uint32_t width) {
    const Scheme& scheme = kSchemes[side];
    Picture picture;
    picture.width = width;
    picture.height = kBandTexels * kBandCount;
    picture.argb.resize(static_cast<size_t>(picture.width) * picture.height);
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto band = static_cast<Band>(y / kBandTexels);
            const uint32_t by = y % kBandTexels;
            uint32_t rgb = scheme.colour[band];
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(by) + 0.5f) / kBandTexels;
            const bool line = x % 16 == 0 || by % 16 == 0;
            const bool rivet = (x % 16 == 3 || x % 16 == 13) && (by % 16 == 3 || by % 16 == 13);
            switch (band) {
            case kMain:
            case kSecond:
            case kFrame:
            case kMetal:
                if (line) rgb = darker(rgb, 0.62f);
                if (rivet) rgb = darker(rgb, 0.8f);
                break;
            case kAccent:
                if ((x + by) % 16 < 5) rgb = darker(rgb, 0.35f);
                break;
            case kGlow:
                rgb = darker(rgb, 0.75f + 0.25f * std::sin(v * kPi));
                break;
            case kMarking:
                if (emblem(side, u, v)) rgb = scheme.colour[kSecond];
                if (by < 2 || by >= kBandTexels - 2) rgb = darker(rgb, 0.62f);
                break;
            default:
                break;
            }
            picture.argb[static_cast<size_t>(y) * width + x] = 0xFF000000u | darker(rgb, 1.0f - 0.02f * grain(x, y));
        }
    return picture;
}

ModelMaterial plainMaterial() {
    ModelMaterial material;
    material.ambient = {0.45f, 0.45f, 0.45f, 1.0f};
    material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    return material;
}

// ---------------------------------------------------------------- meshes

D3DXMATRIX place(const D3DXVECTOR3& at, float rx = 0, float ry = 0, float rz = 0) {
    D3DXMATRIX x, y, z, t;
    D3DXMatrixRotationX(&x, rx);
    D3DXMatrixRotationY(&y, ry);
    D3DXMatrixRotationZ(&z, rz);
    D3DXMatrixTranslation(&t, at.x, at.y, at.z);
    return x * y * z * t;
}

// The meshes of one node: parts each painted with one band of the atlas.
// Details are left out of the low-detail twin, and curved parts have fewer
// segments there.
class Parts {
public:
    explicit Parts(bool lowDetail) : low_(lowDetail) {}

    Parts& box(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, Band band) {
        MeshBuilder b;
        b.box(lo, hi);
        return add(std::move(b), band);
    }
    Parts& turnedBox(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, const D3DXMATRIX& at, Band band) {
        MeshBuilder b;
        b.box(lo, hi).transform(at);
        return add(std::move(b), band);
    }
    // Along the local y axis from 0 to height, then placed.
    Parts& cylinder(float radius, float height, const D3DXMATRIX& at, Band band) {
        MeshBuilder b;
        b.cylinder({0, 0, 0}, radius, height, segments()).transform(at);
        return add(std::move(b), band);
    }
    Parts& lathe(const std::vector<std::pair<float, float>>& profile, const D3DXMATRIX& at, Band band) {
        MeshBuilder b;
        b.lathe(profile, segments(), false).transform(at);
        return add(std::move(b), band);
    }
    Parts& wedge(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, const D3DXMATRIX& at, Band band) {
        MeshBuilder b;
        b.wedge(lo, hi).transform(at);
        return add(std::move(b), band);
    }
    // Parts of the full model only.
    Parts& detail(const std::function<void(Parts&)>& build) {
        if (!low_) build(*this);
        return *this;
    }
    bool low() const { return low_; }
    ModelNode node(const std::string& name) { return meshNode(name, std::move(mesh_)); }

private:
    int segments() const { return low_ ? 6 : 16; }
    Parts& add(MeshBuilder&& part, Band band) {
        mesh_.append(std::move(inBand(part, band, kBandCount)));
        return *this;
    }

    bool low_;
    MeshBuilder mesh_;
};

ModelNode joint(const std::string& name, const D3DXVECTOR3& position, std::vector<ModelNode> children = {}) {
    ModelNode n;
    n.name = name;
    n.position = position;
    n.children = std::move(children);
    return n;
}

ModelNode turnedJoint(const std::string& name, const D3DXVECTOR3& position, const Quaternion& rotation) {
    ModelNode n = joint(name, position);
    n.rotation = rotation;
    return n;
}

// ---------------------------------------------------------------- the body

// The proportions of a kind.
struct Build {
    int32_t side;
    float shoulderWidth;  // half, to the shoulder joints
    float chest;          // half width of the chest
    float limb;           // half thickness of forearms and shins
    float shoulderPad;    // half size of the shoulder armour
    float hipHeight;      // of "b_main" over the ground
    bool tracked, heatRod;
    bool cannon = false, pods = false, beamCannon = false;
};

Build buildOf(const SampleUnit& unit) {
    Build b{unit.side, 2.75f, 2.2f, 0.75f, 1.0f, 9.2f, unit.tracked, unit.heatRod};
    switch (unit.build) {
    case BodyBuild::beamer:
        b.chest = 2.0f, b.limb = 0.68f, b.shoulderPad = 0.9f;
        break;
    case BodyBuild::carrier:
        b.chest = 2.5f, b.shoulderWidth = 3.0f, b.limb = 0.85f;
        break;
    case BodyBuild::brawler:
        b.chest = 2.5f, b.shoulderWidth = 3.1f, b.limb = 0.95f, b.shoulderPad = 1.35f;
        break;
    default:
        break;
    }
    for (const SampleWeapon& weapon : unit.weapons) {
        b.cannon = b.cannon || weapon.shape == WeaponShape::cannon;
        b.pods = b.pods || weapon.shape == WeaponShape::missilePods;
        b.beamCannon = b.beamCannon || weapon.shape == WeaponShape::beamCannon;
    }
    if (b.tracked) b.hipHeight = 6.2f;
    return b;
}

// s: -1 for the right side (the unit's right is -x, as it faces -z), +1 for the left.
ModelNode leg(const Build& b, bool low, float s, const char* side) {
    const float t = b.limb;
    Parts thigh(low), shin(low), foot(low);
    thigh.box({-0.55f, -4.1f, -0.6f}, {0.55f, 0.3f, 0.6f}, kFrame)
        .box({-0.72f, -3.5f, -0.78f}, {0.72f, -0.5f, 0.55f}, kMain);
    if (b.side == 0) {
        shin.box({-t, -4.0f, -t - 0.15f}, {t, 0.2f, t}, kMain)
            .box({-t + 0.15f, -1.2f, -t - 0.35f}, {t - 0.15f, 0.6f, -t - 0.1f}, kAccent);
    } else {
        shin.lathe({{0, -4.0f}, {t * 0.9f, -3.8f}, {t * 1.25f, -2.4f}, {t * 1.1f, -0.6f}, {0, 0.3f}}, place({0, 0, 0}), kMain)
            .box({-0.3f, -3.2f, -t * 1.25f - 0.1f}, {0.3f, -1.0f, -t * 1.1f}, kAccent);
    }
    shin.detail([&](Parts& p) {
        p.box({-0.5f, -3.3f, t}, {0.5f, -1.5f, t + 0.45f}, kDark)  // calf vernier
            .cylinder(0.42f, 0.6f, place({0, -0.3f, 0}, 0, 0, kPi / 2) * place({0.3f * s, 0, 0}), kMetal);  // knee joint
    });
    foot.box({-0.8f, -0.95f, -1.95f}, {0.8f, -0.2f, 1.15f}, kSecond)
        .wedge({-0.7f, -0.2f, -1.6f}, {0.7f, 0.35f, 0.7f}, place({0, 0, 0}), kMain)
        .detail([](Parts& p) { p.box({-0.6f, -1.0f, -2.05f}, {0.6f, -0.55f, -1.7f}, kDark); });
    ModelNode ankle = joint(std::string("leg_") + side + "3", {0, -4.2f, 0}, {foot.node(std::string("foot_") + side)});
    ModelNode knee = joint(std::string("leg_") + side + "2", {0, -4.2f, 0}, {shin.node(std::string("shin_") + side), ankle});
    return joint(std::string("leg_") + side + "1", {1.1f * s, -0.7f, 0}, {thigh.node(std::string("thigh_") + side), knee});
}

// The hull between the tracks, on the hips.
ModelNode hull(bool low) {
    Parts p(low);
    p.box({-1.8f, -4.4f, -2.8f}, {1.8f, -1.0f, 2.9f}, kFrame)
        .box({-1.9f, -2.2f, -3.0f}, {1.9f, -1.0f, 3.0f}, kMain)
        .box({-1.6f, -4.2f, -3.3f}, {1.6f, -2.2f, -2.8f}, kAccent);
    return p.node("hull");
}

// ---------------------------------------------------------------- the running gear

// The layout of the tracks, in model space (ground at y 0, the unit facing
// -z). The belt's path line runs through the middle of its plates, which
// are kBelt thick with grousers kGrouser high outside; a road wheel's
// reach to the ground (its description radius) is its centre height.
constexpr float kTrackX = 2.5f;      // the belt's middle, each side
constexpr float kWheelWidth = 0.7f;
constexpr float kBelt = 0.2f, kGrouser = 0.08f;
constexpr float kRoadWheelRadius = 0.62f;
constexpr float kRoadWheelY = kGrouser + kBelt + kRoadWheelRadius;  // 0.9
constexpr float kSprocketRadius = 0.52f, kSprocketY = 1.75f, kSprocketZ = 3.7f;
constexpr float kRollerRadius = 0.2f;
constexpr float kRunTop = kSprocketY + kSprocketRadius + kBelt / 2;  // the top run's path line
// From a road wheel to its axle: a long arm, level at rest, so that the
// wheel rises and falls by nearly what its lift asks.
const D3DXVECTOR3 kArm{0, 0.05f, -1.1f};

float roadWheelZ(int k, int count) {
    const float span = count > 4 ? 5.6f : 5.25f;
    return -span / 2 + span * static_cast<float>(k) / static_cast<float>(count - 1);
}

std::string twoDigits(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

// A wheel turning about the x axis through its node: spokes between a hub
// and a rim over a dark disc; a sprocket has teeth round its rim.
ModelNode wheel(const std::string& name, float radius, bool teeth, bool low) {
    Parts p(low);
    const D3DXMATRIX across = place({0, 0, 0}, 0, 0, kPi / 2);  // y onto -x
    const float half = kWheelWidth / 2;
    p.cylinder(radius * 0.82f, kWheelWidth * 0.8f, across * place({half * 0.8f, 0, 0}), kDark)
        .lathe({{radius * 0.78f, -half}, {radius, -half * 0.8f}, {radius, half * 0.8f}, {radius * 0.78f, half}},
               across, kMetal)
        .cylinder(radius * 0.22f, kWheelWidth + 0.1f, across * place({half + 0.05f, 0, 0}), kFrame);
    const int spokes = low ? 3 : 5;
    for (int k = 0; k < spokes; ++k)
        for (float x : {-half * 0.9f, half * 0.9f})
            p.turnedBox({-0.04f, radius * 0.15f, -0.05f}, {0.04f, radius * 0.8f, 0.05f},
                        place({x, 0, 0}, 2 * kPi * static_cast<float>(k) / static_cast<float>(spokes)), kFrame);
    if (teeth)
        for (int k = 0; k < 10; ++k)
            p.turnedBox({-half * 0.5f, radius * 0.95f, -0.07f}, {half * 0.5f, radius + 0.1f, 0.07f},
                        place({0, 0, 0}, 2 * kPi * static_cast<float>(k) / 10), kMetal);
    return joint(name, {0, 0, 0}, {p.node(name + "_mesh")});
}

// One side's wheels on their nodes and its belt path points "ritai_NN": under
// the road wheels from the rear forward, round the drive sprocket, over the
// return rollers to the idler, and down behind it (the description lists
// the same points with the wheels they follow).
std::vector<ModelNode> trackSide(float s, const char* side, int roadWheels, bool low) {
    const float x = kTrackX * s;
    std::vector<ModelNode> nodes;
    for (int k = 0; k < roadWheels; ++k) {
        const std::string name = "tenrin_" + twoDigits(k) + side;
        const D3DXVECTOR3 centre(x, kRoadWheelY, roadWheelZ(k, roadWheels));
        Parts arm(low);
        // The trailing arm, inboard of the wheel, from the axle to the hub.
        const float inboard = -s * (kWheelWidth / 2 + 0.1f);
        arm.turnedBox({-0.08f, -0.09f, 0}, {0.08f, 0.09f, D3DXVec3Length(&kArm)},
                      place({0, 0, 0}, std::atan2(kArm.y, -kArm.z)) * place({inboard, 0, 0}), kFrame)
            .cylinder(0.16f, 0.3f, place({0, 0, 0}, 0, 0, kPi / 2) * place({inboard + 0.15f, 0, 0}), kMetal);
        ModelNode wheelNode = wheel(name, kRoadWheelRadius, false, low);
        wheelNode.position = -kArm;
        nodes.push_back(joint(name + "_jiku", centre + kArm, {arm.node(name + "_arm"), wheelNode}));
    }
    for (int k = 0; k < 2; ++k) {
        ModelNode sprocket = wheel("kudourin_" + twoDigits(k) + side, kSprocketRadius, k == 0, low);
        sprocket.position = {x, kSprocketY, k == 0 ? -kSprocketZ : kSprocketZ};
        nodes.push_back(sprocket);
        ModelNode roller = wheel("sijirin_" + twoDigits(k) + side, kRollerRadius, false, low);
        roller.position = {x, kRunTop - kBelt / 2 - kRollerRadius, k == 0 ? -1.25f : 1.25f};
        nodes.push_back(roller);
    }
    std::vector<D3DXVECTOR3> path;
    for (int k = roadWheels - 1; k >= 0; --k) path.push_back({x, kGrouser + kBelt / 2, roadWheelZ(k, roadWheels)});
    const float around = kSprocketRadius + kBelt / 2;
    auto arc = [&](float z, std::initializer_list<float> degrees) {
        for (float a : degrees) {
            const float r = a * kPi / 180;
            path.push_back({x, kSprocketY - around * std::cos(r), z - around * std::sin(r)});
        }
    };
    arc(-kSprocketZ, {45, 90, 135, 180});
    path.push_back({x, kRunTop, -1.25f});
    path.push_back({x, kRunTop, 1.25f});
    arc(kSprocketZ, {180, 225, 270, 315});
    for (size_t k = 0; k < path.size(); ++k)
        nodes.push_back(joint("ritai_" + twoDigits(static_cast<int>(k)) + side, path[k]));

    Parts frame(low);
    const float in = s * 1.8f, out = s * 1.95f;
    frame.box({std::min(in, out), 0.7f, -3.2f}, {std::max(in, out), 2.1f, 3.2f}, kFrame)
        .box({x - 0.55f, kRunTop + 0.2f, -4.5f}, {x + 0.55f, kRunTop + 0.32f, 4.5f}, kMain)
        .detail([&](Parts& d) { d.box({x - 0.56f, kRunTop - 0.1f, -4.5f}, {x + 0.56f, kRunTop + 0.2f, -4.3f}, kAccent); });
    nodes.push_back(frame.node(std::string("track_frame") + side));
    return nodes;
}

// Both sides' running gear, standing on the ground under the hull.
ModelNode runningGear(int roadWheels, bool low) {
    std::vector<ModelNode> nodes = trackSide(-1, "_r", roadWheels, low);
    for (ModelNode& node : trackSide(1, "_l", roadWheels, low)) nodes.push_back(std::move(node));
    return joint("crawler", {0, 0, 0}, std::move(nodes));
}

ModelNode head(const Build& b, bool low) {
    Parts p(low);
    if (b.side == 0) {
        p.box({-0.62f, 0, -0.7f}, {0.62f, 1.15f, 0.62f}, kMain)
            .box({-0.5f, 0.5f, -0.8f}, {0.5f, 0.8f, -0.68f}, kGlow)
            .box({-0.3f, 0, -0.9f}, {0.3f, 0.4f, -0.6f}, kAccent)
            .detail([](Parts& d) {
                // The V-shaped antenna.
                d.turnedBox({-0.06f, 0, -0.06f}, {0.06f, 1.2f, 0.06f}, place({0, 0, 0}, 0, 0, -0.7f) * place({0, 1.0f, -0.7f}), kAccent)
                    .turnedBox({-0.06f, 0, -0.06f}, {0.06f, 1.2f, 0.06f}, place({0, 0, 0}, 0, 0, 0.7f) * place({0, 1.0f, -0.7f}), kAccent);
            });
    } else {
        p.lathe({{0, 0}, {0.8f, 0.05f}, {0.88f, 0.6f}, {0.62f, 1.2f}, {0, 1.38f}}, place({0, 0, 0}), kMain)
            .box({-0.62f, 0.5f, -0.9f}, {0.62f, 0.76f, -0.66f}, kDark)
            .box({-0.13f, 0.54f, -0.95f}, {0.13f, 0.72f, -0.86f}, kGlow)
            .detail([](Parts& d) { d.box({-0.08f, 1.2f, -0.2f}, {0.08f, 1.7f, 0.5f}, kAccent); });  // the crest
    }
    return p.node("head");
}

ModelNode arm(const Build& b, bool low, float s, const char* side) {
    const float t = b.limb, pad = b.shoulderPad;
    Parts shoulder(low), upper(low), forearm(low);
    if (b.side == 0)
        shoulder.box({-pad + 0.35f * s, -0.85f * pad, -pad}, {pad + 0.35f * s, 0.95f * pad, pad}, kMain)
            .detail([&](Parts& d) { d.box({-pad + 0.3f * s, 0.6f * pad, -pad - 0.05f}, {pad + 0.4f * s, 0.95f * pad, pad + 0.05f}, kAccent); });
    else
        shoulder.lathe({{0, -pad}, {pad * 1.05f, -0.5f * pad}, {pad * 1.1f, 0.3f * pad}, {0.6f * pad, pad}, {0, 1.1f * pad}},
                       place({0.35f * s, 0, 0}), kMain)
            .detail([&](Parts& d) { d.lathe({{0, 0}, {0.25f, 0}, {0, 0.9f}}, place({0, 0, 0}, 0, 0, -s * kPi / 2) * place({(pad + 0.35f) * s * 1.05f, 0.1f, 0}), kMetal); });
    upper.box({-0.48f, -3.1f, -0.48f}, {0.48f, -0.4f, 0.48f}, kFrame);
    forearm.box({-t, -3.0f, -t}, {t, 0.2f, t}, b.side == 0 ? kMain : kSecond)
        .box({-0.45f, -3.35f, -0.45f}, {0.45f, -2.9f, 0.45f}, kFrame)
        .box({-0.52f, -4.1f, -0.55f}, {0.52f, -3.3f, 0.55f}, kFrame)  // the hand
        .detail([&](Parts& d) { d.cylinder(0.4f, 1.1f, place({0, 0, 0}, 0, 0, kPi / 2) * place({0.55f, 0.0f, 0}), kMetal); });
    std::vector<ModelNode> hand = {forearm.node(std::string("forearm_") + side)};
    if (s < 0) {
        // The weapon's barrel along the forearm, its top to the forearm's front.
        hand.push_back(turnedJoint("w_grip1", {0, -3.7f, 0}, jointRotation({{kX, -kPi / 2}})));
    } else {
        hand.push_back(turnedJoint("s_grip1", {t + 0.05f, -1.6f, 0}, jointRotation({{kY, -kPi / 2}})));
        hand.push_back(joint("etc_grip1", {0, -3.7f, 0}));
        if (b.heatRod) {
            Parts coil(low);
            coil.cylinder(0.35f, 2.0f, place({0, 0, 0}, 0, 0, 0) * place({t + 0.3f, -3.0f, 0}), kAccent)
                .detail([&](Parts& d) { d.cylinder(0.45f, 0.3f, place({t + 0.3f, -1.2f, 0}), kDark); });
            hand.push_back(coil.node("heat_rod_coil"));
            hand.push_back(joint("HeatRod", {t + 0.3f, -3.0f, 0}));
            hand.push_back(joint("b_start", {0, -4.0f, 0}));
            hand.push_back(joint("b_goal", {0, -10.0f, 0}));
            hand.push_back(joint("b_mid", {0, -7.0f, 0}));
        }
    }
    ModelNode elbow = joint(std::string("arm_") + side + "2", {0, -3.2f, 0}, std::move(hand));
    ModelNode arm = joint(std::string("arm_") + side + "1", {b.shoulderWidth * s, 3.3f, 0},
                          {shoulder.node(std::string("shoulder_") + side), upper.node(std::string("upperarm_") + side), elbow});
    if (s > 0) return arm;
    // The weapon arm hangs from "b_arm_r", the control joint the unit pitches
    // to aim, above the joint its motions turn.
    ModelNode aim = joint("b_arm_r", arm.position);
    arm.position = {0, 0, 0};
    aim.children.push_back(std::move(arm));
    return aim;
}

// The i-th fire node of a built-in gun: the base name, then "_1" on.
std::string firePointName(const char* base, int i) { return i == 0 ? std::string(base) : base + ("_" + std::to_string(i)); }

// The shoulder cannon on the right, its control joint "cannon_j" with the
// twin muzzles "cannon" and "cannon_1".
ModelNode cannon(bool low) {
    Parts gun(low);
    gun.box({-0.7f, -0.5f, -1.2f}, {0.7f, 0.6f, 1.4f}, kSecond)
        .cylinder(0.22f, 5.6f, place({0, 0, 0}, -kPi / 2) * place({-0.32f, 0.05f, -0.9f}), kMetal)
        .cylinder(0.22f, 5.6f, place({0, 0, 0}, -kPi / 2) * place({0.32f, 0.05f, -0.9f}), kMetal)
        .detail([](Parts& d) { d.box({-0.55f, 0.6f, -0.6f}, {0.55f, 0.9f, 0.9f}, kAccent); });
    return joint("cannon_j", {0, 0, 0},
                 {gun.node("cannon_body"), joint("cannon", {-0.32f, 0.05f, -6.6f}), joint("cannon_1", {0.32f, 0.05f, -6.6f})});
}

// The missile pod on the left: six tubes "missile", "missile_1" to
// "missile_5" behind a lid that swings open.
ModelNode missilePod(bool low) {
    Parts pod(low), lid(low);
    pod.box({-1.1f, -0.8f, -1.0f}, {1.1f, 0.9f, 1.6f}, kMain).box({-1.0f, -0.7f, -1.1f}, {1.0f, 0.8f, -0.95f}, kDark);
    std::vector<ModelNode> children;
    for (int i = 0; i < 6; ++i) {
        const float x = -0.6f + 0.6f * static_cast<float>(i % 3), y = i < 3 ? 0.42f : -0.32f;
        pod.detail([&](Parts& d) { d.cylinder(0.17f, 0.1f, place({0, 0, 0}, -kPi / 2) * place({x, y, -1.05f}), kAccent); });
        children.push_back(joint(firePointName("missile", i), {x, y, -1.3f}));
    }
    lid.box({-1.12f, -1.7f, -0.12f}, {1.12f, 0, 0}, kMarking);
    ModelNode hinge = joint("pod_lid", {0, 0.9f, -1.05f}, {lid.node("pod_lid_plate")});
    children.insert(children.begin(), hinge);
    children.insert(children.begin(), pod.node("pod_body"));
    return joint("pod", {0, 0, 0}, std::move(children));
}

// The diffuse beam cannon on the left: three emitters fanned across a
// housing, their lenses "dif_beam", "dif_beam_1" and "dif_beam_2".
ModelNode beamCannon(bool low) {
    Parts gun(low);
    gun.box({-1.2f, -0.7f, -0.9f}, {1.2f, 0.8f, 1.5f}, kSecond)
        .box({-1.25f, 0.8f, -0.7f}, {1.25f, 1.05f, 1.2f}, kAccent)
        .detail([](Parts& d) { d.box({-0.9f, -0.9f, 0.2f}, {0.9f, -0.7f, 1.3f}, kDark); });
    std::vector<ModelNode> children;
    for (int i = 0; i < 3; ++i) {
        const float x = -0.75f + 0.75f * static_cast<float>(i), z = i == 1 ? -2.3f : -2.0f;
        gun.cylinder(0.32f, -0.9f - z, place({0, 0, 0}, -kPi / 2) * place({x, 0.05f, -0.9f}), kMetal)
            .cylinder(0.26f, 0.15f, place({0, 0, 0}, -kPi / 2) * place({x, 0.05f, z}), kGlow);
        children.push_back(joint(firePointName("dif_beam", i), {x, 0.05f, z - 0.15f}));
    }
    children.insert(children.begin(), gun.node("dif_beam_body"));
    return joint("dif_beam_gun", {0, 0, 0}, std::move(children));
}

ModelNode upperBody(const Build& b, bool low) {
    Parts torso(low), pack(low);
    torso.box({-1.0f, -0.4f, -0.8f}, {1.0f, 0.8f, 0.8f}, kFrame);
    if (b.side == 0) {
        torso.box({-b.chest, 0.6f, -1.4f}, {b.chest, 3.6f, 1.3f}, kMain)
            .box({-b.chest + 0.4f, 3.6f, -1.2f}, {b.chest - 0.4f, 4.3f, 1.0f}, kSecond)
            .box({-0.7f, 1.2f, -1.62f}, {0.7f, 2.6f, -1.35f}, kAccent)
            .detail([&](Parts& d) {
                d.box({-b.chest + 0.3f, 2.6f, -1.55f}, {-0.9f, 3.3f, -1.35f}, kDark)
                    .box({0.9f, 2.6f, -1.55f}, {b.chest - 0.3f, 3.3f, -1.35f}, kDark)
                    .box({-b.chest + 0.2f, 0.7f, -1.5f}, {-1.0f, 1.6f, -1.3f}, kMarking);
            });
    } else {
        torso.lathe({{0, 0.5f}, {b.chest * 0.85f, 0.7f}, {b.chest, 2.2f}, {b.chest * 0.9f, 3.8f}, {0.9f, 4.4f}, {0, 4.5f}},
                    place({0, 0, 0}), kMain)
            .box({-0.8f, 1.0f, -b.chest - 0.05f}, {0.8f, 3.0f, -b.chest + 0.5f}, kSecond)
            .detail([&](Parts& d) {
                d.cylinder(0.18f, 2.2f, place({0, 0, 0}, 0, 0, 0.5f) * place({-1.1f, 2.4f, -1.6f}), kMetal)
                    .cylinder(0.18f, 2.2f, place({0, 0, 0}, 0, 0, -0.5f) * place({1.1f, 2.4f, -1.6f}), kMetal)
                    .box({b.chest - 0.9f, 1.4f, -1.7f}, {b.chest - 0.2f, 2.4f, -1.3f}, kMarking);
            });
    }
    pack.box({-1.5f, 1.1f, 1.2f}, {1.5f, 3.9f, 2.6f}, kSecond)
        .cylinder(0.36f, 0.7f, place({0, 0, 0}, kPi) * place({-0.8f, 1.2f, 2.3f}), kDark)
        .cylinder(0.36f, 0.7f, place({0, 0, 0}, kPi) * place({0.8f, 1.2f, 2.3f}), kDark)
        .detail([](Parts& d) {
            d.cylinder(0.28f, 0.5f, place({0, 0, 0}, kPi) * place({-1.2f, 2.6f, 2.7f}), kDark)
                .cylinder(0.28f, 0.5f, place({0, 0, 0}, kPi) * place({1.2f, 2.6f, 2.7f}), kDark)
                .box({-1.3f, 3.9f, 1.4f}, {-0.7f, 4.5f, 2.2f}, kMetal)
                .box({0.7f, 3.9f, 1.4f}, {1.3f, 4.5f, 2.2f}, kMetal);
        });
    std::vector<ModelNode> children = {
        torso.node("torso"),
        pack.node("backpack"),
        joint("head_j", {0, 4.3f, -0.1f}, {head(b, low)}),
        arm(b, low, -1, "r"),
        arm(b, low, 1, "l"),
        joint("bp_l", {1.0f, 4.2f, 1.8f}),
        joint("bp_r", {-1.0f, 4.2f, 1.8f}),
        // The nozzles point down and back.
        turnedJoint("mbp", {0.8f, 1.2f, 2.3f}, jointRotation({{kX, -2.6f}})),
        turnedJoint("mbp_1", {-0.8f, 1.2f, 2.3f}, jointRotation({{kX, -2.6f}})),
        turnedJoint("mbp_2", {1.2f, 2.6f, 2.7f}, jointRotation({{kX, -2.6f}})),
        turnedJoint("mbp_3", {-1.2f, 2.6f, 2.7f}, jointRotation({{kX, -2.6f}})),
    };
    if (b.cannon) {
        ModelNode mount = joint("cannon_mount", {-b.shoulderWidth + 0.6f, 4.9f, 0.5f}, {cannon(low)});
        children.push_back(mount);
    }
    const D3DXVECTOR3 leftMount{b.shoulderWidth - 0.4f, 4.9f, 0.3f};
    if (b.pods) children.push_back(joint("pod_mount", leftMount, {missilePod(low)}));
    if (b.beamCannon) children.push_back(joint("dif_beam_mount", leftMount, {beamCannon(low)}));
    return joint("b_body_angl", {0, 0.8f, 0}, std::move(children));
}

ModelNode hips(const Build& b, bool low) {
    Parts p(low);
    p.box({-1.6f, -0.9f, -1.0f}, {1.6f, 0.6f, 1.0f}, kSecond);
    if (!b.tracked)
        p.box({-0.6f, -1.4f, -0.8f}, {0.6f, -0.5f, 0.6f}, kFrame)
            .turnedBox({-0.65f, -1.9f, -0.12f}, {0.65f, 0, 0.12f}, place({0, 0, 0}, 0.25f) * place({-0.85f, 0.4f, -1.15f}), kMain)
            .turnedBox({-0.65f, -1.9f, -0.12f}, {0.65f, 0, 0.12f}, place({0, 0, 0}, 0.25f) * place({0.85f, 0.4f, -1.15f}), kMain)
            .detail([](Parts& d) {
                d.box({-1.95f, -1.7f, -0.8f}, {-1.65f, 0.4f, 0.8f}, kMain).box({1.65f, -1.7f, -0.8f}, {1.95f, 0.4f, 0.8f}, kMain);
            });
    return p.node("hips");
}

// The joints a pose turns, with their rotations.
using JointAngles = std::function<Quaternion(const UnitPose&)>;

std::map<std::string, JointAngles> jointAngles() {
    std::map<std::string, JointAngles> joints;
    const char* sides[2] = {"r", "l"};
    for (int s = 0; s < 2; ++s) {
        const std::string side = sides[s];
        const float out = s == 0 ? -1.0f : 1.0f;  // spreading the right arm turns it the other way
        joints["leg_" + side + "1"] = [s](const UnitPose& p) { return jointRotation({{kX, p.hip[s]}}); };
        joints["leg_" + side + "2"] = [s](const UnitPose& p) { return jointRotation({{kX, p.knee[s]}}); };
        joints["leg_" + side + "3"] = [s](const UnitPose& p) { return jointRotation({{kX, p.ankle[s]}}); };
        joints["arm_" + side + "1"] = [s, out](const UnitPose& p) {
            return jointRotation({{kZ, out * p.shoulderOut[s]}, {kX, p.shoulder[s]}});
        };
        joints["arm_" + side + "2"] = [s](const UnitPose& p) { return jointRotation({{kX, p.elbow[s]}}); };
    }
    // A lean forward turns the top towards -z.
    joints["b_body_angl"] = [](const UnitPose& p) { return jointRotation({{kX, -p.waistLean}, {kY, p.waistYaw}}); };
    joints["head_j"] = [](const UnitPose& p) { return jointRotation({{kX, -p.neckPitch}, {kY, p.neckYaw}}); };
    joints["cannon_j"] = [](const UnitPose& p) { return jointRotation({{kX, -p.cannonPitch}}); };
    joints["pod_lid"] = [](const UnitPose& p) { return jointRotation({{kX, 1.4f * p.podOpen}}); };
    return joints;
}

void collectNodes(ModelNode& node, std::map<std::string, ModelNode*>* byName) {
    (*byName)[node.name] = &node;
    for (ModelNode& child : node.children) collectNodes(child, byName);
}

// ---------------------------------------------------------------- weapons

// The heat blades are drawn in the hand's frame along -z with their edge
// towards -y; their hilts are modelled upright (along +y) and turned: y to
// -z, and for the hawk its head (+x) to -y, for the sword its flat (z) to y.
D3DXMATRIX heatBladeFrame(bool sword) {
    return sword ? D3DXMATRIX(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1)
                 : D3DXMATRIX(0, -1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0, 0, 0, 1);
}

ModelNode turnedJoint(const std::string& name, const D3DXVECTOR3& position, const D3DXMATRIX& turn) {
    D3DXVECTOR3 turned;
    D3DXVec3TransformCoord(&turned, &position, &turn);
    return joint(name, turned);
}

ModelNode weaponTree(WeaponShape shape, bool low) {
    Parts p(low);
    std::vector<ModelNode> points;
    const D3DXMATRIX forward = place({0, 0, 0}, -kPi / 2);  // a cylinder's y axis along -z
    switch (shape) {
    case WeaponShape::machineGun:
        p.box({-0.32f, -0.2f, -1.6f}, {0.32f, 0.5f, 1.1f}, kFrame)
            .cylinder(0.15f, 2.3f, forward * place({0, 0.15f, -1.6f}), kMetal)
            .box({-0.18f, -0.95f, 0.15f}, {0.18f, -0.2f, 0.55f}, kDark)
            .cylinder(0.55f, 0.5f, place({0, 0, 0}, 0, 0, kPi / 2) * place({0.25f, -0.6f, -0.4f}), kSecond)
            .detail([](Parts& d) {
                d.box({-0.22f, -0.1f, 1.1f}, {0.22f, 0.35f, 2.0f}, kDark).box({-0.08f, 0.5f, -0.9f}, {0.08f, 0.75f, 0.2f}, kMetal);
            });
        points = {joint("weapon1", {0, 0.15f, -4.0f}), joint("ct1", {0.4f, 0.3f, -0.3f})};
        break;
    case WeaponShape::bazooka:
        p.cylinder(0.48f, 6.0f, forward * place({0, 0.75f, 2.2f}), kSecond)
            .lathe({{0.45f, 0}, {0.62f, 0.6f}, {0.5f, 0.62f}}, forward * place({0, 0.75f, -3.8f}), kFrame)
            .box({-0.16f, -0.9f, -0.2f}, {0.16f, 0.3f, 0.25f}, kDark)
            .detail([](Parts& d) {
                d.box({0.45f, 0.8f, -1.6f}, {0.85f, 1.2f, -0.6f}, kMetal).box({-0.5f, 0.2f, 0.7f}, {0.5f, 0.4f, 1.7f}, kMarking);
            });
        points = {joint("weapon1", {0, 0.75f, -4.5f})};
        break;
    case WeaponShape::beamRifle:
        p.box({-0.3f, -0.15f, -2.2f}, {0.3f, 0.45f, 1.3f}, kMain)
            .cylinder(0.18f, 2.0f, forward * place({0, 0.15f, -2.2f}), kFrame)
            .lathe({{0.18f, 0}, {0.3f, 0.2f}, {0.3f, 0.35f}, {0.16f, 0.4f}}, forward * place({0, 0.15f, -4.1f}), kGlow)
            .box({-0.16f, -0.9f, 0.1f}, {0.16f, -0.15f, 0.5f}, kDark)
            .box({-0.22f, -0.55f, 0.6f}, {0.22f, -0.15f, 1.2f}, kAccent)  // the energy cap
            .detail([](Parts& d) { d.box({-0.1f, 0.45f, -1.5f}, {0.1f, 0.8f, -0.2f}, kMetal); });
        points = {joint("weapon1", {0, 0.15f, -4.55f}), joint("weapon1_1", {0.25f, 0.4f, -4.5f}),
                  joint("weapon1_2", {-0.25f, 0.4f, -4.5f}), joint("weapon1_3", {0.25f, -0.1f, -4.5f}),
                  joint("weapon1_4", {-0.25f, -0.1f, -4.5f}), joint("ct1", {0, -0.4f, 0.9f})};
        break;
    case WeaponShape::grenade:
        // Held in the palm, its cap to the front.
        p.lathe({{0, 0}, {0.5f, 0.12f}, {0.62f, 0.65f}, {0.5f, 1.2f}, {0, 1.3f}}, forward * place({0, 0, 0.25f}), kSecond)
            .cylinder(0.22f, 0.3f, forward * place({0, 0, -1.0f}), kMetal)
            .detail([](Parts& d) { d.box({-0.64f, -0.08f, -0.75f}, {0.64f, 0.08f, -0.55f}, kAccent); });
        points = {joint("weapon1", {0, 0, -1.35f})};
        break;
    case WeaponShape::beamSabre:
        p.cylinder(0.18f, 1.2f, place({0, -0.6f, 0}), kMetal)
            .cylinder(0.24f, 0.25f, place({0, 0.45f, 0}), kFrame)
            .detail([](Parts& d) { d.box({-0.05f, -0.3f, -0.24f}, {0.05f, 0.3f, -0.16f}, kAccent); });
        points = {joint("B_start", {0, 0.72f, 0}), joint("B_goal", {0, 6.8f, 0}), joint("B_mid", {0, 3.8f, 0})};
        break;
    case WeaponShape::heatHawk: {
        // The heated edge runs in the hand's y-z plane towards -z and cuts
        // towards -y: the shaft lies along -z and the head juts out below it.
        const D3DXMATRIX turn = heatBladeFrame(false);
        p.cylinder(0.15f, 3.6f, place({0, -0.9f, 0}) * turn, kFrame)
            .wedge({-0.12f, 0, 0}, {0.12f, 1.3f, 1.8f}, place({0, 0, 0}, 0, -kPi / 2) * place({0, 1.9f, 0}) * turn, kMetal)
            .detail([&turn](Parts& d) { d.turnedBox({-0.2f, 2.5f, -0.2f}, {0.2f, 2.9f, 0.2f}, turn, kAccent); });
        points = {turnedJoint("B_start", {0.05f, 1.95f, 0}, turn), turnedJoint("B_goal", {0.05f, 3.2f, 0}, turn),
                  turnedJoint("B_mid", {1.25f, 2.55f, 0}, turn)};
        break;
    }
    case WeaponShape::heatSword: {
        // The blade along -z, its flat in the y-z plane, the edge below.
        const D3DXMATRIX turn = heatBladeFrame(true);
        p.cylinder(0.17f, 1.2f, place({0, -0.7f, 0}) * turn, kDark)
            .turnedBox({-0.7f, 0.5f, -0.25f}, {0.7f, 0.75f, 0.25f}, turn, kAccent)
            .turnedBox({-0.16f, 0.75f, -0.4f}, {0.16f, 6.8f, 0.4f}, turn, kMetal)
            .detail([&turn](Parts& d) { d.wedge({-0.16f, 6.8f, -0.4f}, {0.16f, 7.4f, 0.4f}, turn, kMetal); });
        points = {turnedJoint("B_start", {0, 0.8f, 0}, turn), turnedJoint("B_goal", {0, 7.3f, 0}, turn),
                  turnedJoint("B_mid", {0, 4.0f, 0}, turn)};
        break;
    }
    case WeaponShape::twinSpear:
        // A staff through the grip with a spearhead at each end; the blade
        // nodes run along the upper one.
        p.cylinder(0.16f, 10.0f, place({0, -5.0f, 0}), kFrame)
            .box({-0.3f, -0.6f, -0.3f}, {0.3f, 0.6f, 0.3f}, kDark)
            .wedge({-0.1f, 0, -0.45f}, {0.1f, 2.2f, 0.45f}, place({0, 5.0f, 0}), kMetal)
            .wedge({-0.1f, 0, -0.45f}, {0.1f, 2.2f, 0.45f}, place({0, 0, 0}, kPi) * place({0, -5.0f, 0}), kMetal)
            .detail([](Parts& d) {
                d.cylinder(0.24f, 0.4f, place({0, 4.6f, 0}), kAccent).cylinder(0.24f, 0.4f, place({0, -5.0f, 0}), kAccent);
            });
        points = {joint("B_start", {0, 5.0f, 0}), joint("B_goal", {0, 7.2f, 0}), joint("B_mid", {0, 6.1f, 0})};
        break;
    case WeaponShape::shield:
        p.box({-1.25f, -2.4f, -0.55f}, {1.25f, 2.0f, -0.3f}, kMain)
            .wedge({-0.55f, -1.25f, -2.4f}, {-0.3f, 1.25f, -3.4f}, place({0, 0, 0}, 0, kPi / 2), kMain)
            .box({-0.8f, -0.8f, -0.62f}, {0.8f, 0.8f, -0.55f}, kMarking)
            .detail([](Parts& d) { d.box({-1.3f, 1.8f, -0.62f}, {1.3f, 2.05f, -0.25f}, kAccent); });
        break;
    default:
        throw std::invalid_argument("no held model for a built-in weapon");
    }
    points.insert(points.begin(), p.node("mesh"));
    return joint("weapon", {0, 0, 0}, std::move(points));
}

}  // namespace

Quaternion jointRotation(std::initializer_list<std::pair<D3DXVECTOR3, float>> steps) {
    // The tree turns by q's inverse, and turning by a then b is b a: the
    // inverse of that is a' b', where a' turns by -angle.
    Quaternion q{1, 0, 0, 0};
    for (const auto& [axis, angle] : steps) {
        const Quaternion step = rotationAbout(axis, -angle);
        Quaternion product;
        QZCommonLib::quaternionMultiply(&product, q, step);
        q = product;
    }
    return q;
}

ModelFile unitBody(const SampleUnit& unit, bool lowDetail) {
    const Build b = buildOf(unit);
    std::vector<ModelNode> lower = {hips(b, lowDetail)};
    if (b.tracked) {
        lower.push_back(hull(lowDetail));
    } else {
        lower.push_back(leg(b, lowDetail, -1, "r"));
        lower.push_back(leg(b, lowDetail, 1, "l"));
    }
    lower.push_back(upperBody(b, lowDetail));
    ModelFile model;
    model.materials.push_back(plainMaterial());
    model.root = joint("vt_root", {0, 0, 0}, {joint("b_main", {0, b.hipHeight, 0}, std::move(lower))});
    // The tracks stand on the ground, not on the hips: they keep still
    // while the hull shudders over them.
    if (b.tracked) model.root.children.push_back(runningGear(unit.roadWheels, lowDetail));

    // Tracks: one key a frame over every motion, at 160 units a frame.
    std::map<std::string, ModelNode*> byName;
    collectNodes(model.root, &byName);
    const std::map<std::string, JointAngles> joints = jointAngles();
    ModelNode& main = *byName.at("b_main");
    for (int32_t frame : unitKeyFrames(unit)) {
        const UnitPose pose = unitPose(unit, frame);
        const uint32_t key = static_cast<uint32_t>(frame) * kKeysPerFrame;
        main.positionKeys.push_back({key, {0, b.hipHeight + pose.pelvisHeight, 0}});
        main.rotationKeys.push_back({key, jointRotation({{kY, pose.pelvisYaw}})});
        for (const auto& [name, angles] : joints) {
            const auto found = byName.find(name);
            if (found != byName.end()) found->second->rotationKeys.push_back({key, angles(pose)});
        }
    }
    for (auto& [name, node] : byName)
        if (!node->rotationKeys.empty()) node->rotation = node->rotationKeys.front().value;
    main.position = main.positionKeys.front().value;
    return model;
}

ModelFile beltLink(bool right) {
    // Along z, its outside +y (the crawler turns it onto the belt's run).
    const float half = kWheelWidth / 2 + 0.1f, outer = right ? -1.0f : 1.0f;
    Parts p(false);
    p.box({-half, -kBelt / 2, -0.27f}, {half, kBelt / 2, 0.27f}, kDark)
        .box({-half, kBelt / 2, -0.07f}, {half, kBelt / 2 + kGrouser, 0.07f}, kMetal)
        .box({-0.08f, -kBelt / 2 - 0.12f, -0.12f}, {0.08f, -kBelt / 2, 0.12f}, kMetal)  // the guide horn
        .box({outer * half - 0.06f, -0.07f, -0.3f}, {outer * half + 0.06f, 0.07f, 0.3f}, kFrame);  // the end connector
    ModelFile model;
    model.materials.push_back(plainMaterial());
    model.root = joint("ritai", {0, 0, 0}, {p.node("plate")});
    return model;
}

ModelFile weaponModel(WeaponShape shape, bool lowDetail) {
    ModelFile model;
    model.materials.push_back(plainMaterial());
    model.root = weaponTree(shape, lowDetail);
    return model;
}

ModelFile whipLinkModel(bool tip) {
    const D3DXMATRIX forward = place({0, 0, 0}, -kPi / 2);
    Parts p(false);
    if (tip) p.lathe({{0.16f, 0}, {0.2f, 0.35f}, {0.1f, 0.8f}, {0, 1.15f}}, forward, kGlow);
    else p.cylinder(0.15f, 1.15f, forward, kGlow).cylinder(0.2f, 0.2f, forward * place({0, 0, -0.45f}), kMetal);
    ModelFile model;
    model.materials.push_back(plainMaterial());
    model.root = joint("whip", {0, 0, 0}, {p.node("mesh")});
    return model;
}

std::string weaponPrototype(WeaponShape shape) {
    switch (shape) {
    case WeaponShape::machineGun: return "WP_MG.GDT";
    case WeaponShape::bazooka: return "WP_BZ.GDT";
    case WeaponShape::beamRifle: return "WP_BR.GDT";
    case WeaponShape::grenade: return "WP_GR.GDT";
    case WeaponShape::beamSabre: return "WP_SB.GDT";
    case WeaponShape::heatHawk: return "WP_HH.GDT";
    case WeaponShape::heatSword: return "WP_HS.GDT";
    case WeaponShape::twinSpear: return "WP_TS.GDT";
    case WeaponShape::shield: return "WP_SH.GDT";
    default: throw std::invalid_argument("no held model for a built-in weapon");
    }
}

Picture bodyTexture(int32_t side) { return atlas(side, 64); }
Picture weaponTexture(int32_t side) { return atlas(side, 32); }

}  // namespace resgen
