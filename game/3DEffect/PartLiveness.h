// Whether an effect part still runs, for the controllers that keep pointers
// to the parts they made. The object list owns the parts and deletes them
// once they finish, so a controller holds the part's handle and steers it
// only while the handle still leads to it.
//
// The part ends its liveness in the update that finishes it. That update
// runs on the thread that updates the list, which is also the thread that
// calls the controllers (the card effects on the logic thread, the item
// effects on the scenario's), so a controller never sees a part the main
// thread's flush is deleting, and no lock is needed.
#pragma once

#include <memory>

template <class Part>
class PartLiveness {
public:
    explicit PartLiveness(Part* part) : self_(part, [](Part*) {}) {}
    PartLiveness(const PartLiveness&) = delete;
    PartLiveness& operator=(const PartLiveness&) = delete;

    // Leads to the part until end (or the part's destruction).
    std::weak_ptr<Part> handle() const { return self_; }
    void end() { self_.reset(); }
    bool alive() const { return self_ != nullptr; }

private:
    // Owns nothing: the deleter does nothing, the list deletes the part.
    std::shared_ptr<Part> self_;
};
