/*
 * Drives a scene with hand-made mouse and key events and checks the camera and the input flags
 * they leave behind. A small subclass makes the base class instantiable and shows its state to the
 * tests. Each test calls enter() before it reads the camera or sends an event, and releases
 * buttons between gestures so that the next one starts from mode 0.
 */
#include "game/app/OrdinaryScene.h"

#include <gtest/gtest.h>

#include <cmath>

using QZCommonLib::QZKeyEvent;
using QZCommonLib::QZMouseEvent;

namespace {

class Scene : public OrdinaryScene {
public:
    void suspend() override {}
    void resume() override {}
    void update(float) override {}
    void draw() override {}

    int mode() const { return cameraMode_; }
    bool dragged() const { return dragged_; }
    bool shift() const { return shiftHeld_; }
    bool ctrl() const { return ctrlHeld_; }
    const QZCommonLib::Camera& camera() const { return *camera_; }
    // Length of the line from target to eye: a zoom changes it, and the wheel test compares it
    // with the value taken right after enter().
    float distance() const {
        D3DXVECTOR3 d = camera_->getEye() - camera_->getTarget();
        return D3DXVec3Length(&d);
    }
};

// button names the one whose change the event reports, 0 for a move, while buttons is the set held
// at that time: a right press is (4, x, y, 4) and a move with it held is (0, x, y, 4).
QZMouseEvent mouse(std::uint32_t button, int x, int y, std::uint32_t buttons = 0, std::uint32_t notches = 0) {
    QZMouseEvent event;
    event.kind = 1;
    event.button = button;
    event.buttons = buttons;
    event.notches = notches;
    event.x = x;
    event.y = y;
    return event;
}

void key(Scene& scene, std::uint32_t virtualKey, bool down) {
    const QZKeyEvent event{0, 0, virtualKey};
    if (down) scene.keyPressed(&event);
    else scene.keyReleased(&event);
}

TEST(OrdinaryScene, TheWheelZoomsOneStepWhateverItsNotches) {
    Scene scene;
    scene.enter();
    const float start = scene.distance();
    QZMouseEvent toward = mouse(16, 0, 0, 0, 3);
    scene.mousePressed(&toward);
    EXPECT_NEAR(scene.distance(), start - 10, 1e-3);
    QZMouseEvent away = mouse(8, 0, 0, 0, 1);
    scene.mousePressed(&away);
    // The second call matters: start - 10 + 10 + 10 ends at start + 10, and the three notches of
    // the first event counted no more than one.
    scene.mousePressed(&away);
    EXPECT_NEAR(scene.distance(), start + 10, 1e-3);
}

TEST(OrdinaryScene, TheRightButtonRotatesOrWithShiftPansUntilItIsReleased) {
    Scene scene;
    scene.enter();
    QZMouseEvent right = mouse(4, 100, 100, 4);
    scene.mousePressed(&right);
    EXPECT_EQ(scene.mode(), 1);
    const D3DXVECTOR3 target = scene.camera().getTarget(), eye = scene.camera().getEye();
    QZMouseEvent move = mouse(0, 130, 100, 4);
    scene.mouseMoved(&move);
    EXPECT_EQ(scene.camera().getTarget(), target);  // orbiting keeps the target
    EXPECT_NE(scene.camera().getEye(), eye);
    QZMouseEvent left = mouse(1, 0, 0);
    scene.mouseReleased(&left);
    EXPECT_EQ(scene.mode(), 1);  // only the right button ends it
    scene.mouseReleased(&right);
    EXPECT_EQ(scene.mode(), 0);

    key(scene, 16, true);
    EXPECT_TRUE(scene.shift());
    scene.mousePressed(&right);
    EXPECT_EQ(scene.mode(), 2);
    const D3DXVECTOR3 before = scene.camera().getTarget();
    scene.mouseMoved(&move);
    EXPECT_NE(scene.camera().getTarget(), before);  // panning moves both
    scene.mouseReleased(&right);
    key(scene, 16, false);
    key(scene, 17, true);
    EXPECT_FALSE(scene.shift());
    EXPECT_TRUE(scene.ctrl());
    // The ctrl key was not released, so it is enter() that has to clear the flag.
    scene.enter();
    EXPECT_FALSE(scene.ctrl());
}

TEST(OrdinaryScene, ALeftDragCountsOnlyPastSixteenPixels) {
    Scene scene;
    scene.enter();
    QZMouseEvent press = mouse(1, 100, 100, 1);
    scene.mousePressed(&press);
    QZMouseEvent near = mouse(0, 110, 110, 1);  // 200 squared pixels
    scene.mouseDragged(&near);
    EXPECT_FALSE(scene.dragged());
    // The threshold is 16 * 16 = 256 and must be exceeded: 16 * 16 + 0 = 256 is no drag, while 12
    // * 12 + 12 * 12 = 288 is one.
    QZMouseEvent edge = mouse(0, 116, 100, 1);  // exactly 256
    scene.mouseDragged(&edge);
    EXPECT_FALSE(scene.dragged());
    QZMouseEvent far = mouse(0, 112, 112, 1);  // 288
    scene.mouseDragged(&far);
    EXPECT_TRUE(scene.dragged());
    scene.mouseReleased(&press);
    EXPECT_FALSE(scene.dragged());

    // A drag of a press without the left button held is never a drag.
    QZMouseEvent middle = mouse(2, 100, 100, 2);
    scene.mousePressed(&middle);
    QZMouseEvent farAway = mouse(0, 300, 300, 2);
    scene.mouseDragged(&farAway);
    EXPECT_FALSE(scene.dragged());
}

}  // namespace
