/*
 * Feeds text to a console and reads back the lines and colours it keeps, the glyphs it draws and
 * the slider it drives. Text goes in as cp932 bytes converted from UTF-8 literals, and line widths
 * are counted in bytes, so a double-byte character takes two columns. The icon test draws into a
 * recording sprite and looks at the calls, without needing pixels. The last test prints from a
 * second thread while the test thread runs the framework's frames and reads the lines between
 * them.
 */
#include "WidgetFixture.h"

#include "commonlib/gui/QZVarticalProgressBar.h"
#include "commonlib/base/TextBytes.h"
#include "commonlib/gui/TextConsole.h"

#include <cp932.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <thread>

using namespace QZCommonLib;
using namespace widgettest;
using ::testing::ElementsAre;
using ::testing::Each;

namespace {

using TextConsoleTest = WidgetTest;

// 60 pixels of the small font (6 wide): wrap column 10.
TextConsole narrow(int lines = 20) { return TextConsole(0, 0, 60, 240, 100, lines, 0); }

// A column is 6 pixels and a row 12, so 480 x 144 gives 80 columns and 12 rows. The 6000 pixel
// size would give 1000 columns and 500 rows, but the columns stop one short of the 100 passed in
// and the rows at the 13 lines. A zero height still leaves one row, while a zero width leaves no
// columns.
TEST_F(TextConsoleTest, TheGeometryFollowsTheFontAndTheSize) {
    TextConsole console(0, 0, 0, 0, 100, 13, 0);
    EXPECT_EQ(console.wrapColumn(), 0u);
    EXPECT_EQ(console.visibleRows(), 1u);
    console.setSize(480, 144);
    EXPECT_EQ(console.wrapColumn(), 80u);
    EXPECT_EQ(console.visibleRows(), 12u);
    console.setSize(6000, 6000);
    EXPECT_EQ(console.wrapColumn(), 99u);
    EXPECT_EQ(console.visibleRows(), 13u);
}

TEST_F(TextConsoleTest, LinesAreCutAtLineFeedsWrappedBeforeTheWrapColumnAndTheOldestDropped) {
    auto console = narrow(4);
    console.print("AB\nCD", 0xFF112233);
    EXPECT_THAT(console.lines(), ElementsAre("AB", "CD"));
    EXPECT_THAT(console.lineColours(), Each(0xFF112233u));
    console.print("EF", 0xFF445566);  // continues the current line, which takes the colour
    EXPECT_THAT(console.lines(), ElementsAre("AB", "CDEF"));
    EXPECT_THAT(console.lineColours(), ElementsAre(0xFF112233u, 0xFF445566u));
    console.clear();
    console.print("0123456789", 0xFF0000FF);  // columns 0-8, the tenth wraps
    EXPECT_THAT(console.lines(), ElementsAre("012345678", "9"));
    // The two line feeds bring the buffer to "012345678", "9", "x", "y"; that is one more than it
    // keeps, so the oldest goes.
    console.print("\nx\ny", 0xFF00FF00);
    EXPECT_THAT(console.lines(), ElementsAre("9", "x", "y"));  // four slots keep three lines
}

TEST_F(TextConsoleTest, ALongCp932LineWrapsWithoutSplittingADoubleByteCharacter) {
    auto console = narrow();
    const std::string text = platform::utf8ToCp932("ａbｃ日本語のテキストを折り返すメニュー：ﾃｽﾄ混在の長い一行です");
    console.print(text.c_str(), 0xFFFFFFFF);
    const auto lines = console.lines();
    // Makes sure the text really wrapped several times; with a single line the boundary checks
    // below would prove little.
    ASSERT_GT(lines.size(), 4u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 10u);
        // Each line decodes on its own: it starts and ends on a character boundary.
        size_t at = 0;
        while (at < line.size()) at += isCp932LeadByte(static_cast<unsigned char>(line[at])) ? 2 : 1;
        // A line cut after a lead byte would make the last step jump two and leave the position
        // one past the size.
        EXPECT_EQ(at, line.size()) << platform::cp932ToUtf8(line);
        joined += line;
    }
    // Wrapping may only divide the bytes: none is lost, added or replaced by a line end.
    EXPECT_EQ(joined, text);
    // A lead byte landing in column 8 keeps its trail in column 9.
    console.clear();
    console.print(("abcdefgh" + platform::utf8ToCp932("日") + "z").c_str(), 0xFFFFFFFF);
    EXPECT_THAT(console.lines(), ElementsAre("abcdefgh" + platform::utf8ToCp932("日"), "z"));
}

TEST_F(TextConsoleTest, CarriageReturnOverwritesAndBackspaceRemovesWholeCharacters) {
    auto console = narrow();
    const std::string nichi = platform::utf8ToCp932("日"), kana = platform::utf8ToCp932("ｱｲ");
    // A carriage return goes back to column 0 without erasing, so "xy" covers "ab" and "cdef"
    // stays. A backspace at column 0 does nothing, which is why surplus ones leave an empty line
    // or a lone "q".
    struct Case {
        std::string input;
        std::string line;
    } cases[] = {
        {"abcdef\rxy", "xycdef"},
        {"a" + nichi + "\b", "a"},
        {"\b\bq", "q"},
        {kana + "\b", kana.substr(0, 1)},  // half-width kana are one byte each
        {"ab\b\b\b", ""},
    };
    for (const Case& c : cases) {
        console.clear();
        console.print(c.input.c_str(), 0xFFFFFFFF);
        EXPECT_THAT(console.lines(), ElementsAre(c.line)) << platform::cp932ToUtf8(c.input);
    }
}

