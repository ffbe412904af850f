// Inside of the device layer: the GL state as last set, so that a state set
// to the value it already has makes no GL call, and the per-frame counters of
// GL calls, draws and program switches. Main thread only (the GL context is
// current there). Not for code above the platform layer.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>

namespace platform::d3d9 {

// Every GL call of the layer goes through D3DGL, which counts it.
#define D3DGL(call) (::platform::d3d9::GlState::countCall(), call)

struct FrameCounters {
    uint64_t drawCalls = 0;
    uint64_t glCalls = 0;
    uint64_t programSwitches = 0;
    uint64_t programBuilds = 0;  // GLSL programs compiled and linked
    uint64_t triangles = 0;      // of the triangle lists, strips and fans drawn
    // Of every level of each texture a draw samples, once a frame per texture;
    // render targets are not counted.
    uint64_t textureBytes = 0;
};

class GlState {
public:
    static constexpr int kUnits = 8;
    static constexpr int kAttributes = 16;

    // Counts one GL call in the current frame's counters.
    static void countCall() { ++current().glCalls; }
    static FrameCounters& current();
    // The number of the frame the counters count, one more at each Present.
    static uint64_t& frameNumber();

    // With shadowing off every setter calls GL (the benchmark's reference).
    void setShadowing(bool on) { shadowing_ = on; }
    bool shadowing() const { return shadowing_; }
    // Forgets what GL holds (after a context change), so the next set calls GL.
    void invalidate();

    // ------------------------------------------------------------ fixed-function raster state
    void enable(GLenum cap, bool on);
    void blendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha);
    void blendEquation(GLenum rgb, GLenum alpha);
    void blendColor(uint32_t argb);
    void depthFunc(GLenum func);
    void depthMask(bool on);
    void colorMask(uint32_t rgbaBits);
    void cullFace(GLenum face);
    void polygonMode(GLenum mode);
    void stencilFunc(GLenum face, GLenum func, GLint ref, GLuint mask);
    void stencilOp(GLenum face, GLenum fail, GLenum zfail, GLenum pass);
    void stencilMask(GLenum face, GLuint mask);
    void viewport(GLint x, GLint y, GLsizei w, GLsizei h);
    void depthRange(float n, float f);
    void scissor(GLint x, GLint y, GLsizei w, GLsizei h);

    // ------------------------------------------------------------ objects
    // The vertex array the attribute and element-buffer setters work on; the
    // other vertex arrays are filled once by their maker and only bound.
    void setDefaultVertexArray(GLuint vao) { defaultVertexArray_ = vao; }
    void bindVertexArray(GLuint vao);
    void useProgram(GLuint program);  // counts a program switch when it changes
    void bindFramebuffer(GLuint fbo);
    void bindTexture(int unit, GLuint texture);
    void bindSampler(int unit, GLuint sampler);
    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);  // in the default vertex array
    void bindUniformBuffer(GLuint buffer);
    // One vertex attribute of the default vertex array: components, type,
    // normalised, stride, byte offset in the bound array buffer. Enables the
    // attribute.
    void attribute(int location, GLint size, GLenum type, bool normalized, GLsizei stride, uintptr_t offset);
    // Disables every attribute whose bit is not in the mask.
    void keepAttributes(uint32_t mask);

    // After a call that bound framebuffers itself (blits, read-backs).
    void forgetFramebuffer() { framebuffer_ = ~0u; }
    bool framebufferIs(GLuint fbo) const { return framebuffer_ == fbo; }
    // GL drops the bindings of a deleted object: the shadow follows.
    void textureDeleted(GLuint texture);
    void bufferDeleted(GLuint buffer);
    void programDeleted(GLuint program);

private:
    template <class T>
    bool differs(T& held, const T& wanted) {
        if (shadowing_ && held == wanted) return false;
        held = wanted;
        return true;
    }
    static int capIndex(GLenum cap);

    bool shadowing_ = true;
    std::array<int, 12> caps_{};  // -1 unknown, 0 off, 1 on
    std::array<GLenum, 4> blendFunc_{~0u, ~0u, ~0u, ~0u};
    std::array<GLenum, 2> blendEquation_{~0u, ~0u};
    uint64_t blendColor_ = ~0ull;
    GLenum depthFunc_ = ~0u;
    int depthMask_ = -1;
    uint32_t colorMask_ = ~0u;
    GLenum cullFace_ = ~0u;
    GLenum polygonMode_ = ~0u;
    struct Stencil {
        GLenum func = ~0u;
        GLint ref = -1;
        GLuint mask = 0;
        std::array<GLenum, 3> op{~0u, ~0u, ~0u};
        uint64_t writeMask = ~0ull;
    };
    std::array<Stencil, 2> stencil_{};  // front, back
    std::array<GLint, 4> viewport_{-1, -1, -1, -1};
    std::array<float, 2> depthRange_{-1.f, -1.f};
    std::array<GLint, 4> scissor_{-1, -1, -1, -1};
    GLuint defaultVertexArray_ = 0;
    GLuint vertexArray_ = ~0u;
    GLuint program_ = ~0u;
    GLuint framebuffer_ = ~0u;
    std::array<GLuint, kUnits> textures_{};
    std::array<GLuint, kUnits> samplers_{};
    int activeUnit_ = -1;
    GLuint arrayBuffer_ = ~0u;
    GLuint elementBuffer_ = ~0u;
    GLuint uniformBuffer_ = ~0u;
    struct Attribute {
        GLint size = 0;
        GLenum type = 0;
        bool normalized = false;
        GLsizei stride = 0;
        uintptr_t offset = 0;
        GLuint buffer = 0;
        bool enabled = false;
        bool operator==(const Attribute&) const = default;
    };
    std::array<Attribute, kAttributes> attributes_{};
    uint32_t enabledAttributes_ = 0;
};

}  // namespace platform::d3d9
