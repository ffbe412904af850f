#include "commonlib/gui/QZActionEvent.h"

#include "commonlib/layout/CGuiParts.h"

namespace QZCommonLib {

CGuiParts* QZActionEvent::getSourceParts() const { return dynamic_cast<CGuiParts*>(source); }

}  // namespace QZCommonLib
