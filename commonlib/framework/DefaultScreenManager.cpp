/*
 * Runs a stack of screens: the top screen's scenes get the updates, drawing and widget input,
 * while one remembered listener gets the keys and the mouse events passed on to it. Removing a
 * scene only queues it through retire; deleteRetired deletes it once no counted scene call is
 * running. The walks over the top screen expect the stack to change under them, so they look the
 * screen up again at each step. Between operations a screen in the stack holds at least one scene,
 * which the code relies on wherever it takes the last one.
 */
#include "commonlib/framework/DefaultScreenManager.h"

#include <algorithm>

namespace QZCommonLib {

// ---------------------------------------------------------------- guards

DefaultScreenManager::SceneCall::SceneCall(DefaultScreenManager& layer) : layer_(layer) { ++layer_.sceneCalls_; }

DefaultScreenManager::SceneCall::~SceneCall() {
    if (--layer_.sceneCalls_ == 0) layer_.deleteRetired();
}

DefaultScreenManager::Lock::Lock(DefaultScreenManager& layer) : layer_(layer) {
    // Only this thread stores its own id, so a match proves that it already holds the lock, and
    // the test needs no lock of its own. Waiting on the semaphore again would block the thread on
    // itself.
    if (layer_.lockOwner_.load() == std::this_thread::get_id()) {
        ++layer_.lockDepth_;
        return;
    }
    sharedSemaphoreWait(layer_.lock_.get(), INFINITE);
    layer_.lockOwner_.store(std::this_thread::get_id());
    layer_.lockDepth_ = 1;
}

DefaultScreenManager::Lock::~Lock() {
    if (--layer_.lockDepth_ > 0) return;
    // The owner is cleared before the release; afterwards another thread may already have stored
    // its id, which this store would wipe out.
    layer_.lockOwner_.store(std::thread::id());
    sharedSemaphoreRelease(layer_.lock_.get(), 1, nullptr);
}

// ---------------------------------------------------------------- life

DefaultScreenManager::DefaultScreenManager(IDirect3DDevice9* device)
    : device_(device), lock_(sharedSemaphoreCreate(1, 1, nullptr)) {
    if (device_ != nullptr) D3DXCreateSprite(device_, &sprite_);
}

DefaultScreenManager::~DefaultScreenManager() {
    deleteAll();
    releaseSprite();
}

// Clearing the pointer makes a second call do nothing, such as the destructor's after an earlier
// release, and makes draw skip the widgets.
void DefaultScreenManager::releaseSprite() {
    if (sprite_ != nullptr) sprite_->Release();
    sprite_ = nullptr;
}

void DefaultScreenManager::onLostDevice() {
    if (sprite_ != nullptr) sprite_->OnLostDevice();
}

void DefaultScreenManager::onResetDevice() {
    if (sprite_ != nullptr) sprite_->OnResetDevice();
}

IFrameEventListener* DefaultScreenManager::listenerOf(AbstractScene* scene) {
    return dynamic_cast<IFrameEventListener*>(scene);
}

void DefaultScreenManager::retire(AbstractScene* scene) {
    if (listener_ != nullptr && listener_ == listenerOf(scene)) listener_ = nullptr;
    retired_.push_back(scene);
}

void DefaultScreenManager::retireScreen(std::list<Screen>::iterator screen) {
    // Later scenes may refer to earlier ones (a logo observed by its window).
    for (auto it = screen->scenes.rbegin(); it != screen->scenes.rend(); ++it) retire(*it);
    screens_.erase(screen);
}

void DefaultScreenManager::deleteRetired() {
    // A destructor may retire further scenes; they are deleted in this pass.
    Lock lock(*this);
    while (!retired_.empty()) {
        AbstractScene* scene = retired_.front();
        // Off the queue before the delete: the destructor may append to the queue or start this
        // loop again, which would otherwise delete the same scene twice.
        retired_.erase(retired_.begin());
        delete scene;
    }
}

void DefaultScreenManager::settle() {
    if (sceneCalls_ == 0) deleteRetired();
}

void DefaultScreenManager::pushScreen(AbstractScene* scene) {
    screens_.push_front(Screen{nextSerial_++, {scene}});
}

// Only the last scene counts: if it has no listener face, the layer has no listener, even when an
// earlier scene of the screen has one.
void DefaultScreenManager::listenToLastOfTop() {
    listener_ = screens_.empty() ? nullptr : listenerOf(screens_.front().scenes.back());
}

template <class F>
void DefaultScreenManager::forTopScenes(F f) {
    if (screens_.empty()) return;
    // If f pops this screen and pushes another, front() is valid again but its serial differs, and
    // the walk ends.
    const unsigned serial = screens_.front().serial;
    for (size_t i = 0; !screens_.empty() && screens_.front().serial == serial && i < screens_.front().scenes.size();
         ++i) {
        AbstractScene* scene = screens_.front().scenes[i];
        SceneCall call(*this);
        if (!f(scene)) return;
    }
}

template <class F>
void DefaultScreenManager::forTopScenesFromLast(F f) {
    if (screens_.empty()) return;
    const unsigned serial = screens_.front().serial;
    size_t i = screens_.front().scenes.size();
    while (i > 0) {
        if (screens_.empty() || screens_.front().serial != serial) return;
        const std::vector<AbstractScene*>& scenes = screens_.front().scenes;
        // Scenes may have gone during the last call: with i at 4 and two scenes left, i drops to 2
        // and the walk goes on at index 1.
        i = std::min(i, scenes.size());
        if (i == 0) return;
        --i;
        AbstractScene* scene = scenes[i];
        SceneCall call(*this);
        if (!f(scene)) return;
    }
}

// ---------------------------------------------------------------- stack

AbstractScene* DefaultScreenManager::pushScene(AbstractScene* scene) {
    // The scene is not in the stack while enter runs, so a screen pushed from there ends up below
    // it; entered runs once it has its place.
    callScene([&] { scene->enter(); });
    forTopScenes([](AbstractScene* s) {
        s->suspend();
        return true;
    });
    pushScreen(scene);
    // A scene without a listener face leaves the previous listener in place, whereas replaceScene
    // then sets it to null.
    if (IFrameEventListener* listener = listenerOf(scene)) listener_ = listener;
    callScene([&] { scene->entered(); });
    return scene;
}

AbstractScene* DefaultScreenManager::replaceScene(AbstractScene* scene) {
    callScene([&] { scene->enter(); });
    if (!screens_.empty()) {
        Lock lock(*this);
        // The screens below are not resumed, unlike in popScreen, because the new screen covers
        // them at once.
        retireScreen(screens_.begin());
        settle();
    }
    pushScreen(scene);
    listener_ = listenerOf(scene);
    callScene([&] { scene->entered(); });
    return scene;
}

AbstractScene* DefaultScreenManager::addScene(AbstractScene* scene, int position) {
    if (screens_.empty()) return pushScene(scene);
    callScene([&] { scene->enter(); });
    if (screens_.empty()) {  // enter may have emptied the layer
        pushScreen(scene);
    } else {
        screens_.front().scenes.back()->suspend();
        std::vector<AbstractScene*>& scenes = screens_.front().scenes;
        // position counts back from the end: among three scenes, 0 or less appends, 1 inserts
        // before the third, and 3 or more puts the scene first.
        const size_t back = std::min(static_cast<size_t>(std::max(position, 0)), scenes.size());
        scenes.insert(scenes.end() - static_cast<std::ptrdiff_t>(back), scene);
    }
    if (IFrameEventListener* listener = listenerOf(scene)) listener_ = listener;
    callScene([&] { scene->entered(); });
    return scene;
}

void DefaultScreenManager::popScreen() {
    if (screens_.empty()) return;
    {
        Lock lock(*this);
        retireScreen(screens_.begin());
        settle();
    }
    forTopScenes([](AbstractScene* s) {
        s->resume();
        return true;
    });
    listenToLastOfTop();
}

// Each screen uncovered on the way is resumed before it is popped in its turn.
void DefaultScreenManager::popAll() {
    listener_ = nullptr;
    while (!screens_.empty()) popScreen();
}

// Resumes nobody, unlike popAll, and the stack is already empty when the scenes' destructors run.
void DefaultScreenManager::deleteAll() {
    listener_ = nullptr;
    while (!screens_.empty()) retireScreen(screens_.begin());
    settle();
}

// A flag, not a counter: several requests before one update remove a single screen.
void DefaultScreenManager::requestPop() { popRequested_ = true; }

AbstractScene* DefaultScreenManager::topScene() {
    return screens_.empty() ? nullptr : screens_.front().scenes.back();
}

void DefaultScreenManager::removeTopScene() {
    if (screens_.empty()) return;
    // A lone scene takes its screen with it, so no empty screen stays in the stack.
    if (screens_.front().scenes.size() < 2) {
        popScreen();
        return;
    }
    {
        Lock lock(*this);
        retire(screens_.front().scenes.back());
        screens_.front().scenes.pop_back();
        settle();
    }
    callScene([&] { screens_.front().scenes.back()->resume(); });
    listenToLastOfTop();
}

// ---------------------------------------------------------------- frame

void DefaultScreenManager::update(float dt) {
    if (screens_.empty()) return;
    // The pop takes the place of this tick; the uncovered scenes get their first update in the
    // next call.
    if (popRequested_) {
        popScreen();
        popRequested_ = false;
        return;
    }
    forTopScenes([dt](AbstractScene* s) {
        s->update(dt);
        return true;
    });
    bool removed = false;
    {
        Lock lock(*this);
        // Covered screens are swept too, although only the top one was updated. Finished scenes
        // are just queued here and settled after the loop, so no destructor changes the lists
        // while they are being walked.
        for (auto screen = screens_.begin(); screen != screens_.end();) {
            std::vector<AbstractScene*>& scenes = screen->scenes;
            for (size_t i = 0; i < scenes.size();) {
                if (scenes[i]->isFinished()) {
                    retire(scenes[i]);
                    // The next scene moves into slot i, so i advances only past a scene that
                    // stays.
                    scenes.erase(scenes.begin() + static_cast<std::ptrdiff_t>(i));
                    removed = true;
                } else {
                    ++i;
                }
            }
            screen = scenes.empty() ? screens_.erase(screen) : std::next(screen);
        }
        settle();
    }
    // The top screen's last scene is resumed whichever screen lost a scene.
    if (removed && !screens_.empty()) {
        callScene([&] { screens_.front().scenes.back()->resume(); });
        listenToLastOfTop();
    }
}

HRESULT DefaultScreenManager::draw() {
    if (screens_.empty()) return 0;
    const HRESULT begun = device_->BeginScene();
    // EndScene must pair with a successful BeginScene, so a failure returns before any scene
    // draws.
    if (FAILED(begun)) return begun;
    forTopScenes([this](AbstractScene* s) {
        s->draw();
        if (sprite_ != nullptr) s->drawComponents(sprite_);
        return true;
    });
    return device_->EndScene();
}

// ---------------------------------------------------------------- input

bool DefaultScreenManager::offerToWidgets(const QZMouseEvent* event, WidgetDispatch dispatch) {
    bool taken = false;
    forTopScenesFromLast([&](AbstractScene* s) {
        bool handled = false;
        // Both results stop the walk, but only taken is reported: a press that a widget handles
        // without taking still reaches the listener.
        taken = (s->*dispatch)(event, &handled);
        return !taken && !handled;
    });
    return taken;
}

bool DefaultScreenManager::mousePressed(const QZMouseEvent* event) {
    const bool taken = offerToWidgets(event, &AbstractQZComponentLayer::dispatchMousePressed);
    // Locals end in reverse order, so the scene call finishes, deleting retired scenes, while the
    // lock is still held. The listener is read only now because a widget's handler may have
    // changed it.
    Lock lock(*this);
    SceneCall call(*this);
    if (!taken && listener_ != nullptr) listener_->mousePressed(event);
    return taken;
}

bool DefaultScreenManager::mouseReleased(const QZMouseEvent* event) {
    const bool taken = offerToWidgets(event, &AbstractQZComponentLayer::dispatchMouseReleased);
    Lock lock(*this);
    SceneCall call(*this);
    if (!taken && listener_ != nullptr) listener_->mouseReleased(event);
    return taken;
}

bool DefaultScreenManager::mouseMoved(const QZMouseEvent* event, bool buttonHeld) {
    const bool taken = offerToWidgets(event, &AbstractQZComponentLayer::dispatchMouseMoved);
    Lock lock(*this);
    SceneCall call(*this);
    // The listener hears of moves even when a widget took them. It is tested again after the drag,
    // whose handler may have removed it.
    if (buttonHeld && listener_ != nullptr) listener_->mouseDragged(event);
    if (listener_ != nullptr) listener_->mouseMoved(event);
    return taken;
}

// Keys go straight to the listener, without being offered to the widgets.
void DefaultScreenManager::keyPressed(const QZKeyEvent* event) {
    Lock lock(*this);
    SceneCall call(*this);
    if (listener_ != nullptr) listener_->keyPressed(event);
}

void DefaultScreenManager::keyReleased(const QZKeyEvent* event) {
    Lock lock(*this);
    SceneCall call(*this);
    if (listener_ != nullptr) listener_->keyReleased(event);
}

}  // namespace QZCommonLib
