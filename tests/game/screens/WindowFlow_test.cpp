// The window flow: every window opens on its layer as a new screen (its opener
// is no longer drawn) or added above its opener (still drawn beneath it, but
// without input), and the opener is resumed when an added window finishes.
#include "tests/support/WindowSceneFixture.h"

#include "commonlib/framework/IFrameEventListener.h"
#include "game/app/NullScene.h"
#include "game/screens/WindowFlow.h"

#include <gtest/gtest.h>

namespace {

struct Probe : NullScene, QZCommonLib::NullFrameEventListener {
    void enter() override {}
    void suspend() override { ++suspended; }
    void resume() override { ++resumed; }
    void draw() override { ++drawn; }
    void keyReleased(const QZCommonLib::QZKeyEvent*) override { ++keys; }
    int suspended = 0, resumed = 0, drawn = 0, keys = 0;
};

class WindowFlowTest : public WindowSceneFixture {
protected:
    void SetUp() override {
        WindowSceneFixture::SetUp();
        addProgramLayers();
    }
};

}  // namespace

TEST_F(WindowFlowTest, EachWindowOpensWhereTheFlowSays) {
    struct Row {
        Window window;
        int layer;
        bool newScreen;
    };
    const Row rows[] = {
        {Window::makerLogo, 0, true},     {Window::logoKTL, 0, false},    {Window::logoPelmor, 0, false},
        {Window::benchmarkMain, 0, true}, {Window::option, 0, false},     {Window::confirmation, 0, false},
        {Window::battle, 0, true},        {Window::gameEnd, 0, false},    {Window::gameResult, 0, false},
        {Window::error, 2, true},         {Window::cardCutIn, 0, true},   {Window::scriptEvent, 0, false},
        {Window::benchmarkOverlay, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.window));
        const WindowFlowEntry entry = windowFlow(row.window);
        EXPECT_EQ(entry.layer, row.layer);
        EXPECT_EQ(entry.place == WindowPlace::newScreen, row.newScreen);

        auto* opener = new Probe;
        framework->layerPushScene(row.layer, opener);
        auto* window = new Probe;
        openWindow(row.window, window);
        EXPECT_EQ(framework->layerTopScene(row.layer), window);
        EXPECT_EQ(opener->suspended, 1);
        step();
        EXPECT_EQ(opener->drawn, row.newScreen ? 0 : 1) << "the opener is drawn beneath an added window";
        EXPECT_EQ(window->drawn, 1);
        const QZCommonLib::QZKeyEvent escape = key(27);
        layer(row.layer).keyReleased(&escape);
        EXPECT_EQ(window->keys, 1);
        EXPECT_EQ(opener->keys, 0);

        if (!row.newScreen) {  // the added window finishes: the opener is resumed and listens again
            window->setFinished(true);
            step();
            EXPECT_EQ(opener->resumed, 1);
            layer(row.layer).keyReleased(&escape);
            EXPECT_EQ(opener->keys, 1);
        }
        framework->layerDeleteAll(row.layer);
    }
}
