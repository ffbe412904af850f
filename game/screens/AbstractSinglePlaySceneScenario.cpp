// The battle scene's steps that need the scenario scene: building the scene
// that plays a fired event, and reading the record a card's scene ends with.
#include "game/screens/AbstractSinglePlayScene.h"

#include "game/battle/GameSession.h"
#include "game/battle/ScenarioScene.h"

QZCommonLib::AbstractScene* AbstractSinglePlayScene::buildScenarioScene(const FiredEventRecord& record,
                                                                        EventSceneData& event) {
    auto* scene = new ScenarioScene(this, session_, renderer_, session_->getSceneCache(), record, &event);
    const D3DXVECTOR3 home = session_->getEventHomePosition();
    scene->setOrigin(home.x, home.y, home.z);
    scene->QZCommonLib::ITemplateSubject<ScenarioSceneNotifyParam>::attach(this);
    return scene;
}

void AbstractSinglePlayScene::onScenarioSceneEnd(const ScenarioSceneNotifyParam& record) {
    cardSceneEnded(record.side, record.deckIndex, record.code);
}
