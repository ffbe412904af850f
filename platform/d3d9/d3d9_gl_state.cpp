// Shadowed GL state: glEnable/glDisable, glBlendFuncSeparate,
// glBlendEquationSeparate, glBlendColor, glDepthFunc, glDepthMask, glColorMask,
// glCullFace, glPolygonMode, glStencilFuncSeparate, glStencilOpSeparate,
// glStencilMaskSeparate, glViewport, glDepthRange, glScissor, glUseProgram,
// glBindFramebuffer, glActiveTexture, glBindTexture, glBindSampler,
// glBindBuffer, glBindBufferBase, glBindVertexArray, glVertexAttribPointer,
// glEnable/DisableVertexAttribArray.
#include "d3d9_gl_state.h"

namespace platform::d3d9 {

// Keeps a copy of the GL state and passes a call on only when the wanted value differs from the
// copy or shadowing is off. This works only while state changes go through these methods; after GL
// has been changed elsewhere, invalidate must run. Deleting an object also needs the matching
// Deleted method, since GL may reuse its name. The frame counters and frame number are static and
// so shared by all instances.
FrameCounters& GlState::current() {
    static FrameCounters counters;
    return counters;
}

uint64_t& GlState::frameNumber() {
    static uint64_t number = 0;
    return number;
}

// Forgets the copy but keeps the shadowing switch and the default vertex array, which are settings
// rather than copied GL state.
void GlState::invalidate() {
    const bool shadowing = shadowing_;
    const GLuint defaultVertexArray = defaultVertexArray_;
    *this = GlState();
    shadowing_ = shadowing;
    defaultVertexArray_ = defaultVertexArray;
    // -1 is neither on nor off, so the next enable of each capability reaches GL.
    caps_.fill(-1);
}

// Slots 0 to 5 are single capabilities and 6 to 11 the clip distances, so GL_CLIP_DISTANCE0 + 2
// gives 8. For -1 there is no slot, and enable then calls GL every time.
int GlState::capIndex(GLenum cap) {
    switch (cap) {
    case GL_BLEND: return 0;
    case GL_DEPTH_TEST: return 1;
    case GL_CULL_FACE: return 2;
    case GL_STENCIL_TEST: return 3;
    case GL_SCISSOR_TEST: return 4;
    case GL_PROGRAM_POINT_SIZE: return 5;
    default:
        if (cap >= GL_CLIP_DISTANCE0 && cap < GL_CLIP_DISTANCE0 + 6) return 6 + static_cast<int>(cap - GL_CLIP_DISTANCE0);
        return -1;
    }
}

void GlState::enable(GLenum cap, bool on) {
    const int index = capIndex(cap);
    if (index >= 0 && !differs(caps_[index], on ? 1 : 0)) return;
    if (on) D3DGL(glEnable(cap));
    else D3DGL(glDisable(cap));
}

void GlState::blendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
    if (differs(blendFunc_, {srcRgb, dstRgb, srcAlpha, dstAlpha}))
        D3DGL(glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha));
}

void GlState::blendEquation(GLenum rgb, GLenum alpha) {
    if (differs(blendEquation_, {rgb, alpha})) D3DGL(glBlendEquationSeparate(rgb, alpha));
}

void GlState::blendColor(uint32_t argb) {
    if (!differs(blendColor_, static_cast<uint64_t>(argb))) return;
    // Unpacks alpha from the top byte: 0x80ff0000 becomes red 1.0, green and blue 0, alpha 128 /
    // 255.
    D3DGL(glBlendColor(((argb >> 16) & 0xff) / 255.f, ((argb >> 8) & 0xff) / 255.f, (argb & 0xff) / 255.f,
                       (argb >> 24) / 255.f));
}

void GlState::depthFunc(GLenum func) {
    if (differs(depthFunc_, func)) D3DGL(glDepthFunc(func));
}

void GlState::depthMask(bool on) {
    if (differs(depthMask_, on ? 1 : 0)) D3DGL(glDepthMask(on ? GL_TRUE : GL_FALSE));
}

void GlState::colorMask(uint32_t bits) {
    // Bits 0 to 3 are red, green, blue and alpha, so 7 writes colour and leaves alpha alone.
    if (differs(colorMask_, bits))
        D3DGL(glColorMask((bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0));
}

void GlState::cullFace(GLenum face) {
    if (differs(cullFace_, face)) D3DGL(glCullFace(face));
}

void GlState::polygonMode(GLenum mode) {
    if (differs(polygonMode_, mode)) D3DGL(glPolygonMode(GL_FRONT_AND_BACK, mode));
}

void GlState::stencilFunc(GLenum face, GLenum func, GLint ref, GLuint mask) {
    // Front and back have separate records. Pass one face per call, since only one record is
    // updated.
    Stencil& s = stencil_[face == GL_BACK ? 1 : 0];
    const bool changed = s.func != func || s.ref != ref || s.mask != mask;
    if (shadowing_ && !changed) return;
    s.func = func;
    s.ref = ref;
    s.mask = mask;
    D3DGL(glStencilFuncSeparate(face, func, ref, mask));
}

void GlState::stencilOp(GLenum face, GLenum fail, GLenum zfail, GLenum pass) {
    Stencil& s = stencil_[face == GL_BACK ? 1 : 0];
    if (differs(s.op, {fail, zfail, pass})) D3DGL(glStencilOpSeparate(face, fail, zfail, pass));
}

void GlState::stencilMask(GLenum face, GLuint mask) {
    Stencil& s = stencil_[face == GL_BACK ? 1 : 0];
    if (differs(s.writeMask, static_cast<uint64_t>(mask))) D3DGL(glStencilMaskSeparate(face, mask));
}

void GlState::viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (differs(viewport_, {x, y, w, h})) D3DGL(glViewport(x, y, w, h));
}

