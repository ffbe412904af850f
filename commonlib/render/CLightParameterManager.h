// The light parameters of "Resource\ShaderEnvParams\lightinfo.txt": light and
// shadow strength, the light position and colours, the water's specular
// highlight. Every scene renderer reads the file again; the renderer takes
// the shadow power and the light position, the projected shadow the shadow
// power (by the address of the position it follows).
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"

#include <d3d9.h>

#include <string>

namespace QZCommonLib {

class CLightParameterManager : public ISingleton<CLightParameterManager>, public IAutoTermination {
public:
    static CLightParameterManager* getInstance() { return lazyInstance(); }

    // Resets every value but the light position to its default, then takes
    // each line by the first key found anywhere in it, in the order
    // light_pow, shadow_pow, light_pos, light_diff_col, global_amb_col,
    // water_spec_col, water_spec_pow, reading the numbers from the start of
    // the line (so text before the key makes them 0). A key with nothing
    // after its "=" changes nothing. A missing file leaves the defaults.
    void load(const std::string& path);

    float getLightPower() const { return lightPower_; }
    float getShadowPower() const { return shadowPower_; }
    int getWaterSpecularPower() const { return waterSpecularPower_; }
    // Slanted until a file says otherwise, so that the light has a direction.
    const float* getLightPosition() const { return lightPosition_; }
    const float* getLightDiffuse() const { return lightDiffuse_; }    // RGBA, alpha 1
    const float* getGlobalAmbient() const { return globalAmbient_; }  // RGBA, alpha 0
    const float* getWaterSpecular() const { return waterSpecular_; }  // RGBA, alpha 0

private:
    friend class ISingleton<CLightParameterManager>;
    CLightParameterManager();
    ~CLightParameterManager() override = default;

    void resetDefaults();

    float lightPower_;
    float shadowPower_;
    int waterSpecularPower_;
    float lightPosition_[3];
    float lightDiffuse_[4];
    float globalAmbient_[4];
    float waterSpecular_[4];
};

// The light position used while no file gives one.
extern const float defaultLightPosition[3];

// The terrain's shadow colour for a shadow power: opaque grey of level
// power x 255 (cut toward zero, kept within 0..255).
D3DCOLOR terrainShadowColour(float shadowPower);

}  // namespace QZCommonLib
