// Scroll lists and pull-down lists of a layout: scrolling by buttons, pages,
// the wheel and the thumb, the thumb's layout, the highlighted row, the open
// and closed pull-down with its row picker; and both drawn on the screen.
#include "tests/support/MouseEvent.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TextLayout.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/gui/AbstractQZComponentLayer.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/CObjDrawManager.h"
#include "commonlib/layout/CPullDownManager.h"
#include "commonlib/layout/CScrollBarManager.h"
#include "commonlib/gui/IActionListener.h"
#include "commonlib/layout/IUpdateScrollBtnValidity.h"

#include <gtest/gtest.h>
#include <messagebox.h>

#include <vector>

using namespace QZCommonLib;

namespace {

// Thumb pieces 4, 1 and 4 pixels high over a track from y 100 to 140; four
// rows at y 100, 110, 120 and 130 (state images 8 pixels apart); a
// pull-down of 12-pixel rows under its button at (300, 100).
const char* const kLists = R"(
atlas lists.bmp 64 128
paint 0 0 10 9 FF00FF00
paint 10 0 20 10 FFFF0000
paint 0 20 40 8 FF202020
paint 0 28 40 8 FF404040
paint 0 36 40 8 FFFFFFFF
paint 0 50 40 10 FF0000FF
paint 0 60 40 12 FFFFFF00
animation sb@3 0 1
element 0 0 10 4 top - 0 1 0 0
place 1 200 100
element 0 4 10 1 mid - 0 1 0 1
place 1 200 104
element 0 5 10 4 btm - 0 1 0 2
place 1 200 136
animation su@3 0 1
element 10 0 10 10 - - 0 1 0 0
place 1 200 90
animation sd@3 0 1
element 20 0 10 10 - - 0 1 0 0
place 1 200 140
animation b03@00 0 1
element 0 20 40 8 - - 8 3 0 0
place 1 100 100
animation b03@01 0 1
element 0 20 40 8 - - 8 3 0 0
place 1 100 110
animation b03@02 0 1
element 0 20 40 8 - - 8 3 0 0
place 1 100 120
animation b03@03 0 1
element 0 20 40 8 - - 8 3 0 0
place 1 100 130
animation wh@3 0 1
element 0 0 50 40
place 1 95 100
animation pd@1 0 1
element 0 50 40 10 - - 0 1 0 0
place 1 300 100
animation pa@1 0 1
element 0 60 40 12
place 1 300 100
)";

struct Scrolled : IUpdateScrollBtnValidity {
    void updateScrollBtnValidity(int listNumber) override { lists.push_back(listNumber); }
    std::vector<int> lists;
};

struct Actions : IActionListener {
    void actionPerformed(const QZActionEvent& event) override { parts.push_back(event.getSourceParts()); }
    std::vector<CGuiParts*> parts;
};

QZMouseEvent press(int x, int y) { return mouse(1, 1, x, y); }
QZMouseEvent release(int x, int y) { return mouse(2, 1, x, y); }
QZMouseEvent drag(int x, int y) { return mouse(5, 0, x, y); }
QZMouseEvent wheel(std::uint32_t button) { return mouse(0, button, 110, 104); }

class LayoutLists : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installMessageBoxRecorder();
        packTextLayout(dir, "lists.map", kLists);
        buffer = readTextLayout("lists.map", nullptr);
        ASSERT_NE(buffer, nullptr);
        platform::installMessageBoxRecorder();  // past the atlas's box: no device here
        render = std::make_unique<CMapRender>(buffer.get(), &actions, nullptr, 1024, 768);
        render->addActionListener(&actions);
        list = render->findScrollBarManager(3);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isSetUp());
        list->addScrollListener(&scrolled);
        for (int i = 0; i < 4; ++i) {
            rows.push_back(static_cast<CScrollBarButton*>(render->findPartByName("b03@0" + std::to_string(i))));
            ASSERT_NE(rows.back(), nullptr);
        }
    }
    void TearDown() override {
        buffer.reset();
        render.reset();
        platform::uninstallMessageBoxRecorder();
        PackFileSystem::instance().unmountAll();
        autoTerminationSweep();
    }
    CGuiParts* part(const char* name) { return render->findPartByName(name); }
    // The index of the highlighted row button, -1 for none.
    int highlighted() const {
        int found = -1;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->isSelected()) found = static_cast<int>(i);
        return found;
    }

    TempDir dir;
    std::unique_ptr<CMapBuffer> buffer;
    Actions actions;
    std::unique_ptr<CMapRender> render;
    CScrollBarManager* list = nullptr;
    Scrolled scrolled;
    std::vector<CScrollBarButton*> rows;
};

}  // namespace

