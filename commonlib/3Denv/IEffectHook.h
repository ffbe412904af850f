// The face a render pass installs in the framework for the time it draws: the
// world matrices that ordinary drawing code sets become parameters of the
// pass's effect instead of fixed-function state. At most one is installed.
#pragma once

#include <d3dx9math.h>

namespace QZCommonLib {

class IEffectHook {
public:
    virtual ~IEffectHook() = default;

    // The world matrix of the next draw; the pass folds it into its constants.
    virtual void setWorldMatrix(const D3DXMATRIX& world) = 0;
};

}  // namespace QZCommonLib
