// The kinds and numbers that animation names select, the links of button
// names, and the frame clock and fade of a running layout.
#include "commonlib/layout/LayoutPartNames.h"
#include "commonlib/layout/LayoutTiming.h"

#include <gtest/gtest.h>
#include <messagebox.h>
#include <windows.h>

#include <string>
#include <vector>

using namespace QZCommonLib;

// Digits are read as decimal with leading zeros, so c@01 gives 1. Kinds 6, 15 and 19 carry a
// number on each side of the @ and report them as first and second, with number left at 0:
// b07@list12 gives 7 and 12.
TEST(LayoutPartNames, KindsAndNumbersByPrefix) {
    struct Case {
        const char* name;
        int kind, number, first, second;
    };
    const Case cases[] = {
        {"b@start", 0, 0, 0, 0},      {"sb@3", 1, 3, 0, 0},        {"su@3", 2, 3, 0, 0},
        {"sd@3", 3, 3, 0, 0},         {"t@12", 4, 12, 0, 0},       {"c@01", 5, 1, 0, 0},
        {"b07@list12", 6, 0, 7, 12},  {"kb@sound", 7, 0, 0, 0},    {"wh@2", 9, 2, 0, 0},
        {"gb@4", 10, 4, 0, 0},        {"pd@1", 11, 1, 0, 0},       {"pa@1", 12, 1, 0, 0},
        {"fgg@5", 14, 5, 0, 0},       {"bp03@x45", 15, 0, 3, 45},  {"ssb@0", 16, 0, 0, 0},
        {"ssl@0", 17, 0, 0, 0},       {"ssr@0", 18, 0, 0, 0},      {"ch02@line07", 19, 0, 2, 7},
        {"cb@01", 20, 1, 0, 0},       {"ki@2", 21, 2, 0, 0},       {"psinput@1", 22, 1, 0, 0},
        {"nb@back", 23, 0, 0, 0},     {"KTL_Logo", -1, 0, 0, 0},   {"xyz@1", -1, 0, 0, 0},
        {"wxyz@1", -1, 0, 0, 0},      {"bq@1", -1, 0, 0, 0},       {"@1", -1, 0, 0, 0},
    };
    // The recorder has to be in place before the first name is classified, because an unknown
    // prefix is reported through a message box during the call and the full list is compared after
    // the loop.
    platform::installMessageBoxRecorder();
    for (const Case& c : cases) {
        const PartClass part = classifyPartName(c.name);
        EXPECT_EQ(part.kind, c.kind) << c.name;
        EXPECT_EQ(part.number, c.number) << c.name;
        EXPECT_EQ(part.first, c.first) << c.name;
        EXPECT_EQ(part.second, c.second) << c.name;
    }
    // Only unknown prefixes of lengths other than three and four are told.
    EXPECT_EQ(platform::recordedMessageBoxes(),
              (std::vector<platform::RecordedMessageBox>{{"bq@1", "未登録のインターフェイスです", MB_OK},
                                                         {"@1", "未登録のインターフェイスです", MB_OK}}));
    // The expectations above are non-fatal, so a mismatch still reaches this line and the recorder
    // does not stay installed for later tests.
    platform::uninstallMessageBoxRecorder();
}

