/*
 * Removes observers and passes notifications on to them.
 */
#include "commonlib/layout/AbstractSubject.h"

#include <algorithm>

namespace QZCommonLib {

bool AbstractSubject::detach(IObserver* observer) {
    const auto found = std::find(observers_.begin(), observers_.end(), observer);
    if (found == observers_.end()) return false;
    observers_.erase(found);
    return true;
}

void AbstractSubject::notify(const INotifyParameter& parameter) {
    // An observer detached before its turn is still told from this copy, so it must outlive the
    // round.
    const std::vector<IObserver*> observers = observers_;
    for (IObserver* observer : observers) observer->update(this, parameter);
}

}  // namespace QZCommonLib
