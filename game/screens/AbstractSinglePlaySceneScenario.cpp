// The battle scene's steps that need the scenario scene: building the scene
// that plays a fired event, and reading the record a card's scene ends with.
#include "game/screens/AbstractSinglePlayScene.h"

// No scenario scene is built yet: every fired event is dropped.
QZCommonLib::AbstractScene* AbstractSinglePlayScene::buildScenarioScene(const FiredEventRecord&, EventSceneData&) {
    return nullptr;
}

void AbstractSinglePlayScene::onScenarioSceneEnd(const ScenarioSceneNotifyParam&) {}
