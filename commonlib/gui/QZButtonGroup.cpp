#include "commonlib/gui/QZButtonGroup.h"

namespace QZCommonLib {

void QZButtonGroup::add(IButtonValue* member) {
    members_.insert(member);
    member->addListener(this);
}

void QZButtonGroup::valueChanged(IButtonValue* source, bool value) {
    if (!value) return;
    for (IButtonValue* member : members_) {
        if (member != source) member->setValue(false);
    }
}

}  // namespace QZCommonLib
