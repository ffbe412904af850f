// Engine-wide values of the frame being drawn, set by the scene renderer and
// read by the render passes, the units and the visual effects. Main thread.
#pragma once

namespace QZCommonLib {

class AbstractCamera;

// The camera of the frame being drawn; null before the first renderer.
extern AbstractCamera* currentRenderCamera;
// The light position of the light parameters.
extern float globalLightPosition[3];
// True while the water's reflection is drawn (units skip their water rings).
extern bool isDrawingReflection;
// The option "RefrectLevel" (0..4): what the water reflects.
extern int reflectionLevel;
// The option "ShadowMapSize" (a power of two, 128..2048): the side of the
// light-space shadow map the scene renderer makes.
extern int shadowMapSize;

}  // namespace QZCommonLib
