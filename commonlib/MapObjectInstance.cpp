/*
 * Tracks the damage and toppling of one placed object; fromAttribute must come first, because
 * reset reads the attribute through the stored pointer.
 */
#include "commonlib/MapObjectInstance.h"

namespace QZCommonLib {

void MapObjectInstance::fromAttribute(const MapObjectAttribute* attribute) {
    attribute_ = attribute;
    pushDirection_ = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    collidable_ = attribute->collidable();
    reset();
}

void MapObjectInstance::reset() {
    hitPoints_ = attribute_->hitPoints;
    toppling_ = false;
    fallen_ = false;
}

bool MapObjectInstance::absorb(float* power) {
    if (hitPoints_ < 0.0f) return false;
    hitPoints_ -= *power;
    if (hitPoints_ > 0.0f) {
        *power = 0.0f;
        return false;
    }
    *power = -hitPoints_;
    // Any negative value marks the object destroyed: 30 points hit by power 50 leave power 20 and
    // -1 here.
    hitPoints_ = -1.0f;
    return true;
}

void MapObjectInstance::push(const D3DXVECTOR3& direction) {
    pushDirection_ = direction;
    toppling_ = true;
}

}  // namespace QZCommonLib
