/*
 * Gives the shared frame values storage and the defaults they start with.
 */
#include "commonlib/render/RenderValues.h"

namespace QZCommonLib {

AbstractCamera* currentRenderCamera = nullptr;
float globalLightPosition[3] = {0.f, 0.f, 0.f};
bool isDrawingReflection = false;
int reflectionLevel = 4;
int shadowMapSize = 2048;

}  // namespace QZCommonLib
