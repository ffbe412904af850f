// The window-scene base on the offscreen framework: a layout of the sample data
// drawn from its atlas at its placements, actions ignored until the first
// draw, button sounds by number and click animations one at a time, left
// button only, parts detached while suspended, a missing layout, the screen
// veil and the background picture.
#include "tests/support/ColourNear.h"
#include "tests/support/LoopbackMeter.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/WindowSceneFixture.h"

#include "commonlib/layout/AbstractSubject.h"
#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/CKeyInputArea.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/ImageViewer.h"
#include "game/app/IGeneralScene.h"

#include <gtest/gtest.h>
#include <messagebox.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace QZCommonLib;

namespace {

// Two buttons that play the click animation "c@01"; "b@ok" has sound 12,
// "b@quiet" none.
const char* const kButtons = R"(
atlas parts.bmp 64 64
paint 0 0 40 20 FFC03020
paint 0 20 40 20 FF20C030
paint 40 0 20 20 FF2040C0
animation b@ok 1 2
element 0 0 40 20 c@01 - 20 2 12 0
place 1-2 100 100
animation b@quiet 1 2
element 0 0 40 20 c@01 - 20 2 0 0
place 1-2 200 100
animation c@01 0 10
element 40 0 20 20 - - 0 0 0 0
place 1-10 0 0 1
)";

// The colour that the atlas of kButtons paints for b@ok, without its alpha. The button covers 40 x
// 20 from (100, 100), so the point (110, 110) used by the tests lies on it.
constexpr D3DCOLOR kOkRed = 0xC03020;

// A key-input part and a password part.
const char* const kInputs = R"(
atlas inputs.bmp 64 64
animation ki@1 0 1
element 0 0 60 20
place 1 100 300
animation psinput@2 0 1
element 0 20 60 20
place 1 100 330
)";

// A scene that records what the base tells it: the source of each action, and the part named when
// a click animation ends. It observes its own layout's "c@01".
class TestWindow : public IGeneralScene, public IObserver {
public:
    explicit TestWindow(std::string layout) : layout_(std::move(layout)) {}

    // When loading fails there is no map render to attach to, so the observer is attached only
    // after a success.
    void createLayout() override {
        loaded = loadLayout(layout_, "", true);
        if (loaded) getMapRender()->attachAnimationObserver("c@01", this);
    }
    void onAction(const QZActionEvent& event) override { actions.push_back(event.getSourceParts()); }
    // The cast relies on the observer being attached to nothing but the end of "c@01". This
    // overload would hide the scene's own update, which the using declaration below brings back.
    void update(AbstractSubject*, const INotifyParameter& parameter) override {
        ends.push_back(static_cast<const CAnimationBufEndNotifyParam&>(parameter).part);
    }
    // The veil goes first, so that the layout drawn by the base lies over it.
    void draw() override {
        if (veil != 0) drawFullScreenColour(veil);
        IGeneralScene::draw();
    }
    using IGeneralScene::update;

    // Needs a loaded layout, as does clickRunning: both go through the map render, which is null
    // without one.
    CGuiParts* part(const char* name) { return getMapRender()->findPartByName(name); }
    bool clickRunning() { return !getMapRender()->isOverlayFinished(); }
    using IGeneralScene::getBackgroundPicture;
    using IGeneralScene::getMapRender;

    bool loaded = false;
    // 0 stands for no veil.
    D3DCOLOR veil = 0;
    // Sources in order of arrival, kept as pointers so that tests can compare them with part().
    std::vector<CGuiParts*> actions;
    std::vector<CGuiParts*> ends;

private:
    std::string layout_;
};

// A 440 Hz sine at 22050 samples a second. Its peak of 12000 stays well inside 16 bits and far
// above the 1000 that tests take for an audible sound.
std::vector<int16_t> tone(int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 440 * i / 22050));
    return s;
}

class GeneralScene : public WindowSceneFixture {
protected:
    void SetUp() override {
        // Number 12, which b@ok carries in kButtons, is played from se012.wav: a tone a tenth of a
        // second long.
        dir.write("Resource/sound/se012.wav", riff::pcmWave(1, kSoundRate, tone(kSoundRate / 10)));
        WindowSceneFixture::SetUp();
        mountLayouts({{"Test\\buttons.map", kButtons}, {"Test\\inputs.map", kInputs}});
    }

    // Pushed on layer 0 (entered: layout loaded, parts attached).
    TestWindow& push(const std::string& layout) {
        // The tests never delete the scene; they use the reference only while it is on the layer.
        auto* scene = new TestWindow(layout);
        framework->layerPushScene(0, scene);
        return *scene;
    }

    // Loudness of what plays next, then silence until the sound has ended.
    static double heard() {
        // Measures the first 2048 frames, then plays 4096 more unmeasured, so the rest of a tone
        // cannot be heard in the next measurement.
        const double rms = loopback::render(2048).left;
        loopback::render(4096);
        return rms;
    }
};


}  // namespace

