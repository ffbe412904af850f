// The framework: the one popup window, the Direct3D 9 device, the run loop,
// the screen layers and the routing of keys, characters, mouse and IME text.
// Exactly one exists per process (the application object derives from it);
// window, loop, input, update and draw all run on the main thread.
//
// Frame step: queued message boxes of other threads; device-lost handling; dt
// from timeGetTime; onFrame; update of every layer in index order; clear;
// draw of every layer; the framework's own components; present; Sleep(1).
// Every turn of the run loop also feeds the music decoder.
//
// Input: the framework's own components first, then the layers from the last
// to the first (a modal layer blocks every other), and within a layer the
// widgets of its top screen and then its input listener.
#pragma once

#include "commonlib/3Denv/IEffectHook.h"
#include "commonlib/gui/AbstractQZComponentLayer.h"
#include "commonlib/framework/AbstractScene.h"
#include "commonlib/framework/DefaultScreenManager.h"
#include "commonlib/framework/HardwareCursor.h"
#include "commonlib/framework/ICameraHost.h"
#include "commonlib/framework/IScreenManager.h"

#include <d3d9.h>
#include <d3dx9core.h>
#include <d3dx9math.h>
#include <child_window_painter.h>
#include <windows.h>
#include <win32_display.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

class BackgroundMusic;
class SoundEffect;

class AbstractDX9Wrapper : public AbstractQZComponentLayer, public ICameraHost {
public:
    // Sets the fields and seeds rand with the start time; no window or device.
    AbstractDX9Wrapper(const char* name, int iconId, int acceleratorId, int menuId, int toggleCommandId,
                       int exitCommandId);
    // Deletes the layers in index order, unregisters the window class and
    // sets the saved display mode again. The device went with the window.
    ~AbstractDX9Wrapper() override;
    AbstractDX9Wrapper(const AbstractDX9Wrapper&) = delete;
    AbstractDX9Wrapper& operator=(const AbstractDX9Wrapper&) = delete;

    // The process-wide framework, or null.
    static AbstractDX9Wrapper* instance() { return instance_; }
    // The framework's device; throws std::runtime_error "Wow!" without one.
    static IDirect3DDevice9* getDevice();

    // ---------------------------------------------------------------- life

    // -1 when a framework already exists. Else publishes this one, makes the
    // window, the device and layer 0 and restores the device. 0 on success;
    // on any failure the window is destroyed, a box reports it and the
    // failing code (non-zero) is returned, so the entry can end at once.
    int create(HINSTANCE instance);
    // Polls messages and runs a frame whenever none waits, until WM_QUIT;
    // returns its wParam. Returns 1 at once when there is no window.
    WPARAM run();
    // One frame; false makes the run loop destroy the window.
    bool frame();
    // While a button is held, counts the frame's dt down from 0.4 s and
    // sends WM_USER (a held-button repeat) each time it runs out, then every
    // 0.1 s, at most once a call. The run loop calls it after each frame.
    void advanceHeldButtonRepeat(float dt);

    // Takes effect at device creation: one vertical blank, or immediate.
    void setVSync(bool on);
    // Before create: a window, or (false) full screen.
    void setWindowed(bool windowed) { windowed_ = windowed; }
    void setClearColor(D3DCOLOR color) { clearColor_ = color; }
    // Makes the cursor current (not owned; null for none) and applies it at
    // once when the device exists; the current one again does nothing.
    void setHardwareCursor(HardwareCursor* cursor);
    // Removes the Windows cursor; the device's cursor shows instead.
    void endLoadingCursor();
    // Copies the front buffer's client area to a BMP file ("save.bmp" in the
    // current directory when the name is empty or null).
    HRESULT saveScreenshot(const char* fileName);
    // Flips between a window and (desktop) full screen; the WM_SIZE that
    // follows resets the device.
    void toggleFullScreen();

    // ---------------------------------------------------------------- layers

    // Appends a layer made on the device; its index is returned.
    int addScreenLayer();
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // The layer of the index, or null out of range.
    IScreenManager* layer(int index) const;

    // The layer's operations; an index out of range does nothing and returns
    // null (or nothing).
    virtual AbstractScene* layerReplaceScene(int index, AbstractScene* scene);
    virtual AbstractScene* layerPushScene(int index, AbstractScene* scene);
    virtual void layerPopScreen(int index);
    virtual AbstractScene* layerTopScene(int index);
    virtual void layerPopAll(int index);
    virtual void layerDeleteAll(int index);
    virtual AbstractScene* layerAddScene(int index, AbstractScene* scene, int position);
    virtual void layerRemoveTopScene(int index);
    virtual void layerRequestPop(int index);

