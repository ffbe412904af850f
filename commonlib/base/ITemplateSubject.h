// Observer pair over a notify-parameter record: windows and scenes tell each
// other how they ended with one record type per conversation.
#pragma once

#include "commonlib/base/ListenerSet.h"

namespace QZCommonLib {

template <class Record>
class ITemplateObserver {
public:
    virtual ~ITemplateObserver() = default;
    // Called on the notifying thread with the subject's record.
    virtual void notify(const Record& record) = 0;
};

// A class may be the subject of several record types: call
// ITemplateSubject<Record>::notify to name the one meant.
template <class Record>
class ITemplateSubject {
public:
    virtual ~ITemplateSubject() = default;

    // Adds the observer (not owned) once; attaching it again changes nothing.
    void attach(ITemplateObserver<Record>* observer) { observers_.insert(observer); }

    // Tells every attached observer, in address order, on this thread. Not
    // virtual: a class that is subject and observer of one record type must
    // not have its observer face override it.
    void notify(const Record& record) { notifyObservers(record); }

protected:
    void notifyObservers(const Record& record) {
        observers_.forEach([&](ITemplateObserver<Record>* observer) { observer->notify(record); });
    }

private:
    ListenerSet<ITemplateObserver<Record>> observers_;
};

}  // namespace QZCommonLib
