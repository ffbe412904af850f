// A route queue that serves nothing, for battles on open ground: it counts
// the requests, so that a test can tell that none was needed.
#pragma once

#include "game/units/RouteQueue.h"

class IdleRouteQueue : public RouteQueue {
public:
    void request(QZCommonLib::IHeavyTaskClient*) override { ++requests; }
    void cancel(QZCommonLib::IHeavyTaskClient*) override {}

    int requests = 0;
};
