// The confirmation and error windows on the offscreen framework over the
// sample layout: what each kind of confirmation shows and answers, the veil,
// the error window's message and its hold on the input until it is read, and
// both windows without their layout.
#include "tests/support/WindowSceneFixture.h"

#include "commonlib/framework/IFrameEventListener.h"
#include "game/app/NullScene.h"
#include "game/screens/CVariousConfirmWindow.h"
#include "game/screens/ErrorWindow.h"
#include "game/screens/TextTable.h"
#include "game/screens/WindowFlow.h"

#include <gtest/gtest.h>
#include <messagebox.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Point {
    int x, y;
};
// The message card inside the panel, and the buttons' centres.
constexpr RECT kCard{256, 298, 768, 434};
// The buttons are 160 x 44, and the single one, x 432 to 592, overlaps NO, 336 to 496, and YES,
// 528 to 688. That is why the face points below sit at 344, 680 and 512: each lies within one
// button only, so a colour there tells which button is shown.
constexpr Point kNo{336 + 80, 458 + 22}, kYes{528 + 80, 458 + 22}, kSingle{432 + 80, 458 + 22};
// Where only that button lies, above its label: NO, YES, then OK or STOP.
constexpr Point kNoFace{344, 466}, kYesFace{680, 466}, kSingleFace{512, 466};
constexpr Point kOutside{100, 100};  // beside the panel
constexpr std::uint32_t kEscape = 27;

// The window beneath: the screen white, every answer and its resumes
// recorded; a frame-event listener that counts what reaches it.
struct Opener : NullScene,
                QZCommonLib::NullFrameEventListener,
                QZCommonLib::ITemplateObserver<OkCancelVariousConfirmNotifyParam>,
                QZCommonLib::ITemplateObserver<StopVariousConfirmNotifyParam>,
                QZCommonLib::ITemplateObserver<GeneralOkNotifyParam>,
                QZCommonLib::ITemplateObserver<ErrorNotifyParam> {
    void enter() override {}
    void resume() override { ++resumed; }
    void update(float) override { ++updates; }
    // White beneath makes the veil measurable: where it lies, 0xFF comes out as 0x7F.
    void draw() override { QZCommonLib::AbstractDX9Wrapper::getDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1, 0); }
    // Key releases and mouse presses are counted, but not key presses or mouse releases, so one
    // keystroke or one click adds exactly one.
    void keyReleased(const QZCommonLib::QZKeyEvent*) override { ++input; }
    void mousePressed(const QZCommonLib::QZMouseEvent*) override { ++input; }
    void notify(const OkCancelVariousConfirmNotifyParam& r) override { answers.push_back(r.value ? "yes" : "no"); }
    // This window has no refusing answer, so a false value is logged as "?" and fails the
    // comparison. The same holds for OK and for the error window.
    void notify(const StopVariousConfirmNotifyParam& r) override { answers.push_back(r.value ? "stop" : "?"); }
    void notify(const GeneralOkNotifyParam& r) override { answers.push_back(r.value ? "ok" : "?"); }
    void notify(const ErrorNotifyParam& r) override { answers.push_back(r.value ? "read" : "?"); }
    std::vector<std::string> answers;
    int resumed = 0, updates = 0, input = 0;
};

// What a button's place shows: no button, or a face in one of two colours.
enum class Look { none, blue, gold };

// Opens the windows over a fresh Opener and reads the result from the opener's log and from the
// pixels. The opener is handed to layer 0 as a raw pointer, so tests read it before they clear
// that layer.
class ConfirmationWindows : public WindowSceneFixture {
protected:
    void SetUp() override {
        // The override replaces the fixture's own set-up, which therefore has to be called by hand
        // before layers and layouts are added.
        WindowSceneFixture::SetUp();
        addProgramLayers();
        mountLayouts();
    }

