#include "tests/support/GlDriverPin.h"
#include "tests/support/MessagePump.h"
#include "tests/support/OffscreenFramework.h"
#include "SceneLog.h"
#include "tests/support/TempDir.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <SDL.h>
#include <cp932.h>
#include <messagebox.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

using QZCommonLib::AbstractDX9Wrapper;
using scenetest::ListeningScene;
using scenetest::Log;
using scenetest::RecordingScene;
using scenetest::RecordingWidget;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
};

// Fills a rectangle of the back buffer with one colour.
void fillRect(float x0, float y0, float x1, float y1, D3DCOLOR color) {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    const ScreenVertex quad[4] = {
        {x0, y0, 0.5f, 1, color}, {x1, y0, 0.5f, 1, color}, {x0, y1, 0.5f, 1, color}, {x1, y1, 0.5f, 1, color}};
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
}

// The framework as the application derives it, recording its frame hook.
class TestFramework : public AbstractDX9Wrapper {
public:
    explicit TestFramework(Log& log) : AbstractDX9Wrapper("FrameworkTest", 107, 109, 0, 32771, 105), log_(log) {}

protected:
    void onFrame(float) override { log_.push_back("onFrame"); }

private:
    Log& log_;
};

class FrameworkTest : public OffscreenFramework {
protected:
    std::unique_ptr<AbstractDX9Wrapper> makeFramework() override { return std::make_unique<TestFramework>(log); }

    void SetUp() override {
        OffscreenFramework::SetUp();
        ASSERT_EQ(framework->addScreenLayer(), 1);
        ASSERT_EQ(framework->addScreenLayer(), 2);
        window = framework->getWindow();
        ASSERT_NE(window, nullptr);
        drainMessages();
    }

    ListeningScene* scene(const char* name) { return new ListeningScene(name, log); }

