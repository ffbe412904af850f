// A message during a battle over the veiled screen, with one "b@03" (OK)
// button: it tells its observers ErrorNotifyParam{true} when the user has
// read it and closes. From its construction to its destruction only screen
// layer 2, where the battle scene opens it, takes mouse and key events.
// Without its layout, Escape answers as "b@03" would.
#pragma once

#include "commonlib/base/ITemplateSubject.h"
#include "game/screens/ConfirmationScene.h"
#include "game/screens/WindowNotifyParams.h"

#include <string>

class ErrorWindow : public ConfirmationScene, public QZCommonLib::ITemplateSubject<ErrorNotifyParam> {
public:
    // The message (cp932, "\n" for line breaks) is shown in the window.
    explicit ErrorWindow(std::string message);
    // Every layer takes input again.
    ~ErrorWindow() override;

    // "b@03": the answer, and the window closes; other names do nothing.
    void onButton(const std::string& name) override;
};
