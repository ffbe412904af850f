// Fake scenes that record what their layer calls on them, in one log shared
// by a test, and a widget that records its presses.
#pragma once

#include "commonlib/framework/AbstractScene.h"
#include "commonlib/framework/IFrameEventListener.h"
#include "commonlib/gui/QZComponent.h"

#include <functional>
#include <string>
#include <vector>

namespace scenetest {

using Log = std::vector<std::string>;

// A scene without a listener face. Each hook may run an action the test
// sets (to push, pop or finish from inside a call).
class RecordingScene : public QZCommonLib::AbstractScene {
public:
    RecordingScene(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    ~RecordingScene() override { note("delete"); }

    bool isFinished() override { return finished_; }
    void setFinished(bool finished) override { finished_ = finished; }
    void suspend() override { note("suspend"); }
    void resume() override { note("resume"); }
    void update(float) override {
        note("update");
        if (onUpdate) onUpdate();
    }
    void draw() override {
        note("draw");
        if (onDraw) onDraw();
    }
    void enter() override { note("enter"); }
    void onCtlColor(HWND, WPARAM, LPARAM, LRESULT*) override {}
    void entered() override { note("entered"); }

    std::function<void()> onUpdate, onDraw;

protected:
    void note(const std::string& what) { log_.push_back(name_ + " " + what); }

private:
    std::string name_;
    Log& log_;
    bool finished_ = false;
};

// A scene that is also its layer's input listener.
class ListeningScene : public RecordingScene, public QZCommonLib::IFrameEventListener {
public:
    using RecordingScene::RecordingScene;

    void keyReleased(const QZCommonLib::QZKeyEvent* e) override { key("keyReleased", e); }
    void keyPressed(const QZCommonLib::QZKeyEvent* e) override { key("keyPressed", e); }
    void mouseReleased(const QZCommonLib::QZMouseEvent* e) override { mouse("mouseReleased", e); }
    void mousePressed(const QZCommonLib::QZMouseEvent* e) override { mouse("mousePressed", e); }
    void mouseMoved(const QZCommonLib::QZMouseEvent* e) override { mouse("mouseMoved", e); }
    void mouseDragged(const QZCommonLib::QZMouseEvent* e) override { mouse("mouseDragged", e); }

    std::function<void()> onKey;
    QZCommonLib::QZMouseEvent lastMouse{};
    QZCommonLib::QZKeyEvent lastKey{};

private:
    void key(const char* what, const QZCommonLib::QZKeyEvent* e) {
        lastKey = *e;
        note(what);
        if (onKey) onKey();
    }
    void mouse(const char* what, const QZCommonLib::QZMouseEvent* e) {
        lastMouse = *e;
        note(what);
    }
};

// A widget that takes its presses (and optionally the capture).
class RecordingWidget : public QZCommonLib::QZComponent {
public:
    RecordingWidget(std::string name, Log& log, int x, int y, int w, int h)
        : QZComponent(x, y, w, h), name_(std::move(name)), log_(log) {}
    ~RecordingWidget() override {
        if (captureHolder() == this) releaseCapture();
    }

    bool mousePressed(const QZCommonLib::QZMouseEvent* e) override {
        log_.push_back(name_ + " pressed " + std::to_string(e->kind));
        if (takesCapture) capture();
        return takesPress;
    }
    bool mouseReleased(const QZCommonLib::QZMouseEvent*) override {
        log_.push_back(name_ + " released");
        if (captureHolder() == this) releaseCapture();
        return takesPress;
    }
    bool charInput(unsigned char c) override {
        text.push_back(static_cast<char>(c));
        return true;
    }
    bool keyInput(int code) override {
        keys.push_back(code);
        return true;
    }

    bool takesPress = true;
    bool takesCapture = false;
    std::string text;
    std::vector<int> keys;

private:
    std::string name_;
    Log& log_;
};

}  // namespace scenetest
