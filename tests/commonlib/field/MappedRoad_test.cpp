// Road ribbons headless: the curve through the points, the ribbon's edges
// across it on the ground, and the single-point road of zero width.
#include "tests/support/FakeFieldCatalogs.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/field/MappedRoad.h"
#include "commonlib/field/PolyLineObject.h"

#include <gtest/gtest.h>

using namespace QZCommonLib;

namespace {

// Lifts every point by 3, to show the filter is applied to the edges too.
class Lift : public IPointFixFilterFunctionObject {
public:
    D3DXVECTOR3* fix(D3DXVECTOR3* out, const D3DXVECTOR3& p) const override {
        *out = D3DXVECTOR3(p.x, p.y + 3.0f, p.z);
        return out;
    }
};

}  // namespace

TEST(PolyLine, TheCurvePassesThroughThePointsWithFlatEnds) {
    const std::vector<D3DXVECTOR3> points{{0, 0, 0}, {10, 0, 0}, {20, 0, 10}};
    for (int k = 0; k < 2; ++k) {
        const D3DXVECTOR3 p = PolyLineObject::curvePoint(points, static_cast<float>(k) / 2.0f);
        EXPECT_FLOAT_EQ(p.x, points[k].x);
        EXPECT_FLOAT_EQ(p.z, points[k].z);
    }
    // Halfway along the first piece: flat start, tangent (10, 0, 5) at point 1.
    const D3DXVECTOR3 mid = PolyLineObject::curvePoint(points, 0.25f);
    EXPECT_FLOAT_EQ(mid.x, 5.0f - 10.0f * 0.125f);
    EXPECT_FLOAT_EQ(mid.z, -5.0f * 0.125f);
}

TEST(PolyLine, AStraightRoadIsARibbonOfItsWidthEndingOneStepShort) {
    PolyLineObject ribbon;  // no render context: built, but without a buffer
    ribbon.build({{0, 0, 0}, {100, 0, 0}}, Lift(), 10.0f);
    const std::vector<PolyLineVertex>& v = ribbon.vertices();
    ASSERT_EQ(v.size(), 2u * 39u);
    EXPECT_FALSE(ribbon.hasBuffer());
    for (std::size_t k = 0; k < v.size(); k += 2) {
        EXPECT_NEAR(v[k].x, v[k + 1].x, 1e-4f);
        EXPECT_NEAR(v[k + 1].z - v[k].z, 10.0f, 1e-4f);  // the -z edge first for a road along +x
        EXPECT_FLOAT_EQ(v[k].y, 6.0f);                    // lifted twice: the sample and the edge
        EXPECT_EQ(v[k].v, 0.0f);
        EXPECT_EQ(v[k + 1].v, 1.0f);
        EXPECT_EQ(v[k].ny, 1.0f);
    }
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_LT(v.back().x, 100.0f);
    EXPECT_GT(v.back().u, v[2].u);
}

TEST(PolyLine, ARoadOfOnePointHasNoWidthAndNoPointsNothing) {
    PolyLineObject ribbon;
    ribbon.build({{7, 0, 9}}, Lift(), 10.0f);
    ASSERT_FALSE(ribbon.vertices().empty());
    for (const PolyLineVertex& v : ribbon.vertices()) {
        EXPECT_FLOAT_EQ(v.x, 7.0f);
        EXPECT_FLOAT_EQ(v.z, 9.0f);
    }
    PolyLineObject none;
    none.build({}, Lift(), 10.0f);
    EXPECT_TRUE(none.vertices().empty());
}

TEST(MappedRoad, TheRibbonLiesJustAboveTheGround) {
    HeightMap map(2, 4, std::make_unique<FakeFieldCatalogs>());
    for (int j = 0; j < map.verticesPerSide(); ++j)
        for (int i = 0; i < map.verticesPerSide(); ++i) map.vertex(i, j).y = 2.0f * static_cast<float>(i);
    MappedRoad road(map, {{-60, 0, -10}, {60, 0, 10}});
    road.draw();  // no render context: built, not drawn
    ASSERT_FALSE(road.ribbon().vertices().empty());
    for (const PolyLineVertex& v : road.ribbon().vertices())
        EXPECT_NEAR(v.y, map.getHeight(D3DXVECTOR3(v.x, 0, v.z)) + 0.1f, 1e-3f);
}
