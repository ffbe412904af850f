// A scene that does nothing but enter: the base of the 2D windows.
#pragma once

#include "game/app/IScene.h"

class NullScene : public IScene {
public:
    void suspend() override {}
    void resume() override {}
    void update(float) override {}
    void draw() override {}
    void entered() override {}
};
