// The heat-rod whip of a built-in weapon: three rod segments whose shape
// follows the owner's attack motion through a fixed key-frame table. It lies
// coiled at reach 0.1, lashes out to the owner's best target (300 without
// one) and pulls back; the heat-rod blow reads its reach. It is drawn as a
// chain of small models along the Bezier curve through the segment ends, in
// the space it is drawn in (the weapon grip's), resting along -y.
//
// Threads: update runs on the battle logic thread (the unit's update) and
// the draws on the main thread. The curve is replaced and copied under the
// whip's lock; reach and end points are read on the logic thread and are
// safe to read anywhere.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "commonlib/models/IObject3D.h"

#include <d3dx9math.h>

#include <atomic>
#include <memory>
#include <vector>

class ICommandUnit;

class CHeatRod {
public:
    static const char* const kTipModel;      // "Resource\Weapon\HG41200_HR0.GDS"
    static const char* const kSegmentModel;  // "Resource\Weapon\HG41200_HR1.GDS"

    // The drawing modes of drawSegments.
    enum class DrawMode { posed, shadowVolumes, keepMaterial };

    // Reach 300 along -y, no owner. Loads both models; a model that fails to
    // load leaves the whip undrawn (its reach still works).
    CHeatRod();
    virtual ~CHeatRod();
    CHeatRod(const CHeatRod&) = delete;
    CHeatRod& operator=(const CHeatRod&) = delete;

    // Main thread: one model along each pair of neighbouring curve points,
    // the tip model on the last pair; nothing without both models.
    virtual void drawSegments(QZCommonLib::IPoseControle* pose, DrawMode mode);
    // Recomputes the shape from the owner's weapon motion frame and best
    // target; nothing without owner. The value is not used.
    virtual void update(float value);
    void drawPosed(QZCommonLib::IPoseControle* pose) { drawSegments(pose, DrawMode::posed); }
    void drawShadowVolume(QZCommonLib::IPoseControle* pose) { drawSegments(pose, DrawMode::shadowVolumes); }
    void drawKeepMaterial(QZCommonLib::IPoseControle* pose) { drawSegments(pose, DrawMode::keepMaterial); }
    void setOwner(ICommandUnit* unit) { owner_.store(unit); }
    // The chain's start and end.
    D3DXVECTOR3* getPointA(D3DXVECTOR3* out) const;
    D3DXVECTOR3* getPointB(D3DXVECTOR3* out) const;
    // The current length; never 0 (0.1 instead).
    float getReach() const { return reach_.load(); }

    // A copy of the sampled curve.
    std::vector<D3DXVECTOR3> curve() const;
    bool hasModels() const { return tip_ != nullptr && segment_ != nullptr; }

    // Where a segment model (which runs from its origin along -z) is drawn
    // between two curve points: turned by the arc from +z to the step's
    // direction (angle -2.3 x the arc's w about its vector part; no turn
    // about a zero vector part), then moved to the first point.
    static D3DXMATRIX segmentMatrix(const D3DXVECTOR3& from, const D3DXVECTOR3& to);
    // The key-frame tables at motion frame f: the reach factor (0 to 1), and
    // the three segments' angles in degrees with the rotation axis (unit).
    static float reachFactor(int32_t frame);
    static void segmentAngles(int32_t frame, float (&degrees)[3], D3DXVECTOR3* axis);
    // Points on the Bezier curve of the four control points: int(length x
    // 0.90909094 + 1) of them, the i-th at i / (n - 1), the one point of n =
    // 1 at the start.
    static std::vector<D3DXVECTOR3> sampleCurve(const D3DXVECTOR3 (&control)[4], float length);

private:
    std::atomic<ICommandUnit*> owner_{nullptr};
    std::atomic<float> reach_{300};
    D3DXVECTOR3 points_[4];
    D3DXVECTOR3 restDirection_;
    std::unique_ptr<QZCommonLib::IObject3D> tip_;
    std::unique_ptr<QZCommonLib::IObject3D> segment_;
    std::vector<D3DXVECTOR3> curve_;
    // Guards curve_ and points_.
    QZCommonLib::CriticalSection lock_;
};