TEST_F(LayoutLists, TheRendererLinksTheListsParts) {
    EXPECT_EQ(list->getName(), "sb@3");
    EXPECT_EQ(render->findScrollBarManager("sb@3"), list);
    EXPECT_EQ(render->findScrollBarManager(4), nullptr);
    EXPECT_EQ(list->getShownRows(), 4);
    EXPECT_EQ(list->trackRect().top, 100);
    EXPECT_EQ(list->trackRect().bottom, 140);
    EXPECT_EQ(list->trackRect().right, 210);
    EXPECT_EQ(rows[2]->rowIndex(), 2);
    EXPECT_EQ(rows[2]->scrollManager(), list);
    EXPECT_EQ(static_cast<CScrollPart*>(part("su@3"))->scrollManager(), list);
    const RECT area = list->listRectangle();
    EXPECT_EQ(area.left, 95);
    EXPECT_EQ(area.bottom, 140);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(LayoutLists, ButtonsPagesAndTheWheelStopAtTheEnds) {
    list->setItemCount(10);
    CGuiParts* down = part("sd@3");
    CGuiParts* up = part("su@3");
    for (int i = 0; i < 8; ++i) {
        QZMouseEvent e = mouse(i == 0 ? 1 : 4, i == 0 ? 1 : 0, 205, 145);  // a press, then repeats
        EXPECT_TRUE(down->mousePressed(&e));
    }
    EXPECT_EQ(list->getTopRow(), 6);
    EXPECT_EQ(scrolled.lists, (std::vector<int>(6, 3)));
    EXPECT_FALSE(list->lineDown());
    QZMouseEvent right = mouse(1, 4, 205, 95);
    EXPECT_FALSE(up->mousePressed(&right));
    EXPECT_EQ(list->getTopRow(), 6);

    EXPECT_TRUE(list->pageUp());
    EXPECT_EQ(list->getTopRow(), 2);
    EXPECT_TRUE(list->pageUp());
    EXPECT_EQ(list->getTopRow(), 0);
    list->lineDown(), list->lineDown(), list->lineDown(), list->lineDown(), list->lineDown();
    EXPECT_TRUE(list->pageDown());  // from 5 only to 6
    EXPECT_EQ(list->getTopRow(), 6);

    // The wheel over a row moves three rows a notch.
    QZMouseEvent away = wheel(8), toward = wheel(16);
    rows[0]->mousePressed(&away);
    EXPECT_EQ(list->getTopRow(), 3);
    rows[0]->mousePressed(&away);
    EXPECT_EQ(list->getTopRow(), 0);
    rows[1]->mousePressed(&toward);
    EXPECT_EQ(list->getTopRow(), 3);
}

TEST_F(LayoutLists, AListShorterThanItsRowsFillsTheTrackAndNeverMoves) {
    list->setItemCount(3);
    EXPECT_EQ(list->thumbRect().top, 100);
    EXPECT_EQ(list->thumbRect().bottom, 140);
    EXPECT_FALSE(list->lineDown());
    EXPECT_TRUE(list->pageDown());
    EXPECT_EQ(list->getTopRow(), 0);
    QZMouseEvent toward = wheel(16);
    rows[0]->mousePressed(&toward);
    EXPECT_EQ(list->getTopRow(), 0);
    list->setItemCount(0);  // an empty list too
    EXPECT_EQ(list->thumbRect().bottom, 140);
}

TEST_F(LayoutLists, TheThumbIsLaidOutInTheTrackAndItsAreasPage) {
    list->setItemCount(10);
    // 4 of 10 rows: a 16-pixel thumb; the middle stretched over 8 pixels.
    EXPECT_EQ(list->thumbRect().top, 100);
    EXPECT_EQ(list->thumbRect().bottom, 116);
    EXPECT_EQ(list->thumbPiece(1)->yScale, 8);
    EXPECT_EQ(list->thumbPiece(1)->yOffset, 5);
    EXPECT_EQ(list->thumbPiece(2)->yOffset, 12);
    // A press under the thumb pages down; the areas follow the thumb.
    CScrollBarLabel* pageDown = list->trackArea(1);
    QZMouseEvent below = press(205, 130);
    ASSERT_TRUE(pageDown->hitTest(205, 130));
    pageDown->mousePressed(&below);
    EXPECT_EQ(list->getTopRow(), 4);
    EXPECT_EQ(list->thumbRect().top, 116);
    EXPECT_EQ(list->thumbRect().bottom, 132);
    EXPECT_TRUE(list->trackArea(0)->hitTest(205, 110));
    QZMouseEvent above = mouse(4, 0, 205, 110);  // a held-button repeat pages too
    list->trackArea(0)->mousePressed(&above);
    EXPECT_EQ(list->getTopRow(), 0);
}

TEST_F(LayoutLists, DraggingTheThumbClampsToTheTrack) {
    list->setItemCount(10);
    // Grabbed by its top piece, 2 pixels below the thumb's top.
    CScrollBarLabel* top = list->thumbPiece(0);
    QZMouseEvent grab = press(205, 102);
    top->mousePressed(&grab);
    ASSERT_TRUE(list->isDragging());
    QZMouseEvent d = drag(205, 114);  // 12 pixels down: 3 rows of 4 pixels
    top->mouseDragged(&d);
    EXPECT_EQ(list->getTopRow(), 3);
    d = drag(205, 20);
    top->mouseDragged(&d);
    EXPECT_EQ(list->getTopRow(), 0);
    d = drag(205, 400);
    top->mouseDragged(&d);
    EXPECT_EQ(list->getTopRow(), 6);
    QZMouseEvent let = release(205, 400);
    top->mouseReleased(&let);
    EXPECT_FALSE(list->isDragging());
    d = drag(205, 100);
    top->mouseDragged(&d);  // no longer dragging
    EXPECT_EQ(list->getTopRow(), 6);
}

TEST_F(LayoutLists, TheSelectedItemHighlightsItsRowAsTheListScrolls) {
    list->setItemCount(10);
    for (int i = 0; i < 5; ++i) list->lineDown();
    list->setSelectedItem(7);
    EXPECT_EQ(highlighted(), 2);
    QZMouseEvent e = press(205, 145);
    part("sd@3")->mousePressed(&e);
    EXPECT_EQ(list->getTopRow(), 6);
    EXPECT_EQ(highlighted(), 1);
    // Releasing a row selects the item it shows and fires its action.
    QZMouseEvent down = press(110, 134), up = release(110, 134);
    rows[3]->mousePressed(&down);
    rows[3]->mouseReleased(&up);
    EXPECT_EQ(list->getSelectedItem(), 9);
    EXPECT_EQ(highlighted(), 3);
    EXPECT_EQ(actions.parts, (std::vector<CGuiParts*>{part("sd@3"), rows[3], rows[3]}));
    // The pointer over a row marks it; elsewhere nothing is marked.
    render->updateHover(mouse(5, 0, 110, 112));
    EXPECT_EQ(list->getHoveredRow(), 7);
    EXPECT_TRUE(list->isWheelHover());
    render->updateHover(mouse(5, 0, 500, 500));
    EXPECT_EQ(list->getHoveredRow(), -1);
    EXPECT_FALSE(list->isWheelHover());
}

TEST_F(LayoutLists, APullDownOpensPicksARowAndCloses) {
    CPullDownManager* pullDown = render->findPullDownManager(1);
    ASSERT_NE(pullDown, nullptr);
    EXPECT_EQ(render->findPullDownManager(2), nullptr);
    pullDown->setRowCount(3);
    CHitChecker* picker = pullDown->hitChecker();
    EXPECT_EQ(pullDown->position().y, 110);
    EXPECT_EQ(picker->height, 36);

    // Through the scene's layer: the button opens, the picker takes the row.
    AbstractQZComponentLayer layer;
    render->attachParts(layer);
    bool handled = false;
    QZMouseEvent open = press(310, 105);
    layer.dispatchMousePressed(&open, &handled);
    EXPECT_TRUE(pullDown->isOpen());
    QZMouseEvent done = release(310, 105);
    layer.dispatchMouseReleased(&done, &handled);
    QZMouseEvent pick = press(310, 110 + 2 * 12 + 3);
    layer.dispatchMousePressed(&pick, &handled);
    EXPECT_FALSE(pullDown->isOpen());
    EXPECT_EQ(pullDown->getSelected(), 2);
    EXPECT_EQ(actions.parts.back(), picker);  // the open list's picker told the scene
    layer.dispatchMouseReleased(&pick, &handled);

    // Closed, the rows are not there: the press misses the picker.
    const size_t told = actions.parts.size();
    QZMouseEvent again = press(310, 112);
    layer.dispatchMousePressed(&again, &handled);
    EXPECT_EQ(pullDown->getSelected(), 2);
    EXPECT_EQ(actions.parts.size(), told);
    // A pick below the rows leaves the selected row and closes the list.
    pullDown->setOpen(true);
    QZMouseEvent outside = press(310, 200);
    pullDown->pickRow(outside);
    EXPECT_EQ(pullDown->getSelected(), 2);
    EXPECT_FALSE(pullDown->isOpen());
    render->detachParts(layer);
}

// ---------------------------------------------------------------- on the screen

namespace {

class ListsDrawn : public OffscreenFramework {
protected:
    void TearDown() override {
        buffer.reset();
        render.reset();
        OffscreenFramework::TearDown();
        PackFileSystem::instance().unmountAll();
        autoTerminationSweep();
    }
    std::vector<D3DCOLOR> frame() {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        device->BeginScene();
        render->draw();
        device->EndScene();
        return d3d9test::readTarget(device, &width);
    }
    D3DCOLOR at(const std::vector<D3DCOLOR>& pixels, int x, int y) const {
        return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
    }

    TempDir dir;
    std::unique_ptr<CMapBuffer> buffer;
    std::unique_ptr<CMapRender> render;
    UINT width = 0;
};

}  // namespace

TEST_F(ListsDrawn, TheThumbTheHighlightedRowAndTheOpenPullDown) {
    packTextLayout(dir, "lists.map", kLists);
    buffer = readTextLayout("lists.map", device);
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(buffer->getTexture(), nullptr);
    render = std::make_unique<CMapRender>(buffer.get(), nullptr, nullptr, 1024, 768);
    CScrollBarManager* list = render->findScrollBarManager(3);
    list->setItemCount(10);
    list->pageDown();  // thumb from 116 to 132
    list->setSelectedItem(5);  // row 1 shows it
    CPullDownManager* pullDown = render->findPullDownManager(1);
    pullDown->setRowCount(2);

    std::vector<D3DCOLOR> pixels = frame();
    EXPECT_EQ(at(pixels, 205, 112), 0u);  // the track above the thumb
    EXPECT_EQ(at(pixels, 205, 117), 0x00FF00u);
    EXPECT_EQ(at(pixels, 205, 124), 0x00FF00u);  // the stretched middle
    EXPECT_EQ(at(pixels, 205, 131), 0x00FF00u);
    EXPECT_EQ(at(pixels, 205, 134), 0u);
    EXPECT_EQ(at(pixels, 120, 104), 0x202020u);  // row 0: normal
    EXPECT_EQ(at(pixels, 120, 114), 0xFFFFFFu);  // row 1: selected
    EXPECT_EQ(at(pixels, 310, 115), 0u);         // the pull-down is closed

    pullDown->setOpen(true);
    pixels = frame();
    EXPECT_EQ(at(pixels, 310, 105), 0x0000FFu);  // its button
    EXPECT_EQ(at(pixels, 310, 115), 0xFFFF00u);  // row 0
    EXPECT_EQ(at(pixels, 310, 130), 0xFFFF00u);  // row 1
    EXPECT_EQ(at(pixels, 310, 136), 0u);         // no third row
}