    // The confirmation of the kind over an opener that observes its answers,
    // drawn once.
    CVariousConfirmWindow* openConfirmation(int kind) {
        opener = new Opener;
        framework->layerPushScene(0, opener);
        auto* window = new CVariousConfirmWindow(kind);
        // The window inherits one subject for each kind of answer, so a bare attach would be
        // ambiguous; the qualified calls choose the base. All three are attached, so an answer of
        // the wrong type would show in the log.
        window->QZCommonLib::ITemplateSubject<OkCancelVariousConfirmNotifyParam>::attach(opener);
        window->QZCommonLib::ITemplateSubject<StopVariousConfirmNotifyParam>::attach(opener);
        window->QZCommonLib::ITemplateSubject<GeneralOkNotifyParam>::attach(opener);
        openWindow(Window::confirmation, window);
        // Without a frame there would be no picture of the window for pixels() to read.
        step();
        return window;
    }
    // The error window where the battle scene opens it, over an opener on
    // layer 0 that observes it, drawn once.
    ErrorWindow* openError(const std::string& message) {
        opener = new Opener;
        framework->layerPushScene(0, opener);
        auto* window = new ErrorWindow(message);
        window->attach(opener);
        // The window goes to layer 2 while the opener stays on layer 0, so the layer beneath goes
        // on updating.
        openWindow(Window::error, window);
        step();
        return window;
    }
    // A click, then the frames of its flash, after which the button acts.
    void press(Point at, int layerIndex = 0) {
        click(at.x, at.y, layerIndex);
        steps(20);
    }
    // Input as the system sends it: through the framework's routing.
    void send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        SendMessageA(framework->getWindow(), message, wParam, lParam);
    }
    void sendClick(Point at) {
        send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        // The release carries no button flag, since the button is no longer down by then.
        send(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }

    // A button's face at that point.
    Look look(const std::vector<D3DCOLOR>& image, Point face) {
        const D3DCOLOR c = at(image, face.x, face.y);
        const int r = c >> 16 & 0xFF, b = c & 0xFF;
        // Red is tested first, so a gold face counts as gold however much blue it has. The blue
        // limit of 0x58 separates a blue face from the panel behind it.
        if (r > 0xC0) return Look::gold;
        return b > 0x58 ? Look::blue : Look::none;
    }
    // The dark pixels of the card (its text), by position.
    std::set<int> ink(const std::vector<D3DCOLOR>& image, LONG inset = 1) {
        // Green stands for brightness. A position is y * 1024 + x, unique on a screen 1024 wide:
        // (257, 299) becomes 306433. Sets can then be compared for the same text at the same
        // place, and the inset leaves out the card's border.
        std::set<int> dark;
        for (LONG y = kCard.top + inset; y < kCard.bottom - inset; ++y)
            for (LONG x = kCard.left + inset; x < kCard.right - inset; ++x)
                if ((at(image, x, y) >> 8 & 0xFF) < 0x80) dark.insert(y * 1024 + x);
        return dark;
    }

    Opener* opener = nullptr;
};

}  // namespace

TEST_F(ConfirmationWindows, EachKindShowsItsCaptionAndButtonsOverTheVeil) {
    struct Row {
        int kind;
        bool caption, veiled;
        Look no, yes, single;
    };
    // Kinds 0 to 2 carry a caption, kinds 3 and 4 none; kind 2 alone leaves the screen beneath
    // unveiled, and kind 4 has no button at all.
    const Row rows[] = {
        {0, true, true, Look::blue, Look::gold, Look::none},  // exit: NO, YES
        {1, true, true, Look::blue, Look::gold, Look::none},  // surrender: NO, YES
        {2, true, false, Look::none, Look::none, Look::blue},  // retrieval: STOP, no veil
        {3, false, true, Look::none, Look::none, Look::gold},  // OK
        {4, false, true, Look::none, Look::none, Look::none},
    };
    std::vector<std::set<int>> captions;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CVariousConfirmWindow* window = openConfirmation(row.kind);
        const std::vector<D3DCOLOR> image = pixels();
        EXPECT_EQ(at(image, kOutside.x, kOutside.y), row.veiled ? 0x7F7F7Fu : 0xFFFFFFu);
        EXPECT_EQ(look(image, kNoFace), row.no);
        EXPECT_EQ(look(image, kYesFace), row.yes);
        EXPECT_EQ(look(image, kSingleFace), row.single);
        // The captions come with the layout, so the message stays empty even where the card shows
        // text.
        EXPECT_EQ(window->shownMessage(), "");
        const std::set<int> text = ink(image);
        EXPECT_EQ(text.size() > 500, row.caption) << text.size();
        if (row.caption) captions.push_back(text);
        // Clears the window and its opener, so the next kind starts over an empty layer.
        framework->layerDeleteAll(0);
    }
    // Kinds 0, 1 and 2 in that order; comparing the pairs shows that no two share a caption.
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_NE(captions[0], captions[1]);
    EXPECT_NE(captions[1], captions[2]);
    EXPECT_NE(captions[0], captions[2]);
}

