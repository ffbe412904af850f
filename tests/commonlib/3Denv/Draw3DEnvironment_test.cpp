// The scene renderer: its rules headless (fog, reflection contents, the
// composite quad, the light position), and whole frames of the sample
// battlefield on the offscreen framework: the switches, the sky, clouds and
// fog where they must be, the view depth, the shadow of a box in each
// shadow mode, and a scene target that cannot be made.
#include "tests/support/DeviceFixture.h"
#include "tests/support/SceneFixture.h"

#include "commonlib/3Denv/AbstractWater.h"
#include "commonlib/3Denv/CEffectRain.h"
#include "commonlib/3Denv/CEffectSnow.h"
#include "commonlib/3Denv/CLiSPShadowMap.h"
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/3Denv/DepthOfField.h"
#include "commonlib/3Denv/WaterPlane2.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/render/CDofParameterManager.h"
#include "commonlib/render/CLightParameterManager.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/render/RenderValues.h"
#include "commonlib/render/SkyObjects.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace QZCommonLib;
using sceneviewer::CameraPose;
using sceneviewer::SceneViewer;

// ---------------------------------------------------------------- rules, headless

TEST(SceneRendererRules, FixedFogIsTheWatersBelowEyeHeight01AndTheHazeFromThere) {
    struct Case {
        float eyeHeight;
        D3DCOLOR colour;
        float start, end;
    };
    const Case cases[] = {{-30.f, 0xFF1E32A2, 0.f, 250.f},
                          {0.f, 0xFF1E32A2, 0.f, 250.f},
                          {0.0999f, 0xFF1E32A2, 0.f, 250.f},
                          {0.1f, 0xFFA9B7D9, 100.f, 1000.f},
                          {450.f, 0xFFA9B7D9, 100.f, 1000.f}};
    for (const Case& c : cases) {
        const FixedFog fog = fixedFogFor(c.eyeHeight);
        EXPECT_EQ(fog.colour, c.colour) << c.eyeHeight;
        EXPECT_EQ(fog.start, c.start) << c.eyeHeight;
        EXPECT_EQ(fog.end, c.end) << c.eyeHeight;
    }
    // The haze is the colour the light-space shadow effect is given.
    EXPECT_EQ(static_cast<D3DCOLOR>(std::lround(skyFogColour[0] * 255)), 0xA9u);
    EXPECT_EQ(static_cast<D3DCOLOR>(std::lround(skyFogColour[1] * 255)), 0xB7u);
    EXPECT_EQ(static_cast<D3DCOLOR>(std::lround(skyFogColour[2] * 255)), 0xD9u);
}

// What the water reflects at each level.
struct GatingCase {
    int level;
    bool sky, solid, translucent;
};
const GatingCase kGatingCases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false},
                                   {3, true, true, false},   {4, true, true, true}};

TEST(SceneRendererRules, ReflectionLevelsGateSkyThenSolidThenTranslucentObjects) {
    for (const GatingCase& c : kGatingCases) {
        const ReflectionContents contents = reflectionContents(c.level);
        EXPECT_EQ(contents.sky, c.sky) << c.level;
        EXPECT_EQ(contents.solidObjects, c.solid) << c.level;
        EXPECT_EQ(contents.translucentObjects, c.translucent) << c.level;
    }
}

TEST(SceneRendererRules, CompositeQuadSamplesHalfATexelInward) {
    ScreenVertex quad[4];
    compositeQuad(1024.f, 768.f, quad);
    const float hu = 0.5f / 1024.f, hv = 0.5f / 768.f;
    const ScreenVertex expected[4] = {{0, 0, 0.1f, 1, hu, hv},
                                         {1024, 0, 0.1f, 1, 1 + hu, hv},
                                         {1024, 768, 0.1f, 1, 1 + hu, 1 + hv},
                                         {0, 768, 0.1f, 1, hu, 1 + hv}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].x, expected[i].x) << i;
        EXPECT_EQ(quad[i].y, expected[i].y) << i;
        EXPECT_EQ(quad[i].z, expected[i].z) << i;
        EXPECT_EQ(quad[i].rhw, expected[i].rhw) << i;
        EXPECT_FLOAT_EQ(quad[i].u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(quad[i].v, expected[i].v) << i;
    }
}

TEST(SceneRendererRules, ALightAtTheOriginIsReplacedByTheSlantedDefault) {
    const float origin[3] = {0.f, 0.f, 0.f};
    const float almost[3] = {1e-7f, 0.f, 0.f};
    const float given[3] = {10.f, 500.f, -20.f};
    float out[3];
    usableLightPosition(origin, out);
    EXPECT_THAT(out, testing::ElementsAreArray(defaultLightPosition, 3));
    usableLightPosition(almost, out);
    EXPECT_THAT(out, testing::ElementsAreArray(defaultLightPosition, 3));
    usableLightPosition(given, out);
    EXPECT_THAT(out, testing::ElementsAreArray(given, 3));
    // The default has a horizontal part: no look-at along it meets its up vector.
    EXPECT_GT(std::hypot(defaultLightPosition[0], defaultLightPosition[2]), 0.1f * defaultLightPosition[1]);
}

