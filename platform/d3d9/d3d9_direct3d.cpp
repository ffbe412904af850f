// IDirect3D9: SDL_InitSubSystem (video), SDL_GetDesktopDisplayMode,
// SDL_GetNumDisplayModes, SDL_GetDisplayMode, SDL_GetWindowDisplayIndex.
#include "d3d9_direct3d.h"

#include "d3d9_device.h"
#include "d3d9_formats.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace platform::d3d9 {

namespace {

// Shared by the whole process: noteDxtSupport writes it and CheckDeviceFormat reads it. Only the
// value 1 opens compressed formats there, so the initial -1 refuses them just as 0 does. Being
// atomic, it can be set and read from different threads without a data race.
std::atomic<int> g_dxtSupport{-1};  // -1 unknown, 0 no, 1 yes

// Wider than what CheckDeviceType accepts: the two 16-bit formats pass the format and depth
// queries but not the device type check.
bool isDisplayFormat(D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

bool isBackBufferFormat(D3DFORMAT format) {
    const FormatInfo* info = formatInfo(format);
    return info != nullptr && info->display;
}

// The 32-bit modes of the first display, each size once, as Direct3D lists them.
std::vector<D3DDISPLAYMODE> displayModes() {
    std::vector<D3DDISPLAYMODE> modes;
    // SDL returns a negative count on failure. The loop then does not run and the desktop fallback
    // below supplies the list.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // The limit is 24, not 32, because SDL counts only the used bits: an XRGB8888 mode reports
        // 24 although its pixels take four bytes.
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || SDL_BITSPERPIXEL(mode.format) < 24) continue;
        const D3DDISPLAYMODE entry{static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                                   static_cast<UINT>(mode.refresh_rate), D3DFMT_X8R8G8B8};
        bool seen = false;
        // SDL can list one size and rate under several pixel formats, and all of them become
        // X8R8G8B8 here. So 1920x1080 at 60 Hz in two formats gives one entry, while 1920x1080 at
        // 144 Hz stays a separate one.
        for (const D3DDISPLAYMODE& m : modes) seen = seen || (m.Width == entry.Width && m.Height == entry.Height &&
                                                              m.RefreshRate == entry.RefreshRate);
        if (!seen) modes.push_back(entry);
    }
    // Without a usable 32-bit mode the desktop mode stands in as the only entry. If that query
    // fails too, the list stays empty, so the mode count is 0 and every index is refused.
    if (modes.empty()) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
            modes.push_back({static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h),
                             static_cast<UINT>(desktop.refresh_rate), D3DFMT_X8R8G8B8});
    }
    return modes;
}

}  // namespace

void fillCaps(D3DCAPS9& caps) {
    // Must come first: each field or flag not set below then reads as zero, which tells the caller
    // that the feature is absent.
    std::memset(&caps, 0, sizeof(caps));
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                             D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP | D3DPMISCCAPS_SEPARATEALPHABLEND;
    // Table fog runs on the view distance (w), as with WFOG hardware.
    caps.RasterCaps = D3DPRASTERCAPS_SCISSORTEST | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGVERTEX |
                      D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_WFOG;
    caps.StencilCaps = D3DSTENCILCAPS_TWOSIDED;
    caps.MaxTextureWidth = 4096;  // GL 3.3 promises 1024; every GL 3.3 driver offers 4096
    caps.MaxTextureHeight = 4096;
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxAnisotropy = 1;
    caps.FVFCaps = 8 | D3DFVFCAPS_PSIZE;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxActiveLights = 8;
    caps.MaxUserClipPlanes = 6;
    caps.MaxPointSize = 64.f;
    caps.MaxPrimitiveCount = 0xFFFFFF;
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = 16;
    caps.MaxStreamStride = 255;
    // GLSL 330 does what shader model 3 does.
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.PixelShader1xMaxValue = 65504.f;
    caps.NumberOfAdaptersInGroup = 1;
    caps.NumSimultaneousRTs = 1;
}

// SDL counts subsystem starts, so each object holds its own reference and the destructor gives it
// back. Video stays up for the display queries while another object still lives.
Direct3D9::Direct3D9() { SDL_InitSubSystem(SDL_INIT_VIDEO); }

Direct3D9::~Direct3D9() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

// The latest report replaces earlier ones. It affects only later CheckDeviceFormat calls, so
// answers already given to a caller do not change.
void Direct3D9::noteDxtSupport(bool supported) { g_dxtSupport = supported ? 1 : 0; }

HRESULT Direct3D9::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown) return give(static_cast<IDirect3D9*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

// The format is always reported as X8R8G8B8, whatever SDL says the desktop uses, which matches the
// one format the mode list offers. On failure the caller's struct is left untouched.
HRESULT Direct3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (adapter != 0 || mode == nullptr) return D3DERR_INVALIDCALL;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return D3DERR_NOTAVAILABLE;
    *mode = {static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h), static_cast<UINT>(desktop.refresh_rate),
             D3DFMT_X8R8G8B8};
    return D3D_OK;
}

