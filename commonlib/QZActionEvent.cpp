#include "commonlib/QZActionEvent.h"

#include "commonlib/CGuiParts.h"

namespace QZCommonLib {

// Gives null when the source is not a CGuiParts, so callers must test the result.
CGuiParts* QZActionEvent::getSourceParts() const { return dynamic_cast<CGuiParts*>(source); }

}  // namespace QZCommonLib
