/*
 * Turns the end of the quit button's click animation into a notice to the observers, then a
 * request to pop the top screen of layer 0.
 */
#include "game/battle/ScenarioBenchmarkScene.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/screens/WindowLayout.h"

ScenarioBenchmarkScene::ScenarioBenchmarkScene(const std::string& layout) : ScenarioAnimScene(layout) {}

void ScenarioBenchmarkScene::createLayout() {
    // Without a layout nothing is attached, so no click can end the run from here.
    if (QZCommonLib::CMapRender* render = getMapRender()) render->attachAnimationObserver("c@00", this);
}

void ScenarioBenchmarkScene::update(QZCommonLib::AbstractSubject*, const QZCommonLib::INotifyParameter& notice) {
    if (clickedPartName(notice) != "b@quit") return;
    QZCommonLib::ITemplateSubject<ScenarioSceneBenchmarkNotifyParam>::notify({true});
    if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance())
        framework->layerRequestPop(0);
}

void ScenarioBenchmarkScene::mouseMoved(const QZCommonLib::QZMouseEvent* event) {
    if (QZCommonLib::CMapRender* render = getMapRender()) render->updateHover(*event);
}
