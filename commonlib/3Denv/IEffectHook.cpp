/*
 * Looks the hook up anew at each call, so callers follow whatever the framework currently holds.
 */
#include "commonlib/3Denv/IEffectHook.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

namespace QZCommonLib {

IEffectHook* installedEffectHook() {
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    return framework != nullptr ? framework->getEffectHook() : nullptr;
}

}  // namespace QZCommonLib
