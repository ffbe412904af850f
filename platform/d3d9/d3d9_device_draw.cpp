// Drawing: framebuffers (glGenFramebuffers, glFramebufferTexture2D,
// glFramebufferRenderbuffer), the raster state through GlState, the
// fixed-function programs and their uniform blocks (glBufferSubData), samplers
// (glSamplerParameteri, glSamplerParameterf, glSamplerParameterfv), vertex
// input, and the draws (glDrawArrays, glDrawElementsBaseVertex).
#include "d3d9_buffer.h"
#include "d3d9_device.h"
#include "d3d9_program.h"
#include "d3d9_surface.h"
#include "d3d9_texture.h"
#include "d3d9_vertex_declaration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::d3d9 {

namespace {

// Row-major 4 x 4 products and inverses, as Direct3D writes them.
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

D3DMATRIX inverse(const D3DMATRIX& matrix) {
    const float* m = &matrix.m[0][0];
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    D3DMATRIX r{};
    if (det == 0.f) return r;
    for (int i = 0; i < 16; ++i) (&r.m[0][0])[i] = inv[i] / det;
    return r;
}

D3DMATRIX transpose(const D3DMATRIX& m) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
    return r;
}

// Counts a draw of count primitives in the frame's counters.
void countDraw(D3DPRIMITIVETYPE type, UINT count) {
    FrameCounters& counters = GlState::current();
    ++counters.drawCalls;
    if (type == D3DPT_TRIANGLELIST || type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLEFAN)
        counters.triangles += count;
}

bool primitive(D3DPRIMITIVETYPE type, UINT count, GLenum& mode, UINT& vertices) {
    switch (type) {
    case D3DPT_POINTLIST: mode = GL_POINTS; vertices = count; return true;
    case D3DPT_LINELIST: mode = GL_LINES; vertices = count * 2; return true;
    case D3DPT_LINESTRIP: mode = GL_LINE_STRIP; vertices = count + 1; return true;
    case D3DPT_TRIANGLELIST: mode = GL_TRIANGLES; vertices = count * 3; return true;
    case D3DPT_TRIANGLESTRIP: mode = GL_TRIANGLE_STRIP; vertices = count + 2; return true;
    case D3DPT_TRIANGLEFAN: mode = GL_TRIANGLE_FAN; vertices = count + 2; return true;
    default: return false;
    }
}

