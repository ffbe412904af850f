// Flip-book animations and their CSV tables: the reader over packed tables of
// every line shape, the player's clock over frames and loops, and the cell
// coordinates across several sheets.
#include "EffectPacks.h"

#include "game/3DEffect/UvAnimation.h"

#include <gtest/gtest.h>
#include <messagebox.h>

#include <cmath>

// Found by argument-dependent lookup: the frame is a global type.
static bool operator==(const UvAnimationFrame& a, const UvAnimationFrame& b) {
    // Floats are compared exactly, so the reader must turn the text 0.03 into the very float that
    // the literal 0.03f gives.
    return a.cell == b.cell && a.duration == b.duration && a.alpha == b.alpha && a.blend == b.blend;
}

// GoogleTest finds this by name and uses it to print frames when a comparison fails, in place of
// raw bytes.
[[maybe_unused]] static void PrintTo(const UvAnimationFrame& f, std::ostream* out) {
    *out << "{" << f.cell << ", " << f.duration << ", " << f.alpha << ", " << f.blend << "}";
}

namespace {

// Mounts a pack holding just this text as a table and reads it back. The result is checked with
// EXPECT because ASSERT cannot be used in a function that returns a value.
UvAnimationFrameList readTable(const std::string& text) {
    MountedPacks packs(PackEntries{{"Resource\\effect\\t.csv", text}});
    // If the reader appended instead of replacing, this frame would stay at the front and spoil
    // the comparison.
    UvAnimationFrameList frames{{9, 9, 9, 9}};  // emptied first
    EXPECT_TRUE(loadUvAnimationCsv("Resource\\effect\\t.csv", frames));
    return frames;
}

}  // namespace

// ---------------------------------------------------------------- the tables

