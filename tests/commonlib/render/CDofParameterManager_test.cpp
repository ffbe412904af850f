// The depth-of-field settings: "dof.txt" with its default and the values that
// must not reach the blur scale, and the pass's constants from the focus, the
// depth range and the viewport.
#include "tests/support/TempDir.h"

#include "commonlib/3Denv/DepthOfField.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/render/CDofParameterManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace QZCommonLib;

namespace {

class DofFile : public ::testing::Test {
protected:
    void TearDown() override { autoTerminationSweep(); }
    TempDir dir;
};

}  // namespace

TEST_F(DofFile, FTakesTheLastPositiveValueAndKeepsTheDefaultOtherwise) {
    struct Case {
        const char* text;
        float f;
    };
    const Case cases[] = {
        {"F=2.5\n", 2.5f},
        {"F=2\nF=3.25", 3.25f},            // a later line wins, no final line feed
        {"F=0\n", 1.5f},                   // would divide the blur scale by zero
        {"F=\n", 1.5f},                    // no number
        {"F=-4\n", 1.5f},
        {"F=nan\n", 1.5f},
        {"F=2\nF=0\n", 2.f},               // a bad line changes nothing
        {"focus F=4\n", 1.5f},             // the number is read from the start of the line
        {"# depth of field\r\nF=1.75\r\n", 1.75f},
        {"", 1.5f},
    };
    CDofParameterManager* manager = CDofParameterManager::getInstance();
    for (const Case& c : cases) {
        dir.write("Resource/ShaderEnvParams/dof.txt", c.text);
        manager->load("Resource\\ShaderEnvParams\\dof.txt");
        EXPECT_EQ(manager->getF(), c.f) << c.text;
    }
    dir.write("Resource/ShaderEnvParams/dof.txt", "F=3\n");
    manager->load("Resource\\ShaderEnvParams\\dof.txt");
    manager->load("Resource\\ShaderEnvParams\\missing.txt");
    EXPECT_EQ(manager->getF(), 1.5f);  // every load starts from the default
}

TEST(DofParameters, FocusDepthRangeAndViewportGiveTheBlurScales) {
    const DofParameters p = computeDofParameters(20.f, 400.f, 1024.f, 768.f, 6.f, 1.5f);
    EXPECT_FLOAT_EQ(p.zFocus, 0.05f);
    EXPECT_FLOAT_EQ(p.maxForNear, 0.018225f / (6.f * 20.f) * (1024.f * 27.777777f));
    EXPECT_FLOAT_EQ(p.maxForFar, 0.018225f / (1.5f * 20.f) * (1024.f * 27.777777f));
    EXPECT_NEAR(p.maxForFar, 17.28f, 1e-3f);
    EXPECT_EQ(p.maxSamplingRadius, 3.f);
    for (int i = 0; i < DofParameters::kTaps; ++i) {
        const float a = 1.0471976f * static_cast<float>(i);
        EXPECT_NEAR(p.taps[i].x, std::sin(a) / 1024.f, 1e-7f) << i;
        EXPECT_NEAR(p.taps[i].y, std::cos(a) / 768.f, 1e-7f) << i;
        EXPECT_EQ(p.taps[i].z, 0.f);
        EXPECT_EQ(p.taps[i].w, 0.f);
        EXPECT_EQ(p.distances[i], 2.f);
    }
    EXPECT_FLOAT_EQ(p.taps[0].y, 1.f / 768.f);  // the first tap points straight down, one texel
}

TEST(DofParameters, AnEyeOnItsTargetOrAnEmptyDepthRangeGivesFiniteValues) {
    for (const float distance : {0.f, -1.f, 1e-9f}) {
        const DofParameters p = computeDofParameters(distance, 100.f, 800.f, 600.f, 1.5f, 1.5f);
        EXPECT_FLOAT_EQ(p.zFocus, kMinimumFocusDistance / 100.f) << distance;
        EXPECT_TRUE(std::isfinite(p.maxForNear)) << distance;
        EXPECT_TRUE(std::isfinite(p.maxForFar)) << distance;
    }
    const DofParameters flat = computeDofParameters(10.f, 0.f, 800.f, 600.f, 1.5f, 1.5f);
    EXPECT_TRUE(std::isfinite(flat.zFocus));
}
