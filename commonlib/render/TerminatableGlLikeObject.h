// An immediate-mode object that the exit sweep deletes with the singletons,
// for shared effect geometry made once for the whole run. Its owner may
// delete it earlier (before the device goes); it then leaves the sweep.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/render/glLikeObject.h"

namespace QZCommonLib {

class TerminatableGlLikeObject : public glLikeObject, public IAutoTermination {
public:
    explicit TerminatableGlLikeObject(bool textured) : glLikeObject(textured) {}
};

}  // namespace QZCommonLib