TEST_F(ConfirmationWindows, EachButtonAnswersAndTheWindowClosesAboveItsResumedOpener) {
    struct Row {
        int kind;
        Point button;
        const char* answer;
    };
    const Row rows[] = {
        {0, kNo, "no"}, {0, kYes, "yes"}, {1, kNo, "no"}, {1, kYes, "yes"}, {2, kSingle, "stop"}, {3, kSingle, "ok"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.kind << " " << row.answer);
        openConfirmation(row.kind);
        click(row.button.x, row.button.y);
        // Five frames fall within the flash; with the fifteen below they make the twenty that
        // press() waits.
        steps(5);
        EXPECT_TRUE(opener->answers.empty()) << "the button acts only once its flash has ended";
        steps(15);  // the answer, and in the next update the window is gone
        // Comparing the whole list also rules out a second answer.
        EXPECT_EQ(opener->answers, std::vector<std::string>{row.answer});
        EXPECT_EQ(framework->layerTopScene(0), opener);
        // Exactly one resume: the opener is told once that it is on top again.
        EXPECT_EQ(opener->resumed, 1);
        framework->layerDeleteAll(0);
    }
}

TEST_F(ConfirmationWindows, ThePointerLightsTheButtonUnderItAndTheFirstAnswerWins) {
    openConfirmation(0);
    const D3DCOLOR plain = at(pixels(), kYesFace.x, kYesFace.y);
    const QZCommonLib::QZMouseEvent over = mouse(5, 0, kYes.x, kYes.y), away = mouse(5, 0, kOutside.x, kOutside.y);
    // The move only changes the button's state; the step after it draws the new look.
    layer(0).mouseMoved(&over, false);
    step();
    const D3DCOLOR lit = at(pixels(), kYesFace.x, kYesFace.y);
    // The YES face is gold and so low in blue, which makes the rise in that channel the clearest
    // sign of the light.
    EXPECT_GT(lit & 0xFF, (plain & 0xFF) + 0x20) << std::hex << plain << " " << lit;
    layer(0).mouseMoved(&away, false);
    step();
    EXPECT_EQ(at(pixels(), kYesFace.x, kYesFace.y), plain);

    click(kYes.x, kYes.y);
    steps(3);
    // The window is still open at this point, so it has to remember that an answer is already
    // under way; otherwise the log would hold "yes" and "no".
    click(kNo.x, kNo.y);  // while YES still flashes
    steps(20);
    EXPECT_EQ(opener->answers, std::vector<std::string>{"yes"});
}

TEST_F(ConfirmationWindows, AHiddenButtonTakesNoClickAndKeysDoNothing) {
    openConfirmation(3);
    // Kind 3 shows only the single button, x 432 to 592. The centres of NO at 416 and YES at 608
    // lie outside it, so these clicks could only find the hidden buttons.
    press(kNo);
    press(kYes);
    // With the layout loaded Escape is no way out; it dismisses the window only when the layout is
    // missing.
    const QZCommonLib::QZKeyEvent escape = key(kEscape);
    layer(0).keyReleased(&escape);
    step();
    EXPECT_TRUE(opener->answers.empty());
    EXPECT_NE(framework->layerTopScene(0), opener);
}

TEST_F(ConfirmationWindows, KindFourClosesWhenAWindowOpensAboveIt) {
    openConfirmation(4);
    // Kind 4 shows no button, so a click where OK would be leaves it open.
    press(kSingle);
    EXPECT_NE(framework->layerTopScene(0), opener);
    auto* above = new Opener;
    framework->layerAddScene(0, above, 0);
    step();  // the confirmation is deleted from beneath the new window
    // Ending the upper window uncovers what is left on the layer. The opener on top proves that
    // the confirmation went earlier, and the empty log that it went without an answer.
    above->setFinished(true);
    step();
    EXPECT_EQ(framework->layerTopScene(0), opener);
    EXPECT_TRUE(opener->answers.empty());
}

