// The framework's life, device set-up, frame step, run loop, layers and
// matrix stack. Window procedure and input routing: AbstractDX9Wrapper_input.cpp.
#include "commonlib/framework/AbstractDX9Wrapper.h"

#include "commonlib/3Denv/ShadowVolume.h"
#include "commonlib/sound/BackgroundMusic.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/sound/SoundEffect.h"

#include <cp932.h>
#include <d3dx9tex.h>
#include <dshow.h>
#include <dxerr.h>
#include <messagebox.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace QZCommonLib {

// The one live framework: set by create, cleared by that object's destructor, and the way
// getDevice finds the device.
AbstractDX9Wrapper* AbstractDX9Wrapper::instance_ = nullptr;

namespace {

// In order of preference; the first format the adapter accepts is taken.
constexpr D3DFORMAT kBackBufferCandidates[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};
// Also in order of preference: single-channel float formats first, then ordinary 8-bit colour as a
// fallback.
constexpr D3DFORMAT kFloatTargetCandidates[] = {D3DFMT_R32F, D3DFMT_R16F, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};
constexpr UINT kAdapter = 0;
constexpr D3DDEVTYPE kDeviceType = D3DDEVTYPE_HAL;

// Shows a box whose text is written in UTF-8 here.
void showBox(const char* utf8Text, const char* caption) {
    MessageBoxA(nullptr, platform::utf8ToCp932(utf8Text).c_str(), caption, MB_OK);
}

}  // namespace

// ---------------------------------------------------------------- life

AbstractDX9Wrapper::AbstractDX9Wrapper(const char* name, int iconId, int acceleratorId, int menuId,
                                       int toggleCommandId, int exitCommandId)
    : name_(name),
      iconId_(iconId),
      acceleratorId_(acceleratorId),
      menuId_(menuId),
      toggleCommandId_(toggleCommandId),
      exitCommandId_(exitCommandId),
      startTime_(timeGetTime()),
      lastFrameTime_(startTime_),
      music_(std::make_unique<BackgroundMusic>()) {
    std::srand(startTime_);
    composition_.reserve(1024);
    compositionAttributes_.reserve(1024);
    D3DXMatrixIdentity(&view_);
    D3DXMatrixIdentity(&projection_);
    D3DXMatrixIdentity(&viewProjection_);
    D3DXMatrixIdentity(&world_);
}

AbstractDX9Wrapper::~AbstractDX9Wrapper() {
    // DestroyWindow delivers its messages before it returns, so it comes first, while the layers,
    // the sounds and instance_ still exist for the window procedure.
    if (window_ != nullptr) DestroyWindow(window_);  // a framework dropped without running its loop
    // Reset one by one while the vector keeps its size: layer() then answers null for a layer that
    // is going or gone.
    for (std::unique_ptr<DefaultScreenManager>& layer : layers_) layer.reset();
    layers_.clear();
    if (menu_ != nullptr) DestroyMenu(menu_);
    soundEffect_.reset();
    music_.reset();
    // A window class can be unregistered only when no window of it is left, hence after
    // DestroyWindow.
    if (classRegistered_) UnregisterClassA(name_.c_str(), instanceHandle_);
    if (savedMode_.dmSize != 0) ChangeDisplaySettingsA(&savedMode_, 0);
    // A second framework that create turned away must not clear the registration of the first.
    if (instance_ == this) {
        instance_ = nullptr;
        ICameraHost::setCurrent(nullptr);
    }
}

IDirect3DDevice9* AbstractDX9Wrapper::getDevice() {
    // Throws before createDevice has made the device and again after releaseDevice, so callers get
    // a usable pointer or an exception, never null.
    if (instance_ == nullptr || instance_->device_ == nullptr) throw std::runtime_error("Wow!");
    return instance_->device_;
}

// Runs the stages in order and stops at the first result that is not 0. step names the current
// stage for the failure box; createDevice takes it by reference so that it can put a more exact
// text there. Returns 0 on success, -1 when a framework is already registered, else the failing
// stage's code.
int AbstractDX9Wrapper::create(HINSTANCE instance) {
    if (instance_ != nullptr) return -1;
    instance_ = this;
    ICameraHost::setCurrent(this);
    const char* step = "the window";
    HRESULT result = createMainWindow(instance);
    if (result == 0) {
        step = "the Direct3D device";
        result = createDevice(step);
    }
    if (result == 0) {
        step = "the Direct3D device's states";
        result = restoreDevice();
    }
    if (result == 0) return 0;
    // Without a window or a device every frame would fail: say so and let the
    // entry end instead of running a loop that nothing can close.
    reportCreationFailure(step, result);
    // instance_ stays set after a failure; the destructor clears it.
    if (window_ != nullptr) DestroyWindow(window_);
    return static_cast<int>(result);
}

