// The observer list of the layout buffers and their animations: observers are
// told in attach order, with a payload record derived from INotifyParameter.
#pragma once

#include <vector>

namespace QZCommonLib {

// The base of every notification payload.
class INotifyParameter {
public:
    virtual ~INotifyParameter() = default;
};

class AbstractSubject;

class IObserver {
public:
    virtual ~IObserver() = default;
    // Called by the subject's notify, on the notifying thread.
    virtual void update(AbstractSubject* subject, const INotifyParameter& parameter) = 0;
};

class AbstractSubject {
public:
    // Appends the observer (not owned); attaching it twice tells it twice.
    void attach(IObserver* observer) { observers_.push_back(observer); }
    // Removes the first entry of the observer; false when there was none.
    bool detach(IObserver* observer);
    // Tells every observer, in attach order. An observer may detach itself
    // (or any other) from inside update: the list is walked over a copy.
    void notify(const INotifyParameter& parameter);

protected:
    AbstractSubject() = default;
    ~AbstractSubject() = default;

private:
    std::vector<IObserver*> observers_;
};

}  // namespace QZCommonLib
