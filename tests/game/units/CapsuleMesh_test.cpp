#include "game/units/CapsuleMesh.h"

#include "tests/game/3DEffect/EffectScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr std::array<float, CapsuleMesh::kSegments> kFactors = {1, 2, 2.5f, 2.8f, 3, 3.5f, 4, 4.5f, 5, 6};
constexpr CapsuleColours kColours = {0x11000001, 0x22000002, 0x33000003, 0x44000004};

D3DXVECTOR3 positionOf(const CapsuleVertex& v) { return {v.x, v.y, v.z}; }

float distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

bool samePlace(const CapsuleVertex& a, const CapsuleVertex& b) {
    return distance(positionOf(a), positionOf(b)) < 1e-4f && a.colour == b.colour;
}

// Every vertex of every segment against the rule: the apexes on the axis, the
// rings of radius unit x factor at right angles to it, the rings closed and
// the tube interleaving them, for axes up, down (the half turn), along x and
// slanted, with an axis not of unit length.
TEST(CapsuleMesh, EachSegmentIsATailConeATubeAndAHeadCone) {
    const D3DXVECTOR3 head(5, -3, 7);
    const float length = 40, unit = 0.5f;
    for (D3DXVECTOR3 axis : {D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, -1, 0), D3DXVECTOR3(1, 0, 0),
                             D3DXVECTOR3(2, -4, 6)}) {
        CapsuleMesh mesh;
        mesh.build(head, axis, length, unit, kFactors, kColours);
        D3DXVECTOR3 d = axis;
        D3DXVec3Normalize(&d, &d);
        const D3DXVECTOR3 tailCentre = head - d * (length / 2);
        for (size_t i = 0; i < CapsuleMesh::kSegments; ++i) {
            SCOPED_TRACE("axis (" + std::to_string(axis.x) + ", " + std::to_string(axis.y) + ", " +
                         std::to_string(axis.z) + ") segment " + std::to_string(i));
            const float r = unit * kFactors[i];
            EXPECT_LT(distance(positionOf(mesh.vertex(i, 0)), head - d * length), 1e-4f);
            EXPECT_EQ(mesh.vertex(i, 0).colour, kColours.tailApex);
            EXPECT_LT(distance(positionOf(mesh.vertex(i, 34)), head + d * (unit * static_cast<float>(i + 1))), 1e-4f);
            EXPECT_EQ(mesh.vertex(i, 34).colour, kColours.headApex);
            for (size_t m = 1; m <= 11; ++m) {
                const CapsuleVertex& tail = mesh.vertex(i, m);
                const CapsuleVertex& front = mesh.vertex(i, 34 + m);
                const D3DXVECTOR3 tailRim = positionOf(tail) - tailCentre, frontRim = positionOf(front) - head;
                EXPECT_NEAR(D3DXVec3Length(&tailRim), r, 1e-4f);
                EXPECT_NEAR(D3DXVec3Dot(&tailRim, &d), 0, 1e-4f);
                EXPECT_LT(distance(tailRim, frontRim), 1e-4f) << "the rings line up, m " << m;
                EXPECT_EQ(tail.colour, kColours.tailRing);
                EXPECT_EQ(front.colour, kColours.headRing);
                EXPECT_TRUE(samePlace(mesh.vertex(i, 12 + 2 * (m - 1)), tail)) << m;
                EXPECT_TRUE(samePlace(mesh.vertex(i, 13 + 2 * (m - 1)), front)) << m;
                if (m < 11) {
                    // Neighbours a tenth of a turn apart: the chord of 36 degrees.
                    const D3DXVECTOR3 next = positionOf(mesh.vertex(i, m + 1)) - tailCentre;
                    EXPECT_NEAR(distance(tailRim, next), 2 * r * std::sin(0.31415927f), 1e-4f) << m;
                }
            }
            EXPECT_TRUE(samePlace(mesh.vertex(i, 11), mesh.vertex(i, 1)));
            EXPECT_TRUE(samePlace(mesh.vertex(i, 45), mesh.vertex(i, 35)));
        }
    }
}

// Along y the rim turns not at all: vertex m sits at (sin, 0, cos) of m
// tenths of a turn.
TEST(CapsuleMesh, AnUpwardAxisLeavesTheRimUnturned) {
    CapsuleMesh mesh;
    mesh.build({0, 0, 0}, {0, 1, 0}, 10, 1, kFactors, kColours);
    for (size_t m = 1; m <= 11; ++m) {
        const float a = 0.62831855f * static_cast<float>(m);
        const CapsuleVertex& v = mesh.vertex(2, 34 + m);
        EXPECT_NEAR(v.x, std::sin(a) * 2.5f, 1e-5f) << m;
        EXPECT_NEAR(v.y, 0, 1e-5f) << m;
        EXPECT_NEAR(v.z, std::cos(a) * 2.5f, 1e-5f) << m;
    }
}

TEST(CapsuleMesh, ANullAxisGivesFiniteVertices) {
    CapsuleMesh mesh;
    mesh.build({1, 2, 3}, {0, 0, 0}, 10, 1, kFactors, kColours);
    for (size_t i = 0; i < CapsuleMesh::kSegments; ++i)
        for (size_t k = 0; k < CapsuleMesh::kSegmentVertices; ++k) {
            const CapsuleVertex& v = mesh.vertex(i, k);
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << i << " " << k;
        }
}

// Drawn additively on black across the screen, the ten capsules add up: a
// line of sight through the tube crosses two faces of every capsule wide
// enough to reach it, so the glow steps down from the axis to the widest rim.
class CapsuleMeshDraw : public EffectScene {};

TEST_F(CapsuleMeshDraw, TheGlowIsBrightestOnTheAxis) {
    constexpr D3DCOLOR kLayer = 0x08080808;
    CapsuleMesh mesh;
    mesh.build({15, 0, 0}, {1, 0, 0}, 30, 1, kFactors, {kLayer, kLayer, kLayer, kLayer});
    clear(0xFF000000);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetTexture(0, nullptr);
    device->BeginScene();
    mesh.draw(device);
    device->EndScene();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    const std::vector<D3DCOLOR> image = pixels();
    struct Row {
        D3DXVECTOR3 point;
        int layers;
    };
    // Radii 1, 2, 2.5, 2.8, 3, 3.5, 4, 4.5, 5, 6 (rings of ten sides).
    for (const Row& row : {Row{{7, 0, 0}, 20}, Row{{7, 2, 0}, 16}, Row{{7, 4.7f, 0}, 4}, Row{{7, 5.5f, 0}, 2},
                           Row{{7, 7, 0}, 0}, Row{{-17, 0, 0}, 0}, Row{{-10, 0, 0}, 20}, Row{{27, 0, 0}, 0}}) {
        const int red = static_cast<int>(at(image, project(row.point)) >> 16 & 0xFF);
        EXPECT_NEAR(red, row.layers * 8, 3) << row.point.x << ", " << row.point.y;
    }
}

}  // namespace