void AbstractDX9Wrapper::reportCreationFailure(const char* step, HRESULT result) {
    char text[256];
    std::snprintf(text, sizeof(text), "Could not create %s: %s (0x%08X).\n%s", step, DXGetErrorStringA(result),
                  static_cast<unsigned>(result), DXGetErrorDescriptionA(result));
    MessageBoxA(nullptr, text, "Error", MB_OK);
}

// Only stores the choice. pickBackBufferFormats copies it into both parameter sets while the
// device is being created, so it has to be set before create to count.
void AbstractDX9Wrapper::setVSync(bool on) {
    presentInterval_ = on ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
}

void AbstractDX9Wrapper::setHardwareCursor(HardwareCursor* cursor) {
    // The cursor is not owned and must outlive its use here. One set before the device exists is
    // applied later by restoreDevice.
    if (cursor == cursor_) return;
    cursor_ = cursor;
    if (cursor_ != nullptr && device_ != nullptr) cursor_->apply();
}

void AbstractDX9Wrapper::endLoadingCursor() { SetCursor(nullptr); }

// ---------------------------------------------------------------- window

HRESULT AbstractDX9Wrapper::createMainWindow(HINSTANCE instance) {
    instanceHandle_ = instance;
    // dmSize doubles as a flag: 0 means that the desktop mode could not be read, and the places
    // that restore it then do nothing.
    savedMode_.dmSize = sizeof(savedMode_);
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &savedMode_)) {
        savedMode_.dmSize = 0;
        showBox("DisplayMode取得に失敗しました", "EnumDisplaySettings");
    }
    if (!windowed_) switchDisplayMode(true);

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowTrampoline;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconId_));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    windowClass.lpszMenuName = windowed_ && menuId_ != 0 ? MAKEINTRESOURCEA(menuId_) : nullptr;
    windowClass.lpszClassName = name_.c_str();
    // Win32 error codes are positive, so FAILED would take them for success; create compares with
    // 0 for that reason.
    if (RegisterClassExA(&windowClass) == 0) return static_cast<HRESULT>(GetLastError());
    classRegistered_ = true;

    const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    RECT rect{0, 0, clientWidth_, clientHeight_};
    // A popup window has no frame, so the rectangle grows only by the menu's height, and only when
    // there is a menu.
    AdjustWindowRect(&rect, style, menuId_ != 0 ? TRUE : FALSE);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    savedRect_ = RECT{0, 0, width, height};
    if (menuId_ != 0) menu_ = LoadMenuA(instance, MAKEINTRESOURCEA(menuId_));
    window_ = windowed_ ? CreateWindowExA(0, name_.c_str(), name_.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, width,
                                          height, nullptr, nullptr, instance, nullptr)
                        : CreateWindowExA(0, name_.c_str(), name_.c_str(), style, 0, 0, fullScreenWidth_,
                                          fullScreenHeight_, nullptr, nullptr, instance, nullptr);
    // GetLastError may be 0 even though the window is missing; E_FAIL keeps create from reading
    // that as success.
    if (window_ == nullptr) return static_cast<HRESULT>(GetLastError() != 0 ? GetLastError() : E_FAIL);
    // Made only now because it takes the window's handle.
    soundEffect_ = std::make_unique<SoundEffect>(window_);
    if (SetTimer(window_, 0, 3000, timerTrampoline) == 0) return E_FAIL;
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    return 0;
}

void AbstractDX9Wrapper::switchDisplayMode(bool fullScreen) {
    if (!fullScreen) {
        if (savedMode_.dmSize != 0) ChangeDisplaySettingsA(&savedMode_, 0);
        return;
    }
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i) {
        // Only a 1024 x 768 mode with 32 bits at the desktop's own refresh rate is tried. When the
        // list has none, the display stays as it is and no box appears.
        if (mode.dmBitsPerPel != 32 || mode.dmPelsWidth != 1024 || mode.dmPelsHeight != 768 ||
            mode.dmDisplayFrequency != savedMode_.dmDisplayFrequency)
            continue;
        if (ChangeDisplaySettingsA(&mode, 0) != DISP_CHANGE_SUCCESSFUL)
            showBox("1024*768 32Bit表示に対応していません", "ChangeDisplaySetting Error");
    }
}