GLenum blendFactor(DWORD blend) {
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

// The pair of GL factors for a source and destination blend; the BOTH forms
// set both sides from the source one.
void blendPair(DWORD source, DWORD dest, GLenum& src, GLenum& dst) {
    if (source == D3DBLEND_BOTHSRCALPHA) {
        src = GL_SRC_ALPHA;
        dst = GL_ONE_MINUS_SRC_ALPHA;
    } else if (source == D3DBLEND_BOTHINVSRCALPHA) {
        src = GL_ONE_MINUS_SRC_ALPHA;
        dst = GL_SRC_ALPHA;
    } else {
        src = blendFactor(source);
        dst = blendFactor(dest);
    }
}

GLenum blendEquation(DWORD op) {
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum compare(DWORD func) {
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLenum stencilOp(DWORD op) {
    switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLint addressMode(DWORD address) {
    switch (address) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
    case D3DTADDRESS_MIRRORONCE: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

GLint minFilter(DWORD min, DWORD mip) {
    const bool linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
    if (mip == D3DTEXF_NONE) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

uint8_t colorSource(DWORD source, bool colorVertex, const VertexLayout& layout) {
    if (!colorVertex) return 0;
    if (source == D3DMCS_COLOR1 && layout.diffuse) return 1;
    if (source == D3DMCS_COLOR2 && layout.specular) return 2;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- targets and raster state

GLuint Device::framebufferFor(Surface* color, Surface* depth) {
    const GLuint texture = color->glColorTexture();
    const UINT level = color->kind() == Surface::Kind::TextureLevel ? color->level() : 0;
    const GLuint renderbuffer = depth != nullptr ? depth->glRenderbuffer() : 0;
    const auto key = std::make_tuple(texture, level, renderbuffer);
    auto found = framebuffers_.find(key);
    if (found != framebuffers_.end()) return found->second;
    GLuint fbo = 0;
    D3DGL(glGenFramebuffers(1, &fbo));
    gl_.bindFramebuffer(fbo);
    D3DGL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture,
                                 static_cast<GLint>(level)));
    if (renderbuffer != 0) {
        const GLenum attachment =
            depth->format().format == D3DFMT_D16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
        D3DGL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer));
    }
    framebuffers_.emplace(key, fbo);
    return fbo;
}

void Device::bindTargets() { gl_.bindFramebuffer(framebufferFor(renderTarget_, depthStencil_)); }

void Device::applyRasterState() {
    const DWORD* rs = renderStates_;
    rasterDirty_ = false;

    gl_.enable(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != FALSE);
    GLenum src, dst, srcAlpha, dstAlpha;
    blendPair(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], src, dst);
    GLenum equation = blendEquation(rs[D3DRS_BLENDOP]), equationAlpha = equation;
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
        blendPair(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], srcAlpha, dstAlpha);
        equationAlpha = blendEquation(rs[D3DRS_BLENDOPALPHA]);
    } else {
        srcAlpha = src;
        dstAlpha = dst;
    }
    gl_.blendFunc(src, dst, srcAlpha, dstAlpha);
    gl_.blendEquation(equation, equationAlpha);
    gl_.blendColor(rs[D3DRS_BLENDFACTOR]);

    gl_.enable(GL_DEPTH_TEST, rs[D3DRS_ZENABLE] != D3DZB_FALSE && depthStencil_ != nullptr);
    gl_.depthFunc(compare(rs[D3DRS_ZFUNC]));
    gl_.depthMask(rs[D3DRS_ZWRITEENABLE] != FALSE);

    const bool stencil = rs[D3DRS_STENCILENABLE] != FALSE && depthStencil_ != nullptr;
    gl_.enable(GL_STENCIL_TEST, stencil);
    if (stencil) {
        // Direct3D's clockwise faces are GL's front faces here (see cull mode).
        const bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != FALSE;
        const GLint ref = static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF);
        gl_.stencilFunc(GL_FRONT, compare(rs[D3DRS_STENCILFUNC]), ref, rs[D3DRS_STENCILMASK]);
        gl_.stencilOp(GL_FRONT, stencilOp(rs[D3DRS_STENCILFAIL]), stencilOp(rs[D3DRS_STENCILZFAIL]),
                      stencilOp(rs[D3DRS_STENCILPASS]));
        gl_.stencilFunc(GL_BACK, compare(rs[twoSided ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC]), ref,
                        rs[D3DRS_STENCILMASK]);
        gl_.stencilOp(GL_BACK, stencilOp(rs[twoSided ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL]),
                      stencilOp(rs[twoSided ? D3DRS_CCW_STENCILZFAIL : D3DRS_STENCILZFAIL]),
                      stencilOp(rs[twoSided ? D3DRS_CCW_STENCILPASS : D3DRS_STENCILPASS]));
        gl_.stencilMask(GL_FRONT, rs[D3DRS_STENCILWRITEMASK]);
        gl_.stencilMask(GL_BACK, rs[D3DRS_STENCILWRITEMASK]);
    }

    // Targets hold rows top first, which mirrors winding: a triangle that is
    // clockwise on Direct3D's screen is counter-clockwise (GL's front) here.
    const DWORD cull = rs[D3DRS_CULLMODE];
    gl_.enable(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    if (cull == D3DCULL_CW) gl_.cullFace(GL_FRONT);
    if (cull == D3DCULL_CCW) gl_.cullFace(GL_BACK);
    const DWORD fill = rs[D3DRS_FILLMODE];
    gl_.polygonMode(fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
    gl_.colorMask(rs[D3DRS_COLORWRITEENABLE] & 0xF);

    // Rows top first also means GL's window y is Direct3D's y.
    gl_.enable(GL_SCISSOR_TEST, rs[D3DRS_SCISSORTESTENABLE] != FALSE);
    gl_.scissor(scissor_.left, scissor_.top, scissor_.right - scissor_.left, scissor_.bottom - scissor_.top);
    gl_.viewport(static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y),
                 static_cast<GLsizei>(viewport_.Width), static_cast<GLsizei>(viewport_.Height));
    gl_.depthRange(viewport_.MinZ, viewport_.MaxZ);
    const DWORD planes = program_ != nullptr || !declaration_ || !declaration_->layout().pretransformed
                             ? rs[D3DRS_CLIPPLANEENABLE]
                             : 0;
    for (int i = 0; i < kMaxClipPlanes; ++i) gl_.enable(GL_CLIP_DISTANCE0 + i, (planes & (1u << i)) != 0);
}