// ---------------------------------------------------------------- whole frames

namespace {

struct Rgb {
    int r, g, b;
};
Rgb rgbOf(D3DCOLOR c) {
    return {static_cast<int>(c >> 16 & 255), static_cast<int>(c >> 8 & 255), static_cast<int>(c & 255)};
}
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
int brightness(D3DCOLOR c) {
    const Rgb p = rgbOf(c);
    return p.r + p.g + p.b;
}

constexpr Rgb kHaze{0xA9, 0xB7, 0xD9};

class SceneRenderer : public SceneFixture {
protected:
    SceneViewer& make(Draw3DEnvironment::Options options) {
        viewer = std::make_unique<SceneViewer>(options);
        return *viewer;
    }

    D3DCOLOR at(const std::vector<D3DCOLOR>& pixels, int x, int y) const {
        return pixels[static_cast<size_t>(y) * SceneViewer::kWidth + x];
    }
    // The mean colour of a 9 x 9 square round (x, y).
    Rgb meanAt(const std::vector<D3DCOLOR>& pixels, int x, int y) const {
        Rgb sum{0, 0, 0};
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const Rgb p = rgbOf(at(pixels, x + dx, y + dy));
                sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
            }
        return {sum.r / 81, sum.g / 81, sum.b / 81};
    }
    // The view-depth texture of the last frame, per pixel.
    std::vector<float> viewDepth() const {
        return sceneviewer::readFloatTexture(device, DepthBufferTexManager::getInstance()->getTexture(), nullptr,
                                             nullptr);
    }
    // The screen row of the horizon: where a point far ahead at eye height
    // lands; 0 when that is above the screen.
    int horizonRow(const CameraPose& pose) const {
        D3DXVECTOR3 ahead = pose.target - pose.eye;
        ahead.y = 0;
        D3DXVec3Normalize(&ahead, &ahead);
        int x = 0, y = 0;
        return viewer->project(pose.eye + ahead * 900.f, &x, &y) ? y : 0;
    }
};

}  // namespace

