// GLSL 330 generation of the fixed-function pipeline, following Direct3D 9's
// documented formulas: lighting in view space (ambient, diffuse and specular
// terms with range, attenuation and spot cones), the colour-source rules,
// vertex and pixel fog (linear, exp, exp2), the texture stage operations,
// specular add, alpha test, point sizes with distance scaling.
#include "d3d9_fixed_function.h"

#include "d3d9types.h"

#include <cstring>
#include <string_view>

namespace platform::d3d9 {

// Turns a byte-wise key of pipeline state into the text of a GLSL vertex and fragment program.
// generateFixedFunction first settles whether fog is computed per pixel, then vertexProgram and
// fragmentProgram walk the same key and append source for the features it turns on. The two must
// agree on their varyings: both stop at the first inactive stage and declare a texture coordinate
// only for a textured one. Matrices, light colours, fog distances and the like are read from
// uniform blocks, so a change in those numbers needs no new program.
bool FixedFunctionKey::operator==(const FixedFunctionKey& other) const {
    // Compares entries the pipeline does not use as well, such as light types past lightCount.
    // They must be filled the same way each time, or equal pipelines count as different keys.
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

// Reads the same bytes as operator==, so equal keys hash alike. This holds only while the key has
// no padding: a wider field could add bytes with undefined content.
size_t FixedFunctionKeyHash::operator()(const FixedFunctionKey& key) const {
    // FNV-1a over the key's bytes.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof(key); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

// The member order and types must match FixedBlock, because the device's bytes are read by
// position under std140. Both programs include this same text, as GL requires a block shared by
// two stages to be declared identically.
const char* fixedBlockSource() {
    return R"(struct D3DLight {
    vec4 diffuse, specular, ambient, position, direction, attenuation, spot;
};
layout(std140) uniform D3DFixed {
    mat4 uWorldView;
    mat4 uWorldViewProjection;
    mat4 uNormalMatrix;
    mat4 uTextureMatrix[8];
    vec4 uMaterialDiffuse, uMaterialAmbient, uMaterialSpecular, uMaterialEmissive;
    vec4 uMaterialPower;
    vec4 uGlobalAmbient;
    D3DLight uLights[8];
    vec4 uFog;
    vec4 uFogColor;
    vec4 uTextureFactor;
    vec4 uAlphaRef;
    vec4 uPoint;
    vec4 uPointScale;
};
)";
}

// Matches ViewBlock member by member. Only the vertex program includes it. In d3dToGl the offsets
// are scaled by p.w so that they survive the perspective divide: 1 / width in normalised
// coordinates, which span 2, is half a pixel.
const char* viewBlockSource() {
    return R"(layout(std140) uniform D3DView {
    vec4 uPixel;
    vec4 uViewport;
    vec4 uDepth;
    vec4 uClipView[6];
    vec4 uClipRaw[6];
};
// Direct3D clip space to GL's: targets hold their rows top first, so y is
// flipped; pixel centres move by half a pixel; depth 0..w becomes -w..w
// unless glClipControl maps 0..1 itself.
vec4 d3dToGl(vec4 p) {
    return vec4(p.x + p.w * uPixel.z, -p.y + p.w * uPixel.w, uDepth.x > 0.5 ? p.z : 2.0 * p.z - p.w, p.w);
}
)";
}

