// The overlay with a quit button that lies over the benchmark battle (and
// over the layouts a script's ANIM command shows): the end of the click
// animation "c@00" of its button "b@quit" tells its observers {quit = true}
// and asks for the pop of layer 0's top screen, which ends the run without a
// score. As the input receiver of its screen it moves the layout's hover
// images with the pointer and ignores every other key or mouse event (the
// button itself takes its clicks as a part of the scene).
#pragma once

#include "commonlib/base/ITemplateSubject.h"
#include "commonlib/framework/IFrameEventListener.h"
#include "commonlib/layout/AbstractSubject.h"
#include "game/battle/ScenarioAnimScene.h"

// From ScenarioBenchmarkScene when its quit button ended its click: always true.
struct ScenarioSceneBenchmarkNotifyParam {
    bool quit;
};

class ScenarioBenchmarkScene : public ScenarioAnimScene,
                               public QZCommonLib::IObserver,
                               public QZCommonLib::NullFrameEventListener,
                               public QZCommonLib::ITemplateSubject<ScenarioSceneBenchmarkNotifyParam> {
public:
    explicit ScenarioBenchmarkScene(const std::string& layout);

    // Called when the scene is entered: watches the click animation "c@00".
    void createLayout() override;

    // The end of a click animation: "b@quit" quits, any other does nothing.
    // The pop is a request, so two quits in one frame pop one screen.
    using ScenarioAnimScene::update;
    void update(QZCommonLib::AbstractSubject* subject, const QZCommonLib::INotifyParameter& notice) override;

    void mouseMoved(const QZCommonLib::QZMouseEvent* event) override;
};