// Changes the display mode, the window style, the menu and the window's place, in that order.
// Nothing in this method resets the device or replaces present_. The display mode goes first so
// that the 1024 x 768 window meets a screen of its size.
void AbstractDX9Wrapper::toggleFullScreen() {
    windowed_ = !windowed_;
    if (!windowed_) {
        switchDisplayMode(true);
        SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
        // Detaches the menu without destroying it, so the way back can attach menu_ again.
        SetMenu(window_, nullptr);
        SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 1024, 768, SWP_SHOWWINDOW);
    } else {
        switchDisplayMode(false);
        SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        if (menu_ != nullptr) SetMenu(window_, menu_);
        SetWindowPos(window_, HWND_NOTOPMOST, savedRect_.left, savedRect_.top, savedRect_.right - savedRect_.left,
                     savedRect_.bottom - savedRect_.top, SWP_SHOWWINDOW);
    }
}

// ---------------------------------------------------------------- device

HRESULT AbstractDX9Wrapper::createDevice(const char*& step) {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (d3d_ == nullptr) return E_FAIL;

    D3DCAPS9 caps{};
    const HRESULT capsResult = d3d_->GetDeviceCaps(kAdapter, kDeviceType, &caps);
    // Low means fewer than 65535 primitives a call, vertex shaders below 1.1 or pixel shaders
    // below 1.3. Capabilities that cannot be read count as low too.
    lowCapability_ = FAILED(capsResult) || caps.MaxPrimitiveCount < 0xFFFF ||
                     caps.VertexShaderVersion < 0xFFFE0101u || caps.PixelShaderVersion < 0xFFFF0103u;
    maxStreams_ = caps.MaxStreams;

    D3DDISPLAYMODE desktop{};
    HRESULT result = d3d_->GetAdapterDisplayMode(kAdapter, &desktop);
    if (FAILED(result)) return result;
    // The order matters: the depth, render target and multisample choices all read the back buffer
    // formats picked here, and the multisample choice also reads the depth settings.
    if (FAILED(result = pickBackBufferFormats(desktop))) return result;
    // With D3DFMT_UNKNOWN no depth buffer is requested, and restoreDevice then turns depth testing
    // off.
    if (depthStencilFormat_ != D3DFMT_UNKNOWN && FAILED(result = pickDepthStencil(desktop))) return result;
    if (FAILED(result = pickRenderTargetFormats(desktop))) return result;
    pointSize_ = (caps.FVFCaps & D3DFVFCAPS_PSIZE) != 0;
    pickMultiSample();
    if (FAILED(result = pickFullScreenMode())) return result;
    if (FAILED(result = d3d_->GetDeviceCaps(kAdapter, kDeviceType, &caps_))) return result;

    // Both sets are windowed for Direct3D: full screen is the popup window
    // covering the desktop.
    present_ = windowed_ ? windowedSet_ : fullScreenSet_;
    result = d3d_->CreateDevice(kAdapter, kDeviceType, window_,
                                D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &present_, &device_);
    // A device without hardware vertex processing gets a second try with the software kind.
    if (FAILED(result))
        result = d3d_->CreateDevice(kAdapter, kDeviceType, window_,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &present_,
                                    &device_);
    if (FAILED(result)) return result;

    // The windowed set asks for a back buffer of size 0, which Direct3D takes from the window's
    // client area and writes back into present_. The size is therefore read after CreateDevice.
    const D3DVIEWPORT9 viewport{0, 0, present_.BackBufferWidth, present_.BackBufferHeight, 0.0f, 1.0f};
    if (FAILED(result = device_->SetViewport(&viewport))) return result;
    // Layer 0, made here because a layer's constructor takes the device.
    addScreenLayer();
    if (FAILED(result = createWhiteTexture())) return result;
    if (FAILED(result = createSpriteAndFonts(step))) return result;
    // Reported and left off when it does not build: nothing needs it to run.
    createShadowVolumeEffect();
    return D3DXCreateMatrixStack(0, &matrixStack_);
}