namespace {

// Collects program text through chained << calls; integers are written as decimal digits, for
// stage and location numbers.
class Writer {
public:
    Writer& operator<<(std::string_view text) {
        out_.append(text);
        return *this;
    }
    Writer& operator<<(int value) {
        out_ += std::to_string(value);
        return *this;
    }
    // Moves the text out, so the writer must not be used for more output afterwards.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

std::string indexedName(const char* prefix, int index) {
    std::string name(prefix);
    name += std::to_string(index);
    return name;
}

// The vertex colours exist in the program only when the key has diffuse or specular set, so a
// source of 1 or 2 needs the matching vertex input, or the generated text will not compile.
const char* sourceExpression(uint8_t source, const char* material) {
    switch (source) {
    case 1: return "aDiffuse";
    case 2: return "aSpecular";
    default: return material;
    }
}

// Texture coordinates come padded as Direct3D pads them: the component after
// the last given one is 1, the rest 0 (so a 2D translation sits in row 3).
std::string paddedTexCoord(int set, int size) {
    const std::string name = indexedName("aTex", set);
    switch (size) {
    case 1: return "vec4(" + name + ".x, 1.0, 0.0, 0.0)";
    case 2: return "vec4(" + name + ".xy, 1.0, 0.0)";
    case 3: return "vec4(" + name + ".xyz, 1.0)";
    default: return name;
    }
}

// Returns a GLSL expression where 1 means no fog and 0 means full fog. Linear example: start 10,
// end 50 and distance 20 give (50 - 20) * 0.025 = 0.75. The division is already done in uFog.w.
std::string fogFactor(int mode, const char* distance) {
    const std::string d = distance;
    switch (mode) {
    case D3DFOG_LINEAR: return "clamp((uFog.y - " + d + ") * uFog.w, 0.0, 1.0)";
    case D3DFOG_EXP: return "clamp(exp(-" + d + " * uFog.z), 0.0, 1.0)";
    case D3DFOG_EXP2: return "clamp(exp(-(" + d + " * uFog.z) * (" + d + " * uFog.z)), 0.0, 1.0)";
    default: return "1.0";
    }
}

// A zero operation counts as disabled, so stages left zeroed in the key end the chain just like
// D3DTOP_DISABLE.
bool stageActive(const FixedFunctionKey& key, int stage) {
    return key.stages[stage].colorOp != 0 && key.stages[stage].colorOp != D3DTOP_DISABLE;
}

// Names refer to variables that fragmentProgram declares: cur, temp and tN must be in scope
// wherever the returned text is placed.
std::string stageArgument(uint8_t argument, int stage) {
    std::string value;
    switch (argument & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: value = "vDiffuse"; break;
    case D3DTA_CURRENT: value = "cur"; break;
    case D3DTA_TEXTURE: value = indexedName("t", stage); break;
    case D3DTA_TFACTOR: value = "uTextureFactor"; break;
    case D3DTA_SPECULAR: value = "vSpecular"; break;
    case D3DTA_TEMP: value = "temp"; break;
    default: value = "vec4(1.0)"; break;
    }
    // The modifiers are applied in this order: with both set, the result is the complemented alpha
    // in all four components. The parentheses let stageOperation put the text next to * or -
    // without changing its meaning.
    if (argument & D3DTA_COMPLEMENT) value = "(1.0 - " + value + ")";
    if (argument & D3DTA_ALPHAREPLICATE) value = "vec4(" + value + ".a)";
    return value;
}

bool selectsTexture(uint8_t argument) { return (argument & D3DTA_SELECTMASK) == D3DTA_TEXTURE; }

// Whether an operation reads the stage's texture, through an argument or
// (BLENDTEXTUREALPHA) by itself.
bool readsTexture(uint8_t op, uint8_t arg0, uint8_t arg1, uint8_t arg2) {
    switch (op) {
    case D3DTOP_SELECTARG1: return selectsTexture(arg1);
    case D3DTOP_SELECTARG2: return selectsTexture(arg2);
    case D3DTOP_BLENDTEXTUREALPHA: return true;
    // These operations also use the third argument, arg0. For the others a texture selected in
    // arg0 does not count as a read.
    case D3DTOP_MULTIPLYADD:
    case D3DTOP_LERP: return selectsTexture(arg0) || selectsTexture(arg1) || selectsTexture(arg2);
    default: return selectsTexture(arg1) || selectsTexture(arg2);
    }
}

// A stage without a texture whose operation reads it passes the current
// value on, as Direct3D does: untextured geometry with the default stage
// states shows its vertex colour and alpha.
std::string stageOperation(uint8_t op, uint8_t arg0, uint8_t arg1, uint8_t arg2, int stage, bool textured) {
    // Must come before the operations are built: tN is white in an untextured stage, so a MODULATE
    // of texture and current in a later stage is skipped here rather than computed with white.
    if (!textured && readsTexture(op, arg0, arg1, arg2)) return "cur";
    const std::string a0 = stageArgument(arg0, stage), a1 = stageArgument(arg1, stage),
                      a2 = stageArgument(arg2, stage);
    const std::string t = indexedName("t", stage);
    switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return a1 + " * " + a2;
    case D3DTOP_MODULATE2X: return "2.0 * " + a1 + " * " + a2;
    case D3DTOP_MODULATE4X: return "4.0 * " + a1 + " * " + a2;
    case D3DTOP_ADD: return a1 + " + " + a2;
    // The offset makes 0.5 the neutral value: 0.75 + 0.5 - 0.5 stays 0.75, while 0.2 + 0.1 - 0.5
    // falls below zero and is clamped by the caller.
    case D3DTOP_ADDSIGNED: return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X: return "2.0 * (" + a1 + " + " + a2 + " - 0.5)";
    case D3DTOP_SUBTRACT: return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    // GLSL mix returns its first operand at weight 0, so arg2 goes first: alpha 1 gives arg1 and
    // alpha 0 gives arg2. The other blends keep this order.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + a2 + ", " + a1 + ", vDiffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + a2 + ", " + a1 + ", " + t + ".a)";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + a2 + ", " + a1 + ", uTextureFactor.a)";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + a2 + ", " + a1 + ", cur.a)";
    case D3DTOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
    case D3DTOP_LERP: return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default: return "cur";  // an operation the layer does not offer keeps the current colour
    }
}

// Both sides are on the 0 to 255 scale: a8 is the rounded alpha that fragmentProgram computes just
// before, so uAlphaRef.x must hold the reference in the same units. Whole numbers make the
// equality tests exact.
const char* alphaComparison(uint8_t func) {
    switch (func) {
    case D3DCMP_NEVER: return "false";
    case D3DCMP_LESS: return "a8 < uAlphaRef.x";
    case D3DCMP_EQUAL: return "a8 == uAlphaRef.x";
    case D3DCMP_LESSEQUAL: return "a8 <= uAlphaRef.x";
    case D3DCMP_GREATER: return "a8 > uAlphaRef.x";
    case D3DCMP_NOTEQUAL: return "a8 != uAlphaRef.x";
    case D3DCMP_GREATEREQUAL: return "a8 >= uAlphaRef.x";
    default: return "true";
    }
}

// Appends to the body of main and relies on P, the view-space position, being declared already. It
// sets both vDiffuse and vSpecular, so the caller writes them itself only when lighting is
// skipped.
void writeLighting(Writer& w, const FixedFunctionKey& key) {
    // Without a normal N is zero, so NdotL is 0 for every light: diffuse and specular vanish,
    // while ambient and emissive remain. Normalising that zero vector would divide by zero, hence
    // the check on the next line.
    w << "    vec3 N = " << (key.normal ? "mat3(uNormalMatrix) * aNormal" : "vec3(0.0)") << ";\n";
    if (key.normalizeNormals && key.normal) w << "    N = normalize(N);\n";
    w << "    vec3 V = " << (key.localViewer ? "normalize(-P.xyz)" : "vec3(0.0, 0.0, -1.0)") << ";\n";
    w << "    vec3 lightAmbient = vec3(0.0), lightDiffuse = vec3(0.0), lightSpecular = vec3(0.0);\n";
    for (int i = 0; i < key.lightCount; ++i) {
        const std::string l = indexedName("uLights[", i) + "]";
        // Each light gets its own GLSL block, so L, att and NdotL can be declared again for the
        // next one.
        w << "    {\n";
        if (key.lightType[i] == D3DLIGHT_DIRECTIONAL) {
            w << "        vec3 L = -" << l << ".direction.xyz;\n        float att = 1.0;\n";
        } else {
            // A vertex exactly at the light has no direction, so a fixed one is used instead of
            // dividing by zero. Past the range the light is cut to 0. With factors 1, 0, 0.25 and
            // d = 2, att is 1 / (1 + 0 + 1) = 0.5.
            w << "        vec3 D = " << l << ".position.xyz - P.xyz;\n        float d = length(D);\n"
              << "        vec3 L = d > 0.0 ? D / d : vec3(0.0, 0.0, -1.0);\n"
              << "        float att = d > " << l << ".attenuation.w ? 0.0 : 1.0 / max(" << l << ".attenuation.x + "
              << l << ".attenuation.y * d + " << l << ".attenuation.z * d * d, 1e-20);\n";
            if (key.lightType[i] == D3DLIGHT_SPOT) {
                // rho is the cosine of the angle off the spot's axis, so larger means nearer the
                // centre. With inner 0.9, outer 0.7, falloff 1 and rho 0.8 the factor is 0.1 / 0.2
                // = 0.5. The max calls guard against equal cones and a negative base for pow.
                w << "        float rho = dot(-L, " << l << ".direction.xyz);\n"
                  << "        float inner = " << l << ".spot.x, outer = " << l << ".spot.y;\n"
                  << "        att *= rho > inner ? 1.0 : (rho <= outer ? 0.0 : pow(max((rho - outer) / max(inner - "
                     "outer, 1e-20), 0.0), "
                  << l << ".spot.z));\n";
            }
        }
        w << "        float NdotL = max(dot(N, L), 0.0);\n"
          << "        lightAmbient += " << l << ".ambient.rgb * att;\n"
          << "        lightDiffuse += " << l << ".diffuse.rgb * NdotL * att;\n";
        if (key.specularEnable) {
            // Surfaces facing away from the light get no highlight, even where the half vector
            // would still give a positive dot product.
            w << "        if (NdotL > 0.0) {\n"
              << "            float s = dot(N, normalize(V + L));\n"
              << "            lightSpecular += " << l
              << ".specular.rgb * (s > 0.0 ? pow(s, uMaterialPower.x) : 0.0) * att;\n"
              << "        }\n";
        }
        w << "    }\n";
    }
    // The colour sources are applied after the loop, once to the summed light. Alpha is not lit:
    // it comes straight from the diffuse source.
    w << "    vec4 Cd = " << sourceExpression(key.diffuseSource, "uMaterialDiffuse") << ";\n"
      << "    vec4 Ca = " << sourceExpression(key.ambientSource, "uMaterialAmbient") << ";\n"
      << "    vec4 Cs = " << sourceExpression(key.specularSource, "uMaterialSpecular") << ";\n"
      << "    vec4 Ce = " << sourceExpression(key.emissiveSource, "uMaterialEmissive") << ";\n"
      << "    vDiffuse = vec4(clamp(Ce.rgb + Ca.rgb * (uGlobalAmbient.rgb + lightAmbient) + Cd.rgb * lightDiffuse, "
         "0.0, 1.0), Cd.a);\n"
      << "    vSpecular = vec4(clamp(Cs.rgb * lightSpecular, 0.0, 1.0), 0.0);\n";
}

// The input locations are fixed numbers, with texture set n at 7 + n, so the vertex attributes
// must be set up at the same locations.
std::string vertexProgram(const FixedFunctionKey& key, bool pixelFog) {
    Writer w;
    const char* interpolation = key.flatShading ? "flat " : "";
    w << "#version 330 core\n" << fixedBlockSource() << viewBlockSource();
    w << "layout(location = 0) in vec4 aPosition;\n";
    if (key.normal) w << "layout(location = 3) in vec3 aNormal;\n";
    if (key.pointSize) w << "layout(location = 4) in float aPointSize;\n";
    if (key.diffuse) w << "layout(location = 5) in vec4 aDiffuse;\n";
    if (key.specular) w << "layout(location = 6) in vec4 aSpecular;\n";
    for (int set = 0; set < kMaxStages; ++set) {
        if (key.texCoordSize[set] != 0) w << "layout(location = " << 7 + set << ") in vec4 aTex" << set << ";\n";
    }
    w << interpolation << "out vec4 vDiffuse;\n" << interpolation << "out vec4 vSpecular;\nout float vFog;\n";
    // fragmentProgram repeats this loop for its inputs. Changing the condition in one place only
    // would leave an input without a matching output.
    for (int s = 0; s < kMaxStages && stageActive(key, s); ++s) {
        if (key.stages[s].textured) w << "out vec4 vTex" << s << ";\n";
    }
    w << "void main() {\n";
    if (key.pretransformed) {
        // The position is already in pixels with 1 / w in its fourth component. Multiplying by the
        // recovered w cancels GL's divide and keeps perspective-correct interpolation. In a 640
        // wide viewport at 0, x = 0 becomes 2 * 0.5 / 640 - 1, the centre of the first pixel. P.z
        // is set to w so that pixel fog has a depth to use.
        w << "    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
          << "    vec2 ndc = 2.0 * (aPosition.xy + 0.5 - uViewport.xy) / uViewport.zw - 1.0;\n"
          << "    gl_Position = vec4(ndc * w, (uDepth.x > 0.5 ? aPosition.z : 2.0 * aPosition.z - 1.0) * w, w);\n"
          << "    vec4 P = vec4(aPosition.xy, w, 1.0);\n";
    } else {
        w << "    vec4 P = uWorldView * vec4(aPosition.xyz, 1.0);\n"
          << "    gl_Position = d3dToGl(uWorldViewProjection * vec4(aPosition.xyz, 1.0));\n";
        // The planes are tested against the view-space position, so uClipView must hold view-space
        // planes. Writing a distance clips nothing until the matching GL_CLIP_DISTANCE is enabled.
        for (int i = 0; i < kMaxClipPlanes; ++i) {
            if (key.clipPlanes & (1 << i)) w << "    gl_ClipDistance[" << i << "] = dot(P, uClipView[" << i << "]);\n";
        }
    }
    if (key.lighting && !key.pretransformed) {
        writeLighting(w, key);
    } else {
        w << "    vDiffuse = " << (key.diffuse ? "aDiffuse" : "vec4(1.0)") << ";\n"
          << "    vSpecular = " << (key.specular ? "aSpecular" : "vec4(0.0)") << ";\n";
    }
    // Fog: per pixel (the distance goes down), per vertex, or from the
    // vertex's specular alpha when neither mode is set.
    if (!key.fogEnable) {
        w << "    vFog = 1.0;\n";
    } else if (pixelFog) {
        // Passes the raw distance down; the fragment program applies the table mode to it. In the
        // other branches vFog already is the finished factor.
        w << "    vFog = P.z;\n";
    } else if (key.fogVertexMode != D3DFOG_NONE && !key.pretransformed) {
        w << "    float fogDistance = " << (key.rangeFog ? "length(P.xyz)" : "P.z") << ";\n"
          << "    vFog = " << fogFactor(key.fogVertexMode, "fogDistance") << ";\n";
    } else {
        w << "    vFog = " << (key.specular ? "aSpecular.a" : "1.0") << ";\n";
    }
    w << "    float pointSize = " << (key.pointSize ? "aPointSize" : "uPoint.x") << ";\n";
    if (key.pointScale && !key.pretransformed) {
        // Example: size 1, viewport height 600, factors 0, 0, 1 and distance 10 give 600 * sqrt(1
        // / 100) = 60 pixels, before the clamp to the minimum and maximum.
        w << "    float De = length(P.xyz);\n"
          << "    pointSize = uPoint.w * pointSize * sqrt(1.0 / max(uPointScale.x + uPointScale.y * De + "
             "uPointScale.z * De * De, 1e-20));\n";
    }
    w << "    gl_PointSize = clamp(pointSize, uPoint.y, uPoint.z);\n";
    for (int s = 0; s < kMaxStages && stageActive(key, s); ++s) {
        const FixedFunctionKey::Stage& stage = key.stages[s];
        if (!stage.textured) continue;
        const int set = stage.texCoordIndex;
        // A set the vertex does not have must not be named, as its aTexN is not declared. Such a
        // stage samples at the origin, and its matrix can still move it.
        const std::string source = set < kMaxStages && key.texCoordSize[set] != 0
                                       ? paddedTexCoord(set, key.texCoordSize[set])
                                       : std::string("vec4(0.0, 0.0, 0.0, 1.0)");
        w << "    vTex" << s << " = ";
        if (stage.transformCount != 0) {
            w << "uTextureMatrix[" << s << "] * " << source << ";\n";
            if (stage.projected) {
                // Indexed by the transform count: the last transformed component is the divisor.
                // Count 3 divides by z, so (4, 2, 2) becomes (2, 1). Entry 0 is not reached,
                // because a count of 0 skips the transform.
                static const char* kComponent[] = {"x", "x", "y", "z", "w"};
                w << "    vTex" << s << ".xy /= vTex" << s << "." << kComponent[stage.transformCount] << ";\n";
            }
        } else {
            w << source << ";\n";
        }
    }
    w << "}\n";
    return w.take();
}

// Runs the stages in order, each reading what earlier ones left in cur or temp, then adds
// specular, tests alpha and blends in fog.
std::string fragmentProgram(const FixedFunctionKey& key, bool pixelFog) {
    Writer w;
    const char* interpolation = key.flatShading ? "flat " : "";
    w << "#version 330 core\n" << fixedBlockSource();
    w << interpolation << "in vec4 vDiffuse;\n" << interpolation << "in vec4 vSpecular;\nin float vFog;\n";
    for (int s = 0; s < kMaxStages && stageActive(key, s); ++s) {
        if (!key.stages[s].textured) continue;
        w << "in vec4 vTex" << s << ";\nuniform sampler2D uTexture" << s << ";\n";
    }
    w << "out vec4 fragColor;\nvoid main() {\n    vec4 cur = vDiffuse;\n    vec4 temp = vec4(0.0);\n";
    for (int s = 0; s < kMaxStages && stageActive(key, s); ++s) {
        const FixedFunctionKey::Stage& stage = key.stages[s];
        // Declared outside the stage's own block, and even without a texture, so that the text of
        // each operation can refer to tN.
        w << "    vec4 t" << s << " = ";
        if (stage.textured) {
            w << "texture(uTexture" << s << ", " << (key.pointSprite ? "gl_PointCoord" : "vTex" + std::to_string(s) + ".xy")
              << ");\n";
        } else {
            w << "vec4(1.0);\n";
        }
        w << "    {\n        vec3 c = ("
          << stageOperation(stage.colorOp, stage.colorArg0, stage.colorArg1, stage.colorArg2, s, stage.textured) << ").rgb;\n";
        // A colour operation without an alpha operation carries the current alpha on, also into
        // temp when that is the target.
        if (stage.alphaOp == D3DTOP_DISABLE || stage.alphaOp == 0) {
            w << "        float a = cur.a;\n";
        } else {
            w << "        float a = (" << stageOperation(stage.alphaOp, stage.alphaArg0, stage.alphaArg1, stage.alphaArg2, s,
                                         stage.textured)
              << ").a;\n";
        }
        // Written only after both c and a are computed, so the alpha operation still sees the
        // previous cur. The clamp applies per stage: a MODULATE2X of 0.8 and 0.8 gives 1.28 and
        // goes on as 1.0.
        w << "        " << (stage.resultTemp ? "temp" : "cur") << " = clamp(vec4(c, a), 0.0, 1.0);\n    }\n";
    }
    if (key.specularEnable) w << "    cur.rgb = clamp(cur.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    if (key.alphaFunc != 0) {
        // Rounds to the nearest 8-bit step: an alpha of 0.5 gives floor(128.0) = 128.
        w << "    float a8 = floor(cur.a * 255.0 + 0.5);\n"
          << "    if (!(" << alphaComparison(key.alphaFunc) << ")) discard;\n";
    }
    if (key.fogEnable) {
        if (pixelFog) {
            w << "    float fogDistance = vFog;\n"
              << "    float fog = " << fogFactor(key.fogTableMode, "fogDistance") << ";\n";
        } else {
            w << "    float fog = clamp(vFog, 0.0, 1.0);\n";
        }
        // Fog changes only the colour, so alpha reaches blending as the stages left it.
        w << "    cur.rgb = mix(uFogColor.rgb, cur.rgb, fog);\n";
    }
    w << "    fragColor = cur;\n}\n";
    return w.take();
}

}  // namespace

FixedFunctionSource generateFixedFunction(const FixedFunctionKey& key) {
    // Decided once and handed to both programs, because it sets whether vFog carries a distance or
    // a factor. When both modes are set, the table mode wins over the vertex mode.
    const bool pixelFog = key.fogEnable && key.fogTableMode != D3DFOG_NONE;
    return {vertexProgram(key, pixelFog), fragmentProgram(key, pixelFog)};
}

}  // namespace platform::d3d9
