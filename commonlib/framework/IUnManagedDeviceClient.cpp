#include "commonlib/framework/IUnManagedDeviceClient.h"

#include "commonlib/base/CriticalSection.h"

#include <set>

namespace QZCommonLib {
namespace {

// The registry outlives every client: it is never destroyed.
struct Registry {
    CriticalSection lock;
    std::set<IUnManagedDeviceClient*> clients;
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Visits the clients in address order. The next client is looked up after
// each call, so clients made or destroyed by a call are handled safely.
template <class Visit>
void forEachClient(Visit visit) {
    Registry& r = registry();
    CriticalSection::Guard guard(r.lock);
    for (auto it = r.clients.begin(); it != r.clients.end();) {
        IUnManagedDeviceClient* client = *it;
        visit(client);
        it = r.clients.upper_bound(client);
    }
}

}  // namespace

void DeviceLostNotifier::addObserver(IDeviceLostObserver* observer) {
    if (!observers_) observers_ = new std::vector<IDeviceLostObserver*>;
    observers_->push_back(observer);
}

void DeviceLostNotifier::notifyLost() const {
    if (observers_)
        for (size_t i = 0; i < observers_->size(); ++i) (*observers_)[i]->onDeviceLost();
}

void DeviceLostNotifier::notifyReset() const {
    if (observers_)
        for (size_t i = 0; i < observers_->size(); ++i) (*observers_)[i]->onDeviceReset();
}

IUnManagedDeviceClient::IUnManagedDeviceClient() {
    Registry& r = registry();
    CriticalSection::Guard guard(r.lock);
    r.clients.insert(this);
}

IUnManagedDeviceClient::~IUnManagedDeviceClient() {
    Registry& r = registry();
    CriticalSection::Guard guard(r.lock);
    r.clients.erase(this);
}

void IUnManagedDeviceClient::lostAll() {
    forEachClient([](IUnManagedDeviceClient* c) {
        c->onLostDevice();
        c->notifyLost();
    });
}

void IUnManagedDeviceClient::resetAll() {
    forEachClient([](IUnManagedDeviceClient* c) {
        c->onResetDevice();
        c->notifyReset();
    });
}

}  // namespace QZCommonLib