// Starts both parameter sets afresh and gives each the first candidate format that works. The
// windowed one is tested against the desktop's format, the other with the same format for display
// and back buffer. Both must be found, even if only one is going to be used.
HRESULT AbstractDX9Wrapper::pickBackBufferFormats(const D3DDISPLAYMODE& desktop) {
    for (D3DPRESENT_PARAMETERS* set : {&windowedSet_, &fullScreenSet_}) {
        *set = D3DPRESENT_PARAMETERS{};
        set->BackBufferCount = 1;
        // Multisampling, which pickMultiSample may choose, is allowed only with this swap effect.
        set->SwapEffect = D3DSWAPEFFECT_DISCARD;
        set->hDeviceWindow = window_;
        set->Windowed = TRUE;
        set->PresentationInterval = presentInterval_;
    }
    windowedSet_.BackBufferFormat = D3DFMT_UNKNOWN;
    for (D3DFORMAT format : kBackBufferCandidates) {
        if (SUCCEEDED(d3d_->CheckDeviceType(kAdapter, kDeviceType, desktop.Format, format, TRUE))) {
            windowedSet_.BackBufferFormat = format;
            break;
        }
    }
    fullScreenSet_.BackBufferFormat = D3DFMT_UNKNOWN;
    for (D3DFORMAT format : kBackBufferCandidates) {
        if (SUCCEEDED(d3d_->CheckDeviceType(kAdapter, kDeviceType, format, format, FALSE))) {
            fullScreenSet_.BackBufferFormat = format;
            break;
        }
    }
    if (windowedSet_.BackBufferFormat == D3DFMT_UNKNOWN || fullScreenSet_.BackBufferFormat == D3DFMT_UNKNOWN)
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

// The configured format has to work with both sets. They are written only after all checks have
// passed, so a failure leaves both without a depth buffer.
HRESULT AbstractDX9Wrapper::pickDepthStencil(const D3DDISPLAYMODE& desktop) {
    const std::pair<D3DFORMAT, D3DFORMAT> checks[] = {
        {desktop.Format, windowedSet_.BackBufferFormat},
        {fullScreenSet_.BackBufferFormat, fullScreenSet_.BackBufferFormat}};
    for (const auto& [adapterFormat, targetFormat] : checks) {
        HRESULT result = d3d_->CheckDeviceFormat(kAdapter, kDeviceType, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                                 D3DRTYPE_SURFACE, depthStencilFormat_);
        if (FAILED(result)) return result;
        result = d3d_->CheckDepthStencilMatch(kAdapter, kDeviceType, adapterFormat, targetFormat, depthStencilFormat_);
        if (FAILED(result)) return result;
    }
    for (D3DPRESENT_PARAMETERS* set : {&windowedSet_, &fullScreenSet_}) {
        set->EnableAutoDepthStencil = TRUE;
        set->AutoDepthStencilFormat = depthStencilFormat_;
    }
    return D3D_OK;
}

HRESULT AbstractDX9Wrapper::pickRenderTargetFormats(const D3DDISPLAYMODE& desktop) {
    // A format counts as usable when it can be a render target texture and can be paired with a
    // D24S8 depth buffer, whatever depthStencilFormat_ says.
    auto usable = [this](D3DFORMAT adapterFormat, D3DFORMAT format) {
        HRESULT result = d3d_->CheckDeviceFormat(kAdapter, kDeviceType, adapterFormat, D3DUSAGE_RENDERTARGET,
                                                 D3DRTYPE_TEXTURE, format);
        if (SUCCEEDED(result))
            result = d3d_->CheckDepthStencilMatch(kAdapter, kDeviceType, adapterFormat, format, D3DFMT_D24S8);
        return result;
    };
    HRESULT result = usable(desktop.Format, D3DFMT_A8R8G8B8);
    if (FAILED(result)) return result;
    windowedTargetFormat_ = D3DFMT_A8R8G8B8;
    result = usable(fullScreenSet_.BackBufferFormat, D3DFMT_A8R8G8B8);
    if (FAILED(result)) return result;
    fullScreenTargetFormat_ = D3DFMT_A8R8G8B8;
    // Unlike the 8-bit target above, this one is optional: when no candidate works in both modes
    // it stays D3DFMT_UNKNOWN and the method still succeeds.
    floatTargetFormat_ = D3DFMT_UNKNOWN;
    for (D3DFORMAT format : kFloatTargetCandidates) {
        if (SUCCEEDED(usable(desktop.Format, format)) && SUCCEEDED(usable(fullScreenSet_.BackBufferFormat, format))) {
            floatTargetFormat_ = format;
            break;
        }
    }
    return D3D_OK;
}

void AbstractDX9Wrapper::pickMultiSample() {
    for (D3DPRESENT_PARAMETERS* set : {&windowedSet_, &fullScreenSet_}) {
        const BOOL windowed = set == &windowedSet_ ? TRUE : FALSE;
        // Tries multisampling first, then none. Colour and depth buffers must share one sample
        // type, so a type that the depth format refuses is passed over. If neither passes, the set
        // keeps the zero it was initialised with, which is D3DMULTISAMPLE_NONE.
        for (D3DMULTISAMPLE_TYPE type : {D3DMULTISAMPLE_NONMASKABLE, D3DMULTISAMPLE_NONE}) {
            if (FAILED(d3d_->CheckDeviceMultiSampleType(kAdapter, kDeviceType, set->BackBufferFormat, windowed, type,
                                                        nullptr)))
                continue;
            if (set->EnableAutoDepthStencil &&
                FAILED(d3d_->CheckDeviceMultiSampleType(kAdapter, kDeviceType, set->AutoDepthStencilFormat, windowed,
                                                        type, nullptr)))
                continue;
            set->MultiSampleType = type;
            set->MultiSampleQuality = 0;
            break;
        }
    }
}

HRESULT AbstractDX9Wrapper::pickFullScreenMode() {
    const D3DFORMAT format = fullScreenSet_.BackBufferFormat;
    const UINT count = d3d_->GetAdapterModeCount(kAdapter, format);
    long bestDistance = 1000000;
    D3DDISPLAYMODE best{};
    bool found = false;
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (FAILED(d3d_->EnumAdapterModes(kAdapter, format, i, &mode))) continue;
        // The sum of both differences from 1024 x 768: 1280 x 720 scores 256 + 48 = 304 and loses
        // to 1024 x 600 with 168. Among equals the first listed stays.
        const long distance = std::labs(1024L - static_cast<long>(mode.Width)) +
                              std::labs(768L - static_cast<long>(mode.Height));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = mode;
            found = true;
        }
    }
    if (!found || best.Format == D3DFMT_UNKNOWN) return E_FAIL;
    fullScreenSet_.BackBufferWidth = best.Width;
    fullScreenSet_.BackBufferHeight = best.Height;
    return D3D_OK;
}

