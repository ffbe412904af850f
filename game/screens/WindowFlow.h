// The window flow: on which screen layer and in which way each window of the
// program is opened. Every opener goes through openWindow, so the table below
// is the one place that says it.
//
// | window                     | opened by                               | how                    | ends when                                 | reports to                |
// |----------------------------|-----------------------------------------|------------------------|-------------------------------------------|---------------------------|
// | MakerLogoWindow            | the start-up                            | new screen on layer 0  | never (stays below the main window)       | -                         |
// | LogoKTL                    | MakerLogoWindow, first draw             | added to layer 0       | its animation ends, or a release after 60 | LogoKTLNotifyParam        |
// | LogoPelmor                 | MakerLogoWindow on LogoKTLNotifyParam   | added to layer 0       | its animation ends, or any release        | LogoPelmorNotifyParam     |
// | BenchmarkMainWindow        | MakerLogoWindow on LogoPelmorNotifyParam| new screen on layer 0  | never (the program closes)                | -                         |
// | OptionWindow               | main window, "b@option"                 | added to layer 0       | "b@ok"                                    | - (main window resumed)   |
// | CVariousConfirmWindow      | main window, "b@quit" or Escape         | added to layer 0       | any of its buttons                        | OkCancel...NotifyParam    |
// | battle scene (3D or 2D)    | main window, "b@start"                  | new screen on layer 0  | benchmark end, result or error window     | - (main window resumed)   |
// | ScenarioBenchmarkScene     | 3D battle scene, once entered           | added to layer 0       | with the battle screen, or its "b@quit"   | ScenarioSceneBenchmark... |
// | CGameEndWindow             | battle scene, on GameOverEvent          | added to layer 0       | its closing animation ends                | BattleResultNotifyParam   |
// | CGameResultWindow          | battle scene, on BattleResultNotifyParam| added to layer 0       | "b@ok"                                    | GameResultNotifyParam     |
// | ErrorWindow                | battle scene, on ProblemEvent           | new screen on layer 2  | "b@03" (only layer 2 takes input till then)| ErrorNotifyParam         |
// | ScenarioScene (card cut-in)| battle scene, a card's fired event      | new screen on layer 0  | its commands are done, END or the overlay | ScenarioSceneNotifyParam  |
// | ScenarioScene (script)     | battle scene, a script's fired event    | added to layer 0       | its commands are done, END or the overlay | ScenarioSceneNotifyParam  |
//
// A window added to a screen lies above its opener, which is still drawn but
// no longer gets keys and mouse events; when the added window finishes, the
// opener is resumed.
#pragma once

namespace QZCommonLib {
class AbstractScene;
}

enum class Window {
    makerLogo,
    logoKTL,
    logoPelmor,
    benchmarkMain,
    option,
    confirmation,
    battle,
    benchmarkOverlay,
    gameEnd,
    gameResult,
    error,
    cardCutIn,
    scriptEvent,
};

enum class WindowPlace {
    newScreen,     // a new top screen of the layer holding only the window
    addedToScreen  // the last scene of the layer's top screen, above its opener
};

struct WindowFlowEntry {
    int layer;
    WindowPlace place;
};

// The table's row of the window.
WindowFlowEntry windowFlow(Window window);

// Hands the scene (owned by the layer from now on) to the framework's layer as
// the window's row says: entered, placed, entered. Without a framework or
// that layer the scene is deleted.
void openWindow(Window window, QZCommonLib::AbstractScene* scene);