TEST_F(SceneRenderer, ShadowModesDeleteAndRemakeThePassesWhateverTheOption) {
    SceneViewer& scene = make({false, false, true});
    Draw3DEnvironment& env = scene.environment();
    EXPECT_FALSE(env.hasShadowMakers());
    const CameraPose pose = sceneviewer::keyPoses().front();
    scene.frame(pose, 0);
    EXPECT_TRUE(env.hasShadowMakers());
    EXPECT_TRUE(env.shadowsOn());
    EXPECT_FALSE(env.showsShadowMap());
    scene.frame(pose, 2);
    EXPECT_FALSE(env.hasShadowMakers());
    EXPECT_EQ(env.getShadowMap(), nullptr);
    EXPECT_EQ(env.getProjectedShadow(), nullptr);
    EXPECT_FALSE(env.shadowsOn());
    scene.frame(pose, 1);
    EXPECT_TRUE(env.hasShadowMakers());
    EXPECT_TRUE(env.showsShadowMap());
    EXPECT_EQ(env.getShadowMap()->getMapSize(), shadowMapSize);
    EXPECT_EQ(installedEffectHook(), nullptr);  // every pass took itself out again
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(SceneRenderer, ShadowOptionMakesThePassesAtOnceWithTheMapSizeHandedIn) {
    shadowMapSize = 256;
    SceneViewer& scene = make({false, true, true});
    EXPECT_TRUE(scene.environment().hasShadowMakers());
    EXPECT_EQ(scene.environment().getShadowMap()->getMapSize(), 256);
    shadowMapSize = 2048;
}

TEST_F(SceneRenderer, WeatherKindsOneAndThreeGiveRainAndSnowAndAnyOtherNone) {
    Draw3DEnvironment& env = make({false, false, true}).environment();
    EXPECT_EQ(env.getWeather(), nullptr);
    env.setWeather(1, 30);
    EXPECT_NE(dynamic_cast<CEffectRain*>(env.getWeather()), nullptr);
    EXPECT_EQ(env.getWeather()->particleCount(), 6000);
    env.setWeather(3, 150);
    EXPECT_NE(dynamic_cast<CEffectSnow*>(env.getWeather()), nullptr);
    EXPECT_EQ(env.getWeather()->particleCount(), 10000);
    EXPECT_EQ(env.getWeatherKind(), 3);
    EXPECT_EQ(env.getWeatherIntensity(), 150);
    env.setWeather(2, 50);
    EXPECT_EQ(env.getWeather(), nullptr);
    EXPECT_EQ(env.getWeatherKind(), 2);
}

// Rain and snow fall round the camera in front of the field: over the
// ground (where the view depth holds something) the frame with weather is
// lighter in many places, as the particles are added onto the picture, and
// nowhere darker.
TEST_F(SceneRenderer, RainStreaksAndSnowFlakesShowInFrontOfTheField) {
    SceneViewer& scene = make({true, false, false});
    const CameraPose pose = sceneviewer::keyPoses()[1];
    const std::vector<D3DCOLOR> clear = scene.frame(pose, 2, 0.f);
    const std::vector<float> depth = viewDepth();
    ASSERT_EQ(depth.size(), clear.size());
    for (int kind : {1, 3}) {
        SCOPED_TRACE(kind == 1 ? "rain" : "snow");
        scene.environment().setWeather(kind, 60);
        scene.frame(pose, 2, 1.f);  // a second of falling spreads them over their heights
        const std::vector<D3DCOLOR> weather = scene.frame(pose, 2, 0.f);
        int ground = 0, lighter = 0, darker = 0;
        for (size_t i = 0; i < depth.size(); i += 3) {
            if (depth[i] >= 1.f) continue;
            ++ground;
            const int change = brightness(weather[i]) - brightness(clear[i]);
            lighter += change > 12;
            darker += change < -12;
        }
        ASSERT_GT(ground, 50000);
        // Rain's streaks cover far more than snow's small flakes.
        EXPECT_GT(lighter * (kind == 1 ? 20 : 1000), ground) << lighter << " of " << ground;
        EXPECT_EQ(darker, 0);
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(SceneRenderer, DepthOfFieldComesWithTheFirstTrueAndGoesWithASecond) {
    dir.write("Resource/ShaderEnvParams/dof.txt", "F=2.5\n");
    Draw3DEnvironment& env = make({false, false, true}).environment();
    EXPECT_EQ(env.getDepthOfField(), nullptr);
    env.setDepthOfField(true);
    ASSERT_NE(env.getDepthOfField(), nullptr);
    EXPECT_FLOAT_EQ(CDofParameterManager::getInstance()->getF(), 2.5f);
    // Kept as the battle scene has always had it: it calls this once.
    env.setDepthOfField(true);
    EXPECT_EQ(env.getDepthOfField(), nullptr);
    env.setDepthOfField(true);
    env.setDepthOfField(false);
    EXPECT_EQ(env.getDepthOfField(), nullptr);
}

// With the pass the scene texture reaches the back buffer through it: the
// same picture where all is even (the sky), and the foreground, out of
// focus, softer.
TEST_F(SceneRenderer, DepthOfFieldShadesTheSceneTextureOntoTheBackBuffer) {
    SceneViewer& scene = make({false, false, true});
    const CameraPose pose = sceneviewer::keyPoses()[1];
    const std::vector<D3DCOLOR> sharp = scene.frame(pose, 2);
    scene.environment().setDepthOfField(true);
    ASSERT_NE(scene.environment().getDepthOfField(), nullptr);
    const std::vector<D3DCOLOR> blurred = scene.frame(pose, 2);
    EXPECT_LT(distance(meanAt(blurred, 512, 40), meanAt(sharp, 512, 40)), 8);
    // Detail: the summed differences between neighbouring pixels of a band.
    auto detail = [&](const std::vector<D3DCOLOR>& pixels, int top, int bottom) {
        long sum = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 1; x < SceneViewer::kWidth; ++x) sum += distance(rgbOf(at(pixels, x, y)), rgbOf(at(pixels, x - 1, y)));
        return sum;
    };
    // The sample's F blurs the foreground by a texel or two.
    EXPECT_LT(detail(blurred, 600, 760) * 100, detail(sharp, 600, 760) * 99);
    EXPECT_EQ(installedEffectHook(), nullptr);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(SceneRenderer, CloudBandGoesBackTo0At360WithoutItsRemainder) {
    Draw3DEnvironment& env = make({false, false, true}).environment();
    ASSERT_NE(env.getCloudFence(), nullptr);
    env.update(239.f);  // 358.5 degrees
    EXPECT_FLOAT_EQ(env.getCloudFence()->getAngle(), 358.5f);
    env.update(2.f);  // 361.5: kept as written, 0 and not 1.5
    EXPECT_EQ(env.getCloudFence()->getAngle(), 0.f);
}

TEST_F(SceneRenderer, ShadowPowerSetsTheTerrainShadowColourAndAKeyAfterOtherTextGivesBlack) {
    make({false, false, true});
    EXPECT_EQ(viewer->terrain().shadowColour(), 0xFF666666u);  // the sample's 0.4
    viewer.reset();
    dir.write("Resource/ShaderEnvParams/lightinfo.txt", "light_pos=-300.0,600.0,-300.0\n//shadow_pow=0.4\n");
    make({false, false, true});
    EXPECT_EQ(viewer->terrain().shadowColour(), 0xFF000000u);
}

TEST_F(SceneRenderer, ALightFileWithoutAPositionStillLightsFromASlant) {
    dir.write("Resource/ShaderEnvParams/lightinfo.txt", "light_pos=0,0,0\n");
    SceneViewer& scene = make({false, true, true});
    EXPECT_THAT(globalLightPosition, testing::ElementsAreArray(defaultLightPosition, 3));
    D3DLIGHT9 light{};
    device->GetLight(0, &light);
    EXPECT_FALSE(std::isnan(light.Direction.x) || std::isnan(light.Direction.y) || std::isnan(light.Direction.z));
    EXPECT_LT(light.Direction.y, -0.5f);
    // A frame with every pass: the light-space fit has a direction to work with.
    scene.frame(sceneviewer::keyPoses().front(), 0);
    const D3DXMATRIX& lightView = scene.environment().getShadowMap()->getLightView();
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(std::isnan(lightView.m[i / 4][i % 4])) << i;
}

TEST_F(SceneRenderer, EyeUnderTheWaterPlaneGetsTheDarkBlueFogUntil01) {
    SceneViewer& scene = make({true, false, true});
    auto fogAfterFrameAt = [&](float eyeHeight) {
        scene.frame({"water", D3DXVECTOR3(0, eyeHeight, -700), D3DXVECTOR3(0, eyeHeight, -600)}, 2);
        DWORD colour = 0, start = 0, end = 0, enabled = 0;
        device->GetRenderState(D3DRS_FOGCOLOR, &colour);
        device->GetRenderState(D3DRS_FOGSTART, &start);
        device->GetRenderState(D3DRS_FOGEND, &end);
        device->GetRenderState(D3DRS_FOGENABLE, &enabled);
        EXPECT_EQ(enabled, static_cast<DWORD>(TRUE));
        return FixedFog{colour, std::bit_cast<float>(start), std::bit_cast<float>(end)};
    };
    FixedFog fog = fogAfterFrameAt(0.09f);
    EXPECT_EQ(fog.colour, 0xFF1E32A2u);
    EXPECT_EQ(fog.start, 0.f);
    EXPECT_EQ(fog.end, 250.f);
    fog = fogAfterFrameAt(0.1f);
    EXPECT_EQ(fog.colour, 0xFFA9B7D9u);
    EXPECT_EQ(fog.start, 100.f);
    EXPECT_EQ(fog.end, 1000.f);
}

// The three key poses, with shadows off (the fixed-function distance fog)
// and on (the light-space pass shades the terrain and fogs it by height
// and by distance). Where the view depth says nothing was drawn, the sky
// stands, blue or white with clouds; above a horizon on screen every pixel
// is sky; and the farthest quarter of the ground lies nearer the haze than
// the nearest quarter.
TEST_F(SceneRenderer, SkyWhereNoGroundIsAndFarGroundTowardTheHaze) {
    SceneViewer& scene = make({false, false, true});
    for (const CameraPose& pose : sceneviewer::keyPoses()) {
        for (int mode : {2, 0}) {
            const std::vector<D3DCOLOR> pixels = scene.frame(pose, mode);
            const std::vector<float> depth = viewDepth();
            ASSERT_EQ(depth.size(), pixels.size());
            SCOPED_TRACE(pose.name + " mode " + std::to_string(mode));
            const int horizon = horizonRow(pose);
            std::vector<std::pair<float, int>> ground;  // depth, distance to the haze
            int sky = 0;
            for (int y = 8; y < SceneViewer::kHeight - 8; y += 24) {
                for (int x = 8; x < SceneViewer::kWidth - 8; x += 24) {
                    auto depthAt = [&](int px, int py) { return depth[static_cast<size_t>(py) * SceneViewer::kWidth + px]; };
                    const float d = depthAt(x, y);
                    const Rgb colour = meanAt(pixels, x, y);
                    if (y < horizon - 8) {
                        EXPECT_EQ(d, 1.f) << x << ", " << y;
                    }
                    if (d < 1.f) {
                        ground.emplace_back(d, distance(colour, kHaze));
                        continue;
                    }
                    // Sky alone in the square, not the edge of the ground nor the
                    // water, which lies above the far ground and is not in the view depth.
                    const D3DXVECTOR3 ray = scene.camera().screenToRay(x, y);
                    if (ray.y < 0.f) {
                        const D3DXVECTOR3 view = scene.camera().getViewDirection();
                        const D3DXVECTOR3 onWater = ray * ((pose.eye.y + 0.2f) / -ray.y);
                        if (D3DXVec3Dot(&onWater, &view) < 1000.f) continue;
                    }
                    bool open = true;
                    for (int dy = -6; dy <= 6; dy += 3)
                        for (int dx = -6; dx <= 6; dx += 3) open = open && depthAt(x + dx, y + dy) == 1.f;
                    if (!open) continue;
                    ++sky;
                    // Blue sky or white cloud; never the red the scene target is cleared to.
                    EXPECT_GE(colour.b, colour.r) << x << ", " << y;
                    EXPECT_GT(colour.b, 200) << x << ", " << y;
                }
            }
            EXPECT_GT(sky, 50);
            ASSERT_GT(ground.size(), 100u);
            std::sort(ground.begin(), ground.end());
            const size_t quarter = ground.size() / 4;
            long nearHaze = 0, farHaze = 0;
            for (size_t i = 0; i < quarter; ++i) {
                nearHaze += ground[i].second;
                farHaze += ground[ground.size() - 1 - i].second;
            }
            EXPECT_LT(farHaze * 2, nearHaze) << farHaze << " against " << nearHaze;
        }
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

// Seen low across the field, the clouds stand above the horizon: whiter
// than the sky without them in many places, never below the horizon.
TEST_F(SceneRenderer, CloudsStandAboveTheHorizon) {
    const CameraPose pose = sceneviewer::keyPoses()[1];
    const std::vector<D3DCOLOR> clouded = make({false, false, true}).frame(pose, 2);
    const int horizon = horizonRow(pose);
    viewer.reset();
    const std::vector<D3DCOLOR> clear = make({false, false, false}).frame(pose, 2);
    int whiter = 0, above = 0, below = 0;
    for (int y = 0; y < SceneViewer::kHeight; y += 4) {
        for (int x = 0; x < SceneViewer::kWidth; x += 4) {
            const Rgb a = rgbOf(at(clouded, x, y)), b = rgbOf(at(clear, x, y));
            if (distance(a, b) > 6) (y < horizon ? above : below) += 1;
            if (y < horizon && a.r > b.r + 30) ++whiter;
        }
    }
    EXPECT_GT(whiter, 500);
    EXPECT_GT(above, 1000);
    EXPECT_EQ(below, 0);
}

// Up a screen column the ground lies ever farther (a height field seen
// from above: each higher ray meets it beyond the one below), and past its
// far edge the target keeps the far plane it was cleared to.
TEST_F(SceneRenderer, ViewDepthGrowsWithDistanceUpTheScreenAndIsFarBeyondTheGround) {
    SceneViewer& scene = make({false, false, true});
    scene.frame(sceneviewer::keyPoses().front(), 2);
    const std::vector<float> depth = viewDepth();
    ASSERT_EQ(depth.size(), static_cast<size_t>(SceneViewer::kWidth) * SceneViewer::kHeight);
    auto value = [&](int x, int y) { return depth[static_cast<size_t>(y) * SceneViewer::kWidth + x]; };
    for (int x : {150, 300, 700, 900}) {
        int rising = 0;
        float previous = 0.f;
        bool beyond = false;
        for (int y = SceneViewer::kHeight - 4; y >= 0; y -= 16) {
            const float d = value(x, y);
            if (beyond) {
                EXPECT_EQ(d, 1.f) << x << ", " << y;
                continue;
            }
            if (d == 1.f) {
                beyond = true;
                continue;
            }
            EXPECT_GE(d, previous) << x << ", " << y;
            rising += d > previous;
            previous = d;
        }
        EXPECT_TRUE(beyond) << x;
        EXPECT_GT(rising, 10) << x;
        EXPECT_GT(previous * 999.f, 800.f) << x;  // the last ground near the far plane
    }
    // Scaled by the depth range: the bottom of the screen is the ground some
    // 500 in front of the eye.
    EXPECT_NEAR(value(512, SceneViewer::kHeight - 4) * 999.f, 500.f, 150.f);
}

// A box on the open ground, seen from beside its shadow: with the box the
// ground beyond it (away from the light) is darker than without it, the
// ground on its lit side is not; with shadows off nothing darkens.
TEST_F(SceneRenderer, ABoxCastsItsShadowAwayFromTheLightInShadowModes0And1Only) {
    SceneViewer& scene = make({false, true, true});
    const D3DXVECTOR3 foot = scene.box().foot();
    const CameraPose pose = scene.boxPose();
    // The light travels along +x, -y, +z: the shadow falls to +x, +z.
    auto ground = [&](float dx, float dz) {
        D3DXVECTOR3 p = foot + D3DXVECTOR3(dx, 0, dz);
        p.y = scene.terrain().getHeight(p);
        return p;
    };
    const D3DXVECTOR3 shadowSide = ground(16, 16), litSide = ground(-16, -16);
    std::vector<D3DCOLOR> frames[3];
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        scene.setBoxShown(false);
        const std::vector<D3DCOLOR> without = scene.frame(pose, mode);
        scene.setBoxShown(true);
        const std::vector<D3DCOLOR>& with = frames[mode] = scene.frame(pose, mode);
        int x = 0, y = 0;
        ASSERT_TRUE(scene.project(shadowSide, &x, &y));
        const Rgb shadowWith = meanAt(with, x, y), shadowWithout = meanAt(without, x, y);
        ASSERT_TRUE(scene.project(litSide, &x, &y));
        const Rgb litWith = meanAt(with, x, y), litWithout = meanAt(without, x, y);
        const int shaded = shadowWith.r + shadowWith.g + shadowWith.b;
        const int open = shadowWithout.r + shadowWithout.g + shadowWithout.b;
        EXPECT_LT(distance(litWith, litWithout), 12);
        if (mode == 2) {
            EXPECT_LT(distance(shadowWith, shadowWithout), 12);
        } else {
            EXPECT_LT(shaded, open * 8 / 10) << shaded << " against " << open;
        }
        // The box itself stands in the picture.
        ASSERT_TRUE(scene.project(foot + D3DXVECTOR3(0, 2 * sceneviewer::ShadowBox::kHalf, 0), &x, &y));
        EXPECT_GT(brightness(at(with, x, y + 3)), brightness(at(without, x, y + 3)) + 30);
    }
    // Mode 1 shows the map at 500..756 x 0..256 over the frame of mode 0.
    int inside = 0, outside = 0;
    for (int y = 0; y < SceneViewer::kHeight; y += 8)
        for (int x = 0; x < SceneViewer::kWidth; x += 8) {
            const bool changed = distance(rgbOf(at(frames[1], x, y)), rgbOf(at(frames[0], x, y))) > 30;
            (x >= 500 && x < 756 && y < 256 ? inside : outside) += changed;
        }
    EXPECT_GT(inside, 32 * 32 * 9 / 10);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

// Without a depth surface bound at construction the scene target cannot be
// made: one box, and the scene goes straight to the back buffer; a device
// reset with the depth surface back makes it.
TEST_F(SceneRenderer, SceneTargetThatCannotBeMadeIsReportedOnceAndTheSceneDrawnStraight) {
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
    device->SetDepthStencilSurface(nullptr);
    SceneViewer& scene = make({false, false, true});
    device->SetDepthStencilSurface(depth);
    EXPECT_FALSE(scene.environment().hasSceneTarget());
    EXPECT_EQ(scene.environment().getSceneTexture(), nullptr);
    std::vector<platform::RecordedMessageBox> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_THAT(boxes[0].text, testing::HasSubstr("GetDepthStencilSurface"));
    EXPECT_THAT(boxes[0].text, testing::HasSubstr("straight to the back buffer"));

    const CameraPose pose = sceneviewer::keyPoses().front();
    const std::vector<D3DCOLOR> straight = scene.frame(pose, 2);
    const Rgb sky = meanAt(straight, 512, 20);
    EXPECT_GT(sky.b, sky.r + 15);
    EXPECT_EQ(platform::recordedMessageBoxes().size(), 1u);  // not again each frame

    IUnManagedDeviceClient::lostAll();
    IUnManagedDeviceClient::resetAll();
    EXPECT_TRUE(scene.environment().hasSceneTarget());
    const std::vector<D3DCOLOR> composed = scene.frame(pose, 2);
    EXPECT_LT(distance(meanAt(composed, 512, 20), sky), 6);
    EXPECT_LT(distance(meanAt(composed, 512, 700), meanAt(straight, 512, 700)), 6);
    depth->Release();
}

// ---------------------------------------------------------------- the reflection pass

namespace {

// A water surface with a reflection target of its own (the scene target's
// kind), counting what the renderer asks of it.
class RecordingWater : public AbstractWater {
public:
    RecordingWater() {
        IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
        target.create(device, nullptr);
    }
    void setPass(int mode) override {
        passes.push_back(mode);
        IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
        if (mode == 1) target.begin(device, 0);
        else target.end(device);
    }
    void drawSurface() override { ++surfaces; }
    void makeRipples(float, const D3DXVECTOR3&) override {}
    void update(float seconds) override { updated += seconds; }
    void drawOverlay() override {}
    void onLostDevice() override { target.release(); }
    void onResetDevice() override { target.create(AbstractDX9Wrapper::getDevice(), nullptr); }
    void setWorldMatrix(const D3DXMATRIX&) override {}
    void setTexture(IDirect3DBaseTexture9*) override {}
    void setMaterial(const D3DMATERIAL9&, bool, IDirect3DBaseTexture9*) override {}

    SceneTarget target;
    std::vector<int> passes;
    int surfaces = 0;
    float updated = 0.f;
};

RecordingWater* lastWater = nullptr;
std::unique_ptr<AbstractWater> makeRecordingWater() {
    auto water = std::make_unique<RecordingWater>();
    lastWater = water.get();
    return water;
}

// Counts its solid and translucent draws inside and outside the reflection.
class ReflectionProbe : public AutonomousObject {
public:
    bool isListOwned() const override { return false; }
    void draw() override { ++(isDrawingReflection ? counts.reflectedSolid : counts.solid); }
    void drawTranslucent() override {
        ++(isDrawingReflection ? counts.reflectedTranslucent : counts.translucent);
    }
    void update(AutonomousObjectList&, float) override {}
    struct Counts {
        int solid = 0, translucent = 0, reflectedSolid = 0, reflectedTranslucent = 0;
    } counts;
};

}  // namespace

// With a water surface the reflection pass runs between its setPass (1) and
// setPass (0), mirrored: the level decides whether the sky, the solid
// objects and the translucent objects are in it; the terrain always is.
TEST_F(SceneRenderer, ReflectionLevelsGateTheSkyTheSolidAndTheTranslucentObjects) {
    Draw3DEnvironment::setWaterSurfaceMaker(makeRecordingWater);
    SceneViewer& scene = make({false, false, true});
    Draw3DEnvironment::setWaterSurfaceMaker(nullptr);
    ASSERT_EQ(scene.environment().getWaterSurface(), lastWater);
    RecordingWater& water = *lastWater;
    ASSERT_TRUE(water.target.ready());
    ReflectionProbe probe;
    scene.objects().add(&probe);
    scene.objects().update(0.f);
    const CameraPose pose = sceneviewer::riverPose();
    for (const GatingCase& c : kGatingCases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        reflectionLevel = c.level;
        probe.counts = {};
        water.passes.clear();
        water.surfaces = 0;
        scene.frame(pose, 2, 0.5f);
        EXPECT_EQ(water.passes, (std::vector<int>{1, 0}));
        EXPECT_EQ(water.surfaces, 1);
        EXPECT_FALSE(isDrawingReflection);
        EXPECT_EQ(probe.counts.reflectedSolid, c.solid ? 1 : 0);
        EXPECT_EQ(probe.counts.reflectedTranslucent, c.translucent ? 1 : 0);
        EXPECT_EQ(probe.counts.solid, 2);  // the view depth and the main pass
        EXPECT_EQ(probe.counts.translucent, 1);

        IDirect3DSurface9* surface = nullptr;
        water.target.texture()->GetSurfaceLevel(0, &surface);
        const std::vector<D3DCOLOR> reflected = sceneviewer::readColourSurface(device, surface);
        surface->Release();
        int sky = 0, ground = 0;
        for (size_t i = 0; i < reflected.size(); i += 7) {
            const Rgb p = rgbOf(reflected[i]);
            sky += p.b > p.r + 40 && p.b > 200;
            ground += p.g > p.b + 10;
        }
        EXPECT_EQ(sky > 10000, c.sky) << sky;
        EXPECT_GT(ground, 300) << ground;  // the hills above the water, seen from under it
    }
    EXPECT_FLOAT_EQ(water.updated, 2.5f);
    reflectionLevel = 4;
    scene.objects().clear();
}

TEST_F(SceneRenderer, SimpleWaterHasNoWaterSurfaceAndNoReflectionPass) {
    Draw3DEnvironment::setWaterSurfaceMaker(makeRecordingWater);
    lastWater = nullptr;
    SceneViewer& scene = make({true, false, true});
    Draw3DEnvironment::setWaterSurfaceMaker(nullptr);
    EXPECT_EQ(lastWater, nullptr);
    EXPECT_EQ(scene.environment().getWaterSurface(), nullptr);
    ReflectionProbe probe;
    scene.objects().add(&probe);
    scene.objects().update(0.f);
    scene.frame(sceneviewer::keyPoses()[1], 2);
    EXPECT_EQ(probe.counts.reflectedSolid + probe.counts.reflectedTranslucent, 0);
    EXPECT_EQ(probe.counts.solid, 2);
    scene.objects().clear();
}

// Told by the water surface when there is one, else by its own client.
TEST_F(SceneRenderer, DeviceLossReleasesTheSceneTargetAndTheResetMakesItAgain) {
    for (bool simpleWater : {true, false}) {
        SCOPED_TRACE(simpleWater ? "flat water" : "water surface");
        Draw3DEnvironment::setWaterSurfaceMaker(makeRecordingWater);
        SceneViewer& scene = make({simpleWater, false, true});
        Draw3DEnvironment::setWaterSurfaceMaker(nullptr);
        EXPECT_EQ(scene.environment().getWaterSurface() != nullptr, !simpleWater);
        ASSERT_TRUE(scene.environment().hasSceneTarget());
        IUnManagedDeviceClient::lostAll();
        EXPECT_FALSE(scene.environment().hasSceneTarget());
        IUnManagedDeviceClient::resetAll();
        ASSERT_TRUE(scene.environment().hasSceneTarget());
        D3DSURFACE_DESC desc;
        scene.environment().getSceneTexture()->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, static_cast<UINT>(SceneViewer::kWidth));
        EXPECT_EQ(desc.Height, static_cast<UINT>(SceneViewer::kHeight));
        viewer.reset();
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}


// With WaterPlane2 as the water surface each frame reflects the scene into
// its target (the sky at reflection level 1 and above, the clear colour in
// its place at 0) and draws its surface once.
TEST_F(SceneRenderer, WaterPlane2ReflectsTheSceneAndIsDrawnEachFrame) {
    Draw3DEnvironment::setWaterSurfaceMaker(WaterPlane2::make);
    SceneViewer& scene = make({false, false, true});
    Draw3DEnvironment::setWaterSurfaceMaker(nullptr);
    auto* water = dynamic_cast<WaterPlane2*>(scene.environment().getWaterSurface());
    ASSERT_NE(water, nullptr);
    ASSERT_TRUE(water->hasWaveTextures());
    const CameraPose pose = sceneviewer::keyPoses().front();
    const auto clearTexels = [&](int level) {
        reflectionLevel = level;
        scene.frame(pose, 2);
        IDirect3DSurface9* surface = nullptr;
        water->reflectionTexture()->GetSurfaceLevel(0, &surface);
        const std::vector<D3DCOLOR> texels = d3d9test::readSurface(device, surface);
        surface->Release();
        return std::count(texels.begin(), texels.end(), 0x00FFFFFFu);
    };
    const int index = WaterPlane2::waveIndex();
    const auto withoutSky = clearTexels(0);
    EXPECT_EQ(WaterPlane2::waveIndex(), (index + 1) % 3);
    const auto withSky = clearTexels(1);
    reflectionLevel = 4;
    EXPECT_GT(withoutSky, 1000000);
    EXPECT_LT(withSky, withoutSky / 4);
    EXPECT_EQ(water->passMode(), 0);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

// The water lies at height 0 and the sample field's land above it, so the
// water shows over the river's bed and nowhere on the hills, with the
// rippling surface and with the flat quad, in both kinds of frame. Each
// pixel's ground point comes from the view depth; against the same frame
// without water (a surface that draws nothing), the pixels over the bed
// change and those over the land do not.
TEST_F(SceneRenderer, WaterShowsInTheRiverValleyAndNotOnTheHills) {
    const CameraPose pose = sceneviewer::riverPose();
    auto frameWith = [&](Draw3DEnvironment::WaterSurfaceMaker maker, bool simpleWater, int mode) {
        Draw3DEnvironment::setWaterSurfaceMaker(maker);
        viewer.reset();
        make({simpleWater, false, false});
        Draw3DEnvironment::setWaterSurfaceMaker(nullptr);
        return viewer->frame(pose, mode);
    };
    for (int mode : {2, 0}) {
        const std::vector<D3DCOLOR> dry = frameWith(makeRecordingWater, false, mode);
        const std::vector<float> depth = viewDepth();
        ASSERT_EQ(depth.size(), dry.size());
        const AbstractCamera& camera = viewer->camera();
        const float range = camera.getFar() - camera.getNear();
        for (bool simpleWater : {false, true}) {
            SCOPED_TRACE(std::string(simpleWater ? "flat quad" : "water surface") + ", mode " + std::to_string(mode));
            const std::vector<D3DCOLOR> wet = frameWith(simpleWater ? nullptr : WaterPlane2::make, simpleWater, mode);
            int bed = 0, wetBed = 0, land = 0, wetLand = 0;
            for (int y = 4; y < SceneViewer::kHeight; y += 8) {
                for (int x = 4; x < SceneViewer::kWidth; x += 8) {
                    const size_t i = static_cast<size_t>(y) * SceneViewer::kWidth + x;
                    if (depth[i] >= 1.f) continue;
                    const D3DXVECTOR3 ray = viewer->camera().screenToRay(x, y);
                    const D3DXVECTOR3 view = viewer->camera().getViewDirection();
                    const D3DXVECTOR3 ground = pose.eye + ray * (depth[i] * range / D3DXVec3Dot(&ray, &view));
                    // The water's square round the camera's target.
                    if (std::fabs(ground.x - pose.target.x) > 950.f || std::fabs(ground.z - pose.target.z) > 950.f)
                        continue;
                    const bool changed = distance(rgbOf(wet[i]), rgbOf(dry[i])) > 12;
                    // The view depth places the point within a few units: the ground's
                    // height there tells bed from land. The bed where the water is deep:
                    // over the shallows (4 deep) the water lets the ground show through
                    // nearly unchanged.
                    const float height = viewer->terrain().getHeight(ground);
                    if (height < -6.f) {
                        ++bed;
                        wetBed += changed;
                    } else if (height > 2.f) {
                        ++land;
                        wetLand += changed;
                    }
                }
            }
            EXPECT_GT(bed, 1000);
            EXPECT_GT(land, 5000);
            EXPECT_GT(wetBed * 100, bed * 98) << wetBed << " of " << bed;
            EXPECT_LT(wetLand * 100, land) << wetLand << " of " << land;
        }
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}