// One opaque white texel, so modulating by it leaves a colour unchanged. It lives in the managed
// pool and survives a reset, which is why restoreDevice does not make it again.
HRESULT AbstractDX9Wrapper::createWhiteTexture() {
    HRESULT result = device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &whiteTexture_, nullptr);
    if (FAILED(result)) return result;
    D3DLOCKED_RECT locked;
    if (FAILED(result = whiteTexture_->LockRect(0, &locked, nullptr, 0))) return result;
    *static_cast<D3DCOLOR*>(locked.pBits) = 0xFFFFFFFF;
    return whiteTexture_->UnlockRect(0);
}

HRESULT AbstractDX9Wrapper::createSpriteAndFonts(const char*& step) {
    HRESULT result = D3DXCreateSprite(device_, &sprite_);
    if (FAILED(result)) return result;
    childPainter_ = std::make_unique<platform::d3dx::ChildWindowPainter>(device_);
    // Each font is half as wide as it is high: 6, 8 and 12.
    constexpr INT heights[3] = {12, 16, 24};
    for (int i = 0; i < 3; ++i) {
        result = D3DXCreateFontA(device_, heights[i], static_cast<UINT>(heights[i] / 2), FW_NORMAL, 0, FALSE,
                                 SHIFTJIS_CHARSET, 0, 0, 0, "MS Gothic", &fonts_[i]);
        // Fails when no installed font has the face in Japanese (Shift-JIS).
        if (FAILED(result)) {
            step = "the font \"MS Gothic\" in the language ja (Japanese): no installed font matches them";
            return result;
        }
    }
    return D3D_OK;
}

// Sets what a reset wipes out, and so runs after creation as well as after every successful Reset.
// It is the counterpart of loseDevice: the sprite and fonts come back first, then the registered
// clients, then the cursor.
HRESULT AbstractDX9Wrapper::restoreDevice() {
    HRESULT result = device_->SetRenderState(D3DRS_ZENABLE, present_.EnableAutoDepthStencil ? TRUE : FALSE);
    if (FAILED(result)) return result;
    result = device_->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS,
                                     present_.MultiSampleType != D3DMULTISAMPLE_NONE ? TRUE : FALSE);
    if (FAILED(result)) return result;
    if (sprite_ != nullptr) sprite_->OnResetDevice();
    for (ID3DXFont* font : fonts_)
        if (font != nullptr) font->OnResetDevice();
    IUnManagedDeviceClient::resetAll();
    if (cursor_ != nullptr) cursor_->apply();
    return D3D_OK;
}

// Has to run before every Reset, which fails as long as a resource of the default pool is still
// held. The sprite, the fonts and the registered clients give theirs up here.
void AbstractDX9Wrapper::loseDevice() {
    if (sprite_ != nullptr) sprite_->OnLostDevice();
    for (ID3DXFont* font : fonts_)
        if (font != nullptr) font->OnLostDevice();
    IUnManagedDeviceClient::lostAll();
}

