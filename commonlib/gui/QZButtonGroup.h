// Radio behaviour for button values: when one member turns on, every other
// member is turned off.
#pragma once

#include "commonlib/gui/IButtonValue.h"

#include <set>

namespace QZCommonLib {

class QZButtonGroup : public IButtonValueChangeListener {
public:
    // Takes the value in and listens to it; the value is not owned.
    void add(IButtonValue* member);
    void valueChanged(IButtonValue* source, bool value) override;

private:
    std::set<IButtonValue*> members_;
};

}  // namespace QZCommonLib
