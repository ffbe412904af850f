// The face of a scene as its screen layer drives it. A scene is handed to a
// layer (enter, placed, entered), is updated and drawn once a frame while its
// screen is the top, is suspended while covered and resumed when uncovered,
// and is deleted by its layer: the layer owns its scenes. A scene that also
// derives from IFrameEventListener gets its layer's key and mouse events.
// The game's scene bases (IScene, NullScene, OrdinaryScene) build on it.
#pragma once

#include "commonlib/gui/AbstractQZComponentLayer.h"

#include <windows.h>

namespace QZCommonLib {

class AbstractScene : public AbstractQZComponentLayer {
public:
    // A finished scene is deleted by its layer's next update.
    virtual bool isFinished() = 0;
    virtual void setFinished(bool finished) = 0;
    // A new screen now covers this scene's screen, or a scene was added after it.
    virtual void suspend() = 0;
    // This scene's screen is the top again, or the scene is the last again.
    virtual void resume() = 0;
    virtual void update(float dt) = 0;
    // Inside the layer's BeginScene and EndScene.
    virtual void draw() = 0;
    // The first call when the scene is handed to a layer, before it is placed.
    virtual void enter() = 0;
    // Control-colour request of the hidden edit child; a non-zero result
    // (a brush) is the answer.
    virtual void onCtlColor(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    // The last call when the scene has been placed.
    virtual void entered() = 0;
};

}  // namespace QZCommonLib
