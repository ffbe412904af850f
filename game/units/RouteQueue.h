// Where a command's route requests go: the program's background worker, or a
// test's own queue. The contract is HeavyTaskQueue's: after cancel returns no
// completion call arrives for the client.
#pragma once

namespace QZCommonLib {
class HeavyTaskQueue;
class IHeavyTaskClient;
}

class RouteQueue {
public:
    virtual void request(QZCommonLib::IHeavyTaskClient* client) = 0;
    // Safe when nothing of the client is queued.
    virtual void cancel(QZCommonLib::IHeavyTaskClient* client) = 0;

    // Over HeavyTaskQueue::processWide(), which main starts with the
    // route-search provider.
    static RouteQueue& processWide();

protected:
    ~RouteQueue() = default;
};

// A background queue as the route queue (the queue outlives it).
class HeavyTaskRouteQueue final : public RouteQueue {
public:
    explicit HeavyTaskRouteQueue(QZCommonLib::HeavyTaskQueue& queue) : queue_(queue) {}
    void request(QZCommonLib::IHeavyTaskClient* client) override;
    void cancel(QZCommonLib::IHeavyTaskClient* client) override;

private:
    QZCommonLib::HeavyTaskQueue& queue_;
};