    // Only that layer gets mouse and key events (an index out of range
    // changes nothing); the framework's own components still come first.
    void setModalLayer(int index);
    void clearModalLayer() { modalLayer_ = nullptr; }
    bool isLayerBlocked(const IScreenManager* layer) const;

    // ---------------------------------------------------------------- matrices

    void pushMatrix();
    void popMatrix();
    void loadIdentity();
    void rotateAxis(const D3DXVECTOR3& axis, float angle);
    void translate(float x, float y, float z);
    void translateBy(const D3DXVECTOR3& v);
    void multMatrix(const D3DXMATRIX& m);
    void scale(float x, float y, float z);
    // setWorldMatrix with the top of the stack.
    void applyWorldMatrix();
    // To the installed effect hook, else the device's world transform; kept
    // as the current world matrix in both cases.
    void setWorldMatrix(const D3DXMATRIX& world);
    void setEffectHook(IEffectHook* hook) { effectHook_ = hook; }
    IEffectHook* getEffectHook() const { return effectHook_; }
    const D3DXMATRIX& getWorldMatrix() const { return world_; }
    // The top of the matrix stack: where the next draw will be placed.
    const D3DXMATRIX& getMatrixTop() const { return *matrixStack_->GetTop(); }

    // The camera's matrices: kept, and set on the device unless an effect
    // hook is installed.
    void setViewProjection(const D3DXMATRIX& view, const D3DXMATRIX& projection) override;
    const D3DXMATRIX& getViewMatrix() const { return view_; }
    const D3DXMATRIX& getProjectionMatrix() const { return projection_; }
    const D3DXMATRIX& getViewProjectionMatrix() const { return viewProjection_; }
    int getScreenWidth() const override { return static_cast<int>(present_.BackBufferWidth); }
    int getScreenHeight() const override { return static_cast<int>(present_.BackBufferHeight); }

    // ---------------------------------------------------------------- input

    // Bits: 0/1 left/right Shift, 2/3 Ctrl, 4/5 Alt, 6 Page Up, 7 Page Down,
    // 8 Up, 9 Down; the keys that are down now.
    DWORD getModifierMask() const;

    // ---------------------------------------------------------------- read access

