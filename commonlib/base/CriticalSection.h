// A base that gives its owner one recursive lock (a Win32 critical section).
#pragma once

#include <windows.h>

namespace QZCommonLib {

// Non-polymorphic: owners derive from it and enter and leave it around their
// guarded code, or hold a CriticalSection::Guard for a scope.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void enter() const { EnterCriticalSection(&section_); }
    void leave() const { LeaveCriticalSection(&section_); }
    // Leaves the section, entered once by the caller, until a wake of the
    // condition (or a spurious return), then enters it again.
    void wait(CONDITION_VARIABLE& condition) const { SleepConditionVariableCS(&condition, &section_, INFINITE); }

    class Guard {
    public:
        explicit Guard(const CriticalSection& section) : section_(section) { section_.enter(); }
        ~Guard() { section_.leave(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        const CriticalSection& section_;
    };

private:
    mutable CRITICAL_SECTION section_;
};

}  // namespace QZCommonLib
