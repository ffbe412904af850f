// What the camera-facing effect quads know of the viewer, and the rotations
// that turn them towards it. Read on the main thread (the camera is the
// current render camera, set by the scene renderer before it flushes and
// draws the object list).
#pragma once

#include <d3dx9math.h>

// The unit vector from the current render camera towards the viewer (its
// negated view direction); the null vector without a camera.
D3DXVECTOR3 towardsViewer();
// The current render camera's eye; the origin without a camera.
D3DXVECTOR3 viewerEye();
// The unit vector from the eye to point; the null vector when they meet.
D3DXVECTOR3 directionFromEye(const D3DXVECTOR3& point);

// Row-vector (Direct3D) matrices of rotations, made from quaternions so that
// no direction gives a degenerate matrix:
// the shortest turn of unit vector from onto unit vector to (a half turn
// when they are opposite; the identity when to is null);
D3DXMATRIX facingRotation(const D3DXVECTOR3& from, const D3DXVECTOR3& to);
// the turn by angle radians about axis (the identity for a null axis).
D3DXMATRIX axisRotation(const D3DXVECTOR3& axis, float angle);
