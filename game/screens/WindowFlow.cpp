/*
 * Maps each window to a layer and a way of opening, and carries that out for a scene it is given;
 * openWindow takes its decision from windowFlow alone.
 */
#include "game/screens/WindowFlow.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

WindowFlowEntry windowFlow(Window window) {
    switch (window) {
    case Window::makerLogo:
    case Window::benchmarkMain:
    case Window::battle:
        return {0, WindowPlace::newScreen};
    case Window::logoKTL:
    case Window::logoPelmor:
    case Window::option:
    case Window::confirmation:
    case Window::gameEnd:
    case Window::gameResult:
    case Window::benchmarkOverlay:
        return {0, WindowPlace::addedToScreen};
    case Window::error:
        return {2, WindowPlace::newScreen};
    case Window::cardCutIn:
        return {0, WindowPlace::newScreen};
    case Window::scriptEvent:
        return {0, WindowPlace::addedToScreen};
    }
    // Reached by a value that matches no enumerator. Without a default label, compilers can warn
    // when a new window lacks its case.
    return {0, WindowPlace::newScreen};
}

void openWindow(Window window, QZCommonLib::AbstractScene* scene) {
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    const WindowFlowEntry entry = windowFlow(window);
    if (framework == nullptr || framework->layer(entry.layer) == nullptr) {
        // Ownership has already passed to this function, so the scene would leak here. Callers
        // must not touch it after the call.
        delete scene;
        return;
    }
    if (entry.place == WindowPlace::newScreen)
        framework->layerPushScene(entry.layer, scene);
    else
        framework->layerAddScene(entry.layer, scene, 0);
}
