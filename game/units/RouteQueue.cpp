#include "game/units/RouteQueue.h"

#include "commonlib/base/HeavyTaskQueue.h"

namespace {

class WorkerRouteQueue final : public RouteQueue {
public:
    void request(QZCommonLib::IHeavyTaskClient* client) override {
        QZCommonLib::HeavyTaskQueue::processWide().request(client);
    }
    void cancel(QZCommonLib::IHeavyTaskClient* client) override {
        QZCommonLib::HeavyTaskQueue::processWide().cancel(client);
    }
};

}  // namespace

RouteQueue& RouteQueue::processWide() {
    static WorkerRouteQueue queue;
    return queue;
}
