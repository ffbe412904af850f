// Direct3D 9 as far as the program uses it (Windows <d3d9.h>), over OpenGL 3.3
// core. The device draws into a fixed 1024 x 768 logical back buffer that
// Present scales, letterboxed, into the window. GL runs on the thread that
// created the device (the main thread); resources may be created and locked
// on any thread and reach GL at their next use on the main thread.
//
// Conventions kept for the code above: row-vector matrices (v x M), depth
// 0..1, texture and viewport origin top-left, pixel centres at integer
// coordinates, D3DCOLOR as B, G, R, A bytes, render targets sampled upright.
#pragma once

#include <unknwn.h>
#include <win32_types.h>
#include <win32_window.h>

#include "d3d9caps.h"
#include "d3d9types.h"

// ---------------------------------------------------------------- result codes

#define D3D_OK S_OK
#define D3DERR_NOTFOUND static_cast<HRESULT>(0x88760866)
#define D3DERR_DEVICELOST static_cast<HRESULT>(0x88760868)
#define D3DERR_DEVICENOTRESET static_cast<HRESULT>(0x88760869)
#define D3DERR_NOTAVAILABLE static_cast<HRESULT>(0x8876086A)
#define D3DERR_INVALIDCALL static_cast<HRESULT>(0x8876086C)
#define D3DERR_OUTOFVIDEOMEMORY static_cast<HRESULT>(0x8876017C)

struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DSurface9;

// ---------------------------------------------------------------- resources

// As in Direct3D, what the device binds (streams, indices, textures, targets,
// declarations, programs) it holds by references of its own, which AddRef
// and Release do not count: a resource released while bound lives on until
// it is unbound, and a bound resource does not keep the device alive. The
// device's count is the application's references plus one per resource the
// application holds.
struct IDirect3DResource9 : IUnknown {
    // Adds a reference to the device for the caller.
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

struct IDirect3DBaseTexture9 : IDirect3DResource9 {
    virtual DWORD GetLevelCount() = 0;
};

// Levels of a texture keep a copy in memory (except render targets), which
// LockRect hands out; the copy reaches GL at the next draw that uses it.
struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    // The surface of one level; its references count on the texture.
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
    // rect null locks the whole level. Render-target textures cannot be locked.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

// A texture level, a depth-stencil surface, the back buffer or a plain
// off-screen surface in memory (the destination of read-backs).
struct IDirect3DSurface9 : IDirect3DResource9 {
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // Texture levels and plain surfaces only.
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

// D3DLOCK_DISCARD orphans the GL buffer at its next upload; D3DLOCK_NOOVERWRITE
// updates only the locked range in place.
struct IDirect3DVertexBuffer9 : IDirect3DResource9 {
    // size 0 with offset 0 locks the whole buffer.
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

struct IDirect3DIndexBuffer9 : IDirect3DResource9 {
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

struct IDirect3DVertexDeclaration9 : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    // With elements null, only the count (D3DDECL_END included) is returned.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) = 0;
};

// Compiled shaders of the original interface do not exist here: only null is
// set through SetVertexShader and SetPixelShader ("no shader"). Programmable
// passes use IDirect3DProgram9 below.
struct IDirect3DVertexShader9 : IUnknown {};
struct IDirect3DPixelShader9 : IUnknown {};

// ---------------------------------------------------------------- programs (layer extension)

// A GLSL 330 vertex and fragment program pair: the layer's form of a pass's
// vertex and pixel shaders, used by D3DX effects. The vertex program writes
// gl_Position in Direct3D clip space (y up, z 0..w); the layer converts it.
// Vertex inputs sit at fixed locations by declaration usage, available to the
// sources as the macros D3D_POSITION (0), D3D_BLENDWEIGHT (1),
// D3D_BLENDINDICES (2), D3D_NORMAL (3), D3D_PSIZE (4), D3D_COLOR0 (5),
// D3D_COLOR1 (6), D3D_TEXCOORD0..7 (7..14), D3D_TANGENT (15): for example
// "layout(location = D3D_NORMAL) in vec3 normal;". A D3DCOLOR input reads as
// (r, g, b, a). Matrices are uploaded as given (Direct3D rows), so GLSL's
// "m * v" computes Direct3D's v x M. Uniform values are kept by the program
// and reach GL when it draws, so they may be set on any thread.
struct IDirect3DProgram9 : IUnknown {
    // Compiles and links now when called on the device's thread (S_OK, or
    // E_FAIL with the log); elsewhere the build waits for the first draw and
    // S_FALSE is returned. The log stays valid while the program lives.
    virtual HRESULT Build(const char** log) = 0;
    // A handle for a uniform of either stage, or -1 when the program has none
    // of that name. Valid once built; before that names are kept and resolved
    // at the build.
    virtual INT GetUniform(const char* name) = 0;
    // count floats (a float4 is 4, a float4x4 16, an array its whole length).
    virtual HRESULT SetFloats(INT uniform, const float* values, UINT count) = 0;
    virtual HRESULT SetInts(INT uniform, const INT* values, UINT count) = 0;
    // A sampler uniform reads the texture and sampler states of this stage.
    virtual HRESULT SetSamplerStage(INT uniform, DWORD stage) = 0;
};

// ---------------------------------------------------------------- device

struct IDirect3DDevice9 : IUnknown {
    // ------------------------------------------------------------ device
    // D3D_OK, or D3DERR_DEVICELOST / D3DERR_DEVICENOTRESET after a forced loss
    // (test hook); a GL device is otherwise never lost.
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT GetDirect3D(IDirect3D9** d3d) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
    // Every state goes back to its default; resources stay valid. The back
    // buffer stays 1024 x 768 whatever size is asked (written back into
    // params); Windowed FALSE makes the window desktop full screen.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
    // Scales the back buffer into the window with letterboxing and swaps.
    virtual HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion) = 0;
    virtual HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) = 0;
    virtual HRESULT SetCursorProperties(UINT hotSpotX, UINT hotSpotY, IDirect3DSurface9* image) = 0;
    virtual BOOL ShowCursor(BOOL show) = 0;

