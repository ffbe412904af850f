/*
 * Loads the common confirmation layout and cuts it down to what the look asks for, by hiding whole
 * groups and then showing the chosen parts. The end of an animation watched under "c@01" comes
 * back through ButtonWindow to the derived window's onButton. When no layout is loaded, Escape
 * calls onButton directly instead.
 */
#include "game/screens/ConfirmationScene.h"

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/CTextAreaLabel.h"
#include "game/screens/WindowLayout.h"

#include <windows.h>

#include <algorithm>

using namespace QZCommonLib;

namespace {

constexpr const char* kLayout = "Confirmation\\confirmation.map";
// Black at about half opacity: alpha 0x80 of 0xFF.
constexpr D3DCOLOR kVeil = 0x80000000;

}  // namespace

ConfirmationScene::ConfirmationScene(Look look, std::string message)
    : look_(std::move(look)), message_(std::move(message)) {}

ConfirmationScene::~ConfirmationScene() = default;

void ConfirmationScene::draw() {
    if (look_.veiled) drawFullScreenColour(kVeil);
    IGeneralScene::draw();
}

void ConfirmationScene::createLayout() {
    // Leaving here keeps messageText_ null, which shownMessage reports as an empty text.
    if (!loadWindowLayout(*this, kLayout)) return;
    CMapRender* render = getMapRender();
    if (CGuiParts* caution = render->findPartInGroup("window", "caution")) caution->visible = false;
    for (const char* group : {"caption", "name", "data_no", "t@01", "caption_x"})
        render->setGroupHidden(render->findGroupByName(group), true);
    // Showing one part of the hidden captions shows that caption alone.
    if (CGuiParts* caption = render->findPartInGroup("caption_x", look_.caption)) caption->visible = true;
    messageText_ = groupTextArea(*render, "t@02");
    if (messageText_ != nullptr) {
        messageText_->setText(message_);
        messageText_->colour = {0.0f, 0.0f, 0.0f, 1.0f};
        messageText_->setAlignment(0, true);
    }
    for (const char* button : {"b@01", "b@02", "b@03", "b@04"}) {
        // Each of the four groups is set either way: a look with only "b@04" hides the other three
        // and leaves that one shown.
        const bool shown = std::find(look_.buttons.begin(), look_.buttons.end(), button) != look_.buttons.end();
        render->setGroupHidden(render->findGroupByName(button), !shown);
    }
    render->attachAnimationObserver("c@01", this);
}

// An empty escapeButton is passed on too, so the derived onButton has to cope with a name that
// matches no button.
void ConfirmationScene::keyReleased(const QZKeyEvent* event) {
    // Once closed it answers no more (the layer deletes it at its next update).
    if (event->virtualKey == VK_ESCAPE && getMapRender() == nullptr && !isFinished()) onButton(look_.escapeButton);
}

std::string ConfirmationScene::shownMessage() const {
    return messageText_ != nullptr ? messageText_->getText() : std::string();
}
