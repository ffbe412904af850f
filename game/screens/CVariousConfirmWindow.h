// A question with one or two answer buttons over the screen, answered to its
// observers; the main window asks with kind 0 whether to quit. By kind:
//
// | kind | caption     | buttons                 | answers                                    |
// |------|-------------|-------------------------|--------------------------------------------|
// | 0    | "exit"      | "b@01" no, "b@02" yes   | OkCancelVariousConfirmNotifyParam false/true |
// | 1    | "surrender" | "b@01" no, "b@02" yes   | OkCancelVariousConfirmNotifyParam false/true |
// | 2    | "retrieval" | "b@04" stop; no veil    | StopVariousConfirmNotifyParam true         |
// | 3    | none        | "b@03" ok               | GeneralOkNotifyParam true                  |
// | 4    | none        | none                    | none; closes when a window opens above it  |
//
// Any button closes the window after its answer. Without its layout, Escape
// answers as "b@01", "b@04" or "b@03" would (kind 4: it just closes).
#pragma once

#include "commonlib/base/ITemplateSubject.h"
#include "game/screens/ConfirmationScene.h"
#include "game/screens/WindowNotifyParams.h"

class CVariousConfirmWindow : public ConfirmationScene,
                              public QZCommonLib::ITemplateSubject<OkCancelVariousConfirmNotifyParam>,
                              public QZCommonLib::ITemplateSubject<StopVariousConfirmNotifyParam>,
                              public QZCommonLib::ITemplateSubject<GeneralOkNotifyParam> {
public:
    // Kind 0 to 4 (another kind shows no caption and no button).
    explicit CVariousConfirmWindow(int kind);

    // Kind 4 closes once another window covers it.
    void suspend() override;
    // The answer of the button, then the window closes (for any name).
    void onButton(const std::string& name) override;

    int getKind() const { return kind_; }

private:
    int kind_;
};
