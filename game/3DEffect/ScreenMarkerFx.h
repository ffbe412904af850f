// Flat markers drawn over the finished picture: the decoy's and the
// hawkeye's picture standing over a unit, the sniper's two brackets sliding
// onto a target, and the stun grenade's flickering flash over the middle of
// the screen. A ScreenMarkerFx plays one flip-book once; its placement (an
// AbstractMarkerInfo, owned) says where, how big and how blended.
//
// The marker is stepped by update on the thread that updates its list; at
// the snapshot (main thread) it asks the placement where to draw, projecting
// with the current render camera and the device's viewport, and copies the
// frame; the optional pass, which the scene renderer runs after the scene is
// composited, draws only from that copy: a pre-transformed quad, alpha
// tested, with depth off.
#pragma once

#include "game/3DEffect/AbstractItemFx.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <memory>

class AbstractMarkerInfo {
public:
    virtual ~AbstractMarkerInfo() = default;
    // Adds dt to elapsed (and steps the kind's own clocks).
    virtual void update(float dt) { elapsed += dt; }
    // Size and centre in screen pixels, scale a factor of the size. Main thread.
    virtual void place(D3DXVECTOR2& outSize, D3DXVECTOR2& outCentre, D3DXVECTOR2& outScale) = 0;

    bool isAdditive() const { return additive; }
    float getElapsed() const { return elapsed; }

protected:
    AbstractMarkerInfo(const D3DXVECTOR2& startSize, bool isAdditive) : size(startSize), additive(isAdditive) {}

    D3DXVECTOR2 size;
    D3DXVECTOR2 centre{0, 0};
    float elapsed = 0;
    bool additive;
};

// Where the current render camera and the device's viewport show point;
// false (out untouched) without a camera or a device.
bool projectToScreen(const D3DXVECTOR3& point, D3DXVECTOR2& out);

// The picture over the unit: centred on its drawn position raised by 12.
class DecoyMarkerInfo : public AbstractMarkerInfo {
public:
    DecoyMarkerInfo(const D3DXVECTOR2& size, ICommandUnit* unit) : AbstractMarkerInfo(size, false), unit_(unit) {}
    void place(D3DXVECTOR2& outSize, D3DXVECTOR2& outCentre, D3DXVECTOR2& outScale) override;

private:
    ICommandUnit* unit_;
};

// The sniper's left bracket: slides from 250 pixels left of target onto it
// in slideTime. A slide time of 0 or less counts as a finished slide.
class SnipeLeftMarkerInfo : public AbstractMarkerInfo {
public:
    SnipeLeftMarkerInfo(const D3DXVECTOR2& size, ICommandUnit* unit, const D3DXVECTOR2& target, float slideTime,
                        float totalTime)
        : AbstractMarkerInfo(size, false), unit_(unit), slideTime_(slideTime), totalTime_(totalTime), target_(target) {}
    void place(D3DXVECTOR2& outSize, D3DXVECTOR2& outCentre, D3DXVECTOR2& outScale) override;

protected:
    // The slide's centre from startX onto the target.
    D3DXVECTOR2 slide(float startX) const;

    ICommandUnit* unit_;
    float slideTime_, totalTime_;
    D3DXVECTOR2 target_;
};

// The right bracket: slides in from the right, then grows to 1.5 times by
// totalTime (a total time of 0 or less counts as reached).
class SnipeRightMarkerInfo : public SnipeLeftMarkerInfo {
public:
    using SnipeLeftMarkerInfo::SnipeLeftMarkerInfo;
    void place(D3DXVECTOR2& outSize, D3DXVECTOR2& outCentre, D3DXVECTOR2& outScale) override;

private:
    D3DXVECTOR2 scale_{1, 1};
};

// The stun grenade's flash over the middle of the viewport: its size jumps
// every 0.025..0.05 s, large during the burst, smaller after.
class StunGrenadeMarkerInfo : public AbstractMarkerInfo {
public:
    StunGrenadeMarkerInfo(const D3DXVECTOR2& size, float burstTime)
        : AbstractMarkerInfo(size, true), burstTime_(burstTime) {}
    void update(float dt) override;
    // The viewport is read here, on the main thread.
    void place(D3DXVECTOR2& outSize, D3DXVECTOR2& outCentre, D3DXVECTOR2& outScale) override;

    const D3DXVECTOR2& currentSize() const { return size; }

private:
    float burstTime_;
    float flickerTimer_ = 0;
};

class ScreenMarkerFx : public AbstractItemFx {
public:
    // Takes placement and animation.
    ScreenMarkerFx(AbstractMarkerInfo* placement, UvAnimation* animation);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawOptional() override;

    // The quad as the last snapshot placed it: centre and width, height in pixels.
    struct Placed {
        D3DXVECTOR2 centre{0, 0};
        float width = 0, height = 0;
        float u = 0, v = 0, cell = 1;
        D3DCOLOR colour = 0xFFFFFFFF;
        IDirect3DBaseTexture9* texture = nullptr;
        bool additive = false;
        bool snapped = false;
    };
    const Placed& placed() const { return placed_; }

private:
    std::unique_ptr<AbstractMarkerInfo> placement_;
    Placed placed_;
};
