/*
 * Sends mouse, key and character input to widgets and checks the state and the notifications that
 * follow. Some tests call a widget's handlers directly; others go through a layer, which finds the
 * widget under the cursor and follows the focus and the capture. Focus and capture are shared by
 * all components, so tests that destroy or remove a widget also check that neither still refers to
 * it. Small log classes stand in for listeners and keep what they are told in order, so a test can
 * compare a whole sequence at once. Button, text field, menu and two-part bar tests run tables or
 * chains of steps in which a later result can depend on an earlier one.
 */
#include "WidgetFixture.h"

#include "commonlib/gui/AbstractQZComponentLayer.h"
#include "commonlib/gui/IFocusChangeListener.h"
#include "commonlib/gui/QZButton.h"
#include "commonlib/gui/QZButtonGroup.h"
#include "commonlib/gui/QZGraduallyHorizontalProgressBar.h"
#include "commonlib/gui/QZInvisibleToggleButton.h"
#include "commonlib/gui/QZPanel.h"
#include "commonlib/gui/QZTextField.h"
#include "commonlib/gui/QZTextMenu.h"

#include <cp932.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace QZCommonLib;
using namespace widgettest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A widget that logs what reaches it and may take the capture on a press.
class Probe : public QZComponent {
public:
    // The log is held by reference, so several probes can write to one log and show the order
    // between them; it has to outlive the probes.
    Probe(std::string name, std::vector<std::string>& log, int x, int y, int w, int h)
        : QZComponent(x, y, w, h), name_(std::move(name)), log_(log) {}
    bool mousePressed(const QZMouseEvent*) override {
        log_.push_back(name_ + " pressed");
        if (takesCapture) capture();
        return true;
    }
    bool mouseReleased(const QZMouseEvent*) override {
        log_.push_back(name_ + " released");
        // A probe may be released without holding the capture, since a release goes to whatever
        // lies under the cursor; it must not end another widget's capture.
        if (captureHolder() == this) releaseCapture();
        return true;
    }
    bool mouseDragged(const QZMouseEvent* e) override {
        // Logs the coordinates as they arrive, which shows how far the parents have shifted them.
        log_.push_back(name_ + " dragged " + std::to_string(e->x) + "," + std::to_string(e->y));
        return true;
    }
    bool mouseMoved(const QZMouseEvent*) override {
        log_.push_back(name_ + " moved");
        return true;
    }
    bool takesCapture = false;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// The flag in each pair is true for a loss and false for a gain.
struct FocusLog : IFocusChangeListener {
    void focusChanged(QZComponent* component, bool lost) override { events.emplace_back(component, lost); }
    std::vector<std::pair<QZComponent*, bool>> events;
};

struct ActionLog : IActionListener {
    void actionPerformed(const QZActionEvent& e) override { events.push_back(e); }
    std::vector<QZActionEvent> events;
};

struct SelectionLog : IListSelectionValueChangeListener {
    void valueChanged(IListValue*, int index) override { indices.push_back(index); }
    std::vector<int> indices;
};

using WidgetInput = WidgetTest;

TEST_F(WidgetInput, TakingTheFocusTellsTheOldHolderItLostItAndTheNewOneItGainedIt) {
    QZComponent a(0, 0, 10, 10), b(20, 0, 10, 10);
    FocusLog log;
    a.addFocusChangeListener(&log);
    a.addFocusChangeListener(&log);  // held once
    b.addFocusChangeListener(&log);
    a.takeFocus();
    a.takeFocus();  // gained again, nothing lost
    b.takeFocus();
    // The second takeFocus reports a gain again but no loss, as the holder stays the same. When b
    // takes over, a hears of its loss before b hears of its gain.
    EXPECT_THAT(log.events, ElementsAre(std::pair<QZComponent*, bool>(&a, false), std::pair<QZComponent*, bool>(&a, false),
                                        std::pair<QZComponent*, bool>(&a, true), std::pair<QZComponent*, bool>(&b, false)));
    EXPECT_TRUE(b.hasFocus());
    EXPECT_FALSE(a.hasFocus());
}

TEST_F(WidgetInput, AFocusableComponentTakesTheFocusOnAPressAndLosesItWhenItsBranchLeavesTheLayer) {
    AbstractQZComponentLayer layer;
    auto* panel = new QZPanel(100, 100);
    auto* field = new QZComponent(5, 5, 20, 10);
    field->focusable = true;
    panel->add(field);
    layer.addComponent(panel);
    FocusLog log;
    field->addFocusChangeListener(&log);
    bool handled = false;
    // The field covers 105 to 124 across and 105 to 114 down on the screen, its own place added to
    // the panel's, so this press lands in it.
    QZMouseEvent press = mouse(1, 110, 110);
    EXPECT_TRUE(layer.dispatchMousePressed(&press, &handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(QZComponent::focus(), field);
    // Only the panel is removed, yet the field inside it must give up the focus and tell its
    // listener, or keys would still go to a widget that is no longer in the layer.
    layer.removeComponent(panel);
    EXPECT_EQ(QZComponent::focus(), nullptr);
    EXPECT_THAT(log.events, ElementsAre(std::pair<QZComponent*, bool>(field, false), std::pair<QZComponent*, bool>(field, true)));
    delete panel;
}

TEST_F(WidgetInput, APressThatTakesTheCaptureGetsTheDragsOutsideItAndTheReleaseGoesToWhatIsUnderTheCursor) {
    std::vector<std::string> log;
    AbstractQZComponentLayer layer;
    auto* panel = new QZPanel(100, 100);
    auto* knob = new Probe("knob", log, 0, 0, 20, 20);
    knob->takesCapture = true;
    panel->add(knob);
    Probe other("other", log, 300, 300, 50, 50);
    layer.addComponent(panel);
    layer.addComponent(&other);
    bool handled = false;
    // 320,320 lies outside the panel and inside other, so each later log entry shows whether the
    // capture or the position chose the receiver.
    QZMouseEvent press = mouse(1, 105, 105), drag = mouse(6, 320, 320), release = mouse(2, 320, 320);
    EXPECT_TRUE(layer.dispatchMousePressed(&press, &handled));
    EXPECT_TRUE(layer.dispatchMouseMoved(&drag, &handled));  // the capture holder's branch only
    EXPECT_FALSE(handled);
    EXPECT_TRUE(layer.dispatchMouseReleased(&release, &handled));
    EXPECT_TRUE(handled);
    // Same point and kind as the drag, but the button is up now: the event reaches other as a
    // plain move although knob still holds the capture. The capture directs moves only while a
    // press is in progress.
    QZMouseEvent move = mouse(6, 320, 320);
    EXPECT_TRUE(layer.dispatchMouseMoved(&move, &handled));
    // The drag arrives as 220,220 because the panel's position, 100,100, is taken off 320,320.
    EXPECT_THAT(log, ElementsAre("knob pressed", "knob dragged 220,220", "other released", "other moved"));
    EXPECT_EQ(QZComponent::captureHolder(), knob);  // released only by its own release
    // The capture outlasted the release, so destroying the holder has to clear it; otherwise the
    // shared pointer would dangle into whatever runs next.
    delete panel;
    EXPECT_EQ(QZComponent::captureHolder(), nullptr);
}

TEST_F(WidgetInput, DestroyingTheCaptureHolderMidDragLeavesNoCapture) {
    std::vector<std::string> log;
    AbstractQZComponentLayer layer;
    auto* knob = new Probe("knob", log, 0, 0, 20, 20);
    knob->takesCapture = true;
    layer.addComponent(knob);
    bool handled = false;
    QZMouseEvent press = mouse(1, 5, 5), drag = mouse(6, 50, 50);
    layer.dispatchMousePressed(&press, &handled);
    ASSERT_EQ(QZComponent::captureHolder(), knob);
    // Holding both the focus and the capture lets one deletion show that neither is left pointing
    // at the knob.
    knob->takeFocus();
    layer.removeComponent(knob);
    delete knob;
    EXPECT_EQ(QZComponent::captureHolder(), nullptr);
    EXPECT_EQ(QZComponent::focus(), nullptr);
    EXPECT_TRUE(layer.dispatchMouseMoved(&drag, &handled));  // still the press in progress, reaching nobody
    EXPECT_THAT(log, ElementsAre("knob pressed"));
}

// A window that closes and opens again within one click (its scene detached
// and attached again) keeps its parts; one that only closes loses them.
TEST_F(WidgetInput, AComponentRemovedAndAddedAgainInOneDispatchStaysInTheLayer) {
    struct Reattaching : QZComponent {
        Reattaching(AbstractQZComponentLayer& layer, bool again) : QZComponent(0, 0, 20, 20), layer(layer), again(again) {}
        bool mousePressed(const QZMouseEvent*) override {
            // Both calls run inside the layer's own dispatch of the press. A removal that takes
            // effect only after the dispatch must not then throw out a part that was added back in
            // the meantime.
            layer.removeComponent(this);
            if (again) layer.addComponent(this);
            return true;
        }
        AbstractQZComponentLayer& layer;
        bool again;
    };
    for (bool again : {true, false}) {
        AbstractQZComponentLayer layer;
        Reattaching part(layer, again);
        layer.addComponent(&part);
        bool handled = false;
        QZMouseEvent press = mouse(1, 5, 5);
        layer.dispatchMousePressed(&press, &handled);
        // A lookup at the pressed point shows whether the part is still in the layer once the
        // dispatch is over.
        EXPECT_EQ(layer.componentAt(&press), again ? &part : nullptr) << again;
    }
}

TEST_F(WidgetInput, APanelGrowsOnAddAndShrinksToItsRemainingChildrenOnRemove) {
    QZPanel panel(10, 10);
    panel.setSize(500, 500);  // follows the children only
    EXPECT_EQ(panel.width, 0);
    auto* wide = new QZComponent(0, 0, 100, 10);
    auto* tall = new QZComponent(20, 5, 10, 40);
    panel.add(wide);
    panel.add(tall);
    // Adding a child a second time changes nothing, so the count stays at two.
    panel.add(wide);
    EXPECT_EQ(panel.children().size(), 2u);
    // The size is the furthest right and bottom edge of the children: the larger of 100 and 20 +
    // 10 across, and of 10 and 5 + 40 down. Without the wide child 30 x 45 remains.
    EXPECT_EQ(panel.width, 100);
    EXPECT_EQ(panel.height, 45);
    panel.remove(wide);
    delete wide;
    EXPECT_EQ(panel.width, 30);
    EXPECT_EQ(panel.height, 45);
    panel.remove(tall);
    delete tall;
    EXPECT_EQ(panel.width, 0);
    EXPECT_EQ(panel.height, 0);
}

TEST_F(WidgetInput, TheFractionalSizePositionAndHitTestFormsTruncateTowardZero) {
    QZComponent c;
    c.setSize(10.9, 5.99);
    // Truncation makes -2.7 into -2, where rounding down would give -3. With the size cut to 10 x
    // 5 the component covers x -2 to 7 and y 3 to 7.
    c.setPosition(-2.7f, 3.5f);
    EXPECT_EQ(c.getSize().width, 10);
    EXPECT_EQ(c.getSize().height, 5);
    EXPECT_EQ(c.getPosition().x, -2);
    EXPECT_EQ(c.getPosition().y, 3);
    EXPECT_TRUE(c.hitTest(-1.5, 3.0));  // -1 lies inside, -2.5 would be -2
    // -2.9 becomes -2 and 7.9 becomes 7, the first column and the last row, so the point is
    // inside; x 8 is the first column outside.
    EXPECT_TRUE(c.hitTest(-2.9f, 7.9f));
    EXPECT_FALSE(c.hitTest(8.0, 3.0));
    c.setActive(false);
    EXPECT_FALSE(c.active);
    EXPECT_FALSE(c.focusable);
}

// Both buttons share one label. It is declared before them, and members are destroyed in reverse
// order, so it outlives the buttons that point to it.
class ButtonInput : public WidgetInput {
protected:
    void SetUp() override {
        WidgetInput::SetUp();
        label = std::make_unique<QZMultiImageLabel>(nullptr, 0, 0);
        label->addImage(0, 0, 30, 12);
        label->addImage(30, 0, 30, 12);
        a = std::make_unique<QZButton>(label.get(), 0, 0);
        b = std::make_unique<QZButton>(label.get(), 40, 0);
        a->addActionListener(&actions);
    }
    std::unique_ptr<QZMultiImageLabel> label;
    std::unique_ptr<QZButton> a, b;
    ActionLog actions;
};

TEST_F(ButtonInput, APressTurnsItOnAndFiresOnceACtrlPressTurnsItOffAgain) {
    // The rows run in order on one button, so each starts from the state the row before left. A
    // Ctrl press turns off only a button that is on; the last row has a Ctrl bit as well but finds
    // the button off, so it turns on and fires.
    struct Step {
        std::uint32_t modifiers;
        bool on;
        size_t actions;
    } steps[] = {
        {0x01, true, 1},   // off: on, fired with the press's modifiers
        {0x00, true, 1},   // on without Ctrl: nothing
        {0x08, false, 1},  // right Ctrl: off, nothing fired
        {0x04, true, 2},   // off again: on whatever the modifiers
    };
    for (const Step& s : steps) {
        QZMouseEvent press = mouse(1, 5, 5, s.modifiers);
        EXPECT_TRUE(a->mousePressed(&press));
        EXPECT_EQ(a->getValue(), s.on) << s.modifiers;
        EXPECT_EQ(actions.events.size(), s.actions) << s.modifiers;
    }
    EXPECT_EQ(actions.events[0].source, a.get());
    EXPECT_EQ(actions.events[0].modifiers, 0x01);
    // The action carries the modifiers of the press but no pointer to the mouse event.
    EXPECT_EQ(actions.events[0].mouseEvent, nullptr);
    EXPECT_EQ(QZComponent::focus(), nullptr);  // never takes the focus
    EXPECT_EQ(a->width, 30);
}

TEST_F(ButtonInput, AGroupKeepsAtMostOneMemberOn) {
    QZButtonGroup group;
    group.add(a.get());
    group.add(b.get());
    QZMouseEvent press = mouse(1, 5, 5);
    a->mousePressed(&press);
    // The event is handed straight to b, which takes it although 5,5 is not over it; finding the
    // widget by position is the parent's work.
    b->mousePressed(&press);
    EXPECT_FALSE(a->getValue());
    EXPECT_TRUE(b->getValue());
    b->setValue(false);  // turning off touches no other member
    EXPECT_FALSE(a->getValue());
    // removeListener returns the listener it took out, or null when that listener was not
    // registered.
    EXPECT_EQ(b->removeListener(&group), &group);
    EXPECT_EQ(b->removeListener(&group), nullptr);
}

// Each press flips the value and tells the listeners; within a panel the
// area is found like any child, and it draws nothing.
TEST_F(WidgetInput, AnInvisibleToggleButtonFlipsItsValueOnEveryPress) {
    struct Told : IButtonValueChangeListener {
        void valueChanged(IButtonValue*, bool value) override { values.push_back(value); }
        std::vector<bool> values;
    } told;
    QZPanel panel(100, 100);
    auto* area = new QZInvisibleToggleButton(10, 10, 20, 30);
    area->addListener(&told);
    panel.add(area);
    EXPECT_FALSE(area->getValue());
    for (const bool expected : {true, false, true}) {
        // The area covers 110 to 129 across and 110 to 139 down on the screen. This point is
        // inside; x 135, used after the loop, is past its right edge while still at a valid
        // height.
        QZMouseEvent press = mouse(1, 115, 125);
        EXPECT_TRUE(panel.mousePressed(&press));
        EXPECT_EQ(area->getValue(), expected);
    }
    QZMouseEvent outside = mouse(1, 135, 125);
    EXPECT_FALSE(panel.mousePressed(&outside));
    EXPECT_THAT(told.values, ElementsAre(true, false, true));
    RecordingSprite sprite;
    // With an opaque background colour set, an empty recording shows that not even the background
    // is drawn.
    area->backgroundColor = 0xFFFFFFFF;
    panel.draw(&sprite, identity());
    EXPECT_THAT(sprite.calls, IsEmpty());
}

// Feeds the bytes to the field as the framework does: characters, and keys
// given as \x01 followed by the key code.
void type(QZTextField& field, const std::string& input) {
    for (size_t i = 0; i < input.size(); ++i) {
        // The marker is needed because key codes and characters overlap: 8 is Home as a key but
        // backspace as a character. The byte after a marker is consumed here, so a marker must
        // never end the input.
        if (input[i] == '\x01') {
            EXPECT_TRUE(field.keyInput(input[++i]));
        } else {
            // A plain char may be signed, so without the cast the bytes of double-byte characters
            // could arrive as negative values.
            EXPECT_TRUE(field.charInput(static_cast<unsigned char>(input[i])));
        }
    }
}

const std::string kLeft = "\x01\x02", kRight = "\x01\x03", kDelete = "\x01\x07", kHome = "\x01\x08", kEnd = "\x01\x09";

TEST_F(WidgetInput, ATextFieldEditsThroughItsGapBufferWithDoubleByteCharactersWhole) {
    const std::string a = platform::utf8ToCp932("あ"), me = platform::utf8ToCp932("メ");
    ASSERT_EQ(me.size(), 2u);
    // Checks that the chosen character has the property its case needs; otherwise that case would
    // pass without testing anything.
    ASSERT_EQ(static_cast<unsigned char>(me[1]), 0x81u);  // a trail byte in the lead range
    // Capacity and cursor count bytes. In "x", pair, "y" the cursor starts at 4; Left goes to 3,
    // then over the pair to 1, and backspace removes "x", leaving it at 0. With capacity 2 one
    // byte is free after "x", but a lone lead byte must not be stored, so the pair is dropped
    // whole and "y" still fits.
    struct Case {
        int capacity;
        std::string input;
        std::string text;
        int cursor;
    } cases[] = {
        {4, "ab" + kLeft + kLeft + "c", "cab", 1},
        {4, "ab" + kLeft + kLeft + "c" + kDelete, "cb", 1},
        {8, "x" + a + "\b", "x", 1},                          // backspace takes both bytes
        {8, "x" + a + "y" + kLeft + kLeft + "\b", a + "y", 0},  // Left steps over the pair, backspace takes x
        {8, "x" + a + "y" + kHome + kDelete + kDelete, "y", 0},
        {8, "x" + a + kHome + kEnd + "z", "x" + a + "z", 4},
        {8, "x" + a + kHome + kRight + kRight + "z", "x" + a + "z", 4},
        {8, me + "q", me + "q", 3},                           // its 0x81 is a trail, not a new lead
        {2, "x" + a + "y", "xy", 2},                          // no room for the pair: both bytes dropped
        {3, "abcd", "abc", 3},
        {3, "abc" + kRight + kEnd + "d", "abc", 3},           // a full field has no gap to move into
        {4, kLeft + "\b" + kDelete + kRight, "", 0},
    };
    for (const Case& c : cases) {
        QZTextField field(0, 0, c.capacity);
        // type also expects each character and key to be accepted, so input that finds no room, or
        // nothing to delete, still counts as handled.
        type(field, c.input);
        EXPECT_EQ(field.getText(), c.text) << platform::cp932ToUtf8(c.input);
        EXPECT_EQ(field.cursor(), c.cursor) << platform::cp932ToUtf8(c.input);
    }
}

TEST_F(WidgetInput, ATextFieldFiresOnEnterMovesTheFocusOnTabAndCutsSetTextToItsCapacity) {
    QZTextField field(0, 0, 5), next(0, 20, 5);
    EXPECT_EQ(field.width, 5 * 6);
    EXPECT_EQ(field.height, 12);
    ActionLog actions;
    field.addActionListener(&actions);
    field.setNextField(&next);
    field.takeFocus();
    // The line feed fires the action and leaves the focus where it is; the tab after it moves the
    // focus to the next field.
    type(field, "\n\t");
    ASSERT_EQ(actions.events.size(), 1u);
    EXPECT_EQ(actions.events[0].source, &field);
    EXPECT_EQ(QZComponent::focus(), &next);
    EXPECT_FALSE(field.keyInput(0));  // Up is not a field key
    EXPECT_EQ(field.setText("abcdefg"), 5);
    EXPECT_EQ(field.getText(), "abcde");
    const std::string pairs = platform::utf8ToCp932("あいう");
    // The return value is the number of bytes stored. Three pairs are six bytes; five would fit,
    // but that would end in half a character, so the cut falls at four.
    EXPECT_EQ(field.setText(pairs.c_str()), 4);  // the third character would be split
    EXPECT_EQ(field.getText(), pairs.substr(0, 4));
}

class MenuInput : public WidgetInput {
protected:
    // A menu of five items in two columns at (50, 40); items are 3 bytes at
    // most, so a cell is 3 x 6 + 8 = 26 pixels wide and 12 high.
    void SetUp() override {
        WidgetInput::SetUp();
        menu = std::make_unique<QZTextMenu>(50, 40, "a\n\nbb\nccc\ndd\ne");
        menu->columns = 2;
        menu->addListener(&selections);
    }
    // Takes screen coordinates and calls the menu directly, so even points outside it are
    // delivered. Both halves of the click have to be reported as handled.
    void press(int x, int y) {
        QZMouseEvent e = mouse(1, x, y);
        EXPECT_TRUE(menu->mousePressed(&e));
        QZMouseEvent r = mouse(2, x, y);
        EXPECT_TRUE(menu->mouseReleased(&r));
    }
    std::unique_ptr<QZTextMenu> menu;
    SelectionLog selections;
};

TEST_F(MenuInput, ItemsAreTheLinesWithEmptyLinesSkippedButATrailingLineFeedMakesALastEmptyItem) {
    EXPECT_THAT(menu->items(), ElementsAre("a", "bb", "ccc", "dd", "e"));
    EXPECT_THAT(QZTextMenu(0, 0, "x\ny\n").items(), ElementsAre("x", "y", ""));
    EXPECT_THAT(QZTextMenu(0, 0, "").items(), IsEmpty());
    EXPECT_TRUE(menu->isClosed());
    // A closed menu is as wide as its longest item, 3 x 6 = 18, without the 8 pixels that each
    // cell gains in the open list.
    EXPECT_EQ(menu->width, 18);
    EXPECT_EQ(menu->height, 12);
}

TEST_F(MenuInput, APressOpensTheListAndTheNextSelectsByRowAndColumn) {
    // The item is row x 2 + column, with cells of 26 x 12: 27,1 is column 1 of row 0, item 1, and
    // 30,25 is column 1 of row 2, index 5, past the last item. Points beyond the grid are pulled
    // to its nearest edge: 200,13 becomes column 1 of row 1, item 3, and -5,500 becomes column 0
    // of row 2, item 4.
    struct Case {
        int x, y;  // relative to the menu
        int selected;
    } cases[] = {
        {1, 1, 0}, {27, 1, 1}, {1, 13, 2}, {30, 25, 5 /* the empty cell: nothing */}, {200, 13, 3}, {-5, 500, 4},
    };
    int expected = 0;
    std::vector<int> told;
    for (const Case& c : cases) {
        press(50, 40);
        EXPECT_FALSE(menu->isClosed());
        EXPECT_EQ(menu->width, 2 * 26);
        // Five items in two columns need three rows: the columns - 1 added before dividing rounds
        // up, and 6 x 12 / 2 = 36.
        EXPECT_EQ(menu->height, (2 + 5 - 1) * 12 / 2);
        press(50 + c.x, 40 + c.y);
        EXPECT_TRUE(menu->isClosed());
        // A press on the empty cell closes the list too, but keeps the previous selection and
        // tells no listener.
        if (c.selected < 5) {
            expected = c.selected;
            told.push_back(c.selected);
        }
        EXPECT_EQ(menu->getSelected(), expected) << c.x << "," << c.y;
        EXPECT_EQ(menu->height, 12);
    }
    EXPECT_EQ(selections.indices, told);
    EXPECT_TRUE(menu->hasFocus());
}

TEST_F(MenuInput, LosingTheFocusClosesAnOpenMenu) {
    press(50, 40);
    ASSERT_FALSE(menu->isClosed());
    QZComponent other;
    other.takeFocus();
    // The menu closes through the focus change alone, without any mouse event, and goes back to
    // its closed height without reporting a selection.
    EXPECT_TRUE(menu->isClosed());
    EXPECT_EQ(menu->height, 12);
    EXPECT_THAT(selections.indices, IsEmpty());
}

TEST_F(WidgetInput, AnEmptyMenuSelectsNothingAndDrawsNothing) {
    QZTextMenu menu(10, 10, "");
    SelectionLog selections;
    menu.addListener(&selections);
    // With items, two presses would open the list and then select; without any, the menu takes
    // both presses and stays closed.
    for (int i = 0; i < 2; ++i) {
        QZMouseEvent press = mouse(1, 10, 10);
        EXPECT_TRUE(menu.mousePressed(&press));
    }
    EXPECT_TRUE(menu.isClosed());
    EXPECT_THAT(selections.indices, IsEmpty());
    RecordingSprite sprite;
    menu.draw(&sprite, identity());
    EXPECT_THAT(sprite.calls, IsEmpty());
    QZTextMenu one(10, 10, "x");
    one.draw(&sprite, identity());
    EXPECT_FALSE(sprite.calls.empty());  // the same path draws a selected item
    EXPECT_EQ(sprite.calls[0].color, one.selectedItemColor);
}

TEST_F(WidgetInput, TheTwoPartBarKeepsTheLostPartBehindTheValueAndDrainsIt) {
    QZGraduallyHorizontalProgressBar bar(nullptr, 0.5f, 0, 0, 100, 8, 0, 8, 100, 8, 20, 30);
    // The rise to 1 sets up a full bar, so that the following fall has a known lost part.
    bar.setValue(1.0f);
    bar.setValue(0.75f);
    // The fall from 1 to 0.75 leaves a lost part of 0.25. It starts where the value now ends, 75
    // pixels into the 100-pixel bar at x 20, and shows 25 pixels, so 75 stay hidden.
    EXPECT_FLOAT_EQ(bar.getTrailing(), 0.25f);
    EXPECT_EQ(bar.trailingBar().x, 20 + 75);
    EXPECT_EQ(bar.trailingBar().hiddenPixels(), 75);
    bar.update(0.25f);
    EXPECT_FLOAT_EQ(bar.getTrailing(), 0.125f);
    // The remaining 0.125 would be 12.5 pixels; 87.5 hidden pixels come out as 88.
    EXPECT_EQ(bar.trailingBar().hiddenPixels(), 88);
    bar.setValue(0.5f);  // falls again: the lost part grows
    // The new fall of 0.25 is added to the 0.125 still draining, and the lost part moves back to
    // the new end of the value.
    EXPECT_FLOAT_EQ(bar.getTrailing(), 0.375f);
    EXPECT_EQ(bar.trailingBar().x, 20 + 50);
    // The lost part reached up to 0.5 + 0.375 = 0.875; a value of 0.9 covers all of it, so none is
    // left to drain.
    bar.setValue(0.9f);
    EXPECT_FLOAT_EQ(bar.getTrailing(), 0.0f);
    EXPECT_EQ(bar.trailingBar().hiddenPixels(), 100);  // nothing of it is left to draw
}

}  // namespace