// ---------------------------------------------------------------- programs

FixedFunctionKey Device::fixedFunctionKey(D3DPRIMITIVETYPE type) const {
    FixedFunctionKey key;
    std::memset(&key, 0, sizeof(key));
    const DWORD* rs = renderStates_;
    const VertexLayout& layout = declaration_->layout();
    key.pretransformed = layout.pretransformed;
    key.normal = layout.normal;
    key.pointSize = layout.pointSize;
    key.diffuse = layout.diffuse;
    key.specular = layout.specular;
    for (UINT set = 0; set < layout.texCoordSets && set < kMaxStages; ++set)
        key.texCoordSize[set] = static_cast<uint8_t>(layout.texCoordSize[set]);
    key.lighting = rs[D3DRS_LIGHTING] != FALSE && !layout.pretransformed;
    key.specularEnable = rs[D3DRS_SPECULARENABLE] != FALSE;
    if (key.lighting) {
        for (const auto& entry : lights_) {
            if (!entry.second.enabled || key.lightCount == kMaxLights) continue;
            key.lightType[key.lightCount++] = static_cast<uint8_t>(entry.second.light.Type);
        }
        key.localViewer = rs[D3DRS_LOCALVIEWER] != FALSE;
        key.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != FALSE;
        const bool colorVertex = rs[D3DRS_COLORVERTEX] != FALSE;
        key.diffuseSource = colorSource(rs[D3DRS_DIFFUSEMATERIALSOURCE], colorVertex, layout);
        key.ambientSource = colorSource(rs[D3DRS_AMBIENTMATERIALSOURCE], colorVertex, layout);
        key.specularSource = colorSource(rs[D3DRS_SPECULARMATERIALSOURCE], colorVertex, layout);
        key.emissiveSource = colorSource(rs[D3DRS_EMISSIVEMATERIALSOURCE], colorVertex, layout);
    }
    key.fogEnable = rs[D3DRS_FOGENABLE] != FALSE;
    if (key.fogEnable) {
        key.fogTableMode = static_cast<uint8_t>(rs[D3DRS_FOGTABLEMODE] & 3);
        key.fogVertexMode = static_cast<uint8_t>(rs[D3DRS_FOGVERTEXMODE] & 3);
        key.rangeFog = rs[D3DRS_RANGEFOGENABLE] != FALSE;
    }
    key.pointSprite = type == D3DPT_POINTLIST && rs[D3DRS_POINTSPRITEENABLE] != FALSE;
    key.pointScale = type == D3DPT_POINTLIST && rs[D3DRS_POINTSCALEENABLE] != FALSE;
    key.clipPlanes = layout.pretransformed ? 0 : static_cast<uint8_t>(rs[D3DRS_CLIPPLANEENABLE] & 0x3F);
    key.flatShading = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS)
        key.alphaFunc = static_cast<uint8_t>(rs[D3DRS_ALPHAFUNC]);
    for (int s = 0; s < kStages; ++s) {
        const DWORD* ts = stageStates_[s];
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        FixedFunctionKey::Stage& stage = key.stages[s];
        stage.colorOp = static_cast<uint8_t>(ts[D3DTSS_COLOROP]);
        stage.colorArg0 = static_cast<uint8_t>(ts[D3DTSS_COLORARG0]);
        stage.colorArg1 = static_cast<uint8_t>(ts[D3DTSS_COLORARG1]);
        stage.colorArg2 = static_cast<uint8_t>(ts[D3DTSS_COLORARG2]);
        stage.alphaOp = static_cast<uint8_t>(ts[D3DTSS_ALPHAOP]);
        stage.alphaArg0 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG0]);
        stage.alphaArg1 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG1]);
        stage.alphaArg2 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG2]);
        stage.resultTemp = ts[D3DTSS_RESULTARG] == D3DTA_TEMP;
        stage.texCoordIndex = static_cast<uint8_t>(std::min<DWORD>(ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF, 7));
        const DWORD flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
        stage.transformCount = static_cast<uint8_t>(std::min<DWORD>(flags & 0xFF, 4));
        stage.projected = stage.transformCount != 0 && (flags & D3DTTFF_PROJECTED) != 0;
        stage.textured = textures_[s] != nullptr;
    }
    return key;
}

