// The layout renderer without a device: parts made by animation-name prefix
// with their kinds and groups, a release on a button that links a cursor
// animation playing that overlay until its end is told with the button,
// group buttons, hover, fades and the look-ups by name.
#include "tests/support/TempDir.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/layout/CButtonLabel.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CMapFileReader.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/CObjDrawManager.h"
#include "commonlib/resources/PackFileSystem.h"
#include "tools/resgen/LayoutWriter.h"
#include "tools/resgen/ResourceOutput.h"

#include <gtest/gtest.h>
#include <messagebox.h>

#include <memory>
#include <string>
#include <vector>

using namespace QZCommonLib;

namespace {

const char* const kLayout = R"(
atlas parts.bmp 64 64
animation b@ok 1 2
element 0 0 20 10 c@01 - 10 2 0 0
place 1-2 100 100
animation c@01 0 3
element 0 10 20 10 - - 0 0 0 0
place 1-3 90 100 1
animation gb@4 0 1
element 0 20 10 10 5 c@01 0 2 0 0
place 1 0 0
element 10 20 10 10 7 c@01cb@02:2:3 0 2 0 1
place 1 20 0
animation cb@02 0 1
element 0 30 4 4 - - 0 0 0 0
place 1 0 0
animation t@1 0 1
element 0 40 30 10 12 - 0 0 0 0
place 1 0 50
animation fgg@2 0 1
element 0 50 30 4
place 1 0 60
animation nb@back 0 1
element 0 0 64 64
place 1 0 0 -1
)";

class MapRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        PackFileSystem::instance().unmountAll();
        platform::installMessageBoxRecorder();
        resgen::ResourceOutput output;
        output.packed(0, "Resource\\MenuData\\r.map", resgen::mapFile(resgen::parseLayout(kLayout)));
        output.write(dir.path());
        PackFileSystem::instance().mount("Resource");
        buffer = std::make_unique<CMapBuffer>(false);
        ASSERT_TRUE(CMapFileReader(defaultMapDirectory).ReadMapFile("r.map", *buffer, nullptr));
        platform::installMessageBoxRecorder();  // past the atlas's box: no device here
        render = std::make_unique<CMapRender>(buffer.get(), nullptr, nullptr, 1024, 768);
    }
    void TearDown() override {
        buffer.reset();  // before the render, whose holders it would tell
        render.reset();
        platform::uninstallMessageBoxRecorder();
        PackFileSystem::instance().unmountAll();
        autoTerminationSweep();
    }

    TempDir dir;
    std::unique_ptr<CMapBuffer> buffer;
    std::unique_ptr<CMapRender> render;
};

struct Ends : IObserver {
    void update(AbstractSubject*, const INotifyParameter& parameter) override {
        if (const auto* end = dynamic_cast<const CAnimationBufEndNotifyParam*>(&parameter)) parts.push_back(end->part);
    }
    std::vector<CGuiParts*> parts;
};

QZMouseEvent at(int x, int y) {
    QZMouseEvent event;
    event.kind = 2;
    event.button = 1;
    event.x = x;
    event.y = y;
    return event;
}

}  // namespace

