// The scene base of the game: a finished flag, and nothing to do on a
// control-colour request or once placed. Suspend, resume, update, draw and
// enter are each scene's own.
#pragma once

#include "commonlib/framework/AbstractScene.h"

class IScene : public QZCommonLib::AbstractScene {
public:
    bool isFinished() override { return finished_; }
    void setFinished(bool finished) override { finished_ = finished; }
    void onCtlColor(HWND, WPARAM, LPARAM, LRESULT*) override {}
    void entered() override {}

private:
    bool finished_ = false;
};
