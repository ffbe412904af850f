#include "commonlib/gui/IListValue.h"

namespace QZCommonLib {

void IListValue::setSelected(int index) {
    selected_ = index;
    closed_ = true;
    listeners_.forEach([&](IListSelectionValueChangeListener* listener) { listener->valueChanged(this, index); });
}

void IListValue::setClosed(bool closed) { closed_ = closed; }
bool IListValue::isClosed() { return closed_; }
int IListValue::getSelected() { return selected_; }

void IListValue::addListener(IListSelectionValueChangeListener* listener) { listeners_.insert(listener); }

IListSelectionValueChangeListener* IListValue::removeListener(IListSelectionValueChangeListener* listener) {
    return listeners_.erase(listener) ? listener : nullptr;
}

void IListValue::close() { closed_ = true; }

}  // namespace QZCommonLib
