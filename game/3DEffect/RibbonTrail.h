// The ribbons of the missile explosions: debris fragments thrown from above
// the impact, or water droplets thrown from the surface around it. Each trail
// is ten points on a ballistic arc, fixed at construction; at every snapshot
// the points run along the arc at rising speeds (the first not at all, the
// last fastest) and bend under gravity, and nine camera-facing quads join
// them. Built on the logic thread; bent and drawn on the main thread.
#pragma once

#include "game/3DEffect/BillboardVertex.h"

#include <d3dx9math.h>

#include <vector>

namespace QZCommonLib {
class Material;
}

struct RibbonTrail {
    static constexpr int kPoints = 10;
    static constexpr int kVertices = 54;  // 9 segments of two triangles

    D3DXVECTOR3 launch;  // direction times speed
    float elevation;     // radians
    float halfWidth;
    float brightness;  // the grey of every vertex
    D3DXVECTOR3 basePoints[kPoints];
    D3DXVECTOR3 points[kPoints];
    BillboardVertex vertices[kVertices];

    // Point k as it stands t seconds into the effect.
    D3DXVECTOR3 pointAt(int k, float t) const;
};

// The elevation of a launch along d: twice the angle of the shortest arc
// from (d.x, 0, d.z), not normalised, to d; 90 degrees for a trail with no
// horizontal part.
float ribbonElevation(const D3DXVECTOR3& d);

// 15 debris trails from origin (the impact raised by 5), grey 0xCC.
std::vector<RibbonTrail> makeDebrisTrails(const D3DXVECTOR3& origin);
// 100 water trails from the surface within 6 units of impact on x and z.
std::vector<RibbonTrail> makeWaterTrails(const D3DXVECTOR3& impact);

// At a snapshot: the points at effect time t and the quads joining them, each
// turned to the current camera's eye, with alpha clamped to 0..1.
void bendRibbonTrails(std::vector<RibbonTrail>& trails, float t, float alpha);
// Main thread: the trails with picture, blended over the scene; nothing
// without a picture. Leaves z writes on, blending and lighting off.
void drawRibbonTrails(const std::vector<RibbonTrail>& trails, QZCommonLib::Material* picture);
