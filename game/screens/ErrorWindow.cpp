/*
 * Shows a message with one OK button and narrows input to the error window's layer for the
 * object's whole life. The constructor sets the modal layer and the destructor clears it, each
 * only if a framework instance exists.
 */
#include "game/screens/ErrorWindow.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/screens/WindowFlow.h"

ErrorWindow::ErrorWindow(std::string message)
    : ConfirmationScene({"", {"b@03"}, true, "b@03"}, std::move(message)) {
    if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance())
        framework->setModalLayer(windowFlow(Window::error).layer);
}

ErrorWindow::~ErrorWindow() {
    if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance())
        framework->clearModalLayer();
}

void ErrorWindow::onButton(const std::string& name) {
    if (name != "b@03") return;
    notify(ErrorNotifyParam{true});
    setFinished(true);
}
