// The state of one placed map object: its hit points, worn down by bullets,
// the damage stage that picks its model, its animation frame, and the
// toppling that a unit walking into it starts.
#pragma once

#include "commonlib/field/MapObjectAttribute.h"

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {

// Not locked: the terrain guards every instance with its own lock.
class MapObjectInstance {
public:
    // Takes the attribute's hit points and first threshold; stage 0, frame 0
    // (a "loop" object runs over stage 0's frames); standing, not pushed.
    void fromAttribute(const MapObjectAttribute* attribute);
    // Back to the attribute's hit points and first threshold, stage 0,
    // standing; the frame and the push direction stay.
    void reset();

    // Spends a bullet's power on the object. A destroyed object (hit points
    // below 0) takes nothing and answers false. Otherwise the hit points drop
    // by the power; while they stay above 0 the power is used up (0) and the
    // answer is false; when they reach 0 the power becomes the excess, the
    // object is destroyed (hit points -1) and the answer is true.
    bool absorb(float* power);

    // A collidable object that stands (neither toppling nor fallen) starts
    // toppling away from direction (unit position minus cell centre).
    bool canBePushed() const { return collidable_ && !toppling_ && !fallen_; }
    void push(const D3DXVECTOR3& direction);

    // Moves the animation on by time-keeper units (1/5000 s; the frame
    // columns count in them): the topple angle grows by 0.0005 a unit and the
    // fall ends past pi; frames run (looping for "loop"); a damaged object
    // steps one stage a call once its hit points are below the threshold
    // ("destroy" objects when the stage's frames have run out, taking the next
    // stage's frame range).
    void advance(std::int32_t units);

    const MapObjectAttribute* attribute() const { return attribute_; }
    float hitPoints() const { return hitPoints_; }
    bool isDestroyed() const { return hitPoints_ < 0.0f; }
    // 0..3: the model drawn.
    int stage() const { return stage_; }
    std::uint32_t frame() const { return frame_; }
    std::uint32_t frameCount() const { return frameCount_; }
    float toppleAngle() const { return toppleAngle_; }
    float sinkDepth() const { return sinkDepth_; }
    bool isToppling() const { return toppling_; }
    bool isCollidable() const { return collidable_; }
    // The fall is over: no longer drawn.
    bool hasFallen() const { return fallen_; }
    const D3DXVECTOR3& pushDirection() const { return pushDirection_; }

private:
    void nextStage(bool takeFrames);

    float hitPoints_ = 0.0f;
    float threshold_ = 0.0f;  // -1 after the last stage
    std::int32_t stage_ = 0;
    const MapObjectAttribute* attribute_ = nullptr;
    std::uint32_t frameCount_ = 0;
    std::uint32_t frame_ = 0;
    float toppleAngle_ = 0.0f;
    D3DXVECTOR3 pushDirection_{0.0f, 0.0f, 0.0f};
    bool toppling_ = false;
    bool collidable_ = false;
    bool fallen_ = false;
    float sinkDepth_ = 0.0f;
};

}  // namespace QZCommonLib
