// Objects deleted in one sweep at exit: every singleton and a few shared
// resources enter the auto-termination registry when they are built.
#pragma once

namespace QZCommonLib {

// Enters the registry when built and leaves it when destroyed. Registered
// objects must live on the heap: the sweep deletes them.
class IAutoTermination {
public:
    IAutoTermination();
    virtual ~IAutoTermination();

    IAutoTermination(const IAutoTermination&) = delete;
    IAutoTermination& operator=(const IAutoTermination&) = delete;

private:
    friend void autoTerminationSweep();
    friend void autoTerminationBuilt(IAutoTermination* object);

    // With the registry lock held: append at the newest end; leave the list.
    void link();
    void unlink();

    // The registry is an intrusive list, oldest first; both links are null and
    // registered_ false once the object left it.
    IAutoTermination* older_ = nullptr;
    IAutoTermination* newer_ = nullptr;
    bool registered_ = false;
};

// Deletes every registered object, the newest first, so that an object goes
// before those it was built on. An object deleted earlier (also by a
// destructor during the sweep) has left the registry and is not deleted again;
// one registered during the sweep is deleted too. Run by main last, when no
// other thread is left.
void autoTerminationSweep();

// Moves the object to the newest end of the registry: called when its
// construction is complete, so that what its constructor built (and registered
// meanwhile) outlives it in the sweep.
void autoTerminationBuilt(IAutoTermination* object);

}  // namespace QZCommonLib