    // Only the lines of one actor, in order.
    Log linesOf(const std::string& prefix) const {
        Log out;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    // The front buffer (what the last Present showed), ARGB.
    D3DCOLOR frontPixel(int x, int y) {
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(device->CreateOffscreenPlainSurface(1024, 768, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &copy, nullptr),
                  D3D_OK);
        EXPECT_EQ(device->GetFrontBufferData(0, copy), D3D_OK);
        D3DLOCKED_RECT locked;
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        D3DCOLOR value;
        std::memcpy(&value, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
        copy->UnlockRect();
        copy->Release();
        return value;
    }

    void send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { SendMessageA(window, message, wParam, lParam); }

    Log log;
    HWND window = nullptr;
};

TEST_F(FrameworkTest, AFrameUpdatesEveryLayerThenClearsDrawsAndPresents) {
    auto* back = scene("L0");
    auto* front = scene("L2");
    back->onDraw = [] { fillRect(0, 0, 512, 768, 0xFFFF0000); };
    front->onDraw = [] { fillRect(256, 256, 768, 512, 0xFF00FF00); };
    framework->layerPushScene(0, back);
    framework->layerPushScene(2, front);
    framework->setClearColor(0xFF0000FF);
    log.clear();
    ASSERT_TRUE(framework->frame());
    EXPECT_THAT(log, ElementsAre("onFrame", "L0 update", "L2 update", "L0 draw", "L2 draw"));
    // Clear before the draws, the layers in index order, then the present.
    EXPECT_EQ(frontPixel(100, 100), 0xFFFF0000u);
    EXPECT_EQ(frontPixel(300, 300), 0xFF00FF00u);
    EXPECT_EQ(frontPixel(900, 100), 0xFF0000FFu);
    EXPECT_EQ(frontPixel(700, 300), 0xFF00FF00u);

    // A finished scene goes at the next update and the one below resumes.
    framework->layerPushScene(0, scene("cover"));
    static_cast<ListeningScene*>(framework->layerTopScene(0))->setFinished(true);
    log.clear();
    ASSERT_TRUE(framework->frame());
    EXPECT_THAT(log, ElementsAre("onFrame", "cover update", "cover delete", "L0 resume", "L2 update", "L0 draw",
                                 "L2 draw"));
    EXPECT_GE(framework->getLastDt(), 0.0f);
}

TEST_F(FrameworkTest, KeysReachEveryLayerFromTheLastUnlessOneIsModal) {
    framework->layerPushScene(0, scene("L0"));
    framework->layerPushScene(1, scene("L1"));
    auto* top = scene("L2");
    framework->layerPushScene(2, top);
    log.clear();
    send(WM_KEYDOWN, 'A');
    send(WM_KEYUP, 'A');
    EXPECT_THAT(log, ElementsAre("L2 keyPressed", "L1 keyPressed", "L0 keyPressed", "L2 keyReleased",
                                 "L1 keyReleased", "L0 keyReleased"));
    EXPECT_EQ(top->lastKey.first, 0u);
    EXPECT_EQ(top->lastKey.virtualKey, static_cast<uint32_t>('A'));

    framework->setModalLayer(1);
    framework->setModalLayer(7);  // out of range: no change
    log.clear();
    send(WM_KEYDOWN, 'B');
    EXPECT_THAT(log, ElementsAre("L1 keyPressed"));
    framework->clearModalLayer();
    log.clear();
    send(WM_KEYDOWN, 'C');
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(FrameworkTest, MouseGoesToTheFrameworksWidgetsFirstThenStopsAtTheLayerThatTakesIt) {
    framework->layerPushScene(0, scene("L0"));
    auto* middle = scene("L1");
    framework->layerPushScene(1, middle);
    framework->layerPushScene(2, scene("L2"));
    RecordingWidget inMiddle("w1", log, 0, 0, 100, 100);
    middle->addComponent(&inMiddle);
    RecordingWidget own("own", log, 500, 500, 100, 100);
    framework->addComponent(&own);

    log.clear();
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    send(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // Layer 2 has no widget there: its listener hears the press; layer 1's
    // widget takes it, so layer 0 never sees it.
    EXPECT_THAT(log, ElementsAre("L2 mousePressed", "w1 pressed 1", "L2 mouseReleased", "w1 released"));

    log.clear();
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(300, 300));
    EXPECT_THAT(log, ElementsAre("L2 mousePressed", "L1 mousePressed", "L0 mousePressed"));
    log.clear();
    send(WM_MOUSEMOVE, 0, MAKELPARAM(310, 300));
    EXPECT_THAT(log, ElementsAre("L2 mouseDragged", "L2 mouseMoved", "L1 mouseDragged", "L1 mouseMoved",
                                 "L0 mouseDragged", "L0 mouseMoved"));
    send(WM_LBUTTONUP, 0, MAKELPARAM(310, 300));

    // With a modal layer only that layer hears the mouse, yet the
    // framework's own widget still comes first.
    framework->setModalLayer(0);
    log.clear();
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(550, 550));
    send(WM_LBUTTONUP, 0, MAKELPARAM(550, 550));
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_THAT(log, ElementsAre("own pressed 1", "own released", "L0 mousePressed"));
    send(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    framework->removeComponent(&own);
    middle->removeComponent(&inMiddle);
}

TEST_F(FrameworkTest, AWheelStepComesThroughThePressPathWithItsNotches) {
    auto* top = scene("L0");
    framework->layerPushScene(0, top);
    struct Case {
        short delta;
        uint32_t button, notches;
    };
    for (const Case& c : {Case{-240, 16, 2}, Case{120, 8, 1}, Case{-100, 16, 0}}) {
        POINT at{40, 50};
        ClientToScreen(window, &at);
        send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)),
             MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        EXPECT_EQ(top->lastMouse.button, c.button);
        EXPECT_EQ(top->lastMouse.notches, c.notches);
        EXPECT_EQ(top->lastMouse.kind, 0u);
        EXPECT_EQ(top->lastMouse.modifiers, 0u);
        EXPECT_EQ(top->lastMouse.x, 40);
        EXPECT_EQ(top->lastMouse.y, 50);
    }
}

TEST_F(FrameworkTest, AHeldButtonRepeatsAfterFourTenthsThenEveryTenthOfFrameTime) {
    auto* top = scene("L0");
    framework->layerPushScene(0, top);
    RecordingWidget spinner("spin", log, 0, 0, 100, 100);
    spinner.takesCapture = true;
    top->addComponent(&spinner);
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20));
    log.clear();
    auto repeatsAfter = [&](float dt) {
        log.clear();
        framework->advanceHeldButtonRepeat(dt);
        return linesOf("spin").size();
    };
    EXPECT_EQ(repeatsAfter(0.3f), 0u);
    EXPECT_EQ(repeatsAfter(0.11f), 1u);  // 0.41 s
    EXPECT_THAT(linesOf("spin"), ElementsAre("spin pressed 4"));
    EXPECT_EQ(repeatsAfter(0.05f), 0u);
    EXPECT_EQ(repeatsAfter(0.06f), 1u);  // 0.1 s later
    EXPECT_EQ(repeatsAfter(5.0f), 1u);   // at most once a frame
    send(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(repeatsAfter(5.0f), 0u);
    // Held again, it counts from 0.4 s afresh.
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(repeatsAfter(0.35f), 0u);
    send(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    top->removeComponent(&spinner);
}

TEST_F(FrameworkTest, APressTheFrameworksWidgetTakesStartsNoRepeats) {
    RecordingWidget own("own", log, 0, 0, 100, 100);
    own.takesCapture = true;
    framework->addComponent(&own);
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20));
    log.clear();
    framework->advanceHeldButtonRepeat(1.0f);
    EXPECT_THAT(log, IsEmpty());
    send(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    framework->removeComponent(&own);
}

