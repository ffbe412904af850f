// The base of every singleton, with the one accessor pattern they all share.
#pragma once

#include "commonlib/base/AutoTermination.h"

#include <atomic>
#include <mutex>
#include <type_traits>
#include <utility>

namespace QZCommonLib {

// A singleton class T derives from ISingleton<T> and, to be deleted by the exit
// sweep, from IAutoTermination; its own static accessor returns lazyInstance()
// (or liveInstance() where its contract is to answer null once it is gone).
// T's constructor may be private with ISingleton<T> as a friend.
//
//   class TimeKeeper : public ISingleton<TimeKeeper>, public IAutoTermination {
//   public:
//       static TimeKeeper* getInstance() { return lazyInstance(); }
//   ...
template <class T>
class ISingleton {
public:
    // Forgets the instance, so that a later lazyInstance() builds a new one.
    virtual ~ISingleton() {
        const ISingleton* self = this;
        if (identity_.compare_exchange_strong(self, nullptr)) instance_.store(nullptr);
    }

    ISingleton(const ISingleton&) = delete;
    ISingleton& operator=(const ISingleton&) = delete;

protected:
    ISingleton() = default;

    // The instance, built with new T(args...) on the first call from whichever
    // thread comes first; concurrent first calls wait for that one build. T's
    // constructor must not ask for T itself. Later calls cost one atomic load.
    template <class... Args>
    static T* lazyInstance(Args&&... args) {
        if (T* instance = instance_.load(std::memory_order_acquire)) return instance;
        std::lock_guard lock(creation_);
        if (T* instance = instance_.load(std::memory_order_relaxed)) return instance;
        T* instance = new T(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<IAutoTermination, T>) autoTerminationBuilt(instance);
        identity_.store(static_cast<ISingleton*>(instance));
        instance_.store(instance, std::memory_order_release);
        return instance;
    }

    // The instance while one lives, else null; never builds one.
    static T* liveInstance() { return instance_.load(std::memory_order_acquire); }

private:
    static inline std::atomic<T*> instance_{nullptr};
    // The base address of the instance, compared by the destructor, which runs
    // when T's part is already gone.
    static inline std::atomic<const ISingleton*> identity_{nullptr};
    static inline std::mutex creation_;
};

}  // namespace QZCommonLib