    HWND getWindow() const { return window_; }
    HINSTANCE getInstanceHandle() const { return instanceHandle_; }
    const D3DPRESENT_PARAMETERS& getPresentParameters() const { return present_; }
    bool isWindowed() const { return windowed_; }
    bool isLowCapability() const { return lowCapability_; }
    const D3DCAPS9& getCaps() const { return caps_; }
    D3DFORMAT getFloatRenderTargetFormat() const { return floatTargetFormat_; }
    bool hasPointSize() const { return pointSize_; }
    DWORD getMaxStreams() const { return maxStreams_; }
    IDirect3DTexture9* getWhiteTexture() const { return whiteTexture_; }
    ID3DXSprite* getSprite() const { return sprite_; }
    // 0 small (12 pixels high), 1 medium (16), 2 large (24).
    ID3DXFont* getFont(int size) const { return fonts_[size]; }
    // The IME composition (cp932) and one attribute byte per byte of it.
    const std::string& getCompositionText() const { return composition_; }
    const std::string& getCompositionAttributes() const { return compositionAttributes_; }
    bool isComposing() const { return composing_; }
    // Set by the window procedure once the window closes; the card effect
    // lists then skip their visual refresh.
    bool isClosing() const { return closing_; }
    float getLastDt() const { return lastDt_; }
    // The music player, from construction on; the sound bank, from window
    // creation on (null before).
    BackgroundMusic* getBGMPlayer() const { return music_.get(); }
    SoundEffect* getSoundEffect() const { return soundEffect_.get(); }

protected:
    // Per frame, before the layers update; does nothing here.
    virtual void onFrame(float dt);
    virtual LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT editChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Every 3 seconds: lets the music player restart a looping piece that has ended.
    virtual void onTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    // Control colour of the edit child; the result slot starts at 0.
    virtual void onCtlColor(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    static LRESULT CALLBACK windowTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK editTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK timerTrampoline(HWND window, UINT message, UINT_PTR id, DWORD time);

    // Set-up, in the order create runs it.
    HRESULT createMainWindow(HINSTANCE instance);
    void switchDisplayMode(bool fullScreen);
    // step names what is being made, for the report of a failure.
    HRESULT createDevice(const char*& step);
    HRESULT pickBackBufferFormats(const D3DDISPLAYMODE& desktop);
    HRESULT pickDepthStencil(const D3DDISPLAYMODE& desktop);
    HRESULT pickRenderTargetFormats(const D3DDISPLAYMODE& desktop);
    void pickMultiSample();
    HRESULT pickFullScreenMode();
    HRESULT createWhiteTexture();
    HRESULT createSpriteAndFonts(const char*& step);
    HRESULT restoreDevice();
    void loseDevice();
    HRESULT resetDevice();
    void releaseDevice();
    void reportCreationFailure(const char* step, HRESULT result);

    // Input routing.
    void onKeyDown(WPARAM key);
    void onKeyUp(WPARAM key);
    void onMouseMove(LPARAM lParam);
    void onMouseWheel(WPARAM wParam, LPARAM lParam);
    void onButtonDown(HWND window, DWORD button, WPARAM wParam, LPARAM lParam);
    void onButtonUp(DWORD button, WPARAM wParam, LPARAM lParam);
    void onHeldButton();
    void onImeComposition(HWND window, LPARAM lParam);
    void passCharacter(WPARAM character);
    QZMouseEvent mouseEvent(DWORD kind, DWORD button, int x, int y) const;
    // Calls f on every layer from the last to the first that the modal
    // filter lets through, until f returns true.
    template <class F> bool forLayersFromLast(F f);

    static AbstractDX9Wrapper* instance_;

    // Window.
    HWND window_ = nullptr;
    HINSTANCE instanceHandle_ = nullptr;
    std::string name_;
    RECT savedRect_{};
    bool windowed_ = true;
    int clientWidth_ = 1024, clientHeight_ = 768;
    int fullScreenWidth_ = 1024, fullScreenHeight_ = 768;
    UINT presentInterval_ = D3DPRESENT_INTERVAL_IMMEDIATE;
    int iconId_, acceleratorId_, menuId_, toggleCommandId_, exitCommandId_;
    HMENU menu_ = nullptr;
    bool active_ = false;
    bool alwaysRun_ = true;
    int lastMouseX_ = 0, lastMouseY_ = 0;
    // Read by the logic thread's card effect lists.
    std::atomic<bool> closing_{false};
    bool windowDrag_ = false;
    bool lowCapability_ = false;
    DEVMODEA savedMode_{};
    bool classRegistered_ = false;

    // Device.
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS present_{}, windowedSet_{}, fullScreenSet_{};
    D3DFORMAT windowedTargetFormat_ = D3DFMT_UNKNOWN, fullScreenTargetFormat_ = D3DFMT_UNKNOWN;
    D3DFORMAT depthStencilFormat_ = D3DFMT_D24S8;
    D3DFORMAT floatTargetFormat_ = D3DFMT_UNKNOWN;
    bool pointSize_ = false;
    DWORD maxStreams_ = 0;
    bool lost_ = false;
    DWORD startTime_;
    IDirect3DTexture9* whiteTexture_ = nullptr;
    D3DCAPS9 caps_{};
    D3DCOLOR clearColor_ = 0x0080C0FF;
    ID3DXMatrixStack* matrixStack_ = nullptr;
    ID3DXSprite* sprite_ = nullptr;
    std::unique_ptr<platform::d3dx::ChildWindowPainter> childPainter_;
    HardwareCursor* cursor_ = nullptr;
    ID3DXFont* fonts_[3] = {};

    // Frame and input state.
    std::string screenshotName_ = "save.bmp";
    DWORD heldButtons_ = 0;
    DWORD heldButton_ = 0;
    bool buttonHeld_ = false;
    float repeatCountdown_ = 0.4f;
    DWORD lastFrameTime_;
    float lastDt_ = 0;
    WNDPROC editOwnProc_ = nullptr;
    HWND editChild_ = nullptr;
    HKL keyboardLayout_ = nullptr;
    bool composing_ = false;
    std::string composition_, compositionAttributes_;

    // Matrices.
    D3DXMATRIX view_, projection_, viewProjection_, world_;
    IEffectHook* effectHook_ = nullptr;

    std::vector<std::unique_ptr<DefaultScreenManager>> layers_;
    IScreenManager* modalLayer_ = nullptr;

    std::unique_ptr<BackgroundMusic> music_;
    std::unique_ptr<SoundEffect> soundEffect_;
};

}  // namespace QZCommonLib
