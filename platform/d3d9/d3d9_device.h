// Inside of the device layer: IDirect3DDevice9 over a GL 3.3 core context.
// Direct3D states are kept as set and reach GL only when a draw or clear
// needs them, through the shadowed GlState; the fixed-function pipeline is a
// cached GLSL program per state key. Not for code above the platform layer.
#pragma once

#include "d3d9_fixed_function.h"
#include "d3d9_gl_state.h"
#include "d3d9_layer.h"

#include <com_object.h>

#include <SDL.h>

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform::d3d9 {

class Direct3D9;
class IndexBuffer;
class Program;
class Surface;
class Texture;
class VertexBuffer;
class VertexDeclaration;

class Device : public ComObject<IDirect3DDevice9> {
public:
    enum class GlObject { Buffer, Texture, Renderbuffer, Program };

    // Makes the context on the window and the back buffer; the calling thread
    // becomes the GL thread.
    static HRESULT create(Direct3D9* d3d, HWND window, D3DPRESENT_PARAMETERS* params, Device** device);

    // ------------------------------------------------------------ for the layer's resources
    GlState& gl() { return gl_; }
    // The GL thread with the device's context still current: once the window
    // is destroyed (and its context with it), GL is not called any more and
    // resources released late leave their GL objects to the context.
    bool onGlThread() const {
        return std::this_thread::get_id() == glThread_ && SDL_GL_GetCurrentContext() == context_;
    }
    // Deletes a GL object now on the GL thread, else at the GL thread's next call.
    void retire(GlObject kind, GLuint name);
    bool supportsDxt() const { return dxt_; }

    // ------------------------------------------------------------ layer hooks
    FrameCounters lastFrame() const { return lastFrame_; }
    void setShadowing(bool on);
    void setProgramCache(bool on) { programCache_ = on; }
    void forceLoss() { loss_ = Loss::OnNextPresent; }

    // ------------------------------------------------------------ IUnknown
    HRESULT QueryInterface(REFIID iid, void** object) override;

    // ------------------------------------------------------------ IDirect3DDevice9
    HRESULT TestCooperativeLevel() override;
    HRESULT GetDirect3D(IDirect3D9** d3d) override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
    HRESULT SetCursorProperties(UINT hotSpotX, UINT hotSpotY, IDirect3DSurface9* image) override;
    BOOL ShowCursor(BOOL show) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                      DWORD quality, BOOL discard, IDirect3DSurface9** surface,
                                      HANDLE* shared) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT CreateProgram(const char* vertexSource, const char* fragmentSource, IDirect3DProgram9** program) override;

    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* target) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** target) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* depth) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** depth) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* dest) override;
    HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT GetScissorRect(RECT* rect) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetClipPlane(DWORD index, const float* plane) override;
    HRESULT GetClipPlane(DWORD index, float* plane) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetNPatchMode(float segments) override;
    float GetNPatchMode() override { return nPatchSegments_; }
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT SetProgram(IDirect3DProgram9* program) override;

    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* indices) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** indices) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT primitiveCount,
                                   const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                   UINT stride) override;

