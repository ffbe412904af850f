#include "game/units/AnimatedObject.h"

#include <numbers>

AnimatedObject::AnimatedObject() : channels{QZCommonLib::AnimationControler(kLegsForward),
                                            QZCommonLib::AnimationControler(kLegsBackward),
                                            QZCommonLib::AnimationControler(kUpperBody)} {
    D3DXMatrixRotationY(&reverseRoot, std::numbers::pi_v<float>);
}

AnimatedObject::~AnimatedObject() = default;

int32_t AnimatedObject::frame(const QZCommonLib::LinkedMesh*) {
    return channels[torsoReversed ? kLegsBackward : kLegsForward].frame();
}

const D3DXMATRIX* AnimatedObject::localMatrix(const QZCommonLib::LinkedMesh*) {
    return torsoReversed ? &reverseRoot : nullptr;
}

const D3DXMATRIX* AnimatedObject::parentMatrix(const QZCommonLib::LinkedMesh*) { return nullptr; }
