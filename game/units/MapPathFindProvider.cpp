/*
 * Answers one route request at a time: the ends of the request become path nodes on the current
 * map, the A* finder runs between them, and its path is copied out as points. The found flag is
 * cleared before the first check, so an early return reads as no route. The point list is not
 * cleared then and still holds the last successful route, so it counts only while the flag is
 * true. Finder and result are shared between requests, so a result must be read before the next
 * one is processed.
 */
#include "game/units/MapPathFindProvider.h"

#include "commonlib/field/AStarNodeAttr.h"
#include "game/units/IPathInfo.h"

using QZCommonLib::AStarNodeAttr;
using QZCommonLib::GridAddress;
using QZCommonLib::HeightMap;

MapPathFindProvider& MapPathFindProvider::processWide() {
    static MapPathFindProvider provider;
    return provider;
}

D3DXVECTOR3 MapPathFindProvider::wallPushDirection(int side) {
    switch (side) {
        case 1: return {-1.0f, 0.0f, 0.0f};
        case 2: return {1.0f, 0.0f, 0.0f};
        case 4: return {0.0f, 0.0f, -1.0f};
        case 8: return {0.0f, 0.0f, 1.0f};
        default: return {0.0f, 0.0f, 0.0f};
    }
}

void MapPathFindProvider::process(QZCommonLib::IHeavyTaskClient* client) {
    found_ = false;
    auto* info = dynamic_cast<IPathInfo*>(client);
    HeightMap* map = heightMap();
    if (info == nullptr || map == nullptr) return;
    const D3DXVECTOR3 start = info->getStart();
    const D3DXVECTOR3 goal = info->getGoal();
    found_ = search(*map, start, goal);
}

bool MapPathFindProvider::search(HeightMap& map, const D3DXVECTOR3& start, const D3DXVECTOR3& goal) {
    auto cellOf = [&](D3DXVECTOR3 point, GridAddress* address) -> HeightMap::Sector* {
        // The point is a copy, so the shift out of a wall affects only which cell is looked up:
        // side 2 adds 5 to x, side 0 adds nothing.
        point += goalPushOffset(map.collideUnit(&point));
        map.toGridAddress(address, point);
        return address->isValid() ? map.getBlockOf(*address) : nullptr;
    };
    GridAddress startAddress, goalAddress;
    HeightMap::Sector* startCell = cellOf(start, &startAddress);
    HeightMap::Sector* goalCell = cellOf(goal, &goalAddress);
    if (startCell == nullptr || goalCell == nullptr) return false;
    AStarNodeAttr* startNode = startCell->pathNode();
    AStarNodeAttr* goalNode = goalCell->pathNode();
    if (startNode == nullptr || goalNode == nullptr) return false;  // no grid built

    startNode->requestPosition = start;
    // If both ends are the same node, this second write is the one that stands.
    map.getGridPosition(&goalNode->requestPosition, goalAddress);
    finder_.setStart(startNode);
    finder_.setGoal(goalNode);
    if (goalCell->isImpassable() || !finder_.search()) return false;

    route_.clear();
    for (const QZCommonLib::IAStarNode* step : finder_.path()) {
        const auto* node = static_cast<const AStarNodeAttr*>(step);
        route_.push_back(node == startNode || node == goalNode ? node->requestPosition : node->position());
    }
    return true;
}