private:
    Device(Direct3D9* d3d, HWND window);
    ~Device() override;

    static constexpr int kStages = 8;
    static constexpr int kStreams = 16;
    static constexpr UINT kBackBufferWidth = 1024;
    static constexpr UINT kBackBufferHeight = 768;

    enum class Loss { None, OnNextPresent, NotReset };

    HRESULT initGl();
    HRESULT applyPresentParameters(D3DPRESENT_PARAMETERS* params);
    void resetStates();
    void releaseBindings();
    void collectRetired();

    // Draw preparation, in the order a draw runs them.
    HRESULT beginDraw();
    void bindTargets();
    void applyRasterState();
    bool bindProgram(D3DPRIMITIVETYPE type);
    void uploadBlocks();
    void bindTextures(uint32_t stages);
    void applySampler(int stage);
    // stream0 overrides stream 0 (draws from memory through the streaming buffer).
    void bindVertexInput(GLuint stream0, UINT stream0Offset, UINT stream0Stride);
    // The bound streams and index buffer (0 for none): a vertex array made
    // once per declaration, buffer, offset, stride and index buffer and bound
    // again after (one GL call), else the attributes one by one.
    void bindStreams(GLuint indices);
    void forgetVertexArrays(GLuint buffer);
    FixedFunctionKey fixedFunctionKey(D3DPRIMITIVETYPE type) const;
    GLuint framebufferFor(Surface* color, Surface* depth);
    void forgetFramebuffers(GlObject kind, GLuint name);
    // Copies bytes into the streaming buffer (glBufferData to grow or orphan,
    // glBufferSubData) at an offset that is a multiple of align; returns it.
    size_t stream(GLuint buffer, size_t& capacity, size_t& used, GLenum target, const void* data, size_t size,
                  size_t align);

    void updateMatrices();
    void updateLights();
    void updateViewBlock();
    void writeFixed(size_t offset, const void* data, size_t size);
    void markKeyDirty() { keyDirty_ = true; rasterDirty_ = true; }

    Direct3D9* d3d_;
    HWND window_;
    SDL_GLContext context_ = nullptr;
    std::thread::id glThread_;
    GlState gl_;
    bool clipControl_ = false;
    bool dxt_ = false;
    D3DPRESENT_PARAMETERS params_{};
    Loss loss_ = Loss::None;
    bool inScene_ = false;
    FrameCounters lastFrame_;
    bool programCache_ = true;

    // Direct3D state
    DWORD renderStates_[256] = {};
    DWORD stageStates_[kStages][33] = {};
    DWORD samplerStates_[kStages][14] = {};
    D3DMATRIX world_{}, view_{}, projection_{};
    D3DMATRIX textureMatrices_[kStages]{};
    D3DMATERIAL9 material_{};
    struct LightSlot {
        D3DLIGHT9 light;
        bool enabled;
    };
    std::map<DWORD, LightSlot> lights_;
    float clipPlanes_[kMaxClipPlanes][4] = {};
    D3DVIEWPORT9 viewport_{};
    RECT scissor_{};
    float nPatchSegments_ = 0;
    Texture* textures_[kStages] = {};
    VertexDeclaration* declaration_ = nullptr;
    struct Stream {
        VertexBuffer* buffer = nullptr;
        UINT offset = 0;
        UINT stride = 0;
    } streams_[kStreams];
    IndexBuffer* indices_ = nullptr;
    Surface* renderTarget_ = nullptr;
    Surface* depthStencil_ = nullptr;
    Program* program_ = nullptr;

    // Owned surfaces and the FVF declarations made for SetFVF.
    Surface* backBuffer_ = nullptr;
    Surface* autoDepth_ = nullptr;
    GLuint frontTexture_ = 0;  // the last presented image
    std::unordered_map<DWORD, VertexDeclaration*> fvfDeclarations_;
    SDL_Cursor* cursor_ = nullptr;

    // GL objects of the device
    GLuint vao_ = 0;
    GLuint fixedBuffer_ = 0;
    GLuint viewBuffer_ = 0;
    GLuint samplers_[kStages] = {};
    GLuint streamVertices_ = 0;
    GLuint streamIndices_ = 0;
    size_t streamVertexCapacity_ = 0, streamVertexUsed_ = 0;
    size_t streamIndexCapacity_ = 0, streamIndexUsed_ = 0;

    // What changed since the last draw
    bool rasterDirty_ = true;
    bool keyDirty_ = true;
    bool matricesDirty_ = true;
    bool textureMatricesDirty_ = true;
    bool lightsDirty_ = true;
    bool viewDirty_ = true;
    uint32_t samplerDirty_ = 0xFF;
    size_t fixedDirtyBegin_ = 0, fixedDirtyEnd_ = sizeof(FixedBlock);
    FixedBlock fixed_{};
    ViewBlock viewBlock_{};
    DWORD appliedSamplers_[kStages][14] = {};

    // Fixed-function programs by key; the last key drawn with.
    struct CachedProgram {
        GLuint program = 0;
        uint32_t stages = 0;
    };
    std::unordered_map<FixedFunctionKey, CachedProgram, FixedFunctionKeyHash> programs_;
    FixedFunctionKey lastKey_{};
    CachedProgram lastProgram_;
    D3DPRIMITIVETYPE lastKeyPrimitive_ = D3DPT_TRIANGLELIST;

    std::map<std::tuple<GLuint, UINT, GLuint>, GLuint> framebuffers_;

    struct VertexArrayKey {
        uint64_t declaration;
        GLuint vertices;
        UINT offset;
        UINT stride;
        GLuint indices;
        bool operator<(const VertexArrayKey& other) const {
            return std::tie(declaration, vertices, offset, stride, indices) <
                   std::tie(other.declaration, other.vertices, other.offset, other.stride, other.indices);
        }
    };
    std::map<VertexArrayKey, GLuint> vertexArrays_;

    std::mutex retiredMutex_;
    std::vector<std::pair<GlObject, GLuint>> retired_;
};

}  // namespace platform::d3d9
