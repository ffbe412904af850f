// The base of the 3D scenes: a scene and its layer's input listener, with an
// orbiting camera that the mouse drives. The right button rotates the camera
// (with Shift held: pans it), the wheel zooms; a left drag of more than 16
// pixels marks the scene dragged for the derived scene's picking.
#pragma once

#include "commonlib/framework/Camera.h"
#include "commonlib/framework/IFrameEventListener.h"
#include "game/app/IScene.h"

#include <d3dx9math.h>

class OrdinaryScene : public IScene, public QZCommonLib::IFrameEventListener {
public:
    // Pitch between -5 and 80 degrees, distance 1 to 4500, pan speed 0.5, a
    // 60-degree perspective over the back buffer's aspect, near 0.5, far 1000.
    OrdinaryScene();

    // No camera mode; the dragged, Shift and Ctrl flags cleared.
    void enter() override;

    void keyReleased(const QZCommonLib::QZKeyEvent* event) override;
    void keyPressed(const QZCommonLib::QZKeyEvent* event) override;
    void mouseReleased(const QZCommonLib::QZMouseEvent* event) override;
    void mousePressed(const QZCommonLib::QZMouseEvent* event) override;
    void mouseMoved(const QZCommonLib::QZMouseEvent* event) override;
    void mouseDragged(const QZCommonLib::QZMouseEvent* event) override;

protected:
    enum CameraMode { kNone = 0, kRotating = 1, kPanning = 2 };

    CameraMode cameraMode_ = kNone;
    QZCommonLib::Camera* camera_;
    QZCommonLib::Camera ownCamera_;
    QZCommonLib::QZMouseEvent lastPress_{};
    QZCommonLib::QZMouseEvent lastDrag_{};
    D3DXVECTOR3 vectors_[4] = {};  // for the derived scenes
    bool dragged_ = false;
    bool shiftHeld_ = false;
    bool ctrlHeld_ = false;
};
