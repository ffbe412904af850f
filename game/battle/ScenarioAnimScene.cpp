/*
 * Fills a 2D scene with one layout at construction and looks up its frame groups by name
 * afterwards.
 */
#include "game/battle/ScenarioAnimScene.h"

#include "game/screens/WindowLayout.h"

ScenarioAnimScene::ScenarioAnimScene(const std::string& layout) { loadWindowLayout(*this, layout); }

QZCommonLib::CMapRender::Group* ScenarioAnimScene::findLayoutElement(std::string name) {
    QZCommonLib::CMapRender* render = getMapRender();
    return render != nullptr ? render->findGroupByName(name) : nullptr;
}
