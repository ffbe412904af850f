/*
 * Holds the light and water settings read from a text file, and turns a shadow power into the
 * terrain's shadow colour. Construction sets every default; each load resets all but the light
 * position, then applies the lines in file order, so a later line for the same key overrides an
 * earlier one.
 */
#include "commonlib/render/CLightParameterManager.h"

#include "commonlib/resources/ShaderEnvLines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace QZCommonLib {

// High in the sky and to one side: never parallel to the up vector of the
// views built from it.
const float defaultLightPosition[3] = {-300.f, 600.f, -300.f};

namespace {

void setColour(float* colour, const float rgb[3], float alpha) {
    std::copy(rgb, rgb + 3, colour);
    colour[3] = alpha;
}

}  // namespace

CLightParameterManager::CLightParameterManager() {
    // Set apart from resetDefaults, which leaves the position alone: a reload without a light_pos
    // line keeps the last one.
    std::copy(defaultLightPosition, defaultLightPosition + 3, lightPosition_);
    resetDefaults();
}

void CLightParameterManager::resetDefaults() {
    lightPower_ = 1.f;
    shadowPower_ = 0.2f;
    waterSpecularPower_ = 12;
    const float white[3] = {1.f, 1.f, 1.f};
    setColour(lightDiffuse_, white, 1.f);
    setColour(globalAmbient_, white, 0.f);
    setColour(waterSpecular_, white, 0.f);
}

void CLightParameterManager::load(const std::string& path) {
    resetDefaults();
    // Components a light_pos line does not give keep those of the line before.
    float position[3] = {0.f, 100.f, 0.f};
    for (const std::string& text : readShaderEnvLines(path)) {
        const char* line = text.c_str();
        auto has = [&](const char* key) { return std::strstr(line, key) != nullptr; };
        // A colour line keeps the current value of a component it does not give.
        auto readColour = [&](const char* format, float* colour, float alpha) {
            float rgb[3] = {colour[0], colour[1], colour[2]};
            // sscanf returns EOF only when the text ends before anything converts or mismatches. A
            // mismatch returns 0, which here writes the current colour back unchanged.
            if (std::sscanf(line, format, &rgb[0], &rgb[1], &rgb[2]) != EOF) setColour(colour, rgb, alpha);
        };
        if (has("light_pow=")) {
            float value = 0.f;
            // "light_pow=" returns EOF and keeps the power; "light_pow=x" returns 0 and sets it to
            // 0.
            if (std::sscanf(line, "light_pow=%f", &value) != EOF) lightPower_ = value;
        } else if (has("shadow_pow=")) {
            float value = 0.f;
            if (std::sscanf(line, "shadow_pow=%f", &value) != EOF) shadowPower_ = value;
        } else if (has("light_pos=")) {
            // As the first such line, "light_pos=50" gives (50, 100, 0).
            if (std::sscanf(line, "light_pos=%f,%f,%f", &position[0], &position[1], &position[2]) != EOF)
                std::copy(position, position + 3, lightPosition_);
        } else if (has("light_diff_col=")) {
            readColour("light_diff_col=%f,%f,%f", lightDiffuse_, 1.f);
        } else if (has("global_amb_col=")) {
            readColour("global_amb_col=%f,%f,%f", globalAmbient_, 0.f);
        } else if (has("water_spec_col=")) {
            readColour("water_spec_col=%f,%f,%f", waterSpecular_, 0.f);
        } else if (has("water_spec_pow=")) {
            int value = 0;
            // A value that does not convert becomes 1, as do 0 and negative ones.
            if (std::sscanf(line, "water_spec_pow=%d", &value) != EOF) waterSpecularPower_ = std::max(value, 1);
        }
    }
}

D3DCOLOR terrainShadowColour(float shadowPower) {
    // Clamped before the cast, since converting a float outside the integer's range is undefined.
    // The default power 0.2 gives 51 = 0x33, and the multiplication copies it into all three
    // channels: 0xFF333333.
    const float level = std::clamp(shadowPower * 255.f, 0.f, 255.f);
    return 0xFF000000u | static_cast<D3DCOLOR>(level) * 0x010101u;
}

}  // namespace QZCommonLib
