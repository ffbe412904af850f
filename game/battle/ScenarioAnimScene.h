// A 2D scene that plays one layout over the battle: the script's animations
// and the benchmark's overlay. The layout is read when the scene is built;
// one that cannot be read is reported (the failure box captioned with the
// path) and the scene then shows nothing. The scene clock and the layout's
// animations advance with every update. Main thread only.
#pragma once

#include "commonlib/layout/CMapRender.h"
#include "game/app/IGeneralScene.h"

#include <string>

class ScenarioAnimScene : public IGeneralScene {
public:
    // layout: below "Resource\MenuData\", such as "UnitEffect/cut.map".
    explicit ScenarioAnimScene(const std::string& layout);

    // The layout's frame group of that name; null when there is none or the
    // scene has no layout.
    QZCommonLib::CMapRender::Group* findLayoutElement(std::string name);
};
