/*
 * Turns a list of points into a triangle-strip ribbon, held both as a vertex list and as a copy in
 * a vertex buffer. build samples the curve, makes the list, enlarges the buffer if needed and
 * copies the list in; draw only uses what build left. Losing the device drops the buffer but keeps
 * the list, so build has to run again before anything is drawn.
 */
#include "commonlib/field/PolyLineObject.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <cstring>

namespace QZCommonLib {

PolyLineObject::~PolyLineObject() {
    releaseBuffer();
}

void PolyLineObject::releaseBuffer() {
    if (buffer_ != nullptr) buffer_->Release();
    buffer_ = nullptr;
    capacity_ = 0;
}

// Needs at least one point and t below 1, so that i + 1 stays inside the list for every segment
// with a start tangent. With 5 points and t = 0.3, c is 1.2: segment 1, a fifth of the way along.
D3DXVECTOR3 PolyLineObject::curvePoint(const std::vector<D3DXVECTOR3>& points, float t) {
    const std::size_t n = points.size();
    const float c = static_cast<float>(n - 1) * t;
    const auto i = static_cast<std::size_t>(c);
    const float s = c - static_cast<float>(i);
    const D3DXVECTOR3& p0 = points[i];
    const D3DXVECTOR3& p1 = i + 1 < n ? points[i + 1] : points[0];
    const D3DXVECTOR3 m0 = i > 0 ? (points[i + 1] - points[i - 1]) * 0.5f : D3DXVECTOR3(0, 0, 0);
    const D3DXVECTOR3 m1 = i + 2 < n ? (points[i + 2] - points[i]) * 0.5f : D3DXVECTOR3(0, 0, 0);
    const float s2 = s * s, s3 = s2 * s;
    return p0 * (2 * s3 - 3 * s2 + 1) + p1 * (3 * s2 - 2 * s3) + m0 * (s3 - 2 * s2 + s) + m1 * (s3 - s2);
}

void PolyLineObject::build(const std::vector<D3DXVECTOR3>& points, const IPointFixFilterFunctionObject& filter,
                           float width) {
    if (points.empty()) return;
    const float half = width / 2.0f;
    const int samples = 20 * static_cast<int>(points.size());
    D3DXMATRIX quarterTurn;
    D3DXMatrixRotationY(&quarterTurn, D3DX_PI / 2.0f);
    std::vector<PolyLineVertex> made;
    D3DXVECTOR3 p0;
    filter.fix(&p0, curvePoint(points, 0.0f));
    float length = 0.0f;
    auto vertex = [&](const D3DXVECTOR3& at, float v) {
        D3DXVECTOR3 p;
        filter.fix(&p, at);
        made.push_back({p.x, p.y, p.z, 0.0f, 1.0f, 0.0f, length, v});
    };
    // Each pass lays the pair at the previous sample, since its direction needs the next one. 3
    // points give 60 samples, 59 passes and 118 vertices.
    for (int k = 1; k < samples; ++k) {
        D3DXVECTOR3 p1;
        filter.fix(&p1, curvePoint(points, static_cast<float>(k) / static_cast<float>(samples)));
        const D3DXVECTOR3 d = p1 - p0;
        D3DXVECTOR3 side;
        D3DXVec3TransformNormal(&side, &d, &quarterTurn);
        const float sideLength = D3DXVec3Length(&side);
        // Two samples on the same spot give no direction; the pair then collapses onto the centre
        // instead of dividing by zero.
        if (sideLength > 1e-6f) side /= sideLength;
        vertex(p0 + side * half, 0.0f);
        vertex(p0 - side * half, 1.0f);
        length += D3DXVec3Length(&d) * 0.05f;
        p0 = p1;
    }
    vertices_ = std::move(made);
    if (vertices_.size() > capacity_ || buffer_ == nullptr) {
        // Read before releaseBuffer zeroes it. Adding the old capacity leaves room to grow: 118
        // held and 158 needed make 276.
        const std::size_t capacity = capacity_ + vertices_.size();
        releaseBuffer();
        AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
        if (framework == nullptr ||
            FAILED(AbstractDX9Wrapper::getDevice()->CreateVertexBuffer(static_cast<UINT>(capacity * sizeof(PolyLineVertex)),
                                                         D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_DEFAULT,
                                                         &buffer_, nullptr))) {
            buffer_ = nullptr;
            return;
        }
        capacity_ = capacity;
    }
    void* data = nullptr;
    const UINT bytes = static_cast<UINT>(vertices_.size() * sizeof(PolyLineVertex));
    if (bytes == 0 || FAILED(buffer_->Lock(0, bytes, &data, D3DLOCK_DISCARD))) return;
    std::memcpy(data, vertices_.data(), bytes);
    buffer_->Unlock();
}

void PolyLineObject::draw() {
    if (vertices_.size() < 3 || buffer_ == nullptr) return;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    framework->applyWorldMatrix();
    device->SetStreamSource(0, buffer_, 0, sizeof(PolyLineVertex));
    device->SetFVF(kFvf);
    // A strip of n vertices has n - 2 triangles.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<UINT>(vertices_.size() - 2));
}

void PolyLineObject::onLostDevice() {
    releaseBuffer();
}

// The owner's observer rebuilds the ribbon, which makes the buffer again.
void PolyLineObject::onResetDevice() {}

}  // namespace QZCommonLib
