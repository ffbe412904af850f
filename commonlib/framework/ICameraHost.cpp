#include "commonlib/framework/ICameraHost.h"

namespace QZCommonLib {

namespace {
ICameraHost* currentHost = nullptr;
}

ICameraHost* ICameraHost::current() {
    return currentHost;
}

void ICameraHost::setCurrent(ICameraHost* host) {
    currentHost = host;
}

}  // namespace QZCommonLib
