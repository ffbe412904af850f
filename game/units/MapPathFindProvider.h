// The route search of the background worker: for a requester that is also an
// IPathInfo it finds the waypoints from the request's start to its goal over
// the battle's height map. The requester's completion call reads the result.
#pragma once

#include "commonlib/field/AStarPathFinder.h"
#include "commonlib/base/HeavyTaskQueue.h"
#include "commonlib/field/HeightMap.h"

#include <d3dx9math.h>

#include <atomic>
#include <vector>

// One for the program, serving the background queue; main starts the queue
// with it and stops the queue before the provider or a map goes away.
class MapPathFindProvider : public QZCommonLib::IHeavyTaskProvider {
public:
    // The program's one provider, which main gives the process-wide queue.
    static MapPathFindProvider& processWide();

    // The way out of a wall by the side code of HeightMap::collideUnit (0, 1,
    // 2, 4 or 8): a unit vector, zero for 0.
    static D3DXVECTOR3 wallPushDirection(int side);
    // How far the ends of a request are moved beyond a wall they were pushed
    // out of: 5 along the way out.
    static D3DXVECTOR3 goalPushOffset(int side) { return 5.0f * wallPushDirection(side); }

    // The battle whose map requests are routed on; set by each new command
    // from any thread, read by the worker. The map must outlive the requests.
    void setHeightMap(QZCommonLib::HeightMap* map) { heightMap_.store(map, std::memory_order_release); }
    QZCommonLib::HeightMap* heightMap() const { return heightMap_.load(std::memory_order_acquire); }

    // On the worker: both ends are pushed out of impassable cells, their path
    // nodes get the exact start point and the goal cell's centre, and the one
    // A* search runs. No route (found false) when an end is off the map, the
    // goal cell is impassable, the goal cannot be reached, or the client is no
    // IPathInfo or no map is set.
    void process(QZCommonLib::IHeavyTaskClient* client) override;

    // The last search's result, for the completion call on the worker thread:
    // the start point, the centres of the nodes between, the goal cell's centre.
    bool found() const { return found_; }
    const std::vector<D3DXVECTOR3>& route() const { return route_; }

private:
    bool search(QZCommonLib::HeightMap& map, const D3DXVECTOR3& start, const D3DXVECTOR3& goal);

    std::atomic<QZCommonLib::HeightMap*> heightMap_{nullptr};
    QZCommonLib::AStarPathFinder finder_;
    bool found_ = false;
    std::vector<D3DXVECTOR3> route_;
};
