#include "game/units/AnimatedObject.h"

#include <numbers>

AnimatedObject::AnimatedObject() : channels{QZCommonLib::AnimationControler(kLegsForward),
                                            QZCommonLib::AnimationControler(kLegsBackward),
                                            QZCommonLib::AnimationControler(kUpperBody)} {
    D3DXMatrixRotationY(&reverseRoot, std::numbers::pi_v<float>);
}

// The channels leave the time keeper before any of them is destroyed: a unit
// may go on the main thread while the logic thread advances the keeper.
AnimatedObject::~AnimatedObject() {
    for (QZCommonLib::AnimationControler& channel : channels) channel.detach();
}

int32_t AnimatedObject::frame(const QZCommonLib::LinkedMesh*) {
    return channels[torsoReversed ? kLegsBackward : kLegsForward].frame();
}

const D3DXMATRIX* AnimatedObject::localMatrix(const QZCommonLib::LinkedMesh*) {
    return torsoReversed ? &reverseRoot : nullptr;
}

const D3DXMATRIX* AnimatedObject::parentMatrix(const QZCommonLib::LinkedMesh*) { return nullptr; }