bool Device::bindProgram(D3DPRIMITIVETYPE type) {
    uint32_t stages = 0;
    if (program_ != nullptr) {
        if (!program_->ensureBuilt()) return false;
        gl_.useProgram(program_->glProgram());
        program_->uploadUniforms();
        stages = program_->samplerStages();
    } else {
        const bool points = type == D3DPT_POINTLIST;
        if (keyDirty_ || points != (lastKeyPrimitive_ == D3DPT_POINTLIST) || lastProgram_.program == 0) {
            const FixedFunctionKey key = fixedFunctionKey(type);
            keyDirty_ = false;
            lastKeyPrimitive_ = type;
            if (!programCache_) {
                // The reference without a cache: build what the state asks for, every time it changes.
                if (lastProgram_.program != 0 && !(key == lastKey_)) retire(GlObject::Program, lastProgram_.program);
                if (lastProgram_.program == 0 || !(key == lastKey_)) lastProgram_ = CachedProgram{};
            }
            if (!(key == lastKey_) || lastProgram_.program == 0) {
                auto found = programCache_ ? programs_.find(key) : programs_.end();
                if (found != programs_.end()) {
                    lastProgram_ = found->second;
                } else {
                    const FixedFunctionSource source = generateFixedFunction(key);
                    std::string log;
                    CachedProgram made;
                    made.program = buildProgram(source.vertex, source.fragment, log);
                    if (made.program == 0) {
                        lastProgram_ = CachedProgram{};
                        return false;
                    }
                    gl_.useProgram(made.program);
                    for (int s = 0; s < kStages && key.stages[s].colorOp != 0; ++s) {
                        if (!key.stages[s].textured) continue;
                        const std::string name = "uTexture" + std::to_string(s);
                        D3DGL(glUniform1i(D3DGL(glGetUniformLocation(made.program, name.c_str())), s));
                        made.stages |= 1u << s;
                    }
                    if (programCache_) programs_.emplace(key, made);
                    lastProgram_ = made;
                }
                lastKey_ = key;
            }
        }
        gl_.useProgram(lastProgram_.program);
        stages = lastProgram_.stages;
    }
    bindTextures(stages);
    return true;
}

void Device::writeFixed(size_t offset, const void* data, size_t size) {
    std::memcpy(reinterpret_cast<uint8_t*>(&fixed_) + offset, data, size);
    if (fixedDirtyBegin_ == fixedDirtyEnd_) {
        fixedDirtyBegin_ = offset;
        fixedDirtyEnd_ = offset + size;
    } else {
        fixedDirtyBegin_ = std::min(fixedDirtyBegin_, offset);
        fixedDirtyEnd_ = std::max(fixedDirtyEnd_, offset + size);
    }
}

