// COM initialisation counts and the in-process class table.
#include "objbase.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

// The model counts only while count is above 0. Once the count is back at 0, the thread may start
// again with the other model.
struct ComThread {
    int count = 0;
    DWORD model = 0;
};
thread_local ComThread comThread;

struct ClassTable {
    std::mutex lock;
    std::vector<std::pair<CLSID, platform::ComClassFactory>> classes;
};

// Built on first use: registrations run from other files' static initialisers.
ClassTable& classTable() {
    static ClassTable table;
    return table;
}

}  // namespace

HRESULT CoInitializeEx(LPVOID reserved, DWORD model) {
    if (reserved != nullptr) return E_INVALIDARG;
    if (comThread.count > 0) {
        // This refusal leaves the count alone, so the caller must not pair it with a
        // CoUninitialize.
        if (comThread.model != model) return RPC_E_CHANGED_MODE;
        ++comThread.count;
        return S_FALSE;
    }
    comThread.count = 1;
    comThread.model = model;
    return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
    if (comThread.count > 0) --comThread.count;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID iid, LPVOID* object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (comThread.count == 0) return CO_E_NOTINITIALIZED;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    platform::ComClassFactory factory = nullptr;
    {
        // The lock covers only the lookup. The factory runs after it is released, so it may create
        // or register classes itself without blocking on this non-recursive mutex. The search runs
        // to the end, so of two registrations for one CLSID the later wins.
        ClassTable& table = classTable();
        std::lock_guard locked(table.lock);
        for (const auto& [id, make] : table.classes)
            if (id == clsid) factory = make;
    }
    return factory != nullptr ? factory(iid, object) : REGDB_E_CLASSNOTREG;
}

namespace platform {

void registerComClass(REFCLSID clsid, ComClassFactory factory) {
    ClassTable& table = classTable();
    std::lock_guard locked(table.lock);
    table.classes.emplace_back(clsid, factory);
}

}  // namespace platform
