/*
 * Checks the card picture panel in two groups: plain tests read its size, visibility, hit area,
 * actions and tint, and tests on the HUD fixture draw it offscreen and compare pixels. A card
 * number of 0 means no card, so setCard switches visibility as well as the picture. The drawing
 * tests share the one TextureManager, whose cache counts references, so a texture that a test gets
 * by name has to be released by name before the panel's own count can be judged.
 */
#include "game/screens/CCardTexture.h"

#include "tests/support/HudFixture.h"
#include "tests/support/MouseEvent.h"

#include "commonlib/textures/TextureManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using QZCommonLib::QZActionEvent;
using QZCommonLib::TextureManager;

namespace {

// Keeps a copy of the events in the order they arrive. The copied event still points to the mouse
// event that caused it, so press and release must outlive the checks on the log.
struct ActionLog : QZCommonLib::IActionListener {
    void actionPerformed(const QZActionEvent& event) override { events.push_back(event); }
    std::vector<QZActionEvent> events;
};

TEST(CCardTexture, IsSizedByItsModeAndHiddenWithoutACard) {
    // Sizes double from mode to mode, 40 x 60, 80 x 120, 160 x 240; a mode outside 0 to 2 gives an
    // empty panel instead of an out-of-range lookup.
    const struct {
        int mode, width, height;
    } cases[] = {{0, 40, 60}, {1, 80, 120}, {2, 160, 240}, {3, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        CCardTexture card(0, c.mode, 5, 6);
        EXPECT_EQ(card.getSize().width, c.width) << c.mode;
        EXPECT_EQ(card.getSize().height, c.height) << c.mode;
        EXPECT_EQ(card.width, c.width);  // what a parent panel grows by
        EXPECT_EQ(card.height, c.height);
        EXPECT_FALSE(card.visible);
        card.setCard(3001);
        EXPECT_TRUE(card.visible);
        card.setCard(0);
        EXPECT_FALSE(card.visible);
        EXPECT_EQ(card.card(), 0);
    }
}

TEST(CCardTexture, IsHitStrictlyInsideItsPicture) {
    CCardTexture card(3001, 0, 10, 20);
    // In mode 0 at (10, 20) the picture ends at x 50 and y 80. A hit needs 10 < x < 50 and 20 < y
    // < 80, so (11, 21) and (49, 79) are the outermost hits, and the column at x 10 misses
    // although it belongs to the picture.
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{11, 21, true}, {49, 79, true}, {30, 50, true}, {10, 50, false}, {50, 50, false},
                 {30, 20, false}, {30, 80, false}, {9, 19, false}};
    for (const auto& c : cases) EXPECT_EQ(card.hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(CCardTexture, AClickOnThePictureReportsOneActionAndAReleaseElsewhereNone) {
    CCardTexture card(3001, 0, 10, 20);
    card.focusable = true;
    ActionLog log;
    card.addActionListener(&log);
    // The press and the release lie inside the picture; away, at x 60, is right of its edge at 50.
    const QZCommonLib::QZMouseEvent press = mouse(1, 1, 30, 50), release = mouse(2, 1, 30, 50),
                                    away = mouse(2, 1, 60, 50);
    EXPECT_TRUE(card.mousePressed(&press));  // the click area takes it
    EXPECT_TRUE(card.mouseReleased(&release));
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].source, &card);
    EXPECT_EQ(log.events[0].mouseEvent, &release);

    EXPECT_TRUE(card.mousePressed(&press));
    EXPECT_FALSE(card.mouseReleased(&away));
    EXPECT_EQ(log.events.size(), 1u);

    // Captured by hand, so that the refused release below also shows that the capture is dropped
    // even when no action is reported.
    card.capture();
    card.focusable = false;  // a panel that may not take the focus reports no release
    EXPECT_FALSE(card.mouseReleased(&release));
    EXPECT_EQ(QZCommonLib::QZComponent::captureHolder(), nullptr);
    card.focusable = true;
    // Taking the card away hides the panel, which alone is enough to refuse the release although
    // the point and the focus flag are right.
    card.setCard(0);
    EXPECT_FALSE(card.mouseReleased(&release));
    EXPECT_TRUE(card.mouseDragged(&release));  // a drag is told whatever the panel's state
    EXPECT_FALSE(card.mouseDragged(&away));
    // Two in all: the first full click and the drag over the picture. The refused releases and the
    // drag outside added nothing.
    EXPECT_EQ(log.events.size(), 2u);
}

TEST(CCardTexture, DimmedDrawsAtHalfBrightness) {
    CCardTexture card(3001, 0, 0, 0);
    EXPECT_EQ(card.color, 0xFFFFFFFFu);
    card.setDimmed(true);
    // The colour channels fall from 0xFF to 0x80, about half, while alpha only falls to 0xF0.
    EXPECT_EQ(card.color, 0xF0808080u);
    card.setDimmed(false);
    EXPECT_EQ(card.color, 0xFFFFFFFFu);
}

using CCardTextureDraw = HudFixture;

const std::string kFallBack = "Resource\\cardImage\\card_0000.bmp";

TEST_F(CCardTextureDraw, AQuarterSizeCardCoversExactlyFortyBySixtyPixelsAtItsPlace) {
    CCardTexture card(3001, 0, 200, 100);
    EXPECT_EQ(card.pictureName(), "Resource\\cardImage\\card_3001.bmp");
    const std::vector<D3DCOLOR> image = drawn(card);
    // The bounds start at the far ends of the 1024 x 768 screen, so the first covered pixel
    // replaces them. They are inclusive: 200 + 40 - 1 = 239 and 100 + 60 - 1 = 159. With the count
    // of 2400 they prove a filled rectangle without holes.
    int covered = 0, left = 1024, top = 768, right = 0, bottom = 0;
    for (int y = 80; y < 200; ++y)
        for (int x = 180; x < 280; ++x)
            if (at(image, x, y) != 0) {
                ++covered;
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
            }
    EXPECT_EQ(covered, 40 * 60);
    EXPECT_EQ((std::vector<int>{left, top, right, bottom}), (std::vector<int>{200, 100, 239, 159}));
}

TEST_F(CCardTextureDraw, AMissingCardShowsCardZerosPicture) {
    IDirect3DTexture9* fallBack = TextureManager::getInstance()->get(kFallBack, device);
    ASSERT_NE(fallBack, nullptr);
    UINT texWidth = 0;
    const std::vector<D3DCOLOR> expected = texels(fallBack, &texWidth);
    TextureManager::getInstance()->release(kFallBack);

    // Mode 2 shows the picture at 160 x 240, one texel to a pixel, so the drawn pixels can be
    // compared directly. Rows of the texture are texWidth apart, which may be more than 160.
    CCardTexture card(9999, 2, 300, 200);
    EXPECT_EQ(card.pictureName(), kFallBack);
    const std::vector<D3DCOLOR> image = drawn(card);
    int differing = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 160; ++x)
            differing += at(image, 300 + x, 200 + y) != (expected[static_cast<size_t>(y) * texWidth + x] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);