void Device::updateMatrices() {
    matricesDirty_ = false;
    const D3DMATRIX worldView = multiply(world_, view_);
    const D3DMATRIX worldViewProjection = multiply(worldView, projection_);
    D3DMATRIX linear = worldView;
    linear.m[3][0] = linear.m[3][1] = linear.m[3][2] = 0.f;
    // GLSL reads the uploaded rows as columns, so this is the inverse
    // transpose as the program applies it.
    const D3DMATRIX normal = transpose(inverse(linear));
    writeFixed(offsetof(FixedBlock, worldView), &worldView, sizeof(D3DMATRIX));
    writeFixed(offsetof(FixedBlock, worldViewProjection), &worldViewProjection, sizeof(D3DMATRIX));
    writeFixed(offsetof(FixedBlock, normalMatrix), &normal, sizeof(D3DMATRIX));
}

void Device::updateLights() {
    lightsDirty_ = false;
    LightBlock blocks[kMaxLights] = {};
    int count = 0;
    for (const auto& entry : lights_) {
        if (!entry.second.enabled || count == kMaxLights) continue;
        const D3DLIGHT9& light = entry.second.light;
        LightBlock& b = blocks[count++];
        std::memcpy(b.diffuse, &light.Diffuse, 16);
        std::memcpy(b.specular, &light.Specular, 16);
        std::memcpy(b.ambient, &light.Ambient, 16);
        const D3DVECTOR& p = light.Position;
        for (int j = 0; j < 3; ++j)
            b.position[j] = p.x * view_.m[0][j] + p.y * view_.m[1][j] + p.z * view_.m[2][j] + view_.m[3][j];
        b.position[3] = 1.f;
        const D3DVECTOR& d = light.Direction;
        float dir[3];
        for (int j = 0; j < 3; ++j) dir[j] = d.x * view_.m[0][j] + d.y * view_.m[1][j] + d.z * view_.m[2][j];
        const float length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        for (int j = 0; j < 3; ++j) b.direction[j] = length > 0.f ? dir[j] / length : 0.f;
        b.attenuation[0] = light.Attenuation0;
        b.attenuation[1] = light.Attenuation1;
        b.attenuation[2] = light.Attenuation2;
        b.attenuation[3] = light.Range;
        b.spot[0] = std::cos(light.Theta / 2.f);
        b.spot[1] = std::cos(light.Phi / 2.f);
        b.spot[2] = light.Falloff;
    }
    writeFixed(offsetof(FixedBlock, lights), blocks, sizeof(blocks));
}

void Device::updateViewBlock() {
    viewDirty_ = false;
    const float w = static_cast<float>(viewport_.Width), h = static_cast<float>(viewport_.Height);
    ViewBlock& v = viewBlock_;
    const float pixel[4] = {2.f / w, 2.f / h, 1.f / w, 1.f / h};
    std::memcpy(v.pixel, pixel, sizeof(pixel));
    const float area[4] = {static_cast<float>(viewport_.X), static_cast<float>(viewport_.Y), w, h};
    std::memcpy(v.viewport, area, sizeof(area));
    v.depth[0] = clipControl_ ? 1.f : 0.f;
    // A world plane seen from view space: points p_view = p_world x V, so the
    // plane becomes inverse(V) x plane (as a column).
    const D3DMATRIX inverseView = inverse(view_);
    // A disabled plane goes to the programs as zero (clips nothing): effect
    // programs write every clip distance, and Mesa clips on a written
    // distance even while its GL_CLIP_DISTANCEi is off.
    const DWORD enabled = renderStates_[D3DRS_CLIPPLANEENABLE];
    for (int i = 0; i < kMaxClipPlanes; ++i) {
        if ((enabled & (1u << i)) == 0) {
            std::memset(v.clipView[i], 0, sizeof(v.clipView[i]));
            std::memset(v.clipRaw[i], 0, sizeof(v.clipRaw[i]));
            continue;
        }
        for (int j = 0; j < 4; ++j) {
            v.clipView[i][j] = inverseView.m[j][0] * clipPlanes_[i][0] + inverseView.m[j][1] * clipPlanes_[i][1] +
                               inverseView.m[j][2] * clipPlanes_[i][2] + inverseView.m[j][3] * clipPlanes_[i][3];
        }
        std::memcpy(v.clipRaw[i], clipPlanes_[i], sizeof(v.clipRaw[i]));
    }
    gl_.bindUniformBuffer(viewBuffer_);
    D3DGL(glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(ViewBlock), &viewBlock_));
    const float height = h;
    writeFixed(offsetof(FixedBlock, point) + 3 * sizeof(float), &height, sizeof(height));
}

