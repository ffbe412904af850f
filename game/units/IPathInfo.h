// The two ends of a route request, as the requester (a unit's command) sees
// them when the route search runs.
#pragma once

#include <d3dx9math.h>

class IPathInfo {
public:
    virtual ~IPathInfo() = default;

    // Called on the background worker while the request is processed.
    virtual D3DXVECTOR3 getStart() = 0;
    virtual D3DXVECTOR3 getGoal() = 0;
};