// Counts the same list that EnumAdapterModes indexes, so both must keep the same format test. A
// count of 5 means indices 0 to 4 are valid.
UINT Direct3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    if (adapter != 0 || format != D3DFMT_X8R8G8B8) return 0;
    return static_cast<UINT>(displayModes().size());
}

HRESULT Direct3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) {
    if (adapter != 0 || out == nullptr || format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
    // The list is built afresh on each call, so an index taken from an earlier count may be out of
    // range once the displays change. The check below catches that.
    const std::vector<D3DDISPLAYMODE> modes = displayModes();
    if (mode >= modes.size()) return D3DERR_INVALIDCALL;
    *out = modes[mode];
    return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                   D3DFORMAT backBufferFormat, BOOL windowed) {
    if (!validAdapter(adapter, type)) return D3DERR_INVALIDCALL;
    // The desktop is 32-bit; a full-screen display format must be a display
    // format, and A8R8G8B8 back buffers go with an X8R8G8B8 display.
    if (displayFormat != D3DFMT_X8R8G8B8 || !isBackBufferFormat(backBufferFormat)) return D3DERR_NOTAVAILABLE;
    if (!windowed && !isDisplayFormat(displayFormat)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, DWORD usage,
                                     D3DRESOURCETYPE resourceType, D3DFORMAT format) {
    if (!validAdapter(adapter, type)) return D3DERR_INVALIDCALL;
    if (!isDisplayFormat(displayFormat)) return D3DERR_NOTAVAILABLE;
    // Buffers are accepted before the format lookup, so their format argument is never examined.
    if (resourceType == D3DRTYPE_VERTEXBUFFER || resourceType == D3DRTYPE_INDEXBUFFER) return D3D_OK;
    if (resourceType != D3DRTYPE_TEXTURE && resourceType != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
    const FormatInfo* info = formatInfo(format);
    if (info == nullptr) return D3DERR_NOTAVAILABLE;
    // Depth use is settled here and needs both a depth format and a plain surface. A depth format
    // asked for as a texture is refused, with this usage flag or, by the next line, without it.
    if (usage & D3DUSAGE_DEPTHSTENCIL) return info->depth && resourceType == D3DRTYPE_SURFACE ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (info->depth) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_RENDERTARGET) && !info->renderTarget) return D3DERR_NOTAVAILABLE;
    // Anything but a confirmed 1 refuses, so a query made before noteDxtSupport(true) reports
    // compressed formats as unavailable.
    if (info->compressed && g_dxtSupport != 1) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL,
                                              D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels) {
    if (!validAdapter(adapter, type) || formatInfo(surfaceFormat) == nullptr) return D3DERR_INVALIDCALL;
    // The back buffer is scaled into the window, so it is never multisampled.
    if (multiSample != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
    // One level means that 0 is the only valid quality index. The value is written only on
    // success.
    if (qualityLevels != nullptr) *qualityLevels = 1;
    return D3D_OK;
}

HRESULT Direct3D9::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                          D3DFORMAT targetFormat, D3DFORMAT depthFormat) {
    if (!validAdapter(adapter, type)) return D3DERR_INVALIDCALL;
    // Each format is judged on its own: any render target format goes with any depth format, with
    // no comparison of their bit depths.
    const FormatInfo* target = formatInfo(targetFormat);
    const FormatInfo* depth = formatInfo(depthFormat);
    if (!isDisplayFormat(displayFormat) || target == nullptr || !target->renderTarget || depth == nullptr ||
        !depth->depth)
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT Direct3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    if (!validAdapter(adapter, type) || caps == nullptr) return D3DERR_INVALIDCALL;
    fillCaps(*caps);
    return D3D_OK;
}

HRESULT Direct3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD, D3DPRESENT_PARAMETERS* params,
                                IDirect3DDevice9** device) {
    if (!validAdapter(adapter, type) || params == nullptr || device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    // The window named in the parameters wins; the focus window is used only when that one is
    // null. Whichever is chosen must already carry an SDL window.
    HWND window = params->hDeviceWindow != nullptr ? params->hDeviceWindow : focusWindow;
    if (window == nullptr || window->sdlWindow == nullptr) return D3DERR_INVALIDCALL;
    Device* made = nullptr;
    const HRESULT result = Device::create(this, window, params, &made);
    // The caller's pointer was cleared above and is set only on success, so after a failed create
    // it stays null, while the error code is passed on unchanged.
    if (SUCCEEDED(result)) *device = made;
    return result;
}

}  // namespace platform::d3d9

// A version mismatch is reported by null alone, so callers must test the result. Each successful
// call returns a new, separate object.
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return new platform::d3d9::Direct3D9();
}
