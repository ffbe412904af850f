// Typed events: a notifier of one event record type and its listeners (the
// battle session announces game over and the benchmark's end with them).
#pragma once

#include "commonlib/base/ListenerSet.h"

namespace QZCommonLib {

template <class Event>
class IQZAnyEventListener {
public:
    virtual ~IQZAnyEventListener() = default;
    // Called on the firing thread: a listener that touches screens hands the
    // work to the main thread.
    virtual void onEvent(const Event& event) = 0;
};

// A class may notify several event types: call QZAnyEventNotifire<Event>::...
// to name the one meant.
template <class Event>
class QZAnyEventNotifire {
public:
    virtual ~QZAnyEventNotifire() = default;

    // Adds the listener (not owned) once; adding it again changes nothing.
    void addListener(IQZAnyEventListener<Event>* listener) { listeners_.insert(listener); }
    // A listener that is not held is ignored.
    void removeListener(IQZAnyEventListener<Event>* listener) { listeners_.erase(listener); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls every listener once, in address order, on this thread.
    void fire(const Event& event) {
        listeners_.forEach([&](IQZAnyEventListener<Event>* listener) { listener->onEvent(event); });
    }

private:
    ListenerSet<IQZAnyEventListener<Event>> listeners_;
};

}  // namespace QZCommonLib
