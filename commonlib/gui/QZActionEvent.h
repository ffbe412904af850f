// The record handed to action listeners: what fired and the mouse event that
// caused it, when there was one.
#pragma once

#include "commonlib/gui/QZMouseEvent.h"

#include <cstdint>

namespace QZCommonLib {

class CGuiParts;
class QZComponent;

struct QZActionEvent {
    QZComponent* source = nullptr;
    std::int32_t modifiers = 0;  // the causing mouse event's modifier bits, 0 when none
    const QZMouseEvent* mouseEvent = nullptr;

    // The source as a layout part when it is one, else null.
    CGuiParts* getSourceParts() const;
};

}  // namespace QZCommonLib
