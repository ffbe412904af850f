#include "commonlib/gui/IButtonValue.h"

namespace QZCommonLib {

void IButtonValue::setValue(bool value) {
    state_ = value ? 1 : 0;
    listeners_.forEach([&](IButtonValueChangeListener* listener) { listener->valueChanged(this, value); });
}

bool IButtonValue::getValue() { return state_ != 0; }

void IButtonValue::addListener(IButtonValueChangeListener* listener) { listeners_.insert(listener); }

IButtonValueChangeListener* IButtonValue::removeListener(IButtonValueChangeListener* listener) {
    return listeners_.erase(listener) ? listener : nullptr;
}

}  // namespace QZCommonLib
