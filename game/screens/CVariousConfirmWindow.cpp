/*
 * Chooses the shared confirmation look by kind and turns a button name into one notice of the
 * matching type before closing.
 */
#include "game/screens/CVariousConfirmWindow.h"

namespace {

ConfirmationScene::Look lookOf(int kind) {
    switch (kind) {
    case 0: return {"exit", {"b@01", "b@02"}, true, "b@01"};
    case 1: return {"surrender", {"b@01", "b@02"}, true, "b@01"};
    case 2: return {"retrieval", {"b@04"}, false, "b@04"};
    case 3: return {"", {"b@03"}, true, "b@03"};
    default: return {"", {}, true, ""};
    }
}

}  // namespace

CVariousConfirmWindow::CVariousConfirmWindow(int kind) : ConfirmationScene(lookOf(kind), ""), kind_(kind) {}

void CVariousConfirmWindow::suspend() {
    ConfirmationScene::suspend();
    // With its layout loaded, kind 4 shows no button that could end it, so being covered does.
    if (kind_ == 4) setFinished(true);
}

void CVariousConfirmWindow::onButton(const std::string& name) {
    // The base is spelled out because three subject bases each bring a notify, and a plain call
    // would be ambiguous.
    if (name == "b@01")
        QZCommonLib::ITemplateSubject<OkCancelVariousConfirmNotifyParam>::notify({false});
    else if (name == "b@02")
        QZCommonLib::ITemplateSubject<OkCancelVariousConfirmNotifyParam>::notify({true});
    else if (name == "b@03")
        QZCommonLib::ITemplateSubject<GeneralOkNotifyParam>::notify({true});
    else if (name == "b@04")
        QZCommonLib::ITemplateSubject<StopVariousConfirmNotifyParam>::notify({true});
    // Also reached with kind 4's empty escape name, which sends no answer.
    setFinished(true);
}