HRESULT AbstractDX9Wrapper::resetDevice() {
    loseDevice();
    HRESULT result = device_->Reset(&present_);
    // Still lost is no error: lost_ makes frame try again later. Any other failure, here or in the
    // steps below, closes the window.
    if (result == D3DERR_DEVICELOST) {
        lost_ = true;
        return result;
    }
    if (SUCCEEDED(result)) result = restoreDevice();
    if (SUCCEEDED(result)) {
        const D3DVIEWPORT9 viewport{0, 0, present_.BackBufferWidth, present_.BackBufferHeight, 0.0f, 1.0f};
        result = device_->SetViewport(&viewport);
    }
    if (FAILED(result)) DestroyWindow(window_);
    return result;
}

// Releases what was made from the device before the device itself. The layers only give up their
// sprites and live on until the destructor. Pointers are set to null as they go, so a repeated
// call skips them, frame returns false and getDevice throws.
void AbstractDX9Wrapper::releaseDevice() {
    releaseShadowVolumeEffect();
    for (const std::unique_ptr<DefaultScreenManager>& layer : layers_) layer->releaseSprite();
    for (ID3DXFont*& font : fonts_) {
        if (font != nullptr) font->Release();
        font = nullptr;
    }
    if (sprite_ != nullptr) sprite_->Release();
    sprite_ = nullptr;
    childPainter_.reset();
    if (whiteTexture_ != nullptr) whiteTexture_->Release();
    whiteTexture_ = nullptr;
    if (device_ != nullptr) device_->Release();
    device_ = nullptr;
    if (d3d_ != nullptr) d3d_->Release();
    d3d_ = nullptr;
    if (matrixStack_ != nullptr) matrixStack_->Release();
    matrixStack_ = nullptr;
}

HRESULT AbstractDX9Wrapper::saveScreenshot(const char* fileName) {
    D3DDISPLAYMODE desktop{};
    HRESULT result = d3d_ != nullptr ? d3d_->GetAdapterDisplayMode(kAdapter, &desktop) : D3DERR_INVALIDCALL;
    if (FAILED(result)) return result;
    IDirect3DSurface9* surface = nullptr;
    // GetFrontBufferData wants an A8R8G8B8 surface as large as the desktop, outside video memory,
    // even when the window is smaller.
    result = device_->CreateOffscreenPlainSurface(desktop.Width, desktop.Height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH,
                                                  &surface, nullptr);
    if (FAILED(result)) return result;
    result = device_->GetFrontBufferData(0, surface);
    if (SUCCEEDED(result)) {
        // The layer's front buffer holds the client area alone, at the
        // surface's top-left, where Windows would put the whole desktop.
        const RECT client{0, 0, static_cast<LONG>(present_.BackBufferWidth),
                          static_cast<LONG>(present_.BackBufferHeight)};
        // A null or empty name saves to save.bmp in the current directory.
        const char* name = fileName != nullptr && fileName[0] != '\0' ? fileName : "save.bmp";
        result = D3DXSaveSurfaceToFileA(name, D3DXIFF_BMP, surface, nullptr, &client);
    }
    surface->Release();
    return result;
}

// ---------------------------------------------------------------- frame and loop