TEST_F(FrameworkTest, CharactersAndEditKeysGoToTheFocusedWidget) {
    RecordingWidget field("field", log, 0, 0, 10, 10);
    field.takeFocus();
    send(WM_CHAR, 'x');
    send(WM_CHAR, 13);
    send(WM_KEYDOWN, VK_LEFT);
    send(WM_KEYDOWN, VK_END);
    send(WM_KEYDOWN, 'Q');
    EXPECT_EQ(field.text, "x\n");
    EXPECT_THAT(field.keys, ElementsAre(2, 9));
}

TEST_F(FrameworkTest, ImeCompositionIsKeptAndItsResultTypedIntoTheFocusedWidget) {
    RecordingWidget field("field", log, 0, 0, 10, 10);
    field.takeFocus();
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::snprintf(editing.edit.text, sizeof(editing.edit.text), "%s", "かな");
    ASSERT_EQ(SDL_PushEvent(&editing), 1);
    drainMessages();
    EXPECT_TRUE(framework->isComposing());
    EXPECT_EQ(framework->getCompositionText(), platform::utf8ToCp932("かな"));
    EXPECT_EQ(framework->getCompositionAttributes().size(), framework->getCompositionText().size());
    EXPECT_EQ(field.text, "");

    SDL_Event input{};
    input.type = SDL_TEXTINPUT;
    std::snprintf(input.text.text, sizeof(input.text.text), "%s", "仮名");
    ASSERT_EQ(SDL_PushEvent(&input), 1);
    drainMessages();
    EXPECT_FALSE(framework->isComposing());
    EXPECT_EQ(framework->getCompositionText(), "");
    EXPECT_EQ(field.text, platform::utf8ToCp932("仮名"));
    EXPECT_EQ(GetFocus(), window);  // back from the edit child once the IME closed
}

TEST_F(FrameworkTest, ABoxAskedForOnAnotherThreadIsAnsweredAtOnceAndShownAtTheNextFrame) {
    int answer = 0;
    std::thread asker([&] { answer = MessageBoxA(nullptr, "from the logic thread", "Note", MB_OK); });
    asker.join();
    EXPECT_EQ(answer, IDOK);
    EXPECT_THAT(platform::recordedMessageBoxes(), IsEmpty());
    ASSERT_TRUE(framework->frame());
    EXPECT_THAT(platform::recordedMessageBoxes(),
                ElementsAre(platform::RecordedMessageBox{"Note", "from the logic thread", MB_OK}));
}

