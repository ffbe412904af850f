// What the confirmation and the error window share: the one layout
// "Confirmation\confirmation.map", drawn over a veil on the screen, showing
// only the window's caption, message and answer buttons. The pointer moves
// the buttons' hover images; keys do nothing while the layout is there. The
// end of a button's click animation hands the button's name to the window.
#pragma once

#include "game/screens/ButtonWindow.h"

#include <string>
#include <vector>

namespace QZCommonLib {
class CTextAreaLabel;
}

class ConfirmationScene : public ButtonWindow {
public:
    // What one window shows of the layout.
    struct Look {
        std::string caption;               // the part of "caption_x" shown; empty: none
        std::vector<std::string> buttons;  // those of "b@01" to "b@04" shown
        bool veiled;                       // the screen veiled behind the panel
        // Without its layout the window has no button: Escape acts as this
        // one would (empty: the window just closes).
        std::string escapeButton;
    };

    ConfirmationScene(Look look, std::string message);
    ~ConfirmationScene() override;

    // The veil (when the look has one), then the layout.
    void draw() override;
    // Loads the layout; hides the caution mark, the heading, the named
    // entry's fields and every caption and button but the look's; the
    // message in opaque black, centred both ways; watches "c@01".
    void createLayout() override;

    // Escape, only while the layout is missing: see Look::escapeButton.
    void keyReleased(const QZCommonLib::QZKeyEvent* event) override;

    // The text of the message area now (empty without one).
    std::string shownMessage() const;

private:
    Look look_;
    std::string message_;
    QZCommonLib::CTextAreaLabel* messageText_ = nullptr;  // owned by the layout
};
