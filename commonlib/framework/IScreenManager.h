// A screen layer: a stack of screens, each an ordered list of scenes. Only
// the top screen is updated, drawn and given input; the last scene of the top
// screen is the active one. The layer owns every scene handed to it.
#pragma once

#include "commonlib/framework/AbstractScene.h"
#include "commonlib/gui/QZKeyEvent.h"
#include "commonlib/gui/QZMouseEvent.h"

#include <windows.h>

namespace QZCommonLib {

// The scene-stack operations.
class IVirtualScreenLayer {
public:
    virtual ~IVirtualScreenLayer() = default;

    // Deletes the top screen (if any) with its scenes, without hooks, and
    // puts a new screen holding only the scene on top.
    virtual AbstractScene* replaceScene(AbstractScene* scene) = 0;
    // Suspends the top screen's scenes and puts a new screen holding only
    // the scene on top.
    virtual AbstractScene* pushScene(AbstractScene* scene) = 0;
    // Deletes the top screen with its scenes and resumes the screen below.
    virtual void popScreen() = 0;
    // popScreen until the layer is empty (each screen is resumed in its turn).
    virtual void popAll() = 0;
    // Deletes every screen and scene without hooks.
    virtual void deleteAll() = 0;
    // The next update pops the top screen instead of updating.
    virtual void requestPop() = 0;
    // The last scene of the top screen, or null.
    virtual AbstractScene* topScene() = 0;
};

class IScreenManager : public IVirtualScreenLayer {
public:
    // Updates the top screen's scenes, then deletes the finished scenes of
    // every screen and resumes the new last scene when anything went.
    virtual void update(float dt) = 0;
    // Offered to the top screen's scenes' widgets from the last scene to the
    // first, then to the input listener unless a widget took it. True when a
    // widget took it.
    virtual bool mousePressed(const QZMouseEvent* event) = 0;
    virtual bool mouseReleased(const QZMouseEvent* event) = 0;
    // The listener always gets the move (after a drag when a button is held).
    virtual bool mouseMoved(const QZMouseEvent* event, bool buttonHeld) = 0;
    // Draws the top screen's scenes inside BeginScene and EndScene; 0 on an
    // empty layer, else the failed BeginScene's or EndScene's result.
    virtual HRESULT draw() = 0;
    // Adds a scene to the top screen, position places before the end of the
    // list (0 appends); suspends the last scene. On an empty layer the scene
    // is pushed as a new screen; a position past the start is clamped.
    virtual AbstractScene* addScene(AbstractScene* scene, int position) = 0;
    // Deletes the last scene of the top screen and resumes the one before; a
    // screen left without scenes is popped.
    virtual void removeTopScene() = 0;
    virtual void keyReleased(const QZKeyEvent* event) = 0;
    virtual void keyPressed(const QZKeyEvent* event) = 0;
};

}  // namespace QZCommonLib
