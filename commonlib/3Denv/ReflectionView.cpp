#include "commonlib/3Denv/ReflectionView.h"

#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"

namespace QZCommonLib {

D3DXPLANE ReflectionView::waterPlane() {
    const D3DXVECTOR3 a(-100.f, 0.f, 100.f), b(100.f, 0.f, 100.f), c(-100.f, 0.f, -100.f);
    D3DXPLANE plane;
    D3DXPlaneFromPoints(&plane, &a, &b, &c);
    return plane;
}

D3DXMATRIX ReflectionView::reflectionMatrix() {
    const D3DXPLANE plane = waterPlane();
    D3DXMATRIX m;
    D3DXMatrixReflect(&m, &plane);
    return m;
}

D3DXMATRIX ReflectionView::mirroredView(const AbstractCamera& camera) {
    const D3DXMATRIX m = reflectionMatrix();
    D3DXVECTOR3 eye = camera.getEye();
    D3DXVECTOR3 target = camera.getTarget();
    D3DXVECTOR3 d = target - eye;
    const float length = D3DXVec3Length(&d);
    if (length > 1e-6f) d /= length;
    // up := d x (d x reference): the reference's part at right angles to the
    // view, turned over (the mirror turns it back). A camera looking straight
    // up or down takes its own up, then +z, as the reference, where the
    // vertical would give no up at all.
    const D3DXVECTOR3 references[3] = {D3DXVECTOR3(0.f, 1.f, 0.f), camera.getCurrentUp(), D3DXVECTOR3(0.f, 0.f, 1.f)};
    D3DXVECTOR3 side, up;
    for (const D3DXVECTOR3& reference : references) {
        D3DXVec3Cross(&side, &d, &reference);
        if (D3DXVec3Length(&side) > 1e-3f * D3DXVec3Length(&reference)) break;
    }
    D3DXVec3Cross(&up, &d, &side);
    D3DXVec3TransformCoord(&eye, &eye, &m);
    D3DXVec3TransformCoord(&target, &target, &m);
    D3DXVec3TransformCoord(&up, &up, &m);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &target, &up);
    return view;
}

void ReflectionView::begin(const AbstractCamera& camera) {
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    savedView_ = framework->getViewMatrix();
    savedProjection_ = framework->getProjectionMatrix();
    active_ = true;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    const D3DXMATRIX view = mirroredView(camera);
    framework->setViewProjection(view, camera.getProjectionMatrix());
    // Set on the device even while an effect hook is installed.
    device->SetTransform(D3DTS_VIEW, &view);
    const D3DXPLANE plane = waterPlane();
    device->SetClipPlane(0, &plane.a);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
}

void ReflectionView::end() {
    if (!active_) return;
    active_ = false;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->setViewProjection(savedView_, savedProjection_);
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetTransform(D3DTS_VIEW, &savedView_);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
}

}  // namespace QZCommonLib
