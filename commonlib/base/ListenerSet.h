// The listener set shared by the observer and event templates.
#pragma once

#include <cstddef>
#include <set>

namespace QZCommonLib {

// Listener pointers, each held once, walked in address order. The walk steps
// from the last visited address to the next one, so a callback may add or
// remove listeners: a removed one that was not reached yet is not called, an
// added one is called when its address lies ahead. Not locked: adds, removes
// and walks of one set come from one thread at a time.
template <class Listener>
class ListenerSet {
public:
    // False when the listener was already in the set.
    bool insert(Listener* listener) { return listeners_.insert(listener).second; }
    // False when the listener was not in the set.
    bool erase(Listener* listener) { return listeners_.erase(listener) != 0; }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }

    template <class Call>
    void forEach(Call call) const {
        for (auto it = listeners_.begin(); it != listeners_.end();) {
            Listener* listener = *it;
            call(listener);
            it = listeners_.upper_bound(listener);
        }
    }

private:
    std::set<Listener*> listeners_;
};

}  // namespace QZCommonLib
