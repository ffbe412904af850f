// Where a command's route requests go: the program's background worker, or a
// test's own queue. The contract is HeavyTaskQueue's: after cancel returns no
// completion call arrives for the client.
#pragma once

namespace QZCommonLib {
class IHeavyTaskClient;
}

class RouteQueue {
public:
    virtual void request(QZCommonLib::IHeavyTaskClient* client) = 0;
    // Safe when nothing of the client is queued.
    virtual void cancel(QZCommonLib::IHeavyTaskClient* client) = 0;

    // HeavyTaskQueue::processWide(), which main starts with the route-search
    // provider.
    static RouteQueue& processWide();

protected:
    ~RouteQueue() = default;
};
