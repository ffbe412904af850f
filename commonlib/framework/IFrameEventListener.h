// A scene's input face: a scene that also derives from IFrameEventListener is
// its layer's input listener while it is the last scene of the top screen.
// Every call comes from the main thread, under the layer's lock.
#pragma once

#include "commonlib/gui/QZKeyEvent.h"
#include "commonlib/gui/QZMouseEvent.h"

namespace QZCommonLib {

class IFrameEventListener {
public:
    virtual ~IFrameEventListener() = default;

    virtual void keyReleased(const QZKeyEvent* event) = 0;
    virtual void keyPressed(const QZKeyEvent* event) = 0;
    virtual void mouseReleased(const QZMouseEvent* event) = 0;
    // Presses, held-button repeats (kind 4) and wheel notches (button 8 or 16).
    virtual void mousePressed(const QZMouseEvent* event) = 0;
    virtual void mouseMoved(const QZMouseEvent* event) = 0;
    // Before mouseMoved, for a move while a button is held.
    virtual void mouseDragged(const QZMouseEvent* event) = 0;
};

// A listener that handles nothing: a window mixes it in to take the layer's
// input away from the scenes below it.
class NullFrameEventListener : public IFrameEventListener {
public:
    void keyReleased(const QZKeyEvent*) override {}
    void keyPressed(const QZKeyEvent*) override {}
    void mouseReleased(const QZMouseEvent*) override {}
    void mousePressed(const QZMouseEvent*) override {}
    void mouseMoved(const QZMouseEvent*) override {}
    void mouseDragged(const QZMouseEvent*) override {}
};

}  // namespace QZCommonLib
