// What a scenario scene needs of the battle screen that built it.
#pragma once

namespace QZCommonLib {
class AbstractCamera;
}

class IScenarioSceneHost {
public:
    virtual ~IScenarioSceneHost() = default;

    // The camera the battle is seen through now: a scenario scene starts its
    // own camera from it when it is entered.
    virtual const QZCommonLib::AbstractCamera& getViewCamera() = 0;
    // Points the renderer at the battle's own objects and shadow casters
    // again: a scenario scene replaced them with its own when it was entered
    // and calls this when it goes. Main thread.
    virtual void restoreBattleDrawTargets() = 0;
};
