/*
 * Forwards route requests and cancellations to a background queue; processWide builds its one
 * static adapter on the first call.
 */
#include "game/units/RouteQueue.h"

#include "commonlib/base/HeavyTaskQueue.h"

void HeavyTaskRouteQueue::request(QZCommonLib::IHeavyTaskClient* client) { queue_.request(client); }

void HeavyTaskRouteQueue::cancel(QZCommonLib::IHeavyTaskClient* client) { queue_.cancel(client); }

RouteQueue& RouteQueue::processWide() {
    static HeavyTaskRouteQueue queue(QZCommonLib::HeavyTaskQueue::processWide());
    return queue;
}
