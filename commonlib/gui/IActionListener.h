// Told when a button is pressed or a text field is confirmed.
#pragma once

#include "commonlib/gui/QZActionEvent.h"

namespace QZCommonLib {

class IActionListener {
public:
    virtual void actionPerformed(const QZActionEvent& event) = 0;

protected:
    ~IActionListener() = default;
};

}  // namespace QZCommonLib
