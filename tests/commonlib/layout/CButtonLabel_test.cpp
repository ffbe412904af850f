// The button parts of layouts without drawing: left-button presses and
// releases, four-state buttons enabled and disabled, kept buttons toggling
// their draw state, group buttons selected by value, the gauge's fraction.
#include "commonlib/layout/CButtonLabel.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CObjDrawManager.h"
#include "commonlib/gui/IActionListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace QZCommonLib;

namespace {

// Logs the source and the getSourceParts result of every event side by side, so the length of the
// lists tells how often a button fired and their entries tell which one.
struct Actions : IActionListener {
    void actionPerformed(const QZActionEvent& event) override {
        sources.push_back(event.source);
        parts.push_back(event.getSourceParts());
    }
    std::vector<QZComponent*> sources;
    std::vector<CGuiParts*> parts;
};

// Button 1 is the left one; passing 4 gives the press that plain buttons refuse. Everything else
// in the event keeps its initial value.
QZMouseEvent click(std::uint32_t button = 1) {
    QZMouseEvent event;
    event.button = button;
    return event;
}

// A frame object of the given state count, a draw manager and a part of type
// Part made on them.
template <class Part, class... Numbers>
struct Built {
    // The extra numbers go straight to the end of the part's constructor, such as a group button's
    // value or a gauge's number. The plain pointer is taken before the move, because afterwards
    // the local unique_ptr is empty.
    explicit Built(int kind, int stateCount = 2, Numbers... numbers) : manager(2, true, "b@x") {
        object.source = {0, 0, 20, 10};
        object.stateCount = stateCount;
        auto made = std::make_unique<Part>(nullptr, &object, kind, 0, &manager, numbers...);
        part = made.get();
        manager.setPart(std::move(made));
    }
    // Declared before the manager and so destroyed after it: the part handed to the manager was
    // built on this object's address.
    CFrmObject object;
    CObjDrawManager manager;
    Part* part;
};

}  // namespace

TEST(LayoutButtons, LeftReleaseFiresAndFourStateButtonsDisable) {
    Built<CButtonLabel> plain(PartKind::button, 4);
    Actions actions;
    plain.part->addActionListener(&actions);
    QZMouseEvent right = click(4);
    EXPECT_FALSE(plain.part->mousePressed(&right));
    EXPECT_FALSE(plain.part->mouseReleased(&right));
    EXPECT_TRUE(actions.sources.empty());
    QZMouseEvent left = click();
    EXPECT_TRUE(plain.part->mousePressed(&left));
    EXPECT_TRUE(plain.part->mouseReleased(&left));
    EXPECT_EQ(actions.sources, (std::vector<QZComponent*>{plain.part}));
    EXPECT_EQ(actions.parts, (std::vector<CGuiParts*>{plain.part}));
    EXPECT_FALSE(plain.part->isSelected());  // only during the action

    // Disabling works here because the button has four states. While disabled it refuses the
    // release and tells no listener, so the count stays at 1 until it is enabled again.
    EXPECT_TRUE(plain.part->setEnabled(false));
    EXPECT_FALSE(plain.part->mouseReleased(&left));
    EXPECT_EQ(actions.sources.size(), 1u);
    EXPECT_TRUE(plain.part->setEnabled(true));
    EXPECT_TRUE(plain.part->mouseReleased(&left));
    EXPECT_EQ(actions.sources.size(), 2u);

    // With two states the request is refused: setEnabled returns false and the button stays
    // enabled.
    Built<CButtonLabel> twoStates(PartKind::button, 2);
    EXPECT_FALSE(twoStates.part->setEnabled(false));
    EXPECT_TRUE(twoStates.part->isEnabled());

    // The button is enabled at this point, so hiding it is enough by itself to refuse the release.
    plain.part->visible = false;
    EXPECT_FALSE(plain.part->mouseReleased(&left));

    // A source that is no layout part gives no part.
    QZComponent widget;
    EXPECT_EQ((QZActionEvent{&widget, 0, nullptr}.getSourceParts()), nullptr);
}

