// The action listeners of a component.
#pragma once

#include "commonlib/gui/IActionListener.h"
#include "commonlib/base/ListenerSet.h"

namespace QZCommonLib {

class QZActionPerformable {
public:
    // Each listener is held once.
    void addActionListener(IActionListener* listener) { listeners_.insert(listener); }
    void removeActionListener(IActionListener* listener) { listeners_.erase(listener); }
    void fireActionPerformed(const QZActionEvent& event) {
        listeners_.forEach([&](IActionListener* listener) { listener->actionPerformed(event); });
    }

private:
    ListenerSet<IActionListener> listeners_;
};

}  // namespace QZCommonLib