void GlState::depthRange(float n, float f) {
    if (differs(depthRange_, {n, f})) D3DGL(glDepthRange(n, f));
}

void GlState::scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (differs(scissor_, {x, y, w, h})) D3DGL(glScissor(x, y, w, h));
}

void GlState::bindVertexArray(GLuint vao) {
    if (differs(vertexArray_, vao)) D3DGL(glBindVertexArray(vao));
}

void GlState::useProgram(GLuint program) {
    if (!differs(program_, program)) return;
    D3DGL(glUseProgram(program));
    // Counts only switches that reach GL, not repeated requests for the current program.
    ++current().programSwitches;
}

void GlState::bindFramebuffer(GLuint fbo) {
    if (differs(framebuffer_, fbo)) D3DGL(glBindFramebuffer(GL_FRAMEBUFFER, fbo));
}

void GlState::bindTexture(int unit, GLuint texture) {
    if (!differs(textures_[unit], texture)) return;
    // The active unit moves only when a bind is really needed, so it may differ from the unit last
    // asked for. Code that binds textures directly cannot rely on it.
    if (activeUnit_ != unit || !shadowing_) {
        D3DGL(glActiveTexture(GL_TEXTURE0 + unit));
        activeUnit_ = unit;
    }
    D3DGL(glBindTexture(GL_TEXTURE_2D, texture));
}

void GlState::bindSampler(int unit, GLuint sampler) {
    if (differs(samplers_[unit], sampler)) D3DGL(glBindSampler(unit, sampler));
}

void GlState::bindArrayBuffer(GLuint buffer) {
    if (differs(arrayBuffer_, buffer)) D3DGL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
}

void GlState::bindElementBuffer(GLuint buffer) {
    // The element buffer binding belongs to the bound vertex array, so the default one must be
    // bound first; the copy describes that array only.
    bindVertexArray(defaultVertexArray_);
    if (differs(elementBuffer_, buffer)) D3DGL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer));
}

void GlState::bindUniformBuffer(GLuint buffer) {
    if (differs(uniformBuffer_, buffer)) D3DGL(glBindBuffer(GL_UNIFORM_BUFFER, buffer));
}

// GL drops a deleted texture from its units and may hand out the same name again. Without this
// reset the new texture would seem bound already and its bind would be skipped.
void GlState::textureDeleted(GLuint texture) {
    for (GLuint& bound : textures_) {
        if (bound == texture) bound = 0;
    }
}

void GlState::bufferDeleted(GLuint buffer) {
    if (arrayBuffer_ == buffer) arrayBuffer_ = 0;
    if (elementBuffer_ == buffer) elementBuffer_ = 0;
    if (uniformBuffer_ == buffer) uniformBuffer_ = 0;
    for (Attribute& attribute : attributes_) {
        if (attribute.buffer == buffer) attribute.buffer = ~0u;  // specified again at the next use
    }
}

void GlState::programDeleted(GLuint program) {
    // A deleted program that is in use stays current in GL, so 0 would be wrong here. The marker
    // makes the next useProgram go through, even for program 0.
    if (program_ == program) program_ = ~0u;
}

void GlState::attribute(int location, GLint size, GLenum type, bool normalized, GLsizei stride, uintptr_t offset) {
    bindVertexArray(defaultVertexArray_);
    // glVertexAttribPointer captures the bound array buffer, so that buffer is part of the record
    // and bindArrayBuffer must be called before this method.
    Attribute wanted{size, type, normalized, stride, offset, arrayBuffer_, true};
    Attribute& held = attributes_[location];
    // Read before the comparison, which may overwrite the held record with one marked enabled.
    const bool wasEnabled = held.enabled;
    if (differs(held, wanted)) {
        D3DGL(glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offset)));
    }
    if (!wasEnabled || !shadowing_) D3DGL(glEnableVertexAttribArray(location));
    enabledAttributes_ |= 1u << location;
}

// Turns off arrays a previous draw left on, and enables none. With 0, 2 and 3 enabled and a mask
// of 0b0101, only location 3 is disabled. Its cleared flag makes the next attribute call enable it
// again.
void GlState::keepAttributes(uint32_t mask) {
    bindVertexArray(defaultVertexArray_);
    uint32_t off = enabledAttributes_ & ~mask;
    for (int location = 0; off != 0; ++location, off >>= 1) {
        if ((off & 1) == 0) continue;
        D3DGL(glDisableVertexAttribArray(location));
        attributes_[location].enabled = false;
    }
    enabledAttributes_ &= mask;
}

}  // namespace platform::d3d9
