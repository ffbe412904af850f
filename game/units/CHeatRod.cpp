/*
 * Computes a whip's shape from its owner's motion frame and draws it as a chain of models. Each
 * update looks up a reach and three angles, lays three segments end to end, and samples a Bezier
 * curve through those control points. The result is published under the lock, and drawing works on
 * a copy of it. Without an owner nothing is recomputed, and the curve stays empty until the first
 * update that has one.
 */
#include "game/units/CHeatRod.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/models/Object3DFactory.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

const char* const CHeatRod::kTipModel = "Resource\\Weapon\\HG41200_HR0.GDS";
const char* const CHeatRod::kSegmentModel = "Resource\\Weapon\\HG41200_HR1.GDS";

namespace {

constexpr float kRestReach = 300;
constexpr float kCoiledReach = 0.1f;
// About one sample every 1.1 units of length.
constexpr float kSamplesPerUnit = 0.90909094f;

// The motion frames of the keys and the reach factor at each.
constexpr int32_t kKeyFrames[6] = {215360, 216960, 217712, 217760, 219040, 219520};
// Entries pair with kKeyFrames by index, as do the columns of kAngles; a new key needs an entry in
// all three tables, and the loops and phases below count on six.
constexpr float kReachAt[6] = {0, 1, 1, 0.97f, 0.66f, 0};
// Each segment's angle (degrees) at keys 1 to 6.
constexpr float kAngles[3][6] = {{0, 0, 0, 60, -45, 0}, {90, 0, 0, -75, 90, -45}, {180, 90, 0, -10, -45, 90}};

// A load that throws a standard exception becomes null, so the constructor still succeeds and
// hasModels reports the lack.
std::unique_ptr<QZCommonLib::IObject3D> loadModel(const char* path) {
    try {
        return std::unique_ptr<QZCommonLib::IObject3D>(QZCommonLib::createObject3D(path));
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

CHeatRod::CHeatRod()
    : points_{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, -kRestReach, 0}},
      restDirection_(0, -1, 0),
      tip_(loadModel(kTipModel)),
      segment_(loadModel(kSegmentModel)) {}

CHeatRod::~CHeatRod() = default;

D3DXVECTOR3* CHeatRod::getPointA(D3DXVECTOR3* out) const {
    // The lock keeps the three coordinates from being read while update is replacing them.
    QZCommonLib::CriticalSection::Guard guard(lock_);
    *out = points_[0];
    return out;
}

D3DXVECTOR3* CHeatRod::getPointB(D3DXVECTOR3* out) const {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    *out = points_[3];
    return out;
}

std::vector<D3DXVECTOR3> CHeatRod::curve() const {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    return curve_;
}

// ---------------------------------------------------------------- shape

float CHeatRod::reachFactor(int32_t frame) {
    // The first key at or after the frame ends the interval. Frame 219280 lies halfway from 219040
    // to 219520, giving 0.66 + 0.5 x (0 - 0.66) = 0.33. Frames before the first key are held at
    // its value, 0, by the max; frames after the last fall through to 0.
    const float f = static_cast<float>(frame);
    for (int k = 1; k <= 5; ++k) {
        if (frame > kKeyFrames[k]) continue;
        const float from = static_cast<float>(kKeyFrames[k - 1]), to = static_cast<float>(kKeyFrames[k]);
        const float e = kReachAt[k - 1] + std::max(f - from, 0.0f) / (to - from) * (kReachAt[k] - kReachAt[k - 1]);
        return std::clamp(e, 0.0f, 1.0f);
    }
    return 0;
}

// Frames outside the table keep phase 1 at fraction 0, the coiled angles 0, 90 and 180. The
// factors are one over each phase's length, such as 1 / 48 = 0.020833334. Frame 217736 is halfway
// through phase 3, giving 30, -37.5 and -5 degrees.
void CHeatRod::segmentAngles(int32_t f, float (&degrees)[3], D3DXVECTOR3* axis) {
    int phase = 1;
    float fraction = 0;
    if (f >= 215360 && f <= 216960) {
        fraction = static_cast<float>(f - 215360) * 0.000625f;
    } else if (f > 216960 && f <= 217712) {
        // Fraction 1 holds the third key's angles, all 0, for the whole phase: the whip is
        // straight.
        phase = 2, fraction = 1;
    } else if (f > 217712 && f <= 217760) {
        phase = 3, fraction = static_cast<float>(f - 217712) * 0.020833334f;
    } else if (f > 217760 && f <= 219040) {
        phase = 4, fraction = static_cast<float>(f - 217760) * 0.00078125f;
    } else if (f > 219040 && f <= 219520) {
        phase = 5, fraction = static_cast<float>(f - 219040) * 0.0020833334f;
    }
    *axis = phase <= 2 ? D3DXVECTOR3(1, 0, -1) : D3DXVECTOR3(-1, 0, -1);
    // The axis changes just after frame 217712, where all three angles are 0, so the shape does
    // not jump.
    D3DXVec3Normalize(axis, axis);
    for (int s = 0; s < 3; ++s) {
        const float from = kAngles[s][phase - 1], to = kAngles[s][phase];
        degrees[s] = from + fraction * (to - from);
    }
}

std::vector<D3DXVECTOR3> CHeatRod::sampleCurve(const D3DXVECTOR3 (&c)[4], float length) {
    // A length of 291 gives int(265.5) = 265 points. The coiled length 0.1 gives one point, which
    // makes no pair, so nothing is drawn then.
    const int32_t n = std::max(static_cast<int32_t>(length * kSamplesPerUnit + 1), 1);
    std::vector<D3DXVECTOR3> points;
    points.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // A single point would divide by n - 1 = 0, hence the separate case.
        const float t = n == 1 ? 0 : static_cast<float>(i) / static_cast<float>(n - 1), s = 1 - t;
        points.push_back(s * s * s * c[0] + 3 * t * s * s * c[1] + 3 * t * t * s * c[2] + t * t * t * c[3]);
    }
    return points;
}

void CHeatRod::update(float) {
    // Loaded once, so the null check holds for the rest of the call even if setOwner runs
    // meanwhile.
    ICommandUnit* owner = owner_.load();
    if (owner == nullptr) return;
    float targetReach = kRestReach;
    if (ICommandUnit* target = owner->getBestTarget()) {
        // Only the horizontal distance counts; a difference in height does not lengthen the whip.
        const float dx = target->position.x - owner->position.x, dz = target->position.z - owner->position.z;
        targetReach = std::sqrt(dx * dx + dz * dz);
    }
    const int32_t frame = owner->getWeaponMotionFrame();
    const float reach = reachFactor(frame) * targetReach;
    // Frame 217760 without a target gives 0.97 x 300 = 291. A product of 0, from the table or from
    // a target at the owner's own x and z, becomes 0.1.
    reach_.store(reach == 0 ? kCoiledReach : reach);

    float degrees[3];
    D3DXVECTOR3 axis;
    segmentAngles(frame, degrees, &axis);
    D3DXVECTOR3 control[4] = {{0, 0, 0}};
    float length = 0;
    for (int s = 0; s < 3; ++s) {
        D3DXMATRIX turn;
        D3DXMatrixRotationAxis(&turn, &axis, D3DXToRadian(degrees[s]));
        D3DXVECTOR3 step;
        // Each segment turns from the rest direction by its own angle, not from the segment before
        // it, so the angles do not add up along the whip.
        D3DXVec3TransformNormal(&step, &restDirection_, &turn);
        step *= reach_.load() / 3;
        control[s + 1] = control[s] + step;
        length += D3DXVec3Length(&step);
    }
    std::vector<D3DXVECTOR3> sampled = sampleCurve(control, length);
    // The sampling is done before the lock is taken, so drawing waits only for a copy and a swap.
    // The old curve ends up in sampled, which is destroyed after the guard has let go.
    QZCommonLib::CriticalSection::Guard guard(lock_);
    std::copy(std::begin(control), std::end(control), points_);
    curve_.swap(sampled);
}

// ---------------------------------------------------------------- drawing

D3DXMATRIX CHeatRod::segmentMatrix(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
    D3DXVECTOR3 direction = to - from;
    QZCommonLib::normalizeSafe(&direction);
    QZCommonLib::Quaternion arc;
    QZCommonLib::quaternionFromArc(&arc, D3DXVECTOR3(0, 0, 1), direction);
    const D3DXVECTOR3 axis(arc.x, arc.y, arc.z);
    D3DXMATRIX turn, move;
    // A vector part this short gives no usable axis to turn about.
    if (D3DXVec3Length(&axis) <= QZCommonLib::kMinNormalizeLength) D3DXMatrixIdentity(&turn);
    else D3DXMatrixRotationAxis(&turn, &axis, -2.3f * arc.w);
    D3DXMatrixTranslation(&move, from.x, from.y, from.z);
    // Direct3D's row vectors apply the left matrix first: the model turns about its own origin and
    // is then moved.
    return turn * move;
}

void CHeatRod::drawSegments(QZCommonLib::IPoseControle* pose, DrawMode mode) {
    if (!hasModels()) return;
    // Working on a copy frees the lock before any drawing and keeps the chain consistent if update
    // runs meanwhile.
    const std::vector<D3DXVECTOR3> points = curve();
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    // Written as i + 1 < size because size - 1 would wrap round for an empty curve. With 265
    // points, 264 models are drawn, the tip at i = 263.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        QZCommonLib::IObject3D* model = i + 2 == points.size() ? tip_.get() : segment_.get();
        // Each segment's matrix is relative to the space the whip is drawn in, so it is popped
        // before the next one instead of building up.
        framework->pushMatrix();
        framework->multMatrix(segmentMatrix(points[i], points[i + 1]));
        switch (mode) {
        case DrawMode::posed: model->drawPosed(pose); break;
        case DrawMode::shadowVolumes: model->drawShadowVolumes(pose); break;
        case DrawMode::keepMaterial: model->drawPosedKeepMaterial(pose); break;
        }
        framework->popMatrix();
    }
}