TEST_F(FrameworkTest, MatricesGoToTheDeviceOrToAnInstalledEffectHook) {
    struct Hook : QZCommonLib::IEffectHook {
        void setWorldMatrix(const D3DXMATRIX& world) override { got = world; }
        void setTexture(IDirect3DBaseTexture9*) override {}
        void setMaterial(const D3DMATERIAL9&, bool, IDirect3DBaseTexture9*) override {}
        D3DXMATRIX got{};
    } hook;
    framework->loadIdentity();
    framework->pushMatrix();
    framework->translate(1, 2, 3);
    framework->scale(2, 2, 2);
    framework->applyWorldMatrix();
    // Local side: the newest transform applies first to a vertex, so the
    // scale does not scale the translation.
    D3DMATRIX device{};
    AbstractDX9Wrapper::getDevice()->GetTransform(D3DTS_WORLD, &device);
    EXPECT_FLOAT_EQ(device.m[0][0], 2);
    EXPECT_FLOAT_EQ(device.m[3][0], 1);
    EXPECT_FLOAT_EQ(device.m[3][2], 3);
    framework->popMatrix();
    framework->setEffectHook(&hook);
    framework->applyWorldMatrix();
    framework->setEffectHook(nullptr);
    EXPECT_FLOAT_EQ(hook.got.m[0][0], 1);
    EXPECT_FLOAT_EQ(hook.got.m[3][0], 0);
    EXPECT_FLOAT_EQ(framework->getWorldMatrix().m[0][0], 1);
    AbstractDX9Wrapper::getDevice()->GetTransform(D3DTS_WORLD, &device);
    EXPECT_FLOAT_EQ(device.m[0][0], 2);  // the device kept the earlier one
}

TEST_F(FrameworkTest, OnlyOneFrameworkAndOutOfRangeLayersDoNothing) {
    Log other;
    TestFramework second(other);
    EXPECT_EQ(second.create(nullptr), -1);
    EXPECT_EQ(AbstractDX9Wrapper::instance(), framework.get());
    auto* orphan = scene("orphan");
    EXPECT_EQ(framework->layerPushScene(3, orphan), nullptr);
    EXPECT_EQ(framework->layerPushScene(-1, orphan), nullptr);
    EXPECT_EQ(framework->layerTopScene(3), nullptr);
    framework->layerPopScreen(9);
    delete orphan;
}

TEST_F(FrameworkTest, CloseEndsTheLoopAndReleasesTheDevice) {
    framework->layerPushScene(0, scene("L0"));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(framework->run(), 0u);
    EXPECT_EQ(framework->getWindow(), nullptr);
    EXPECT_THROW(AbstractDX9Wrapper::getDevice(), std::runtime_error);
    EXPECT_FALSE(framework->frame());
    EXPECT_EQ(framework->run(), 1u);  // no window: nothing to loop on
}

}  // namespace

namespace {

uint32_t readLe32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

std::vector<uint8_t> readFile(const char* name) {
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(name, "rb")) {
        int c;
        while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
    }
    return bytes;
}

TEST_F(FrameworkTest, PrintScreenWritesTheShownFrameToSaveBmpOnRelease) {
    if (FILE* old = std::fopen("save.bmp", "wb")) {
        std::fputs("an older file", old);
        std::fclose(old);
    }
    framework->layerPushScene(0, scene("L0"));
    framework->setClearColor(0xFF336699);
    ASSERT_TRUE(framework->frame());
    log.clear();
    send(WM_KEYDOWN, VK_SNAPSHOT);
    EXPECT_EQ(readFile("save.bmp").size(), 13u);  // nothing yet at the press
    send(WM_KEYUP, VK_SNAPSHOT);
    EXPECT_THAT(log, ElementsAre("L0 keyPressed", "L0 keyReleased"));

    const std::vector<uint8_t> bmp = readFile("save.bmp");
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const int32_t width = static_cast<int32_t>(readLe32(bmp, 18));
    const int32_t height = static_cast<int32_t>(readLe32(bmp, 22));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(std::abs(height), 768);
    const uint32_t offset = readLe32(bmp, 10);
    const uint32_t bytesPerPixel = (bmp[28] | bmp[29] << 8) / 8u;
    ASSERT_GE(bytesPerPixel, 3u);
    const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) / 4 * 4;
    ASSERT_GE(bmp.size(), offset + stride * 768);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1023, 767}, std::pair{512, 384}, std::pair{5, 700}}) {
        const size_t at = offset + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bytesPerPixel;
        EXPECT_EQ(bmp[at], 0x99) << x << "," << y;      // blue
        EXPECT_EQ(bmp[at + 1], 0x66) << x << "," << y;  // green
        EXPECT_EQ(bmp[at + 2], 0x33) << x << "," << y;  // red
    }
}