    // ------------------------------------------------------------ resources
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture9** texture, HANDLE* shared) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, HANDLE* shared) = 0;
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, HANDLE* shared) = 0;
    virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL discard,
                                              IDirect3DSurface9** surface, HANDLE* shared) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface, HANDLE* shared) = 0;
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) = 0;
    // Layer extension: a GLSL program pair (see IDirect3DProgram9).
    virtual HRESULT CreateProgram(const char* vertexSource, const char* fragmentSource,
                                  IDirect3DProgram9** program) = 0;

    // ------------------------------------------------------------ targets and copies
    virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* target) = 0;
    virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** target) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* depth) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** depth) = 0;
    // Between render targets (texture levels or the back buffer).
    virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                const RECT* destRect, D3DTEXTUREFILTERTYPE filter) = 0;
    // A render target into a plain surface in memory of its size and format.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* dest) = 0;
    // The last presented image, A8R8G8B8, at the top-left of dest (the
    // layer's screen origin is the window's client origin).
    virtual HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) = 0;

    // ------------------------------------------------------------ frame
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Clears the viewport (or the given rectangles within it; the scissor
    // rectangle too when the scissor test is on).
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT SetScissorRect(const RECT* rect) = 0;
    virtual HRESULT GetScissorRect(RECT* rect) = 0;

    // ------------------------------------------------------------ fixed-function state
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9* material) = 0;
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT9* light) = 0;
    virtual HRESULT GetLight(DWORD index, D3DLIGHT9* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT GetLightEnable(DWORD index, BOOL* enable) = 0;
    // A world-space plane (a, b, c, d): points with a x + b y + c z + d < 0 are clipped.
    virtual HRESULT SetClipPlane(DWORD index, const float* plane) = 0;
    virtual HRESULT GetClipPlane(DWORD index, float* plane) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    virtual HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) = 0;
    // N-patches are not offered by the caps; the level is kept and not used.
    virtual HRESULT SetNPatchMode(float segments) = 0;
    virtual float GetNPatchMode() = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
    // Layer extension: the program that replaces the fixed-function pipeline
    // (null: fixed function again).
    virtual HRESULT SetProgram(IDirect3DProgram9* program) = 0;

    // ------------------------------------------------------------ vertex input and drawing
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT GetFVF(DWORD* fvf) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) = 0;
    virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) = 0;
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) = 0;
    virtual HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* indices) = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer9** indices) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                                         UINT startIndex, UINT primitiveCount) = 0;
    // From memory, through the layer's streaming buffer. Stream 0 is unset afterwards.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                    UINT stride) = 0;
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                           UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                           const void* vertices, UINT stride) = 0;
};

// ---------------------------------------------------------------- Direct3D object

struct IDirect3D9 : IUnknown {
    virtual UINT GetAdapterCount() = 0;
    // The desktop of the display the layer's window is on, as X8R8G8B8.
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
    virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
    virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                    D3DFORMAT backBufferFormat, BOOL windowed) = 0;
    // DXT formats are answered once a device exists (they need its GL context).
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, DWORD usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT format) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                               BOOL windowed, D3DMULTISAMPLE_TYPE multiSample,
                                               DWORD* qualityLevels) = 0;
    virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                           D3DFORMAT targetFormat, D3DFORMAT depthFormat) = 0;
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
    // Makes the GL 3.3 core context on the window (an HWND holding an SDL
    // window made with SDL_WINDOW_OPENGL). The calling thread becomes the
    // device's GL thread.
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) = 0;
};

IDirect3D9* Direct3DCreate9(UINT sdkVersion);

typedef IDirect3D9* LPDIRECT3D9;
typedef IDirect3DDevice9* LPDIRECT3DDEVICE9;
typedef IDirect3DTexture9* LPDIRECT3DTEXTURE9;
typedef IDirect3DBaseTexture9* LPDIRECT3DBASETEXTURE9;
typedef IDirect3DSurface9* LPDIRECT3DSURFACE9;
typedef IDirect3DVertexBuffer9* LPDIRECT3DVERTEXBUFFER9;
typedef IDirect3DIndexBuffer9* LPDIRECT3DINDEXBUFFER9;
typedef IDirect3DVertexDeclaration9* LPDIRECT3DVERTEXDECLARATION9;
