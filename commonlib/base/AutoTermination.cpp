#include "commonlib/base/AutoTermination.h"

#include <mutex>

namespace QZCommonLib {

namespace {

// Constant-initialised, so objects may register from any static initialiser;
// the lock lets singletons be created on several threads at once.
constinit std::mutex registryLock;
constinit IAutoTermination* oldest = nullptr;
constinit IAutoTermination* newest = nullptr;

}  // namespace

void IAutoTermination::link() {
    older_ = newest;
    newer_ = nullptr;
    if (newest)
        newest->newer_ = this;
    else
        oldest = this;
    newest = this;
    registered_ = true;
}

void IAutoTermination::unlink() {
    if (older_)
        older_->newer_ = newer_;
    else
        oldest = newer_;
    if (newer_)
        newer_->older_ = older_;
    else
        newest = older_;
    older_ = newer_ = nullptr;
    registered_ = false;
}

IAutoTermination::IAutoTermination() {
    std::lock_guard lock(registryLock);
    link();
}

IAutoTermination::~IAutoTermination() {
    std::lock_guard lock(registryLock);
    if (registered_) unlink();
}

void autoTerminationBuilt(IAutoTermination* object) {
    std::lock_guard lock(registryLock);
    if (!object->registered_) return;
    object->unlink();
    object->link();
}

void autoTerminationSweep() {
    for (;;) {
        IAutoTermination* victim;
        {
            std::lock_guard lock(registryLock);
            victim = newest;
            if (!victim) return;
            // Unlinked before its destructor runs, which may delete or create
            // other registered objects.
            victim->unlink();
        }
        delete victim;
    }
}

}  // namespace QZCommonLib