TEST_F(FrameworkTest, WidgetsOfTheScenesAndOfTheFrameworkDrawOverTheScenes) {
    auto* top = scene("L0");
    top->onDraw = [] { fillRect(0, 0, 1024, 768, 0xFF000000); };
    framework->layerPushScene(0, top);
    RecordingWidget panel("panel", log, 100, 100, 200, 100);
    panel.backgroundColor = 0xFF00FFFF;
    top->addComponent(&panel);
    RecordingWidget dimmed("dimmed", log, 400, 100, 50, 50);
    dimmed.backgroundColor = 0xFFFF8040;
    dimmed.active = false;
    top->addComponent(&dimmed);
    RecordingWidget own("own", log, 250, 150, 100, 100);
    own.backgroundColor = 0xFFFFFF00;
    framework->addComponent(&own);
    RecordingWidget hidden("hidden", log, 600, 100, 50, 50);
    hidden.backgroundColor = 0xFFFFFFFF;
    hidden.visible = false;
    framework->addComponent(&hidden);
    ASSERT_TRUE(framework->frame());
    EXPECT_EQ(frontPixel(150, 120), 0xFF00FFFFu);
    EXPECT_EQ(frontPixel(420, 120), 0xFF7F4020u);
    EXPECT_EQ(frontPixel(300, 180), 0xFFFFFF00u);  // the framework's own lies on top
    EXPECT_EQ(frontPixel(320, 230), 0xFFFFFF00u);
    EXPECT_EQ(frontPixel(620, 120), 0xFF000000u);
    EXPECT_EQ(frontPixel(50, 50), 0xFF000000u);
    framework->removeComponent(&own);
    framework->removeComponent(&hidden);
    top->removeComponent(&panel);
    top->removeComponent(&dimmed);
}

TEST_F(FrameworkTest, TheDeviceIsSetUpWithFontsSpriteAndWhiteTexture) {
    const D3DPRESENT_PARAMETERS& present = framework->getPresentParameters();
    EXPECT_EQ(present.BackBufferWidth, 1024u);
    EXPECT_EQ(present.BackBufferHeight, 768u);
    EXPECT_TRUE(present.EnableAutoDepthStencil);
    EXPECT_EQ(present.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_TRUE(present.Windowed);
    EXPECT_EQ(present.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_NE(framework->getSprite(), nullptr);
    EXPECT_NE(framework->getWhiteTexture(), nullptr);
    const UINT heights[3] = {12, 16, 24};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(framework->getFont(i), nullptr);
        D3DXFONT_DESCA desc{};
        framework->getFont(i)->GetDescA(&desc);
        EXPECT_EQ(static_cast<UINT>(desc.Height), heights[i]);
        EXPECT_EQ(desc.Width, heights[i] / 2);
        EXPECT_EQ(desc.CharSet, SHIFTJIS_CHARSET);
        EXPECT_STREQ(desc.FaceName, "MS Gothic");
    }
    EXPECT_EQ(QZCommonLib::ICameraHost::current(), framework.get());
    EXPECT_EQ(framework->getScreenWidth(), 1024);
}

}  // namespace

namespace {

TEST_F(FrameworkTest, MinimisingNeitherResizesNorResetsButARestoreResets) {
    struct Client : QZCommonLib::IUnManagedDeviceClient {
        void onLostDevice() override { ++lost; }
        void onResetDevice() override { ++reset; }
        int lost = 0, reset = 0;
    } client;
    send(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(client.reset, 0);
    EXPECT_EQ(framework->getPresentParameters().BackBufferWidth, 1024u);
    send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1024, 768));
    EXPECT_EQ(client.lost, 1);
    EXPECT_EQ(client.reset, 1);
    ASSERT_TRUE(framework->frame());

    framework->toggleFullScreen();
    EXPECT_FALSE(framework->isWindowed());
    drainMessages();
    framework->toggleFullScreen();
    EXPECT_TRUE(framework->isWindowed());
    drainMessages();
    ASSERT_TRUE(framework->frame());
}

}  // namespace