TEST_F(GeneralScene, SampleLayoutIsDrawnFromItsAtlasAtThePlacementsOfItsFrame) {
    TestWindow& logo = push("MakerLogo\\KTL_Logo.map");
    ASSERT_TRUE(logo.loaded);
    step(0);  // frame 1: the whole screen, a thirtieth of its alpha
    std::vector<D3DCOLOR> image = pixels();
    // A thirtieth of the gold E8C040 over black: 232, 192 and 64 become about 8, 6 and 2.
    expectColourNear(at(image, 240, 330), 0x080602, 2, "the plate's gold, faint");
    // Frame 1 is already drawn, so 14 more steps reach frame 15, where the alpha is 15/30.
    steps(14);  // frame 15: half
    image = pixels();
    expectColourNear(at(image, 240, 330), 0x746020, 2, "the plate's gold at half alpha");
    expectColourNear(at(image, 196, 288), 0x0E1D37, 2, "the plate's navy at half alpha");

    steps(16);  // frame 31 on: opaque
    image = pixels();
    // At full alpha nothing is blended, so the colours must match exactly, without a tolerance.
    EXPECT_EQ(at(image, 240, 330), 0xE8C040u);
    EXPECT_EQ(at(image, 196, 288), 0x1C3A6Eu);
    // Round the plate the navy field, darkest in the corners.
    const D3DCOLOR corner = at(image, 2, 2), inner = at(image, 512, 150);
    EXPECT_LT(corner & 0xFF, inner & 0xFF);
    // More blue than red, so a field that was merely grey would fail.
    EXPECT_GT(inner & 0xFF, (inner >> 16) & 0xFF);
}

TEST_F(GeneralScene, ActionsBeforeTheFirstDrawAreIgnoredEntirely) {
    TestWindow& window = push("Test\\buttons.map");
    ASSERT_TRUE(window.loaded);
    click(110, 110);
    EXPECT_TRUE(window.actions.empty());
    EXPECT_FALSE(window.clickRunning());
    EXPECT_LT(heard(), 50);

    step();
    // The same click at the same place; only the draw in between makes it count.
    click(110, 110);
    EXPECT_EQ(window.actions, std::vector<CGuiParts*>{window.part("b@ok")});
    EXPECT_TRUE(window.clickRunning());
    EXPECT_GT(heard(), 1000);
}

TEST_F(GeneralScene, ButtonSoundsByNumberAndOneClickAnimationAtATime) {
    TestWindow& window = push("Test\\buttons.map");
    step();
    click(210, 110);  // b@quiet: sound number 0
    // Sound number 0 is silent, yet the click animation still starts.
    EXPECT_LT(heard(), 50);
    EXPECT_TRUE(window.clickRunning());

    // While its click animation runs, no other part plays a sound or a click.
    click(110, 110);
    EXPECT_LT(heard(), 50);
    // "c@01" lasts ten frames, so these steps bring it to its end.
    steps(10);
    // The end names the button that started the animation. The click on b@ok made meanwhile was
    // not queued, or it would appear here or still be running.
    EXPECT_EQ(window.ends, std::vector<CGuiParts*>{window.part("b@quiet")});
    EXPECT_FALSE(window.clickRunning());
    EXPECT_EQ(window.actions.size(), 2u);  // every action still reaches onAction

    click(110, 110);  // b@ok: se012
    // The same button is heard now, so its silence before came from the running animation.
    EXPECT_GT(heard(), 1000);
    steps(10);
    EXPECT_EQ(window.ends, (std::vector<CGuiParts*>{window.part("b@quiet"), window.part("b@ok")}));
}

TEST_F(GeneralScene, OnlyTheLeftButtonsReleaseStartsTheClick) {
    TestWindow& window = push("Test\\buttons.map");
    step();
    CGuiParts* ok = window.part("b@ok");
    struct Case {
        std::uint32_t kind, button;
        bool clicks;
    };
    // The one case that starts a click has to be last: the animation then keeps running, and
    // clickRunning would stay true for any case after it.
    const Case cases[] = {{2, 4, false}, {2, 2, false}, {1, 1, false}, {5, 1, false}, {2, 1, true}};
    for (const Case& c : cases) {
        const QZMouseEvent event = mouse(c.kind, c.button, 110, 110);
        // Hands the event straight to the scene, without a hit test, so only its kind and button
        // decide.
        window.actionPerformed({ok, 0, &event});
        EXPECT_EQ(window.clickRunning(), c.clicks) << c.kind << " " << c.button;
    }
    // Those that start no click are still passed on to onAction.
    EXPECT_EQ(window.actions.size(), std::size(cases));
}

TEST_F(GeneralScene, SuspendedSceneHasNoPartsAndHearsNothingUntilResumed) {
    TestWindow& window = push("Test\\buttons.map");
    step();
    // Fetched before suspending: the part itself lives on and is only detached from the scene, so
    // the pointer stays usable below.
    CGuiParts* ok = window.part("b@ok");
    const QZMouseEvent over = mouse(5, 0, 110, 110);
    EXPECT_EQ(window.componentAt(&over), ok);

    window.suspend();
    EXPECT_EQ(window.componentAt(&over), nullptr);
    click(110, 110);
    const QZMouseEvent release = mouse(2, 1, 110, 110);
    ok->mouseReleased(&release);  // the part itself no longer tells the scene
    EXPECT_TRUE(window.actions.empty());

    // The layer may resume a scene that was never suspended: still one of each.
    window.resume();
    window.resume();
    EXPECT_EQ(window.componentAt(&over), ok);
    click(110, 110);
    // Had the second resume attached the parts again, this one click would be recorded twice.
    EXPECT_EQ(window.actions.size(), 1u);
}