TEST_F(TextConsoleTest, LineColoursStartAsTheConsolesColourAndTypedTextIsWhite) {
    auto console = narrow(3);
    console.putChar('a', 0xFF00FF00);  // a byte alone colours no line
    EXPECT_THAT(console.lineColours(), ElementsAre(0xFFFFFF00u));
    // The second line gets its colour from the line feed that opened it; the typed 'z' does not
    // change it.
    console.putChar('\n', 0xFF00FFFF);
    EXPECT_TRUE(console.charInput('z'));
    EXPECT_THAT(console.lines(), ElementsAre("a", "z"));
    EXPECT_THAT(console.lineColours(), ElementsAre(0xFFFFFF00u, 0xFF00FFFFu));
}

TEST_F(TextConsoleTest, ALineStartingWithAnIconKeyShowsTheIconAndThenTheRest) {
    IDirect3DTexture9* icons = blocks(16, 16, {0xFFFF0000, 0xFF00FF00});
    TextConsole console(5, 18, 607, 118, 100, 10, 0);
    console.addIcon("Pilot", 16, 0, 32, 16);
    console.addIcon("Pilot", 0, 0, 8, 8);  // the first rectangle stays
    console.print("Pilot joins\nplain", 0xFFFFFFFF);
    RecordingSprite sprite;
    // This first draw supplies the glyph count that the draw with icons is compared with.
    console.draw(&sprite, identity());
    ASSERT_TRUE(sprite.from(icons).empty());  // no icon texture yet: plain text
    const size_t plainGlyphs = sprite.calls.size();
    console.iconTexture = icons;
    sprite.calls.clear();
    console.draw(&sprite, identity());
    const auto drawn = sprite.from(icons);
    ASSERT_EQ(drawn.size(), 1u);
    // 16 is the left edge of the first rectangle given for "Pilot"; the second one would have
    // shown 0.
    EXPECT_EQ(drawn[0].source.left, 16);
    EXPECT_FLOAT_EQ(drawn[0].screenX(), 5);
    EXPECT_FLOAT_EQ(drawn[0].screenY(), 18 - 1);
    EXPECT_EQ(sprite.calls.size(), plainGlyphs - 5 + 1);  // "Pilot" is no longer drawn as text
}

TEST_F(TextConsoleTest, TheScrollOperationsMoveTheSliderByLinesAndPages) {
    TextConsole console(0, 0, 60, 48, 100, 20, 0);  // four rows
    QZVarticalProgressBar slider(nullptr, 0, 0, 10, 100, 0, 0);
    console.setSlider(&slider);
    slider.setValue(0.5f);
    console.lineUp(&slider);
    // The slider goes from 0.5 to 0, because with no hidden lines there is nothing to divide its
    // range by.
    EXPECT_FLOAT_EQ(slider.getValue(), 0);  // nothing is hidden yet
    for (int i = 0; i < 11; ++i) console.print("x\n", 0xFFFFFFFF);  // twelve lines, eight hidden
    EXPECT_FLOAT_EQ(slider.getValue(), 1);  // followed the newest once the rows filled
    console.lineDown(&slider);
    EXPECT_FLOAT_EQ(slider.getValue(), 1);
    console.lineUp(&slider);
    EXPECT_FLOAT_EQ(slider.getValue(), 1 - 1.0f / 8);
    console.pageUp(&slider);
    // One hidden line is 1/8 of the range. A page here is two lines, so the slider goes from 7/8
    // to 5/8; three more pages would pass 0 and it stops there.
    EXPECT_FLOAT_EQ(slider.getValue(), 1 - 3.0f / 8);
    for (int i = 0; i < 3; ++i) console.pageUp(&slider);
    EXPECT_FLOAT_EQ(slider.getValue(), 0);
    console.pageDown(&slider);
    EXPECT_FLOAT_EQ(slider.getValue(), 2.0f / 8);
    // The slider is declared after the console and so is destroyed first; unlinking it leaves the
    // console no pointer to a dead slider.
    console.setSlider(nullptr);
}

// A second thread posts whole lines while the main thread draws frames:
// every line seen between frames is a whole post.
using ThreadedTextConsole = WidgetTest;

TEST_F(ThreadedTextConsole, PostsFromAnotherThreadAppearWholeWhileTheMainThreadDraws) {
    constexpr int kPosts = 200, kFrames = 40;
    // 200 posts, each ending in a line feed, make 201 lines, and one slot stays unused, so 202
    // slots drop nothing. A post has 31 characters and fits the width without wrapping.
    TextConsole console(0, 0, 600, 480, 100, kPosts + 2, 0);
    framework->addComponent(&console);
    std::thread writer([&] {
        char post[64];
        for (int i = 0; i < kPosts; ++i) {
            std::snprintf(post, sizeof post, "post %03d of the information log\n", i);
            console.print(post, 0xFF00FFFF);
        }
    });
    // An empty line is accepted because each post's line feed opens one. sscanf returns 1 as soon
    // as the number is read, so the size comparison is what catches a line cut short after it.
    const auto whole = [](const std::string& line) {
        unsigned n = 0;
        return line.empty() || (std::sscanf(line.c_str(), "post %3u of the information log", &n) == 1 &&
                                line.size() == std::string("post 000 of the information log").size());
    };
    // The checks in this loop must not return early: leaving the test before the join would
    // destroy a running std::thread, which terminates the program.
    for (int frame = 0; frame < kFrames; ++frame) {
        EXPECT_TRUE(framework->frame());
        for (const std::string& line : console.lines()) EXPECT_TRUE(whole(line)) << line;
    }
    writer.join();
    framework->removeComponent(&console);
    const auto lines = console.lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kPosts + 1));
    EXPECT_EQ(lines.front(), "post 000 of the information log");
    EXPECT_EQ(lines[kPosts - 1], "post 199 of the information log");
    EXPECT_EQ(lines.back(), "");
}

}  // namespace
