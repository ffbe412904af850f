// What the menu windows with buttons share: the end of a button's click
// animation (the window watches the layout's click animations) hands the
// button's name to onButton, and the pointer moves the layout's hover images.
#pragma once

#include "commonlib/framework/IFrameEventListener.h"
#include "commonlib/layout/AbstractSubject.h"
#include "game/app/IGeneralScene.h"

#include <string>

class ButtonWindow : public IGeneralScene,
                     public QZCommonLib::IObserver,
                     public QZCommonLib::NullFrameEventListener {
public:
    // The end of a click animation: onButton with the button's name.
    using IGeneralScene::update;
    void update(QZCommonLib::AbstractSubject* subject, const QZCommonLib::INotifyParameter& notice) override;
    virtual void onButton(const std::string& name) = 0;

    void mouseMoved(const QZCommonLib::QZMouseEvent* event) override;
};
