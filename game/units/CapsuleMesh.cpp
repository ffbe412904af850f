/*
 * Computes nested capsules as world positions and sends them to the device. build turns a ring
 * from the y axis onto the flight axis and stores each rim point twice, once for a cone and once
 * for the tube, so that draw can send plain fans and strips without an index buffer.
 */
#include "game/units/CapsuleMesh.h"

#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"

#include <cmath>

namespace {

// A tenth of a turn: the rings have ten sides.
constexpr float kRingStep = 0.62831855f;
constexpr size_t kRingVertices = 11;  // the last one closes the ring

CapsuleVertex at(const D3DXVECTOR3& p, D3DCOLOR colour) { return {p.x, p.y, p.z, colour}; }

}  // namespace

void CapsuleMesh::build(const D3DXVECTOR3& head, const D3DXVECTOR3& axis, float length, float radiusUnit,
                        const std::array<float, kSegments>& factors, const CapsuleColours& colours) {
    // A null axis turns nothing: the capsule then folds flat about head.
    D3DXVECTOR3 d = axis;
    QZCommonLib::normalizeSafe(&d);
    QZCommonLib::Quaternion q{1, 0, 0, 0};
    // After normalising, the squared length is about 1 or, for a null axis, about 0, so 0.5
    // separates the two; the identity stays for null.
    if (QZCommonLib::vec3Dot(d, d) > 0.5f) QZCommonLib::quaternionFromArc(&q, D3DXVECTOR3(0, 1, 0), d);
    const D3DXVECTOR3 tailCentre = head - d * (length / 2);
    for (size_t i = 0; i < kSegments; ++i) {
        CapsuleVertex* v = &vertices_[i * kSegmentVertices];
        const float r = radiusUnit * factors[i];
        v[kTailApex] = at(head - d * length, colours.tailApex);
        // The tip moves out with the segment: with a unit of 0.05, from 0.05 to 0.5.
        v[kHeadApex] = at(head + d * (static_cast<float>(i + 1) * radiusUnit), colours.headApex);
        for (size_t m = 1; m <= kRingVertices; ++m) {
            // m = 11 is 396 degrees, the same place as m = 1, which closes the ring.
            const float angle = kRingStep * static_cast<float>(m);
            D3DXVECTOR3 rim;
            QZCommonLib::quaternionRotate(q, &rim, D3DXVECTOR3(std::sin(angle) * r, 0, std::cos(angle) * r));
            const CapsuleVertex tail = at(tailCentre + rim, colours.tailRing);
            const CapsuleVertex front = at(head + rim, colours.headRing);
            v[kTailApex + m] = tail;
            v[kHeadApex + m] = front;
            // Tail and head points alternate as a strip needs: m = 1 fills 12 and 13, m = 11 fills
            // 32 and 33, just before the head apex at 34.
            v[kTube + 2 * (m - 1)] = tail;
            v[kTube + 2 * (m - 1) + 1] = front;
        }
    }
}

void CapsuleMesh::draw(IDirect3DDevice9* device) const {
    device->SetFVF(kFvf);
    for (size_t i = 0; i < kSegments; ++i) {
        const CapsuleVertex* v = &vertices_[i * kSegmentVertices];
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 10, v + kTailApex, sizeof(CapsuleVertex));
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 10, v + kHeadApex, sizeof(CapsuleVertex));
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 20, v + kTube, sizeof(CapsuleVertex));
    }
}