TEST_F(ConfirmationWindows, TheErrorWindowHoldsAllInputUntilItIsRead) {
    ErrorWindow* window = openError("The battle was stopped.");
    EXPECT_EQ(window->shownMessage(), "The battle was stopped.");
    // Sent through the window procedure, because calling a layer directly would bypass the routing
    // that holds the input back.
    send(WM_KEYDOWN, kEscape);
    send(WM_KEYUP, kEscape);
    sendClick(kOutside);
    // The error window has no NO button, so even a click on the panel leaves it unread.
    sendClick(kNo);
    steps(20);
    EXPECT_EQ(opener->input, 0) << "nothing reaches the battle beneath";
    EXPECT_TRUE(opener->answers.empty());
    // One update from the step in openError and twenty from here; sending messages runs no frame.
    EXPECT_EQ(opener->updates, 21) << "the battle beneath runs on";

    sendClick(kSingle);
    steps(20);
    EXPECT_EQ(opener->answers, std::vector<std::string>{"read"});
    step();  // deleted with its screen: every layer takes input again
    EXPECT_EQ(framework->layerTopScene(2), nullptr);
    send(WM_KEYUP, kEscape);
    sendClick(kOutside);
    // One for the key's release and one for the mouse press, both after the window was read.
    EXPECT_EQ(opener->input, 2);
}

TEST_F(ConfirmationWindows, EveryErrorMessageOfTheSampleTableFitsTheCard) {
    // Ties the names in the file to the table's keys; the null entry ends the list.
    const QZCommonLib::TextScannerKeyword keywords[] = {
        {"ERROR_YOU_GOT_PENALTY", 0}, {"ERROR_CHECK_LOST_CAUSE", 1}, {"ERROR_GOT_TROUBLE", 2},
        {"ERROR_YOU_ARE_INNOCENT", 3}, {"ERROR_MATCH_SERVER_LOST", 4}, {nullptr, 0}};
    TextTable messages;
    ASSERT_TRUE(loadTextTable(messages, "Resource\\MenuData\\Combatting\\errorMessage.csv", keywords));
    // All five keywords must be found, or the loop below would pass over a missing message in
    // silence.
    ASSERT_EQ(messages.size(), 5u);
    for (const auto& [key, message] : messages) {
        SCOPED_TRACE(message);
        openError(message);
        const std::vector<D3DCOLOR> image = pixels();
        EXPECT_GT(ink(image, 12).size(), 300u) << "black on the card";
        // Both insets count the same dark pixels, so the ring between them, 11 pixels wide, holds
        // none and the text keeps clear of the border.
        EXPECT_EQ(ink(image, 1).size(), ink(image, 12).size()) << "none at the card's edge";
        EXPECT_EQ(at(image, kOutside.x, kOutside.y), 0x7F7F7Fu);
        EXPECT_EQ(look(image, kSingleFace), Look::gold);
        EXPECT_EQ(look(image, kNoFace), Look::none);
        // The error window is cleared before the opener that observes it.
        framework->layerDeleteAll(2);
        framework->layerDeleteAll(0);
    }
}

TEST_F(ConfirmationWindows, WithoutTheirLayoutEscapeClosesThemWithTheirDismissingAnswer) {
    // Unmounted before the window opens, so that its layout cannot be found.
    QZCommonLib::PackFileSystem::instance().unmountAll();
    openConfirmation(0);
    const auto boxes = platform::recordedMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "Confirmation\\confirmation.map");
    EXPECT_EQ(boxes.back().text, "ＭＡＰファイル読み込みに失敗しました。");
    const QZCommonLib::QZKeyEvent escape = key(kEscape), other = key('A');
    // Another key does nothing, and the second Escape below adds no second "no": the first answer
    // stands here as well.
    layer(0).keyReleased(&other);
    layer(0).keyReleased(&escape);
    layer(0).keyReleased(&escape);
    step();
    EXPECT_EQ(opener->answers, std::vector<std::string>{"no"});
    EXPECT_EQ(framework->layerTopScene(0), opener);
    framework->layerDeleteAll(0);

    openError("lost");
    EXPECT_EQ(platform::recordedMessageBoxes().back().caption, "Confirmation\\confirmation.map");
    // This Escape goes through the routing and is taken by the error window, so the opener does
    // not count it.
    send(WM_KEYUP, kEscape);
    step();
    EXPECT_EQ(opener->answers, std::vector<std::string>{"read"});
    send(WM_KEYUP, kEscape);
    // The one release counted is the second Escape, sent after the window had been read.
    EXPECT_EQ(opener->input, 1) << "the input is free again";
}
