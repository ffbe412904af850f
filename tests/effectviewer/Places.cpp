#include "Places.h"

#include "commonlib/field/HeightMap.h"

#include <algorithm>
#include <cmath>

namespace effectviewer {

namespace {

// Where the river of the sample field runs at x (its bed within 50 of it).
float riverZ(float x) { return -700.f + 180.f * std::sin(x / 400.f); }

D3DXVECTOR3 onGround(const QZCommonLib::HeightMap& terrain, float x, float z) {
    const D3DXVECTOR3 at(x, 0.f, z);
    return {x, std::max(terrain.getHeight(at), 0.f), z};
}

// The first point north of the river bed at x where the bed rises to within
// depth of the water line.
D3DXVECTOR3 shallows(const QZCommonLib::HeightMap& terrain, float x, float depth) {
    float z = riverZ(x);
    while (z < riverZ(x) + 200.f && terrain.getHeight(D3DXVECTOR3(x, 0.f, z)) < -depth) z += 2.f;
    return {x, 0.f, z};
}

// The steepest of a grid of points west of the open ground.
D3DXVECTOR3 hillside(const QZCommonLib::HeightMap& terrain) {
    D3DXVECTOR3 best = onGround(terrain, -700.f, 0.f);
    float steepest = -1.f;
    for (float x = -900.f; x <= -500.f; x += 50.f)
        for (float z = -200.f; z <= 200.f; z += 50.f) {
            const float slope = std::fabs(terrain.getHeight(D3DXVECTOR3(x + 10.f, 0.f, z)) -
                                          terrain.getHeight(D3DXVECTOR3(x - 10.f, 0.f, z))) +
                                std::fabs(terrain.getHeight(D3DXVECTOR3(x, 0.f, z + 10.f)) -
                                          terrain.getHeight(D3DXVECTOR3(x, 0.f, z - 10.f)));
            if (slope > steepest && terrain.getHeight(D3DXVECTOR3(x, 0.f, z)) > 0.f) {
                steepest = slope;
                best = onGround(terrain, x, z);
            }
        }
    return best;
}

}  // namespace

std::vector<Place> places(const QZCommonLib::HeightMap& terrain) {
    // Seen from the south over the water or the open ground, from the west
    // in the town and on the hillside.
    const D3DXVECTOR3 north(0.f, 0.f, 1.f), east(1.f, 0.f, 0.f);
    return {{"open", onGround(terrain, -50.f, 30.f), north},
            {"town", onGround(terrain, 650.f, 500.f), east},
            {"shallows", shallows(terrain, 0.f, 12.f), north},
            {"riverbed", D3DXVECTOR3(0.f, terrain.getHeight(D3DXVECTOR3(0.f, 0.f, riverZ(0.f))), riverZ(0.f)), north},
            {"hillside", hillside(terrain), east}};
}

const Place* findPlace(const std::vector<Place>& all, const std::string& name) {
    for (const Place& place : all)
        if (place.name == name) return &place;
    return nullptr;
}

sceneviewer::CameraPose placeCamera(const Place& place, int distance) {
    // Behind and to the right of the shooter's line, looking at the point a
    // little above the ground.
    struct View {
        const char* name;
        float back, side, up;
    };
    static constexpr View kViews[] = {{"close", 45.f, 25.f, 20.f}, {"medium", 110.f, 60.f, 60.f},
                                      {"high", 160.f, 40.f, 320.f}};
    const View& view = kViews[distance >= 0 && distance <= 2 ? distance : 1];
    const D3DXVECTOR3 right(place.direction.z, 0.f, -place.direction.x);
    const D3DXVECTOR3 target = place.point + D3DXVECTOR3(0.f, 8.f, 0.f);
    return {view.name, target - place.direction * view.back + right * view.side + D3DXVECTOR3(0.f, view.up, 0.f),
            target};
}

sceneviewer::CameraPose orbitCamera(const Place& place, float angle) {
    const sceneviewer::CameraPose medium = placeCamera(place, 1);
    const D3DXVECTOR3 arm = medium.eye - medium.target;
    const float c = std::cos(angle), s = std::sin(angle);
    const D3DXVECTOR3 turned(arm.x * c - arm.z * s, arm.y, arm.x * s + arm.z * c);
    return {"orbit", medium.target + turned, medium.target};
}

}  // namespace effectviewer