void Device::uploadBlocks() {
    const bool everything = !gl_.shadowing();
    if (matricesDirty_ || everything) updateMatrices();
    if (lightsDirty_ || everything) updateLights();
    if (textureMatricesDirty_ || everything) {
        textureMatricesDirty_ = false;
        writeFixed(offsetof(FixedBlock, textureMatrix), textureMatrices_, sizeof(textureMatrices_));
    }
    if (viewDirty_ || everything) updateViewBlock();
    if (everything) {
        fixedDirtyBegin_ = 0;
        fixedDirtyEnd_ = sizeof(FixedBlock);
    }
    if (fixedDirtyBegin_ == fixedDirtyEnd_) return;
    gl_.bindUniformBuffer(fixedBuffer_);
    D3DGL(glBufferSubData(GL_UNIFORM_BUFFER, static_cast<GLintptr>(fixedDirtyBegin_),
                          static_cast<GLsizeiptr>(fixedDirtyEnd_ - fixedDirtyBegin_),
                          reinterpret_cast<const uint8_t*>(&fixed_) + fixedDirtyBegin_));
    fixedDirtyBegin_ = fixedDirtyEnd_ = 0;
}

// ---------------------------------------------------------------- textures and samplers

void Device::applySampler(int stage) {
    const DWORD* want = samplerStates_[stage];
    DWORD* have = appliedSamplers_[stage];
    const GLuint sampler = samplers_[stage];
    const bool all = !gl_.shadowing();
    if (all || want[D3DSAMP_ADDRESSU] != have[D3DSAMP_ADDRESSU])
        D3DGL(glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, addressMode(want[D3DSAMP_ADDRESSU])));
    if (all || want[D3DSAMP_ADDRESSV] != have[D3DSAMP_ADDRESSV])
        D3DGL(glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, addressMode(want[D3DSAMP_ADDRESSV])));
    if (all || want[D3DSAMP_MAGFILTER] != have[D3DSAMP_MAGFILTER])
        D3DGL(glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                                  want[D3DSAMP_MAGFILTER] == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR));
    if (all || want[D3DSAMP_MINFILTER] != have[D3DSAMP_MINFILTER] || want[D3DSAMP_MIPFILTER] != have[D3DSAMP_MIPFILTER])
        D3DGL(glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                  minFilter(want[D3DSAMP_MINFILTER], want[D3DSAMP_MIPFILTER])));
    if (all || want[D3DSAMP_BORDERCOLOR] != have[D3DSAMP_BORDERCOLOR]) {
        const DWORD c = want[D3DSAMP_BORDERCOLOR];
        const float color[4] = {((c >> 16) & 0xFF) / 255.f, ((c >> 8) & 0xFF) / 255.f, (c & 0xFF) / 255.f,
                                (c >> 24) / 255.f};
        D3DGL(glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, color));
    }
    if (all || want[D3DSAMP_MAXMIPLEVEL] != have[D3DSAMP_MAXMIPLEVEL])
        D3DGL(glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(want[D3DSAMP_MAXMIPLEVEL])));
    if (all || want[D3DSAMP_MIPMAPLODBIAS] != have[D3DSAMP_MIPMAPLODBIAS]) {
        float bias;
        std::memcpy(&bias, &want[D3DSAMP_MIPMAPLODBIAS], sizeof(bias));
        D3DGL(glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bias));
    }
    std::memcpy(have, want, sizeof(samplerStates_[stage]));
}

