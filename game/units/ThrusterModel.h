// The thruster nodes of a unit's model, as the thruster flames see them: how
// many the model's selected detail level has and where each one is.
#pragma once

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {
class IPoseControle;
}

class ThrusterModel {
public:
    // 0 to 4.
    virtual int32_t getThrusterCount() = 0;
    // Thruster index in model space, posed with the unit's pose and the
    // frames of the last draw; the identity past the count.
    virtual D3DXMATRIX* getThrusterMatrix(D3DXMATRIX* out, QZCommonLib::IPoseControle* pose, int32_t index) = 0;

protected:
    ~ThrusterModel() = default;
};
