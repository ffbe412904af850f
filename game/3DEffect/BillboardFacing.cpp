#include "game/3DEffect/BillboardFacing.h"

#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/render/RenderValues.h"

using namespace QZCommonLib;

namespace {

// quaternionToMatrix is written for column vectors; for row vectors the same
// rotation is the matrix of the conjugate.
D3DXMATRIX rowMatrix(const Quaternion& q) {
    D3DXMATRIX m;
    quaternionToMatrix({q.w, -q.x, -q.y, -q.z}, &m);
    return m;
}

}  // namespace

D3DXVECTOR3 towardsViewer() {
    if (currentRenderCamera == nullptr) return {0, 0, 0};
    return -currentRenderCamera->getViewDirection();
}

D3DXVECTOR3 viewerEye() {
    return currentRenderCamera != nullptr ? currentRenderCamera->getEye() : D3DXVECTOR3(0, 0, 0);
}

D3DXVECTOR3 directionFromEye(const D3DXVECTOR3& point) {
    D3DXVECTOR3 e = point - viewerEye();
    normalizeSafe(&e);
    return e;
}

D3DXMATRIX facingRotation(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
    // A null target has no vector part in its arc: the matrix is the identity.
    Quaternion q;
    quaternionFromArc(&q, from, to);
    return rowMatrix(q);
}

D3DXMATRIX axisRotation(const D3DXVECTOR3& axis, float angle) {
    Quaternion q;
    quaternionFromAxisAngle(&q, angle, axis);
    return rowMatrix(q);
}
