// An effect pass: a device client with an effect-hook face. Constructing one
// enters the device-client registry, destroying it leaves it; each pass
// supplies its own lost and reset operations and hook answers.
#pragma once

#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/3Denv/IEffectHook.h"

namespace QZCommonLib {

class IEffectFx : public IUnManagedDeviceClient, public IEffectHook {
public:
    ~IEffectFx() override = default;
};

}  // namespace QZCommonLib