TEST_F(MapRenderTest, PartsByPrefixWithTheirKindsAndGroups) {
    struct Case {
        const char* name;
        int kind;
    };
    for (const Case& c : {Case{"b@ok", 0}, {"c@01", 5}, {"gb@4", 10}, {"cb@02", 20}, {"t@1", 4}, {"fgg@2", 14},
                          {"nb@back", 23}}) {
        CGuiParts* part = render->findPartByName(c.name);
        ASSERT_NE(part, nullptr) << c.name;
        EXPECT_EQ(part->getKind(), c.kind) << c.name;
    }
    EXPECT_NE(dynamic_cast<CButtonLabel*>(render->findPartByName("b@ok")), nullptr);
    EXPECT_NE(dynamic_cast<CFullGaugeLabel*>(render->findPartByName("fgg@2")), nullptr);
    EXPECT_FALSE(render->findPartByName("nb@back")->visible);
    EXPECT_FALSE(render->findPartByName("c@01")->inputEnabled);
    EXPECT_EQ(render->findPartByName("missing"), nullptr);

    // Two group buttons, one sprite each, in their animation's group.
    CMapRender::Group* group = render->findGroupByName("gb@4");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->size(), 2u);
    auto* five = dynamic_cast<CGroupButton*>((*group)[0]->part());
    auto* seven = dynamic_cast<CGroupButton*>((*group)[1]->part());
    ASSERT_NE(five, nullptr);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(five->indexInGroup(), 5);
    EXPECT_EQ(seven->indexInGroup(), 7);
    EXPECT_EQ(five->groupNumber(), 4);
    // The second names were split into cursor and check-box links.
    EXPECT_EQ(five->cursorName(), "c@01");
    EXPECT_FALSE(five->hasCheckBox());
    EXPECT_EQ(seven->checkBoxName(), "cb@02");
    EXPECT_EQ(seven->checkBox(), render->findCheckBox("cb@02"));
    EXPECT_EQ(seven->checkBoxOffsetX(), 2);
    EXPECT_EQ(seven->checkBoxOffsetY(), 3);

    CGroupButtonManager* manager = render->findPartById(4);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(render->findPartById(3), nullptr);
    manager->select(7);
    EXPECT_TRUE(seven->isSelected());
    EXPECT_FALSE(five->isSelected());
    // Found by element name: the group buttons' names are their cursor links now.
    EXPECT_EQ(render->findPartInGroup("gb@4", "c@01"), five);
    EXPECT_EQ(render->findPartInGroup("gb@4", "7"), nullptr);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());  // every prefix known
}

TEST_F(MapRenderTest, AReleasedButtonPlaysItsCursorOverlayAndTellsTheEndWithIt) {
    Ends ends;
    render->attachAnimationObserver("c@01", &ends);
    render->attachAnimationObserver("no such animation", &ends);  // nothing happens
    // The cursor animation runs once with the layout: its end carries no part.
    for (int i = 0; i < 3; ++i) render->update(1.0f / 60 + 0.001f);
    EXPECT_EQ(ends.parts, (std::vector<CGuiParts*>{nullptr}));
    EXPECT_TRUE(render->isOverlayFinished());

    CGuiParts* ok = render->findPartByName("b@ok");
    EXPECT_FALSE(render->onPartReleased(at(10, 10), ok));  // not over the button
    ASSERT_TRUE(render->onPartReleased(at(105, 105), ok));
    EXPECT_FALSE(render->isOverlayFinished());
    render->update(1.0f / 60 + 0.001f);
    EXPECT_FALSE(render->isOverlayFinished());
    render->update(1.0f / 60 + 0.001f);
    EXPECT_TRUE(render->isOverlayFinished());
    EXPECT_EQ(ends.parts, (std::vector<CGuiParts*>{nullptr, ok}));
}

TEST_F(MapRenderTest, HoverShowsThePointerOverState) {
    CGuiParts* ok = render->findPartByName("b@ok");
    render->updateHover(at(105, 105));
    EXPECT_EQ(ok->getDrawManager()->getState(), 1);
    render->updateHover(at(300, 300));
    EXPECT_EQ(ok->getDrawManager()->getState(), 0);
    // A selected group button keeps its selected image under the pointer.
    auto* five = static_cast<CGroupButton*>(render->findGroupByName("gb@4")->front()->part());
    EXPECT_FALSE(five->isSelected());  // entry 0 selected at first: none has that value
    render->findPartById(4)->select(5);
    EXPECT_EQ(five->getDrawManager()->getState(), 2);
    render->updateHover(at(5, 5));
    EXPECT_EQ(five->getDrawManager()->getState(), 2);
    render->updateHover(at(300, 300));
    EXPECT_EQ(five->getDrawManager()->getState(), 2);
}

TEST_F(MapRenderTest, AllFinishedOnceEveryNonLoopingAnimationEnded) {
    EXPECT_FALSE(render->isAllFinished());
    for (int i = 0; i < 3; ++i) render->update(1.0f / 60 + 0.001f);
    EXPECT_TRUE(render->isAllFinished());
    render->playAnimation(1, 0);
    EXPECT_FALSE(render->isAllFinished());
    render->playAnimation(99, 0);  // no such animation: ignored
}