void Device::bindTextures(uint32_t stages) {
    GLuint names[kStages] = {};
    // Uploads first: an upload binds its texture on unit 0.
    for (int s = 0; s < kStages; ++s) {
        if ((stages & (1u << s)) == 0 || textures_[s] == nullptr) continue;
        names[s] = textures_[s]->glTexture();
        if (textures_[s]->firstDrawIn(GlState::frameNumber()))
            GlState::current().textureBytes += textures_[s]->byteSize();
    }
    for (int s = 0; s < kStages; ++s) {
        if ((stages & (1u << s)) == 0) continue;
        gl_.bindTexture(s, names[s]);
        if ((samplerDirty_ & (1u << s)) || !gl_.shadowing()) {
            applySampler(s);
            samplerDirty_ &= ~(1u << s);
        }
    }
}

// ---------------------------------------------------------------- vertex input and draws

void Device::bindVertexInput(GLuint stream0, UINT stream0Offset, UINT stream0Stride) {
    uint32_t mask = 0;
    for (const VertexAttribute& a : declaration_->attributes()) {
        GLuint buffer;
        UINT offset, stride;
        if (a.stream == 0 && stream0 != 0) {
            buffer = stream0;
            offset = stream0Offset;
            stride = stream0Stride;
            gl_.bindArrayBuffer(buffer);
        } else {
            Stream& s = streams_[a.stream];
            if (s.buffer == nullptr) continue;  // reads the attribute's default
            buffer = s.buffer->store().upload(*this, GL_ARRAY_BUFFER);
            gl_.bindArrayBuffer(buffer);
            offset = s.offset;
            stride = s.stride;
        }
        gl_.attribute(a.location, a.size, a.type, a.normalized, static_cast<GLsizei>(stride), offset + a.offset);
        mask |= 1u << a.location;
    }
    gl_.keepAttributes(mask);
}

void Device::bindStreams(GLuint indices) {
    const Stream& s = streams_[0];
    if (!gl_.shadowing() || !declaration_->singleStream() || s.buffer == nullptr) {
        bindVertexInput(0, 0, 0);
        if (indices != 0) gl_.bindElementBuffer(indices);
        return;
    }
    const GLuint vertices = s.buffer->store().upload(*this, GL_ARRAY_BUFFER);
    const VertexArrayKey key{declaration_->serial(), vertices, s.offset, s.stride, indices};
    auto found = vertexArrays_.find(key);
    if (found != vertexArrays_.end()) {
        gl_.bindVertexArray(found->second);
        return;
    }
    GLuint vao = 0;
    D3DGL(glGenVertexArrays(1, &vao));
    gl_.bindVertexArray(vao);
    gl_.bindArrayBuffer(vertices);
    for (const VertexAttribute& a : declaration_->attributes()) {
        D3DGL(glVertexAttribPointer(a.location, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                                    static_cast<GLsizei>(s.stride),
                                    reinterpret_cast<const void*>(static_cast<uintptr_t>(s.offset + a.offset))));
        D3DGL(glEnableVertexAttribArray(a.location));
    }
    D3DGL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices));
    vertexArrays_.emplace(key, vao);
}

void Device::forgetVertexArrays(GLuint buffer) {
    for (auto it = vertexArrays_.begin(); it != vertexArrays_.end();) {
        if (it->first.vertices == buffer || it->first.indices == buffer) {
            gl_.bindVertexArray(vao_);  // never delete the bound one: GL would fall back to none
            D3DGL(glDeleteVertexArrays(1, &it->second));
            it = vertexArrays_.erase(it);
        } else {
            ++it;
        }
    }
}

HRESULT Device::beginDraw() {
    if (!onGlThread() || declaration_ == nullptr) return D3DERR_INVALIDCALL;
    collectRetired();
    bindTargets();
    if (rasterDirty_ || !gl_.shadowing()) applyRasterState();
    return D3D_OK;
}

