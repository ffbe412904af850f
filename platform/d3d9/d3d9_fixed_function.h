// Inside of the device layer: the fixed-function pipeline as GLSL 330. The
// device reduces its states to a key; each key is generated once into a
// vertex and fragment program pair. The numbers the programs read (matrices,
// lights, material, fog, factors) live in two uniform blocks shared by every
// program, laid out here. Not for code above the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::d3d9 {

constexpr int kMaxLights = 8;
constexpr int kMaxStages = 8;
constexpr int kMaxClipPlanes = 6;

// Every field is a byte, so the key compares and hashes as plain memory.
struct FixedFunctionKey {
    // vertex input
    uint8_t pretransformed, normal, pointSize, diffuse, specular;
    uint8_t texCoordSize[kMaxStages];  // 0 when the vertex has no such set
    // lighting
    uint8_t lighting, lightCount, specularEnable, localViewer, normalizeNormals;
    uint8_t lightType[kMaxLights];  // D3DLIGHTTYPE of the enabled lights, in order
    uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;  // resolved: 0 material, 1 diffuse, 2 specular
    // fog, points, clipping, shading
    uint8_t fogVertexMode, fogTableMode, rangeFog, fogEnable;
    uint8_t pointSprite, pointScale;
    uint8_t clipPlanes;  // bit mask
    uint8_t flatShading;
    uint8_t alphaFunc;   // D3DCMPFUNC; 0 when the alpha test is off
    // texture stages, up to the first disabled one
    struct Stage {
        uint8_t colorOp, colorArg0, colorArg1, colorArg2;
        uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
        uint8_t resultTemp;  // RESULTARG is D3DTA_TEMP
        uint8_t texCoordIndex;
        uint8_t transformCount;  // 0 off, else D3DTTFF_COUNTn
        uint8_t projected;
        uint8_t textured;  // a texture is bound
    } stages[kMaxStages];

    bool operator==(const FixedFunctionKey& other) const;
};

struct FixedFunctionKeyHash {
    size_t operator()(const FixedFunctionKey& key) const;
};

struct FixedFunctionSource {
    std::string vertex;
    std::string fragment;
};

FixedFunctionSource generateFixedFunction(const FixedFunctionKey& key);

// The declarations of the two uniform blocks, shared with D3DX's programs.
// Block D3DFixed (binding 0) is written by the device as FixedBlock; block
// D3DView (binding 1) as ViewBlock.
const char* fixedBlockSource();
const char* viewBlockSource();

// std140 images of the blocks; members are vec4 or mat4.
struct LightBlock {
    float diffuse[4], specular[4], ambient[4];
    float position[4];   // view space
    float direction[4];  // view space, normalised; towards where the light shines
    float attenuation[4];  // a0, a1, a2, range
    float spot[4];       // cos(theta / 2), cos(phi / 2), falloff, 0
};

struct FixedBlock {
    float worldView[16];
    float worldViewProjection[16];
    float normalMatrix[16];  // inverse transpose of world x view (upper 3 x 3)
    float textureMatrix[kMaxStages][16];
    float materialDiffuse[4], materialAmbient[4], materialSpecular[4], materialEmissive[4];
    float materialPower[4];
    float globalAmbient[4];
    LightBlock lights[kMaxLights];
    float fog[4];       // start, end, density, 1 / (end - start)
    float fogColor[4];
    float textureFactor[4];
    float alphaRef[4];
    float point[4];     // size, minimum, maximum, viewport height
    float pointScale[4];  // A, B, C
};

struct ViewBlock {
    float pixel[4];     // 2 / width, 2 / height, 1 / width, 1 / height of the viewport
    float viewport[4];  // x, y, width, height
    float depth[4];     // 1 when GL maps depth 0..1 itself (glClipControl), else 0
    float clipView[kMaxClipPlanes][4];  // planes in view space (fixed function)
    float clipRaw[kMaxClipPlanes][4];   // planes as set (clip space, for programs)
};

}  // namespace platform::d3d9
