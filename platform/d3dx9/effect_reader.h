// Inside of D3DX's effects: the effect text read into its parameters,
// techniques and passes, each pass with its ready-to-build GLSL sources. The
// format is described at the top of effect_reader.cpp.
#pragma once

#include <d3d9.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::d3dx {

enum class ParameterType { Float, Float2, Float3, Float4, Float4x4, Int, Bool, Texture };

struct EffectParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    UINT count = 0;               // array length; 0 for a single value
    std::vector<float> defaults;  // elements() values, zero where the text gives none
    DWORD stage = 0;              // texture parameters: the sampler stage

    // Floats held: components times the array length (0 for a texture).
    size_t elements() const;
};

struct EffectRenderState {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

struct EffectSamplerState {
    DWORD stage;
    D3DSAMPLERSTATETYPE state;
    DWORD value;
};

struct EffectPass {
    std::string name;
    std::string vertexSource;    // for IDirect3DDevice9::CreateProgram
    std::string fragmentSource;
    std::vector<EffectRenderState> renderStates;
    std::vector<EffectSamplerState> samplerStates;
};

struct EffectTechnique {
    std::string name;
    std::vector<EffectPass> passes;
};

struct EffectDescription {
    std::vector<EffectParameter> parameters;
    std::vector<EffectTechnique> techniques;
};

// Reads an effect text. False with error "effect(line): what" when the text
// breaks a rule of the format; GLSL itself is checked only when it is built.
bool readEffect(std::string_view text, EffectDescription& effect, std::string& error);

}  // namespace platform::d3dx