    card.setCard(3001);  // a card of its own looks otherwise
    const std::vector<D3DCOLOR> own = drawn(card);
    int changed = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 160; ++x) changed += own[(200 + y) * width + 300 + x] != image[(200 + y) * width + 300 + x];
    // A quarter of the 38400 pixels, 9600, must differ; two pictures may share a frame or
    // background.
    EXPECT_GT(changed, 160 * 240 / 4);
}

TEST_F(CCardTextureDraw, EveryUnitPilotAndItemCardOfTheSampleTableHasItsPicture) {
    std::vector<int> numbers;
    for (int i = 1; i <= 4; ++i)
        for (const int kind : {3000, 4000, 5000, 6000}) numbers.push_back(kind + i);
    for (int i = 7001; i <= 7012; ++i) numbers.push_back(i);
    CCardTexture card(0, 0, 0, 0);
    for (const int n : numbers) {
        card.setCard(n);
        EXPECT_NE(card.pictureName(), kFallBack) << n;
        // An empty name would also differ from the fall-back and pass the check above.
        EXPECT_FALSE(card.pictureName().empty()) << n;
    }
}

TEST_F(CCardTextureDraw, HoldsOneReferenceToThePictureShownAndKeepsItWhileHidden) {
    const std::string first = "Resource\\cardImage\\card_3001.bmp", second = "Resource\\cardImage\\card_3002.bmp";
    {
        // The inner block ends the panel's life before the last check, which then finds the second
        // picture released by the destructor.
        CCardTexture card(3001, 0, 0, 0);
        card.setCard(3001);  // the same number takes no second reference
        card.setCard(0);
        EXPECT_EQ(card.pictureName(), first);
        // The count goes to two here and back to one with the release below. Without that release
        // the picture would outlive the change to card 3002.
        EXPECT_NE(TextureManager::getInstance()->get(first, device), nullptr);  // still cached: one more
        EXPECT_TRUE(TextureManager::getInstance()->release(first));
        card.setCard(3002);
        EXPECT_FALSE(TextureManager::getInstance()->release(first));  // gone with its only reference
    }
    EXPECT_FALSE(TextureManager::getInstance()->release(second));
}

}  // namespace
