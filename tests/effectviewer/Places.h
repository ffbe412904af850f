// Where the effect viewer plays its effects on the sample battlefield, and
// the cameras that look at them.
#pragma once

#include "SceneViewer.h"

#include <d3dx9math.h>

#include <string>
#include <vector>

namespace QZCommonLib {
class HeightMap;
}

namespace effectviewer {

struct Place {
    std::string name;
    D3DXVECTOR3 point;      // on the ground, or on the water surface where the bed lies below it
    D3DXVECTOR3 direction;  // level and of length 1: from the shooter towards the point
};

// The open ground, the town's crossing, the river's shallows and its bed,
// and a hillside, with their heights read from the terrain.
std::vector<Place> places(const QZCommonLib::HeightMap& terrain);
// The place of that name, or null.
const Place* findPlace(const std::vector<Place>& all, const std::string& name);

// The three fixed views of a place: 0 close, 1 medium, 2 high; every other
// value is the medium view.
sceneviewer::CameraPose placeCamera(const Place& place, int distance);
// The slow orbit: the medium view turned about the place by angle (radians).
sceneviewer::CameraPose orbitCamera(const Place& place, float angle);

}  // namespace effectviewer