TEST_F(GeneralScene, KeyInputPartsAnswerTheControlColourRequestsOfTheirEditWindows) {
    TestWindow& window = push("Test\\inputs.map");
    for (const char* name : {"ki@1", "psinput@2"}) {
        // The cast holds because both names are input parts in kInputs.
        const HWND edit = static_cast<CKeyInputArea*>(window.part(name))->getWindowHandle();
        ASSERT_NE(edit, nullptr) << name;
        platform::win32::ControlContext context;
        LRESULT result = 0;
        window.onCtlColor(framework->getWindow(), reinterpret_cast<WPARAM>(context.handle()),
                          reinterpret_cast<LPARAM>(edit), &result);
        // Starts as white, so a brush colour that was never filled in could not pass for the
        // expected black.
        COLORREF brush = 0xFFFFFF;
        EXPECT_TRUE(platform::win32::brushColour(reinterpret_cast<HBRUSH>(result), &brush)) << name;
        EXPECT_EQ(brush, RGB(0, 0, 0));
        EXPECT_EQ(context.colours().text, RGB(255, 255, 255));
        EXPECT_EQ(context.colours().mode, TRANSPARENT);
    }
    // Another window's request is not answered.
    platform::win32::ControlContext context;
    LRESULT result = 0;
    window.onCtlColor(framework->getWindow(), reinterpret_cast<WPARAM>(context.handle()),
                      reinterpret_cast<LPARAM>(framework->getWindow()), &result);
    // The result keeps the 0 it started with, which means that no brush was supplied.
    EXPECT_EQ(result, 0);
}

TEST_F(GeneralScene, MissingLayoutIsReportedAndTheSceneRunsWithoutIt) {
    TestWindow& window = push("Nowhere\\none.map");
    EXPECT_FALSE(window.loaded);
    const auto boxes = platform::recordedMessageBoxes();
    // Asserted, because back() below must not be called on an empty list.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "ReadMapFile");
    EXPECT_EQ(boxes.back().text, "Nowhere\\none.mapが見つかりませんでした");
    // Without a map render, part() and clickRunning() cannot be used in this test.
    EXPECT_EQ(window.getMapRender(), nullptr);

    window.veil = 0xFFFFFFFF;  // needs the layout's sprite: not drawn
    window.setBackgroundPicture("Resource\\Scene\\picture.bmp");
    step();
    step();
    const QZMouseEvent over = mouse(5, 0, 110, 110);
    EXPECT_EQ(window.componentAt(&over), nullptr);
    // Still black after two steps, so neither the white veil nor the picture was drawn.
    EXPECT_EQ(at(pixels(), 10, 10), 0u);
}

TEST_F(GeneralScene, ScreenVeilCoversTheWholeScreen) {
    TestWindow& window = push("Test\\buttons.map");
    window.veil = 0x80FFFFFF;
    // White at alpha 0x80 over black gives 128 in each channel, hence 0x808080; one step of
    // rounding is allowed.
    step();
    const std::vector<D3DCOLOR> image = pixels();
    // The four outermost pixels and the centre: a veil one pixel short at an edge would miss a
    // corner.
    for (auto [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}, {512, 384}})
        expectColourNear(at(image, x, y), 0x808080, 1, "veil");
    // Exactly the atlas red: a veil drawn after the layout would have lightened it.
    EXPECT_EQ(at(image, 110, 110), kOkRed);  // the layout over it
}

TEST_F(GeneralScene, BackgroundPictureLiesUnderTheLayoutAndAnEmptyPathKeepsIt) {
    resgen::Picture picture{64, 48, std::vector<uint32_t>(64 * 48, 0xFF3080A0)};
    // The picture has to be among the packed files before the layouts are mounted again, since
    // SetUp mounted them without it.
    packedFiles.emplace_back("Resource\\Scene\\picture.bmp", resgen::bmpImage(picture, false));
    mountLayouts({{"Test\\buttons.map", kButtons}});

    TestWindow& window = push("Test\\buttons.map");
    window.setBackgroundPicture("Resource\\Scene\\picture.bmp");
    ImageViewer* shown = window.getBackgroundPicture();
    ASSERT_NE(shown, nullptr);
    window.setBackgroundPicture("");
    // The same object as before: an empty path neither removes the picture nor loads another.
    EXPECT_EQ(window.getBackgroundPicture(), shown);

    step();
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_EQ(at(image, 10, 10), 0x3080A0u);
    // The picture is drawn unscaled from the top left corner: (63, 47) is its last pixel and (64,
    // 48) is already outside, so black.
    EXPECT_EQ(at(image, 63, 47), 0x3080A0u);
    EXPECT_EQ(at(image, 64, 48), 0u);
    EXPECT_EQ(at(image, 110, 110), kOkRed);
}