bool AbstractDX9Wrapper::frame() {
    // Comes before every early return, so queued boxes also appear while the program is inactive
    // or the device is lost. The result of frame tells run whether to go on: false makes it
    // destroy the window.
    platform::showQueuedMessageBoxes();
    if (d3d_ == nullptr || device_ == nullptr) return false;
    if (!active_ && !alwaysRun_) return true;
    // Recovery after a loss. While the device cannot be reset yet, each call waits 100 ms and
    // reports success; once it can, resources are dropped, the device is reset and its states are
    // restored. Only an error other than "still lost" ends the program.
    if (lost_) {
        Sleep(100);
        HRESULT result = device_->TestCooperativeLevel();
        if (result == D3DERR_DEVICELOST) return true;
        if (result == D3DERR_DEVICENOTRESET) {
            loseDevice();
            result = device_->Reset(&present_);
            if (FAILED(result)) return result == D3DERR_DEVICELOST;
            if (FAILED(restoreDevice())) return false;
        } else if (FAILED(result)) {
            return false;
        }
        lost_ = false;
    }

    const DWORD now = timeGetTime();
    // The unsigned difference survives the wrap of timeGetTime: from 0xFFFFFFF0 to 16 it gives 32
    // ms, so 0.032. The early returns above leave lastFrameTime_ alone, so the first frame after a
    // pause gets the whole pause as its step.
    lastDt_ = static_cast<float>(static_cast<int32_t>(now - lastFrameTime_) * 0.001);
    lastFrameTime_ = now;
    onFrame(lastDt_);
    for (const std::unique_ptr<DefaultScreenManager>& layer : layers_) layer->update(lastDt_);

    // Clear fails altogether when asked for a depth or stencil buffer that does not exist, hence
    // the choice.
    const DWORD clearFlags =
        present_.EnableAutoDepthStencil ? D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL : D3DCLEAR_TARGET;
    device_->Clear(0, nullptr, clearFlags, clearColor_, 1.0f, 0);
    HRESULT result = D3D_OK;
    for (const std::unique_ptr<DefaultScreenManager>& layer : layers_) result = layer->draw();
    // After a failed layer draw no scene is begun, so EndScene fails the frame.
    if (SUCCEEDED(result) && SUCCEEDED(device_->BeginScene())) {
        drawComponents(sprite_);
        // Windows paints the child controls over the device's window; the
        // layer's edit controls are drawn over the back buffer instead.
        if (childPainter_ != nullptr) childPainter_->draw(window_);
    }
    result = device_->EndScene();
    if (SUCCEEDED(result)) result = device_->Present(nullptr, nullptr, nullptr, nullptr);
    Sleep(1);
    // A loss noticed here is normal, for example when another program takes the screen; the next
    // call starts the recovery.
    if (result == D3DERR_DEVICELOST) {
        lost_ = true;
        return true;
    }
    return SUCCEEDED(result);
}

// While a button is held, sends WM_USER once more than 0.4 s have passed, then after each further
// 0.1 s or so. The countdown is set anew rather than added to, so one long frame sends a single
// message. Letting go restores the first, longer wait.
void AbstractDX9Wrapper::advanceHeldButtonRepeat(float dt) {
    if (!buttonHeld_) {
        repeatCountdown_ = 0.4f;
        return;
    }
    repeatCountdown_ -= dt;
    if (repeatCountdown_ < 0) {
        repeatCountdown_ = 0.1f;
        SendMessageA(window_, WM_USER, 0, 0);
    }
}

WPARAM AbstractDX9Wrapper::run() {
    if (window_ == nullptr) return 1;
    HACCEL accelerators = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(acceleratorId_));
    repeatCountdown_ = 0.4f;
    MSG msg{};
    while (msg.message != WM_QUIT) {
        platform::pumpMediaGraphs();
        // An active program polls and draws when nothing is waiting. An inactive one blocks in
        // GetMessage and uses no processor time; the comma expression then yields TRUE, so that
        // the message is handled below.
        const BOOL got = alwaysRun_ || active_ ? PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)
                                               : (GetMessageA(&msg, nullptr, 0, 0), TRUE);
        if (got) {
            if (msg.message == WM_QUIT) break;
            // Without an accelerator table or a window the message goes straight to translation
            // and dispatch.
            if (accelerators == nullptr || window_ == nullptr ||
                TranslateAcceleratorA(window_, accelerators, &msg) == 0) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            // Empties the message queue before the next frame is drawn.
            continue;
        }
        // Destroying the window does not leave the loop; only WM_QUIT does, and its wParam becomes
        // the return value.
        if (!frame() && window_ != nullptr) DestroyWindow(window_);
        advanceHeldButtonRepeat(lastDt_);
    }
    return msg.wParam;
}

// ---------------------------------------------------------------- layers

int AbstractDX9Wrapper::addScreenLayer() {
    // Layers are only ever appended, so an index once returned keeps naming the same layer.
    layers_.push_back(std::make_unique<DefaultScreenManager>(device_));
    return static_cast<int>(layers_.size()) - 1;
}

IScreenManager* AbstractDX9Wrapper::layer(int index) const {
    // The layer calls below all go through this check: for an index outside the list they do
    // nothing or return null. A scene passed with such an index is never touched, so it stays with
    // the caller.
    return index >= 0 && index < static_cast<int>(layers_.size()) ? layers_[static_cast<size_t>(index)].get()
                                                                  : nullptr;
}

AbstractScene* AbstractDX9Wrapper::layerReplaceScene(int index, AbstractScene* scene) {
    IScreenManager* target = layer(index);
    return target != nullptr ? target->replaceScene(scene) : nullptr;
}

AbstractScene* AbstractDX9Wrapper::layerPushScene(int index, AbstractScene* scene) {
    IScreenManager* target = layer(index);
    return target != nullptr ? target->pushScene(scene) : nullptr;
}