TEST(LayoutButtons, KeptButtonsToggleTheirDrawState) {
    Built<CKeepButtonLabel> kept(PartKind::keepButton);
    Actions actions;
    kept.part->addActionListener(&actions);
    QZMouseEvent left = click();
    // Each release flips the selection, and the draw state follows it: 2 when selected, 0 when
    // not. Both flips fire an action, which gives the two sources below.
    kept.part->mouseReleased(&left);
    EXPECT_TRUE(kept.part->isSelected());
    EXPECT_EQ(kept.manager.getState(), 2);
    kept.part->mouseReleased(&left);
    EXPECT_FALSE(kept.part->isSelected());
    EXPECT_EQ(kept.manager.getState(), 0);
    EXPECT_EQ(actions.sources.size(), 2u);
}

TEST(LayoutButtons, GroupButtonsSelectByValue) {
    // Held by pointer because each part was given the addresses of its Built's object and manager.
    // When the vector grows, only the pointers move.
    std::vector<std::unique_ptr<Built<CGroupButton, int, int>>> buttons;
    CGroupButtonManager group;
    for (int value : {5, 7, 9}) {
        // Two states, then the two numbers for the button: 1 for all three, and the value that
        // select looks for.
        buttons.push_back(std::make_unique<Built<CGroupButton, int, int>>(PartKind::groupButton, 2, 1, value));
        // The link goes both ways: the button gets the group so its release can change the
        // selection, and the group lists the draw managers, not the buttons themselves.
        buttons.back()->part->setManager(&group);
        group.members().push_back(&buttons.back()->manager);
    }
    auto selected = [&] {
        std::vector<bool> flags;
        for (auto& b : buttons) flags.push_back(b->part->isSelected());
        return flags;
    };
    group.select(7);
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(buttons[1]->manager.getState(), 2);
    group.select(3);  // no such value: all cleared
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));

    // Gives the release below a known selection to replace: 5 becomes the previous value and 9 the
    // selected one.
    group.select(5);
    Actions actions;
    buttons[2]->part->addActionListener(&actions);
    QZMouseEvent left = click();
    EXPECT_TRUE(buttons[2]->part->mouseReleased(&left));
    EXPECT_EQ(group.getSelected(), 9);
    EXPECT_EQ(group.getPrevious(), 5);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
    // Released again: stays selected, fires again, previous is the current one.
    EXPECT_TRUE(buttons[2]->part->mouseReleased(&left));
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group.getPrevious(), 9);
    EXPECT_EQ(actions.sources.size(), 2u);
}

TEST(LayoutButtons, CursorLinksAndGaugeFraction) {
    Built<CKeepButtonLabel> kept(PartKind::keepButton);
    kept.object.elementName = "c@01_10:20";
    // The part inside kept was built before the element name was set, so a second part is made on
    // the same object to take the link apart: "c@01", then 10 and 20 as the offsets.
    CKeepButtonLabel linked(nullptr, &kept.object, PartKind::keepButton, 0, &kept.manager);
    EXPECT_TRUE(linked.hasCursor());
    EXPECT_EQ(linked.cursorName(), "c@01");
    EXPECT_EQ(linked.cursorOffsetX(), 10);
    EXPECT_EQ(linked.cursorOffsetY(), 20);

    Built<CFullGaugeLabel, int> gauge(PartKind::gauge, 0, 3);
    EXPECT_EQ(gauge.part->number(), 3);
    EXPECT_EQ(gauge.part->getFraction(), 0.5f);
    // Values out of range are clamped, not refused: 2 becomes 1 and the call still returns true,
    // and -1 becomes 0.
    EXPECT_TRUE(gauge.part->setFraction(2));
    EXPECT_EQ(gauge.part->getFraction(), 1.0f);
    gauge.part->setFraction(-1);
    EXPECT_EQ(gauge.part->getFraction(), 0.0f);
}
