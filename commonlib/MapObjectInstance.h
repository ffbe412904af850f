// The state of one placed map object that the terrain's queries change: its
// hit points, worn down by bullets, and the toppling that a unit walking into
// it starts.
#pragma once

#include "commonlib/MapObjectAttribute.h"

#include <d3dx9math.h>

namespace QZCommonLib {

// Not locked: the terrain guards every instance with its own lock.
class MapObjectInstance {
public:
    // Takes the attribute's hit points; standing, not pushed.
    void fromAttribute(const MapObjectAttribute* attribute);
    // Back to the attribute's hit points, standing.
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

    const MapObjectAttribute* attribute() const { return attribute_; }
    float hitPoints() const { return hitPoints_; }
    bool isDestroyed() const { return hitPoints_ < 0.0f; }
    bool isToppling() const { return toppling_; }
    const D3DXVECTOR3& pushDirection() const { return pushDirection_; }

private:
    const MapObjectAttribute* attribute_ = nullptr;
    float hitPoints_ = 0.0f;
    D3DXVECTOR3 pushDirection_{0.0f, 0.0f, 0.0f};
    bool toppling_ = false;
    bool collidable_ = false;
    bool fallen_ = false;
};

}  // namespace QZCommonLib