void AbstractDX9Wrapper::layerPopScreen(int index) {
    if (IScreenManager* target = layer(index)) target->popScreen();
}

AbstractScene* AbstractDX9Wrapper::layerTopScene(int index) {
    IScreenManager* target = layer(index);
    return target != nullptr ? target->topScene() : nullptr;
}

void AbstractDX9Wrapper::layerPopAll(int index) {
    if (IScreenManager* target = layer(index)) target->popAll();
}

void AbstractDX9Wrapper::layerDeleteAll(int index) {
    if (IScreenManager* target = layer(index)) target->deleteAll();
}

AbstractScene* AbstractDX9Wrapper::layerAddScene(int index, AbstractScene* scene, int position) {
    IScreenManager* target = layer(index);
    return target != nullptr ? target->addScene(scene, position) : nullptr;
}

void AbstractDX9Wrapper::layerRemoveTopScene(int index) {
    if (IScreenManager* target = layer(index)) target->removeTopScene();
}

void AbstractDX9Wrapper::layerRequestPop(int index) {
    if (IScreenManager* target = layer(index)) target->requestPop();
}

void AbstractDX9Wrapper::setModalLayer(int index) {
    // An unknown index keeps the present modal layer, so this cannot be used to clear it.
    if (IScreenManager* target = layer(index)) modalLayer_ = target;
}

bool AbstractDX9Wrapper::isLayerBlocked(const IScreenManager* target) const {
    // Without a modal layer nothing is blocked; with one, every other layer is.
    return modalLayer_ != nullptr && modalLayer_ != target;
}

// ---------------------------------------------------------------- matrices

void AbstractDX9Wrapper::pushMatrix() { matrixStack_->Push(); }
void AbstractDX9Wrapper::popMatrix() { matrixStack_->Pop(); }
void AbstractDX9Wrapper::loadIdentity() { matrixStack_->LoadIdentity(); }
// The Local calls multiply in front of the top matrix, so the call made last acts on the vertices
// first: translate followed by rotateAxis turns an object about its own origin and then moves it.
void AbstractDX9Wrapper::rotateAxis(const D3DXVECTOR3& axis, float angle) { matrixStack_->RotateAxisLocal(&axis, angle); }
void AbstractDX9Wrapper::translate(float x, float y, float z) { matrixStack_->TranslateLocal(x, y, z); }
void AbstractDX9Wrapper::translateBy(const D3DXVECTOR3& v) { matrixStack_->TranslateLocal(v.x, v.y, v.z); }
void AbstractDX9Wrapper::multMatrix(const D3DXMATRIX& m) { matrixStack_->MultMatrixLocal(&m); }
void AbstractDX9Wrapper::scale(float x, float y, float z) { matrixStack_->ScaleLocal(x, y, z); }
// Changes to the stack reach the device or the effect only through this call, so it belongs after
// the last change and before the draw.
void AbstractDX9Wrapper::applyWorldMatrix() { setWorldMatrix(*matrixStack_->GetTop()); }

void AbstractDX9Wrapper::setViewProjection(const D3DXMATRIX& view, const D3DXMATRIX& projection) {
    view_ = view;
    projection_ = projection;
    D3DXMatrixMultiply(&viewProjection_, &view_, &projection_);
    // The matrices above are kept in any case. With an effect hook in place the fixed-function
    // transforms are not set, and before the device exists there is nothing to set.
    if (effectHook_ != nullptr || device_ == nullptr) return;
    device_->SetTransform(D3DTS_VIEW, &view_);
    device_->SetTransform(D3DTS_PROJECTION, &projection_);
}

void AbstractDX9Wrapper::setWorldMatrix(const D3DXMATRIX& world) {
    // The hook replaces the device's transform rather than adding to it. Without a hook the device
    // must exist, as nothing here tests for it.
    if (effectHook_ != nullptr) effectHook_->setWorldMatrix(world);
    else device_->SetTransform(D3DTS_WORLD, &world);
    world_ = world;
}

// ---------------------------------------------------------------- hooks

void AbstractDX9Wrapper::onFrame(float) {}
// Keeps the music serviced; an override that does not call this version cuts the music off from
// the timer.
void AbstractDX9Wrapper::onTimer(HWND, UINT, UINT_PTR, DWORD) { music_->onTimer(); }
void AbstractDX9Wrapper::onCtlColor(HWND, WPARAM, LPARAM, LRESULT*) {}

}  // namespace QZCommonLib