TEST(UvAnimationCsv, LinesOfEveryShapeGiveTheirFrames) {
    struct Case {
        const char* name;
        const char* text;
        UvAnimationFrameList frames;
    };
    // Cells count from 1 in a table and from 0 in a frame. Number fields that are absent or
    // unreadable keep the previous line's value, and alpha starts at -1. Blend never carries over:
    // it is 1 for TRUE, 0 for FALSE and -1 for anything else. So "x,y" after "3,0.2,0.7,TRUE"
    // gives cell 2, 0.2 s and alpha 0.7 again, but blend -1.
    const Case cases[] = {
        {"four fields, CR LF", "1,0.03,1.0,TRUE\r\n2,0.05,0.5,FALSE\r\n", {{0, 0.03f, 1.f, 1}, {1, 0.05f, 0.5f, 0}}},
        {"LF line ends", "1,0.03,1.0,TRUE\n2,0.05,0.5,FALSE", {{0, 0.03f, 1.f, 1}, {1, 0.05f, 0.5f, 0}}},
        {"two fields: the effect's own alpha and blend", "5,0.05\r\n6,0.1\r\n", {{4, 0.05f, -1.f, -1}, {5, 0.1f, -1.f, -1}}},
        {"alpha carries over to a two-field line", "1,0.1,0.5,TRUE\r\n2,0.1\r\n", {{0, 0.1f, 0.5f, 1}, {1, 0.1f, 0.5f, -1}}},
        {"blend words are exact and case-sensitive", "1,0.1,1,true\r\n2,0.1,1,TRUEX\r\n3,0.1,1,\r\n4,0.1,1,FALSE\r\n",
         {{0, 0.1f, 1.f, -1}, {1, 0.1f, 1.f, -1}, {2, 0.1f, 1.f, -1}, {3, 0.1f, 1.f, 0}}},
        {"a trailing break and blank lines add no frame", "1,0.1,1,TRUE\r\n\r\n\r\n2,0.2,1,TRUE\r\n\r\n",
         {{0, 0.1f, 1.f, 1}, {1, 0.2f, 1.f, 1}}},
        {"unscannable numbers keep the line before's", "3,0.2,0.7,TRUE\r\nx,y\r\n", {{2, 0.2f, 0.7f, 1}, {2, 0.2f, 0.7f, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readTable(c.text), c.frames);
    }
}

// A pack is mounted, but with a different table, so it is the lookup of the name that fails and
// not the lack of a pack.
TEST(UvAnimationCsv, MissingTableShowsItsBoxAndLeavesAnEmptyList) {
    MountedPacks packs(PackEntries{{"Resource\\effect\\other.csv", "1,1\r\n"}});
    // The recorder must be in place before the load, since it is what collects the box that the
    // failing reader shows.
    platform::installMessageBoxRecorder();
    // The list starts with a frame to show that a failed load empties it too, so a caller cannot
    // go on playing an old table.
    UvAnimationFrameList frames{{1, 1, 1, 1}};
    EXPECT_FALSE(loadUvAnimationCsv("Resource\\effect\\hit\\missing.csv", frames));
    EXPECT_TRUE(frames.empty());
    const auto boxes = platform::recordedMessageBoxes();
    platform::uninstallMessageBoxRecorder();
    // ASSERT ends the test here if no box came, because the lines below index the first one.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    // The box gives the path on its first line and says on the second that the file does not
    // exist.
    EXPECT_EQ(boxes[0].text, "Resource\\effect\\hit\\missing.csv\nファイルが存在しません");
}

// ---------------------------------------------------------------- playing

namespace {

// No sheet is added: the clock and the current frame depend on the frame table alone.
UvAnimation animationOf(const UvAnimationFrameList& frames, bool loop = false) {
    UvAnimation animation;
    animation.setFrames(frames);
    animation.loop = loop;
    return animation;
}

}  // namespace

// With three frames of 0.1 s, a clock of 0.05 is in frame 0, 0.15 in frame 1, and 5.15 is far past
// the end and holds frame 2.
TEST(UvAnimation, AdvanceWalksFramesAndStopsOnTheLast) {
    UvAnimation animation = animationOf({{0, 0.1f, 1, 1}, {1, 0.1f, 1, 1}, {2, 0.1f, 1, 1}});
    EXPECT_FLOAT_EQ(animation.totalLength(), 0.3f);
    animation.advance(0.05f);
    EXPECT_EQ(animation.currentFrame(), 0u);
    animation.advance(0.1f);
    EXPECT_EQ(animation.currentFrame(), 1u);
    animation.advance(5.f);  // over every frame in one call
    EXPECT_EQ(animation.currentFrame(), 2u);
    EXPECT_FLOAT_EQ(animation.clock(), 5.15f);  // the clock runs on past the end
    animation.advance(1.f);
    EXPECT_EQ(animation.currentFrame(), 2u);
}

// The second step takes the clock to 0.6, past the length of 0.5. It restarts at 0 and not at the
// 0.1 left over, so a loop's timing depends on the step size.
TEST(UvAnimation, LoopStartsAgainAndDropsTheOvershoot) {
    UvAnimation animation = animationOf({{0, 0.25f, 1, 1}, {1, 0.25f, 1, 1}}, true);
    animation.advance(0.3f);
    EXPECT_EQ(animation.currentFrame(), 1u);
    animation.advance(0.3f);
    EXPECT_EQ(animation.clock(), 0.f);
    EXPECT_EQ(animation.currentFrame(), 0u);
    animation.advance(0.1f);
    EXPECT_EQ(animation.currentFrame(), 0u);
}

// With no frames, currentFrame still answers 0, which is then not a valid index into the list;
// frameAtTime tells the two cases apart by returning -1.
TEST(UvAnimation, OneFrameAndNoFramesStayAtFrameZero) {
    UvAnimation one = animationOf({{0, 0.1f, 1, 1}});
    one.advance(1.f);
    EXPECT_EQ(one.currentFrame(), 0u);
    UvAnimation none;
    none.advance(1.f);
    EXPECT_EQ(none.currentFrame(), 0u);
    EXPECT_EQ(none.frameAtTime(0.f), -1);
}

// A frame's end belongs to that frame: the ends are at 0.1, 0.3 and 0.4, so 0.1 still gives frame
// 0 and 0.15 gives frame 1. A time past the last end gives the last frame.
TEST(UvAnimation, FrameAtTimeIsTheFirstFrameNotEndedBeforeIt) {
    const UvAnimation animation = animationOf({{0, 0.1f, 1, 1}, {1, 0.2f, 1, 1}, {2, 0.1f, 1, 1}});
    EXPECT_EQ(animation.frameAtTime(0.f), 0);
    EXPECT_EQ(animation.frameAtTime(0.1f), 0);
    EXPECT_EQ(animation.frameAtTime(0.15f), 1);
    EXPECT_EQ(animation.frameAtTime(0.35f), 2);
    EXPECT_EQ(animation.frameAtTime(9.f), 2);
}

// ---------------------------------------------------------------- cells

namespace {

// Distinct texture pointers, never dereferenced.
IDirect3DTexture9* fakeTexture(uintptr_t n) { return reinterpret_cast<IDirect3DTexture9*>(n * 16); }

}  // namespace

// The first sheet holds cells 0 to 15 and the second 16 to 19, so the order of the addSheet calls
// decides which picture a cell number means.
TEST(UvAnimation, CellsRunAcrossSheetsInTheOrderAdded) {
    UvAnimation animation;
    animation.addSheet(fakeTexture(1), 16, false);
    animation.addSheet(fakeTexture(2), 4, true);
    animation.setFrames({{0, 0.1f, 0.5f, 1}, {17, 0.1f, 0.25f, 0}, {21, 0.1f, 1, -1}});
    EXPECT_FALSE(animation.gridSheets());
    EXPECT_TRUE(animation.swapUv());

    // The outputs start at a value no cell would give, so one that is left unwritten shows up.
    float u = -1, v = -1, size = -1, alpha = -1;
    EXPECT_EQ(animation.squareCellUv(1, &u, &v, &size, &alpha), 1);
    EXPECT_FLOAT_EQ(u, 0.5f);  // cell 17 is cell 1 of the 2 x 2 sheet
    EXPECT_FLOAT_EQ(v, 0.f);
    EXPECT_FLOAT_EQ(size, 0.5f);
    EXPECT_FLOAT_EQ(alpha, 0.25f);
    EXPECT_EQ(animation.textureOf(1), fakeTexture(2));
    EXPECT_EQ(animation.blendFlagOf(1), 0);

    animation.squareCellUv(0, &u, &v, &size, &alpha);
    // Sixteen cells make a 4 x 4 sheet, so a cell is a quarter of its width.
    EXPECT_FLOAT_EQ(size, 0.25f);
    EXPECT_EQ(animation.textureOf(0), fakeTexture(1));

    // Cell 21 is on no sheet: outputs stay, the first sheet's texture.
    u = v = size = alpha = 7;
    animation.squareCellUv(2, &u, &v, &size, &alpha);
    EXPECT_EQ(u, 7.f);
    EXPECT_EQ(size, 7.f);
    EXPECT_EQ(animation.textureOf(2), fakeTexture(1));
}

// A caller can go on drawing without a table: the texture falls back to the first sheet, or to
// null without sheets, and a blend of -1 leaves the choice to the effect. The cell outputs are not
// written, so the caller's own values stand.
TEST(UvAnimation, FramesPastTheListAnswerTheFirstSheetAndTheDefaultBlend) {
    UvAnimation animation;
    EXPECT_EQ(animation.textureOf(0), nullptr);  // no sheets
    animation.addSheet(fakeTexture(3), 16, false);
    EXPECT_EQ(animation.textureOf(0), fakeTexture(3));  // a table that failed to load
    EXPECT_EQ(animation.blendFlagOf(0), -1);
    float u = 7, v = 7, size = 7, alpha = 7;
    EXPECT_EQ(animation.currentSquareCellUv(&u, &v, &size, &alpha), 0);
    EXPECT_EQ(u, 7.f);
}

// The sheet has 8 columns and 2 rows, so a cell is 1/8 wide and 1/2 high. Cell 11 is 8 + 3, which
// puts it in row 1, column 3, at u = 3/8 and v = 1/2.
TEST(UvAnimation, GridCellsHaveTheirOwnWidthAndHeight) {
    UvAnimation animation;
    animation.addGridSheet(fakeTexture(1), 16, 8, 2, true);
    animation.setFrames({{0, 0.1f, 1, 1}, {11, 0.1f, 1, 1}});
    EXPECT_TRUE(animation.gridSheets());
    float u = 0, v = 0, w = 0, h = 0, alpha = 0;
    animation.gridCellUv(1, &u, &v, &w, &h, &alpha);
    EXPECT_FLOAT_EQ(w, 0.125f);
    EXPECT_FLOAT_EQ(h, 0.5f);
    EXPECT_FLOAT_EQ(u, 0.375f);  // column 3
    EXPECT_FLOAT_EQ(v, 0.5f);    // row 1
    // A square sheet has no grid: outputs stay.
    UvAnimation square;
    square.addSheet(fakeTexture(1), 16, false);
    square.setFrames({{0, 0.1f, 1, 1}});
    u = 9;
    square.gridCellUv(0, &u, &v, &w, &h, &alpha);
    EXPECT_EQ(u, 9.f);
}

// The time is passed in and the animation's own clock stays at 0, so many quads of different ages
// can share one animation. At 0.15 s the second frame is showing; its cell 3 is the last of a 2 x
// 2 sheet, at column 1 and row 1.
TEST(UvAnimation, CellAtTimeFollowsEachQuadsOwnAge) {
    UvAnimation animation;
    animation.addSheet(fakeTexture(1), 4, false);
    animation.setFrames({{0, 0.1f, 1, 1}, {3, 0.1f, 1, 1}});
    float u = 0, v = 0, size = 0, alpha = 0;
    EXPECT_EQ(animation.squareCellUvAtTime(0.15f, &u, &v, &size, &alpha), 1);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // Clearing drops the sheets along with the frames, so the texture lookup answers null again,
    // as on a new animation.
    animation.clear();
    EXPECT_TRUE(animation.frames().empty());
    EXPECT_TRUE(animation.sheets().empty());
    EXPECT_EQ(animation.textureOf(0), nullptr);
}