TEST(LayoutPartNames, ButtonLinks) {
    struct Case {
        int kind;
        const char* element;
        const char* second;
        const char* cursor;
        int cursorX, cursorY;
        const char* checkBox;
        int checkBoxX, checkBoxY;
    };
    // What second means depends on the kind. Kinds 6, 7 and 10 look there for a check box, while
    // kind 0 reads it as the cursor's offset, so 5:-6 moves the cursor and cb@01 gives no check
    // box. In c@01_10:20 the cursor is c@01 and its offset 10, 20.
    const Case cases[] = {
        {7, "c@01_10:20", "-", "c@01", 10, 20, "noCheckBox", 0, 0},
        {10, "c@01", "cb@02:3:4", "c@01", 0, 0, "cb@02", 3, 4},
        {6, "c@0", "cb@02", "c@0", 0, 0, "cb@02", 0, 0},  // names too short for offsets
        {7, "ok", "x", "noCursor", 0, 0, "noCheckBox", 0, 0},
        {0, "c@03", "5:-6", "c@03", 5, -6, "noCheckBox", 0, 0},
        {0, "c@03", "-", "c@03", 0, 0, "noCheckBox", 0, 0},
        {0, "ok", "cb@01", "noCursor", 0, 0, "noCheckBox", 0, 0},
    };
    for (const Case& c : cases) {
        const ButtonLinks links = readButtonLinks(c.kind, c.element, c.second);
        SCOPED_TRACE(std::string(c.element) + " " + c.second);
        EXPECT_EQ(links.cursorName, c.cursor);
        // The flag has to agree with the placeholder name, since callers may test either.
        EXPECT_EQ(links.hasCursor, std::string(c.cursor) != "noCursor");
        EXPECT_EQ(links.cursorX, c.cursorX);
        EXPECT_EQ(links.cursorY, c.cursorY);
        EXPECT_EQ(links.checkBoxName, c.checkBox);
        EXPECT_EQ(links.hasCheckBox, std::string(c.checkBox) != "noCheckBox");
        EXPECT_EQ(links.checkBoxX, c.checkBoxX);
        EXPECT_EQ(links.checkBoxY, c.checkBoxY);
    }
}

TEST(LayoutPartNames, GroupButtonSecondNamesSplit) {
    struct Case {
        const char* second;
        const char* element, *secondAfter;
    };
    // The cut falls where cb@ begins: the text before it becomes the element, the rest stays in
    // second, and a missing half becomes a dash.
    const Case cases[] = {
        {"-", "-", "-"},
        {"c@01_4:5", "c@01_4:5", "-"},
        {"c@01_4:5cb@02:1:2", "c@01_4:5", "cb@02:1:2"},
        {"cb@02", "-", "cb@02"},
    };
    for (const Case& c : cases) {
        // Both strings are rewritten in place, so they are built anew for each row. The 3 must not
        // survive, even when second is only a dash.
        std::string element = "3", second = c.second;
        splitGroupButtonLinks(element, second);
        EXPECT_EQ(element, c.element) << c.second;
        EXPECT_EQ(second, c.secondAfter) << c.second;
    }
}

TEST(LayoutTiming, WholeFramesAndTheRestDropped) {
    LayoutFrameClock clock;
    EXPECT_EQ(clock.advance(0.04f), 2);  // 2.4 frames: two, the rest dropped
    // At 60 frames a second 0.01 s is 0.6 of a frame, which is kept until a whole one is reached.
    // Had the 0.4 left above been kept too, this call would already come to about one frame.
    EXPECT_EQ(clock.advance(0.01f), 0);
    EXPECT_EQ(clock.advance(0.01f), 1);  // 0.02 s gathered
    EXPECT_EQ(clock.advance(0.01f), 0);  // nothing was carried over
}

TEST(LayoutTiming, FadeRunsItsDurationAndKeepsTheLastValue) {
    LayoutFade fade;
    EXPECT_EQ(fade.alpha(), 1.0f);
    fade.start(0, 1, 0.5f);
    EXPECT_EQ(fade.alpha(), 0.0f);
    for (int i = 1; i <= 5; ++i) {
        // Asked before each update, so the fade must still be running after 0.4 of its 0.5
        // seconds.
        EXPECT_FALSE(fade.isDone()) << i;
        fade.update(0.1f);
        EXPECT_NEAR(fade.alpha(), 0.2f * i, 1e-5) << i;
    }
    EXPECT_TRUE(fade.isDone());
    // Time beyond the duration is cut off: 0.6 / 0.5 would otherwise give an alpha of 1.2.
    fade.update(0.1f);
    EXPECT_NEAR(fade.alpha(), 1.0f, 1e-5);

    // No duration: at the end value at once, and stays there.
    for (float seconds : {0.0f, -1.0f}) {
        // The same object is started again after a finished fade, so start has to replace the old
        // range and elapsed time.
        fade.start(1, 0.25f, seconds);
        EXPECT_TRUE(fade.isDone());
        EXPECT_EQ(fade.alpha(), 0.25f);
        fade.update(0.1f);
        EXPECT_EQ(fade.alpha(), 0.25f);
    }
}
