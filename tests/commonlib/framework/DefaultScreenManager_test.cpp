#include "SceneLog.h"

#include "commonlib/framework/DefaultScreenManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using QZCommonLib::DefaultScreenManager;
using QZCommonLib::QZKeyEvent;
using QZCommonLib::QZMouseEvent;
using scenetest::ListeningScene;
using scenetest::Log;
using scenetest::RecordingScene;
using scenetest::RecordingWidget;
using ::testing::ElementsAre;

namespace {

// The stack operations never touch the device; draw is tested with a device
// in the framework's tests.
class LayerTest : public ::testing::Test {
protected:
    template <class S = ListeningScene>
    S* make(const char* name) {
        return new S(name, log);
    }
    void press(int x = 10, int y = 10) {
        QZMouseEvent event;
        event.kind = 1;
        event.button = 1;
        event.x = x;
        event.y = y;
        layer.mousePressed(&event);
    }
    void key() {
        QZKeyEvent event{0, 0, 'A'};
        layer.keyPressed(&event);
    }

    Log log;
    DefaultScreenManager layer{nullptr};
};

TEST_F(LayerTest, PushSuspendsTheTopScreenAndAListenerlessSceneKeepsTheOldListener) {
    auto* a = make("a");
    layer.pushScene(a);
    layer.addScene(make("b"), 0);
    log.clear();
    auto* quiet = make<RecordingScene>("quiet");
    EXPECT_EQ(layer.pushScene(quiet), quiet);
    EXPECT_THAT(log, ElementsAre("quiet enter", "a suspend", "b suspend", "quiet entered"));
    EXPECT_EQ(layer.topScene(), quiet);
    // Keys still reach the listening scene below.
    log.clear();
    key();
    EXPECT_THAT(log, ElementsAre("b keyPressed"));
    // Replacing with a listenerless scene leaves the layer without a listener,
    // and the replaced screen goes without hooks.
    log.clear();
    layer.replaceScene(make<RecordingScene>("other"));
    EXPECT_THAT(log, ElementsAre("other enter", "quiet delete", "other entered"));
    EXPECT_EQ(layer.inputListener(), nullptr);
}

TEST_F(LayerTest, FinishedScenesGoAfterTheUpdateAndTheNewLastSceneResumes) {
    layer.pushScene(make("a"));
    auto* b = make("b");
    layer.addScene(b, 0);
    b->onUpdate = [b] { b->setFinished(true); };
    layer.addScene(make("c"), 1);  // one place before the end: between a and b
    log.clear();
    layer.update(0.016f);
    EXPECT_THAT(log, ElementsAre("a update", "c update", "b update", "b delete", "c resume"));
    EXPECT_EQ(layer.topScene()->isFinished(), false);
    log.clear();
    key();
    EXPECT_THAT(log, ElementsAre("c keyPressed"));
}

TEST_F(LayerTest, RequestedPopSkipsTheUpdatesAndResumesTheScreenBelow) {
    layer.pushScene(make("below"));
    layer.pushScene(make("top"));
    layer.addScene(make("top2"), 0);
    layer.requestPop();
    log.clear();
    layer.update(0.016f);
    // The popped screen's scenes go last first.
    EXPECT_THAT(log, ElementsAre("top2 delete", "top delete", "below resume"));
    log.clear();
    layer.update(0.016f);
    EXPECT_THAT(log, ElementsAre("below update"));
}

TEST_F(LayerTest, PopAllResumesEachScreenBeforeItGoes) {
    layer.pushScene(make("bottom"));
    layer.pushScene(make("middle"));
    layer.pushScene(make("top"));
    log.clear();
    layer.popAll();
    EXPECT_THAT(log, ElementsAre("top delete", "middle resume", "middle delete", "bottom resume", "bottom delete"));
    EXPECT_EQ(layer.topScene(), nullptr);
    EXPECT_EQ(layer.inputListener(), nullptr);
    layer.popScreen();  // nothing on an empty layer
    layer.update(0.016f);
}

TEST_F(LayerTest, AddAndRemoveOnTheEdgesOfTheStack) {
    // Adding to an empty layer pushes a screen; a position past the start is
    // clamped to the front of the list.
    auto* first = make("first");
    EXPECT_EQ(layer.addScene(first, 0), first);
    EXPECT_EQ(layer.topScene(), first);
    layer.addScene(make("front"), 99);
    EXPECT_EQ(layer.topScene(), first);
    layer.addScene(make("last"), -3);
    EXPECT_EQ(std::string(layer.topScene() == nullptr ? "" : "x"), "x");
    log.clear();
    layer.removeTopScene();
    EXPECT_THAT(log, ElementsAre("last delete", "first resume"));
    layer.removeTopScene();
    layer.removeTopScene();
    // Removing the only scene of a screen pops the screen.
    layer.pushScene(make("alone"));
    log.clear();
    layer.removeTopScene();
    EXPECT_THAT(log, ElementsAre("alone delete"));
    EXPECT_EQ(layer.topScene(), nullptr);
}

TEST_F(LayerTest, DeleteAllAndTheDestructorDeleteEveryScreenWithoutHooks) {
    {
        DefaultScreenManager own(nullptr);
        own.pushScene(make("a"));
        own.addScene(make("b"), 0);
        own.pushScene(make("c"));
        log.clear();
    }
    EXPECT_THAT(log, ElementsAre("c delete", "b delete", "a delete"));
}

TEST_F(LayerTest, AScenePopsItsOwnScreenFromItsKeyHandler) {
    layer.pushScene(make("below"));
    auto* top = make("top");
    layer.pushScene(top);
    // popScreen takes the layer lock, which the key dispatch already holds:
    // the holder may take it again, and the scene outlives its own handler.
    top->onKey = [this, top] {
        layer.popScreen();
        top->setFinished(true);  // still alive here
    };
    log.clear();
    key();
    EXPECT_THAT(log, ElementsAre("top keyPressed", "below resume", "top delete"));
    log.clear();
    key();
    EXPECT_THAT(log, ElementsAre("below keyPressed"));
}

TEST_F(LayerTest, AScenePushesAndPopsFromItsUpdate) {
    auto* a = make("a");
    layer.pushScene(a);
    layer.addScene(make("b"), 0);
    a->onUpdate = [this, a] {
        a->onUpdate = nullptr;
        layer.pushScene(make("pushed"));
    };
    log.clear();
    layer.update(0.016f);
    // b is covered by then: it is suspended and not updated.
    EXPECT_THAT(log, ElementsAre("a update", "pushed enter", "a suspend", "b suspend", "pushed entered"));
    auto* pushed = static_cast<ListeningScene*>(layer.topScene());
    pushed->onUpdate = [this] { layer.popScreen(); };
    log.clear();
    layer.update(0.016f);
    EXPECT_THAT(log, ElementsAre("pushed update", "a resume", "b resume", "pushed delete"));
}

TEST_F(LayerTest, AWidgetThatTakesAPressHidesItFromTheListenerButMovesAlwaysArrive) {
    auto* scene = make("scene");
    layer.pushScene(scene);
    RecordingWidget widget("widget", log, 0, 0, 50, 50);
    scene->addComponent(&widget);
    log.clear();
    press(10, 10);
    EXPECT_THAT(log, ElementsAre("widget pressed 1"));
    log.clear();
    press(100, 100);
    EXPECT_THAT(log, ElementsAre("scene mousePressed"));

    QZMouseEvent move;
    move.kind = 5;
    move.x = 10;
    move.y = 10;
    log.clear();
    layer.mouseMoved(&move, true);
    EXPECT_THAT(log, ElementsAre("scene mouseDragged", "scene mouseMoved"));
    log.clear();
    layer.mouseMoved(&move, false);
    EXPECT_THAT(log, ElementsAre("scene mouseMoved"));
    scene->removeComponent(&widget);
}

}  // namespace