namespace {

TEST_F(FrameworkTest, ARightPressNobodyTakesDragsTheWindowUntilItsRelease) {
    framework->layerPushScene(0, scene("L0"));
    RECT before{};
    GetWindowRect(window, &before);
    send(WM_RBUTTONDOWN, 0, MAKELPARAM(100, 100));
    log.clear();
    send(WM_MOUSEMOVE, 0, MAKELPARAM(150, 120));
    EXPECT_THAT(log, IsEmpty());  // the layers do not see a window drag
    drainMessages();
    RECT after{};
    GetWindowRect(window, &after);
    EXPECT_EQ(after.left - before.left, 50);
    EXPECT_EQ(after.top - before.top, 20);
    send(WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
    log.clear();
    send(WM_MOUSEMOVE, 0, MAKELPARAM(160, 120));
    EXPECT_THAT(log, ElementsAre("L0 mouseMoved"));

    // A right press a layer's widget takes starts no drag.
    RecordingWidget grip("grip", log, 0, 0, 300, 300);
    static_cast<ListeningScene*>(framework->layerTopScene(0))->addComponent(&grip);
    send(WM_RBUTTONDOWN, 0, MAKELPARAM(100, 100));
    log.clear();
    send(WM_MOUSEMOVE, 0, MAKELPARAM(120, 100));
    EXPECT_THAT(log, ElementsAre("L0 mouseDragged", "L0 mouseMoved"));
    send(WM_RBUTTONUP, 0, MAKELPARAM(120, 100));
    static_cast<ListeningScene*>(framework->layerTopScene(0))->removeComponent(&grip);
}

}  // namespace

namespace {

TEST(FrameworkTiming, TheFirstFramesDtCoversTheStartUpSinceConstruction) {
    ASSERT_TRUE(pinGlDriver()) << SDL_GetError();
    platform::setMainThread();
    Log log;
    TestFramework framework(log);
    Sleep(60);
    ASSERT_EQ(framework.create(nullptr), 0);
    ASSERT_TRUE(framework.frame());
    EXPECT_GE(framework.getLastDt(), 0.06f);
    PostMessageA(framework.getWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(framework.run(), 0u);
}

}  // namespace

namespace {

LRESULT CALLBACK otherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Without a window there is nothing a frame could close: creation says why
// and fails, and the loop ends at once instead of spinning.
TEST(FrameworkCreation, AWindowThatCannotBeMadeIsReportedAndEndsTheRun) {
    ASSERT_TRUE(pinGlDriver()) << SDL_GetError();
    platform::setMainThread();
    WNDCLASSEXA taken{};
    taken.cbSize = sizeof(taken);
    taken.lpfnWndProc = otherProc;
    taken.lpszClassName = "Clash";
    ASSERT_NE(RegisterClassExA(&taken), 0);
    platform::installMessageBoxRecorder();
    {
        AbstractDX9Wrapper framework("Clash", 107, 109, 0, 32771, 105);
        EXPECT_EQ(framework.create(nullptr), static_cast<int>(ERROR_CLASS_ALREADY_EXISTS));
        EXPECT_EQ(framework.getWindow(), nullptr);
        EXPECT_EQ(framework.run(), 1u);
        EXPECT_FALSE(framework.frame());
    }
    const std::vector<platform::RecordedMessageBox> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_NE(boxes[0].text.find("Could not create the window"), std::string::npos) << boxes[0].text;
    platform::uninstallMessageBoxRecorder();
    EXPECT_EQ(AbstractDX9Wrapper::instance(), nullptr);
    UnregisterClassA("Clash", nullptr);
}

// With no font that fontconfig can match, creation fails naming the face and
// the language it asked for, not the device. Run in a fresh process, whose
// fontconfig reads a configuration of one empty font folder.
TEST(FrameworkCreationDeathTest, AFontThatNoInstalledFontMatchesIsNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    dir.write("fonts/.keep", "");
    dir.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + (dir.path() / "fonts").string() +
                                "</dir><cachedir>" + (dir.path() / "cache").string() + "</cachedir></fontconfig>\n");
    const std::string config = (dir.path() / "fonts.conf").string();
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            pinGlDriver();
            platform::setMainThread();
            platform::installMessageBoxRecorder();
            int made = 0;
            {
                AbstractDX9Wrapper framework("NoFont", 107, 109, 0, 32771, 105);
                made = framework.create(nullptr);
            }
            for (const platform::RecordedMessageBox& box : platform::recordedMessageBoxes())
                std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
            std::exit(made == 0 ? 0 : 2);
        },
        ::testing::ExitedWithCode(2), "Error: Could not create the font \"MS Gothic\" in the language ja");
}

}  // namespace
