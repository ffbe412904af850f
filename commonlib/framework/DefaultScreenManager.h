// The screen layer of the framework: a stack of screens (front = top), each
// an owned list of owned scenes, with an input listener (the listener face of
// one of its scenes) and a lock.
//
// The lock is held while scenes are deleted and around every call into the
// input listener, so a listener never runs while its layer deletes a scene,
// whichever thread calls the layer. The thread that holds it may take it
// again: a scene may pop, push, add or remove scenes from inside its own
// update, draw or input handler. Scenes taken out of the layer from inside
// such a call are deleted when the call returns, so a scene is never deleted
// while one of its own methods runs.
#pragma once

#include "commonlib/framework/IFrameEventListener.h"
#include "commonlib/framework/IScreenManager.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/base/SharedSemaphore.h"

#include <d3d9.h>
#include <d3dx9core.h>

#include <atomic>
#include <list>
#include <thread>
#include <vector>

namespace QZCommonLib {

class DefaultScreenManager : public IScreenManager, public IUnManagedDeviceClient {
public:
    // The layer draws on the framework's device, which must outlive it, and
    // draws its scenes' widgets with a sprite of its own (none without a
    // device).
    explicit DefaultScreenManager(IDirect3DDevice9* device);
    // Deletes every screen and scene, as deleteAll, then the sprite.
    ~DefaultScreenManager() override;
    DefaultScreenManager(const DefaultScreenManager&) = delete;
    DefaultScreenManager& operator=(const DefaultScreenManager&) = delete;

    AbstractScene* replaceScene(AbstractScene* scene) override;
    AbstractScene* pushScene(AbstractScene* scene) override;
    void popScreen() override;
    void popAll() override;
    void deleteAll() override;
    void requestPop() override;
    AbstractScene* topScene() override;

    void update(float dt) override;
    bool mousePressed(const QZMouseEvent* event) override;
    bool mouseReleased(const QZMouseEvent* event) override;
    bool mouseMoved(const QZMouseEvent* event, bool buttonHeld) override;
    HRESULT draw() override;
    AbstractScene* addScene(AbstractScene* scene, int position) override;
    void removeTopScene() override;
    void keyReleased(const QZKeyEvent* event) override;
    void keyPressed(const QZKeyEvent* event) override;

    void onLostDevice() override;
    void onResetDevice() override;
    // Gives the sprite (and its hold on the device) back when the device goes.
    void releaseSprite();

    // The scene whose listener face gets the layer's input, or null.
    IFrameEventListener* inputListener() const { return listener_; }

private:
    struct Screen {
        unsigned serial;  // tells a screen apart from one made later in its place
        std::vector<AbstractScene*> scenes;
    };

    // Held across every call into a scene: scenes retired meanwhile are
    // deleted when the outermost such call returns.
    class SceneCall {
    public:
        explicit SceneCall(DefaultScreenManager& layer);
        ~SceneCall();
        SceneCall(const SceneCall&) = delete;
        SceneCall& operator=(const SceneCall&) = delete;

    private:
        DefaultScreenManager& layer_;
    };

    // The layer lock, re-enterable by the thread that holds it.
    class Lock {
    public:
        explicit Lock(DefaultScreenManager& layer);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        DefaultScreenManager& layer_;
    };

    using WidgetDispatch = bool (AbstractQZComponentLayer::*)(const QZMouseEvent*, bool*);

    static IFrameEventListener* listenerOf(AbstractScene* scene);
    // Offers the event to the widgets of the top screen's scenes from the
    // last, stopping at the first scene whose widgets took it or lay under
    // the cursor; true when taken.
    bool offerToWidgets(const QZMouseEvent* event, WidgetDispatch dispatch);
    void pushScreen(AbstractScene* scene);
    // Takes the scene out of the input listener's place and queues it for
    // deletion.
    void retire(AbstractScene* scene);
    // Retires a screen's scenes, last first, and removes the screen.
    void retireScreen(std::list<Screen>::iterator screen);
    void deleteRetired();
    // Deletes the retired scenes now unless a scene's call is running (then
    // they go when it returns).
    void settle();
    template <class F> void callScene(F f) {
        SceneCall call(*this);
        f();
    }
    void listenToLastOfTop();
    // Calls f(scene) for each scene of the top screen from the first (or the
    // last) while that screen stays the top, re-reading the list each step.
    template <class F> void forTopScenes(F f);
    template <class F> void forTopScenesFromLast(F f);

    IDirect3DDevice9* device_;
    ID3DXSprite* sprite_ = nullptr;
    SemaphoreHolder lock_;
    std::atomic<std::thread::id> lockOwner_{};
    int lockDepth_ = 0;  // touched only by the owner
    std::list<Screen> screens_;
    unsigned nextSerial_ = 0;
    IFrameEventListener* listener_ = nullptr;
    bool popRequested_ = false;
    int sceneCalls_ = 0;
    std::vector<AbstractScene*> retired_;
};

}  // namespace QZCommonLib