size_t Device::stream(GLuint buffer, size_t& capacity, size_t& used, GLenum target, const void* data, size_t size,
                      size_t align) {
    if (target == GL_ARRAY_BUFFER) gl_.bindArrayBuffer(buffer);
    else gl_.bindElementBuffer(buffer);
    size_t offset = (used + align - 1) / align * align;
    if (size > capacity || offset + size > capacity) {
        // Grow, or start a fresh store once the old one is full.
        capacity = std::max(capacity, std::max<size_t>(size * 2, 1 << 20));
        D3DGL(glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW));
        offset = 0;
    }
    D3DGL(glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data));
    used = offset + size;
    return offset;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    GLenum mode;
    UINT vertices;
    if (!primitive(type, primitiveCount, mode, vertices)) return D3DERR_INVALIDCALL;
    HRESULT result = beginDraw();
    if (FAILED(result)) return result;
    if (primitiveCount == 0) return D3D_OK;
    if (!bindProgram(type)) return D3DERR_INVALIDCALL;
    uploadBlocks();
    bindStreams(0);
    D3DGL(glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertices)));
    countDraw(type, primitiveCount);
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT, UINT, UINT startIndex,
                                     UINT primitiveCount) {
    GLenum mode;
    UINT vertices;
    if (!primitive(type, primitiveCount, mode, vertices) || indices_ == nullptr) return D3DERR_INVALIDCALL;
    HRESULT result = beginDraw();
    if (FAILED(result)) return result;
    if (primitiveCount == 0) return D3D_OK;
    if (!bindProgram(type)) return D3DERR_INVALIDCALL;
    uploadBlocks();
    const bool wide = indices_->format() == D3DFMT_INDEX32;
    // Uploaded first: an upload binds the buffer in the default vertex array.
    bindStreams(indices_->store().upload(*this, GL_ELEMENT_ARRAY_BUFFER));
    D3DGL(glDrawElementsBaseVertex(mode, static_cast<GLsizei>(vertices), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                   reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * (wide ? 4 : 2)),
                                   baseVertex));
    countDraw(type, primitiveCount);
    return D3D_OK;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data, UINT stride) {
    GLenum mode;
    UINT vertices;
    if (!primitive(type, primitiveCount, mode, vertices) || data == nullptr || stride == 0) return D3DERR_INVALIDCALL;
    HRESULT result = beginDraw();
    if (FAILED(result)) return result;
    SetStreamSource(0, nullptr, 0, 0);
    if (primitiveCount == 0) return D3D_OK;
    if (!bindProgram(type)) return D3DERR_INVALIDCALL;
    uploadBlocks();
    const size_t offset = stream(streamVertices_, streamVertexCapacity_, streamVertexUsed_, GL_ARRAY_BUFFER, data,
                                 static_cast<size_t>(vertices) * stride, stride);
    bindVertexInput(streamVertices_, 0, stride);
    D3DGL(glDrawArrays(mode, static_cast<GLint>(offset / stride), static_cast<GLsizei>(vertices)));
    countDraw(type, primitiveCount);
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT primitiveCount,
                                       const void* indexData, D3DFORMAT indexFormat, const void* data, UINT stride) {
    GLenum mode;
    UINT count;
    if (!primitive(type, primitiveCount, mode, count) || indexData == nullptr || data == nullptr || stride == 0 ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    HRESULT result = beginDraw();
    if (FAILED(result)) return result;
    SetStreamSource(0, nullptr, 0, 0);
    SetIndices(nullptr);
    if (primitiveCount == 0) return D3D_OK;
    if (!bindProgram(type)) return D3DERR_INVALIDCALL;
    uploadBlocks();
    const size_t indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    const size_t vertexOffset = stream(streamVertices_, streamVertexCapacity_, streamVertexUsed_, GL_ARRAY_BUFFER,
                                       data, static_cast<size_t>(minIndex + numVertices) * stride, stride);
    bindVertexInput(streamVertices_, 0, stride);
    const size_t indexOffset = stream(streamIndices_, streamIndexCapacity_, streamIndexUsed_, GL_ELEMENT_ARRAY_BUFFER,
                                      indexData, count * indexSize, indexSize);
    D3DGL(glDrawElementsBaseVertex(mode, static_cast<GLsizei>(count),
                                   indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                   reinterpret_cast<const void*>(indexOffset), static_cast<GLint>(vertexOffset / stride)));
    countDraw(type, primitiveCount);
    return D3D_OK;
}

}  // namespace platform::d3d9
