// The 3D battle screen. Without a window: the benchmark counters of its
// draws and updates at a fixed frame time, the unit camera's 15-second round
// of the followed unit's group, the end of drawing after the benchmark's END,
// the HUD quit and the shadow-map choice, with the field recorded, not drawn.
// Offscreen, the shipped battle as the start button opens it: its first
// frames with the units and the counter, a scripted scene that borrows the
// renderer and goes, and the overlay's quit.
#include "tests/support/DeviceFixture.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/HandBuiltSession.h"
#include "tests/support/MouseEvent.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextLayout.h"
#include "tests/support/WindowSceneFixture.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "commonlib/resources/PackFileSystem.h"
#include "game/app/Application.h"
#include "game/app/NullScene.h"
#include "game/app/Preference.h"
#include "game/app/StartUp.h"
#include "game/battle/BenchmarkScore.h"
#include "game/battle/BenchmarkSettings.h"
#include "game/battle/ScenarioBenchmarkScene.h"
#include "game/screens/CNumberPanel.h"
#include "game/screens/SinglePlayScene3D.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/UnitTable.h"
#include "tools/resgen/Generators.h"

#include <d3dx9.h>
#include <gtest/gtest.h>
#include <messagebox.h>
#include <simulated_clock.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// Records the renders in place of drawing them; a component of the test's
// stands for the HUD's quit button.
class RecordingBattleScene : public SinglePlayScene3D {
public:
    using SinglePlayScene3D::setUpBattle;

    void renderField(int32_t shadowMode) override { renders.push_back(shadowMode); }
    HudAction hudActionOf(const QZCommonLib::QZComponent* source) override {
        return source != nullptr && source == quitButton ? HudAction::quitButton : HudAction::none;
    }
    void addFrameCounter() { frameCountPanel_ = new CNumberPanel(0, 0, 5, 1, 0, false, 0); }
    // The unit window's column that last acted, as the panel will tell it.
    bool activePlayerColumn(int32_t& index, int32_t& slot) override {
        index = column;
        slot = columnSlot;
        return column >= 0;
    }

    std::vector<int32_t> renders;
    const QZCommonLib::QZComponent* quitButton = nullptr;
    int32_t column = -1, columnSlot = 0;
};

// The session with its queue of card commands in view.
struct CommandedSession : HandBuiltSession {
    using GameSession::cardCommands;
};

class Headless3DBattle : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMainThread();
        platform::installMessageBoxRecorder();  // the HUD's files are missing here
        benchmarkFrameCount = 0;
        benchmarkElapsedSeconds = 0;
        session.playerSide = 1;
        session.state = GameSession::kRunning;
        scene->bindSession(&session);
    }
    void TearDown() override {
        scene.reset();
        platform::uninstallMessageBoxRecorder();
    }

    // A unit of group 1 (the player's side) at that deck index.
    CardUnit& unitAt(int32_t deckIndex) {
        CardUnit& unit = session.addUnit(1);
        unit.setGroup(1);
        unit.setDeckIndex(deckIndex);
        return unit;
    }
    ICommandUnit* followed() { return scene->getUnitCamera().getUnit(); }
    // The first update, which only arms the camera switch, then count more.
    void updates(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) scene->update(dt);
    }

    CommandedSession session;
    std::unique_ptr<RecordingBattleScene> scene = std::make_unique<RecordingBattleScene>();
};

}  // namespace

TEST_F(Headless3DBattle, TheFirstUpdateAddsNoSecondsAndMovesNoCameraWhileTheFirstFrameCounts) {
    CardUnit& first = unitAt(0);
    unitAt(1);
    scene->getUnitCamera().setUnit(&first);
    scene->draw();  // drawn once before the first update, as the start button pushes the screen
    EXPECT_EQ(benchmarkFrameCount, 1);
    EXPECT_EQ(scene->renders.size(), 1u);
    // The set-up time: long enough to switch the camera, were it counted.
    scene->update(20.0f);
    EXPECT_EQ(benchmarkElapsedSeconds, 0.0f);
    EXPECT_EQ(followed(), &first);
    scene->update(0.25f);
    scene->draw();
    EXPECT_EQ(benchmarkElapsedSeconds, 0.25f);
    EXPECT_EQ(benchmarkFrameCount, 2);
}

TEST_F(Headless3DBattle, TheCameraMovesToTheNextUnitOfItsGroupWhenTheTimerPassesFifteenSeconds) {
    CardUnit& first = unitAt(0);
    CardUnit& second = unitAt(1);
    CardUnit& third = unitAt(2);
    scene->getUnitCamera().setUnit(&first);
    // Armed at 0.001, 1/60 s a frame: 0.001 + 900 / 60 is the first sum above 15.
    updates(1 + 899);
    EXPECT_EQ(followed(), &first);
    updates(1);
    EXPECT_EQ(followed(), &second);
    EXPECT_NEAR(benchmarkElapsedSeconds, 15.0f, 1e-3f);
    updates(900);
    EXPECT_EQ(followed(), &third);
}

TEST_F(Headless3DBattle, TheSwitchKeepsTheTimeBeyondFifteenSeconds) {
    CardUnit& first = unitAt(0);
    CardUnit& second = unitAt(1);
    CardUnit& third = unitAt(2);
    scene->getUnitCamera().setUnit(&first);
    // 6.001, 12.001, 18.001: the switch, 3.001 kept; then 9.001, 15.001.
    updates(1 + 3, 6.0f);
    EXPECT_EQ(followed(), &second);
    updates(2, 6.0f);
    EXPECT_EQ(followed(), &third);
}

TEST_F(Headless3DBattle, DeckIndexThreeIsFollowedByZeroAndWithoutANextUnitTheCameraStays) {
    const struct {
        const char* what;
        std::vector<int32_t> decks;  // of the group's units
        int32_t from, to;            // deck indexes followed
    } cases[] = {
        {"3 wraps to 0", {0, 1, 2, 3}, 3, 0},
        {"1 to 2", {0, 1, 2, 3}, 1, 2},
        {"no unit of index 2", {0, 1, 3}, 1, 1},
        {"a lone unit", {0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandBuiltSession battle;
        RecordingBattleScene screen;
        screen.bindSession(&battle);
        std::vector<CardUnit*> units;
        for (int32_t deck : c.decks) {
            CardUnit& unit = battle.addUnit(1);
            unit.setGroup(1);
            unit.setDeckIndex(deck);
            units.push_back(&unit);
        }
        const auto at = [&](int32_t deck) { return battle.findUnit(1, deck); };
        screen.getUnitCamera().setUnit(at(c.from));
        screen.update(kFrame);
        screen.update(15.5f);
        EXPECT_EQ(screen.getUnitCamera().getUnit(), at(c.to));
    }
}

TEST_F(Headless3DBattle, AfterTheBenchmarksEndFramesStillCountButNothingIsRenderedOrPlayed) {
    scene->draw();
    session.changeState(4, false, 0);
    ASSERT_EQ(session.getRequestedState(), 4);
    FiredEventRecord record{};
    record.kind = 2;
    record.eventNumber = 1;
    scene->postEvent(record);
    for (int i = 0; i < 3; ++i) scene->draw();
    EXPECT_EQ(benchmarkFrameCount, 4);
    EXPECT_EQ(scene->renders.size(), 1u);
    EXPECT_FALSE(scene->isQueueEmpty()) << "the queued event waits, unplayed";
}

TEST_F(Headless3DBattle, WhileTheLogicIsAskedToStopADrawCountsNothing) {
    session.requestStop();
    scene->draw();
    EXPECT_EQ(benchmarkFrameCount, 0);
    EXPECT_TRUE(scene->renders.empty());
}

TEST_F(Headless3DBattle, TheCounterShowsTheFramesBeforeThisOneCappedAtFiveDigits) {
    scene->addFrameCounter();
    const struct {
        int before, shown;
    } cases[] = {{0, 0}, {41, 41}, {99999, 99999}, {123456, 99999}};
    for (const auto& c : cases) {
        benchmarkFrameCount = c.before;
        scene->draw();
        EXPECT_EQ(scene->getFrameCountPanel()->shownWhole(), c.shown) << c.before;
        EXPECT_EQ(benchmarkFrameCount, c.before + 1);
    }
}

TEST_F(Headless3DBattle, TheHudQuitStopsTheBenchmarkWithStateTwoAndNoScore) {
    TempDir dir;
    Preference preference(dir.path().string());
    Application::setPreference(&preference);
    CardUnit& first = unitAt(0);
    session.selectedUnit.store(&first);
    first.cameraInfo.returnMode = 6;
    benchmarkScore = 12.5f;
    benchmarkGrade = 4;
    QZCommonLib::QZComponent button;
    scene->quitButton = &button;

    QZCommonLib::QZActionEvent other;
    scene->actionPerformed(other);
    EXPECT_EQ(session.getState(), GameSession::kRunning);

    QZCommonLib::QZActionEvent quit;
    quit.source = &button;
    scene->actionPerformed(quit);
    EXPECT_EQ(session.getState(), GameSession::kStopped);
    EXPECT_EQ(preference.getBeginCameraMode(), 6);
    EXPECT_TRUE(scene->isFinished()) << "without a framework the scene ends itself";
    EXPECT_EQ(benchmarkScore, 12.5f);
    EXPECT_EQ(benchmarkGrade, 4);
    scene.reset();
    Application::setPreference(nullptr);
}

TEST_F(Headless3DBattle, TheUnitWindowSelectsAndFollowsALivingUnitOrQueuesItsCard) {
    PlatoonInfo& platoon = session.addPlatoon(1, &session, 1, 1, 4);
    session.playerPlatoon = &platoon;
    std::vector<CardUnit*> units;
    for (int32_t deck = 0; deck < 3; ++deck) {
        units.push_back(&unitAt(deck));
        platoon.setMember(units.back());
        session.playerUnits.push_back(units.back());
    }
    units[2]->active = false;
    session.selectedUnit.store(units[0]);
    scene->getUnitCamera().setUnit(units[0]);

    scene->onUnitWindow();  // no column has acted
    scene->column = 2;      // a destroyed unit's button
    scene->onUnitWindow();
    EXPECT_EQ(session.getSelectedUnit(), units[0]);
    scene->column = 1;
    scene->onUnitWindow();
    EXPECT_EQ(session.getSelectedUnit(), units[1]);
    EXPECT_EQ(followed(), units[1]);

    const struct {
        int32_t column, slot;
    } cards[] = {{0, 1}, {1, 2}, {2, 3}};
    for (const auto& c : cards) {
        scene->column = c.column;
        scene->columnSlot = c.slot;
        scene->onUnitWindow();
    }
    ASSERT_EQ(session.cardCommands.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(session.cardCommands[i].group, 1);
        EXPECT_EQ(session.cardCommands[i].entryIndex, cards[i].column);
        EXPECT_EQ(session.cardCommands[i].kind, cards[i].slot);
    }
    EXPECT_EQ(session.getSelectedUnit(), units[1]) << "a card button selects nobody";

    // The camera icon brings the camera back to the selected unit.
    session.selectedUnit.store(units[0]);
    scene->onCameraIcon();
    EXPECT_EQ(followed(), units[0]);
}

TEST_F(Headless3DBattle, TheShadowMapOptionSetsTheShadowModeAndIsWrittenBack) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        TempDir dir;
        Preference preference(dir.path().string());
        preference.setShadowMapEnable(enabled);
        Application::setPreference(&preference);
        auto screen = std::make_unique<RecordingBattleScene>();
        screen->setUpBattle();
        screen->draw();
        EXPECT_EQ(screen->renders, std::vector<int32_t>{enabled ? 0 : 2});
        preference.setShadowMapEnable(!enabled);
        screen.reset();
        EXPECT_EQ(preference.isShadowMapEnable(), enabled);
        Application::setPreference(nullptr);
    }
}

// ---------------------------------------------------------------- offscreen, the shipped battle

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
// Frames after which the unit camera films its unit (its camera work starts
// from the field's centre).
constexpr int kCameraFlight = 90;
// Where the shipped overlay puts the counter.
constexpr int kCounterX = 80, kCounterY = 15;

// Stands for a scripted scene beside the battle scene: it points the
// renderer at its own object list and casters when entered and, as a
// scenario scene does, hands the battle's back when it goes.
class BorrowingScene : public NullScene {
public:
    explicit BorrowingScene(SinglePlayScene3D& battle) : battle_(battle) {}
    ~BorrowingScene() override { battle_.restoreBattleDrawTargets(); }
    void enter() override { battle_.getRenderer()->setDrawTargets(objects_.get(), casters_.get()); }

private:
    SinglePlayScene3D& battle_;
    std::unique_ptr<QZCommonLib::AutonomousObjectList> objects_ = std::make_unique<QZCommonLib::AutonomousObjectList>(8);
    std::unique_ptr<QZCommonLib::Draw3DEnvironment::ShadowCasterSet> casters_ =
        std::make_unique<QZCommonLib::Draw3DEnvironment::ShadowCasterSet>();
};

// The program started over the whole sample data set, and a battle session
// set up from the benchmark's data set for player side 1, as the main
// window's start button builds it. Frames are stepped with a fixed time.
class ShippedBattle3D : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pinGlDriver());
        platform::setMainThread();
        platform::installMessageBoxRecorder();
        const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
        resgen::ResourceOutput output;
        for (const resgen::Generator& generator : resgen::generators()) generator.run(context, output);
        output.write(dir.path());
        startUp = std::make_unique<StartUp>(dir.path().string());
        ASSERT_TRUE(startUp->start());
        framework = Application::getInstance();
        device = QZCommonLib::AbstractDX9Wrapper::getDevice();
        loadBenchmarkSettings();
        session = std::make_unique<GameSession>(&cache);
        session->setUp(benchmarkSettings(), 1);
        // The logic thread keeps pace with the fixed frames, however loaded
        // the machine: each frame advances the clock by its own time.
        platform::useSimulatedClock(1000);
    }
    void TearDown() override {
        // The battle screen first: it joins the logic thread and empties the
        // battle; then the session; then the program.
        if (screen != nullptr) {
            framework->layerRequestPop(0);
            framework->layer(0)->update(kFrame);
        }
        platform::useRealClock();
        session.reset();
        if (startUp != nullptr) startUp->tearDown();
        startUp.reset();
        cache.clear();
        clearVantorSpecs();
        QZCommonLib::autoTerminationSweep();
        QZCommonLib::PackFileSystem::instance().unmountAll();
        platform::uninstallMessageBoxRecorder();
    }

    // The battle screen opened as the start button opens it, from inside the
    // main window's update: the same frame then draws it once.
    SinglePlayScene3D* openBattle() {
        screen = SinglePlayScene3D::open(*session);
        drawLayers();
        return screen;
    }
    void drawLayers() {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.f, 0);
        for (int i = 0; i < framework->layerCount(); ++i) framework->layer(i)->draw();
    }
    // One frame of the run loop with a fixed time.
    void frame(float dt = kFrame) {
        platform::advanceSimulatedClock(static_cast<DWORD>(std::lround(dt * 1000)));
        for (int i = 0; i < framework->layerCount(); ++i) framework->layer(i)->update(dt);
        drawLayers();
    }
    std::vector<D3DCOLOR> pixels() { return d3d9test::readTarget(device); }
    static D3DCOLOR at(const std::vector<D3DCOLOR>& image, int x, int y) {
        return image[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFF;
    }
    // Writes the back buffer as a binary PPM into the folder CORVANTIS_SHOTS
    // names, when it names one: the pictures the notes describe.
    void keepShot(const char* name) {
        const char* folder = std::getenv("CORVANTIS_SHOTS");
        if (folder == nullptr) return;
        const std::vector<D3DCOLOR> image = pixels();
        std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << kScreenWidth << " " << kScreenHeight << "\n255\n";
        for (const D3DCOLOR c : image) out << static_cast<char>(c >> 16) << static_cast<char>(c >> 8) << static_cast<char>(c);
    }
    // The field as the renderer draws it now through the unit camera, the
    // logic held meanwhile.
    std::vector<D3DCOLOR> renderField() {
        session->stopAndWait();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.f, 0);
        device->BeginScene();
        screen->getRenderer()->render(&screen->getUnitCamera(), screen->getShadowMode());
        device->EndScene();
        session->resetRunFlags();
        return pixels();
    }
    // The same without the battle's objects and casters.
    std::vector<D3DCOLOR> emptyField() {
        screen->getRenderer()->setDrawTargets(nullptr, nullptr);
        std::vector<D3DCOLOR> empty = renderField();
        screen->restoreBattleDrawTargets();
        return empty;
    }
    // Whether the unit shows in image where the empty field shows otherwise:
    // along its height, from its foot up to one and a half times its radius
    // (the falling rain differs from render to render, but thinly), most
    // points the unit camera sees differ clearly. False when it sees none.
    bool unitShows(const std::vector<D3DCOLOR>& image, const std::vector<D3DCOLOR>& empty, ICommandUnit& unit) {
        float foot[3];
        unit.getShadowFace().position(foot);
        const float radius = unit.getShadowFace().radius();
        int seen = 0, differing = 0;
        for (int step = 1; step <= 5; ++step) {
            int x = 0, y = 0;
            const D3DXVECTOR3 point(foot[0], foot[1] + radius * 0.3f * static_cast<float>(step), foot[2]);
            if (!project(screen->getUnitCamera(), point, x, y)) continue;
            for (int dx = -2; dx <= 2; ++dx) {
                ++seen;
                const D3DCOLOR a = at(image, x + dx, y), b = at(empty, x + dx, y);
                int distance = 0;
                for (int shift = 0; shift <= 16; shift += 8)
                    distance += std::abs(d3d9test::channel(a, shift) - d3d9test::channel(b, shift));
                differing += distance > 24;
            }
        }
        return seen > 0 && differing * 2 > seen;
    }
    // How many of the battle's units show so.
    int unitsShown(const std::vector<D3DCOLOR>& image, const std::vector<D3DCOLOR>& empty) {
        int shown = 0;
        for (ICommandUnit* unit : session->getAllUnits()) shown += unitShows(image, empty, *unit);
        return shown;
    }
    // Where a world point lands on the screen through the camera, or false
    // behind it or off the screen.
    static bool project(const QZCommonLib::AbstractCamera& camera, const D3DXVECTOR3& point, int& x, int& y) {
        D3DXMATRIX view, projection, both;
        D3DXMatrixLookAtLH(&view, &camera.getCurrentEye(), &camera.getCurrentTarget(), &camera.getCurrentUp());
        D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(camera.getFieldOfView()), camera.getAspect(),
                                   camera.getNear(), camera.getFar());
        D3DXMatrixMultiply(&both, &view, &projection);
        const D3DXVECTOR4 clip(point.x, point.y, point.z, 1);
        D3DXVECTOR4 out;
        D3DXVec4Transform(&out, &clip, &both);
        if (out.w <= camera.getNear()) return false;
        x = static_cast<int>((out.x / out.w + 1) * 0.5f * kScreenWidth);
        y = static_cast<int>((1 - out.y / out.w) * 0.5f * kScreenHeight);
        return x >= 2 && x < kScreenWidth - 2 && y >= 2 && y < kScreenHeight - 2;
    }

    TempDir dir;
    std::unique_ptr<StartUp> startUp;
    Application* framework = nullptr;
    IDirect3DDevice9* device = nullptr;
    QZCommonLib::OndemandSceneCache cache;
    std::unique_ptr<GameSession> session;
    SinglePlayScene3D* screen = nullptr;  // the layer's, once opened
};

// How many pixels of the counter's five places, drawn as the battle drew
// them, differ from the counter drawn alone showing value where its digit
// images are opaque (the same over black and over white); opaque counts
// those pixels.
int counterMismatches(IDirect3DDevice9* device, const std::vector<D3DCOLOR>& battle, int value, int& opaque) {
    CNumberPanel panel(kCounterX, kCounterY, 5, 1, 0, false, value);
    const auto drawnOver = [&](D3DCOLOR background) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.f, 0);
        device->BeginScene();
        ID3DXSprite* sprite = QZCommonLib::AbstractDX9Wrapper::instance()->getSprite();
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        sprite->SetTransform(&identity);
        panel.draw(sprite, identity);
        sprite->End();
        device->EndScene();
        return d3d9test::readTarget(device);
    };
    const std::vector<D3DCOLOR> overBlack = drawnOver(0xFF000000), overWhite = drawnOver(0xFFFFFFFF);
    const CNumberPanel::DigitStyle& s = CNumberPanel::digitStyle(0);
    int mismatches = 0;
    opaque = 0;
    for (int y = kCounterY; y < kCounterY + s.height; ++y)
        for (int x = kCounterX; x < kCounterX + 5 * (s.width + 1); ++x) {
            const size_t i = static_cast<size_t>(y) * kScreenWidth + x;
            if ((overBlack[i] & 0xFFFFFF) != (overWhite[i] & 0xFFFFFF)) continue;
            ++opaque;
            for (int shift = 0; shift <= 16; shift += 8)
                if (std::abs(d3d9test::channel(battle[i], shift) - d3d9test::channel(overBlack[i], shift)) > 2) {
                    ++mismatches;
                    break;
                }
        }
    return mismatches;
}

}  // namespace

TEST_F(ShippedBattle3D, TheFirstFramesShowTheUnitsWhereTheCameraSeesThemAndCountFromZero) {
    ASSERT_NE(openBattle(), nullptr);
    EXPECT_EQ(benchmarkFrameCount, 1);
    const std::vector<D3DCOLOR> first = pixels();
    keepShot("battle3d_frame1");
    frame(0.5f);  // its dt holds the set-up time: no seconds
    EXPECT_EQ(benchmarkElapsedSeconds, 0.0f);
    const std::vector<D3DCOLOR> second = pixels();
    frame();
    EXPECT_EQ(benchmarkFrameCount, 3);
    EXPECT_FLOAT_EQ(benchmarkElapsedSeconds, kFrame);
    keepShot("battle3d_frame3");

    // The counter at "nb@00": 00000 on the first frame, 00001 on the second.
    int opaque = 0;
    EXPECT_EQ(counterMismatches(device, first, 0, opaque), 0);
    EXPECT_GT(opaque, 20);
    EXPECT_EQ(counterMismatches(device, second, 1, opaque), 0);
    EXPECT_GT(counterMismatches(device, second, 0, opaque), 0) << "the last place shows 1, not 0";

    // The units, once the camera work has flown the camera to its unit: the
    // same camera over the field with and without the battle's objects and
    // casters.
    for (int i = 0; i < kCameraFlight; ++i) frame();
    keepShot("battle3d_flown");
    const std::vector<D3DCOLOR> withUnits = renderField();
    ICommandUnit* followed = screen->getUnitCamera().getUnit();
    ASSERT_NE(followed, nullptr);
    const std::vector<D3DCOLOR> emptyImage = emptyField();
    EXPECT_TRUE(unitShows(withUnits, emptyImage, *followed)) << "the unit camera films its unit";
}

TEST_F(ShippedBattle3D, AScriptedSceneThatGoesLeavesTheRendererOnTheBattlesOwnList) {
    ASSERT_NE(openBattle(), nullptr);
    for (int i = 0; i < kCameraFlight; ++i) frame();
    const std::vector<D3DCOLOR> empty = emptyField();
    // Beside the battle scene, as a scripted event's scene is added; drawn
    // through the same camera (no update between).
    auto* borrowing = new BorrowingScene(*screen);
    framework->layerAddScene(0, borrowing, 0);
    EXPECT_EQ(unitsShown(renderField(), empty), 0) << "the scene's own list holds no units";
    borrowing->setFinished(true);
    frame();  // deleted: the battle scene is not resumed (the overlay is)
    frame();  // drawn from the battle's list again (AddressSanitizer watches)
    const std::vector<D3DCOLOR> withUnits = renderField();
    EXPECT_GT(unitsShown(withUnits, emptyField()), 0);
}

TEST_F(ShippedBattle3D, TheOverlaysQuitEndsTheRunWithTheStateUnchangedAndNoScore) {
    struct BenchEndSpy : QZCommonLib::IQZAnyEventListener<BenchEndEvent> {
        void onEvent(const BenchEndEvent&) override { ++heard; }
        std::atomic<int> heard{0};
    } spy;
    session->QZCommonLib::QZAnyEventNotifire<BenchEndEvent>::addListener(&spy);
    benchmarkScore = 7.5f;
    benchmarkGrade = 3;
    ASSERT_NE(openBattle(), nullptr);
    frame(0.5f);
    const int32_t running = session->getState();
    const QZCommonLib::QZMouseEvent press = mouse(1, 1, 920 + 44, 730 + 13), release = mouse(2, 1, 920 + 44, 730 + 13);
    framework->layer(0)->mousePressed(&press);
    framework->layer(0)->mouseReleased(&release);
    // Until the pop takes the battle screen: the state as it stood then.
    int32_t last = running;
    for (int i = 0; i < 40 && dynamic_cast<ScenarioBenchmarkScene*>(framework->layerTopScene(0)) != nullptr; ++i) {
        last = session->getState();
        frame();
    }
    ASSERT_EQ(dynamic_cast<ScenarioBenchmarkScene*>(framework->layerTopScene(0)), nullptr) << "the battle screen went";
    screen = nullptr;
    EXPECT_EQ(last, running);
    EXPECT_NE(running, GameSession::kStopped);
    EXPECT_EQ(spy.heard.load(), 0);
    EXPECT_EQ(benchmarkScore, 7.5f);
    EXPECT_EQ(benchmarkGrade, 3);
    session->QZCommonLib::QZAnyEventNotifire<BenchEndEvent>::removeListener(&spy);
}

// ---------------------------------------------------------------- offscreen, entering without a battle

namespace {

// The overlay's layout without the counter's place.
constexpr const char* kOverlayWithoutCounter = R"(atlas plain.dds 64 64
paint 0 0 32 16 FF3A5478
animation b@quit 1 1
element 0 0 32 16 c@00 900:700 16 1 0 0
place 1 900 700 1
animation c@00 0 2
element 0 0 32 16
place 1 0 0 6
place 2 0 0 6
)";

class EnteredBattle3D : public WindowSceneFixture {
protected:
    // Only the overlay, from the shipped description or the given one.
    void mountOverlay(const char* text) {
        resgen::ResourceOutput output;
        if (text == nullptr) resgen::generateLayouts({CORVANTIS_SAMPLE_DATA}, output);
        else addTextLayout(output, "BenchmarkBattle\\benchmark_battle.map", text);
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().unmountAll();
        QZCommonLib::PackFileSystem::instance().mount("Resource");
    }
    static bool reported(const char* text) {
        for (const platform::RecordedMessageBox& box : platform::recordedMessageBoxes())
            if (box.text == text) return true;
        return false;
    }
};

}  // namespace

TEST_F(EnteredBattle3D, TheCounterStandsAtTheOverlaysPlaceOrAtTheOriginWithoutOne) {
    const struct {
        const char* what;
        const char* layout;  // null: the shipped one
        int x, y;
    } cases[] = {{"the shipped overlay", nullptr, kCounterX, kCounterY}, {"no nb@00", kOverlayWithoutCounter, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mountOverlay(c.layout);
        auto* scene = new SinglePlayScene3D();
        framework->layerPushScene(0, scene);
        ASSERT_NE(scene->getFrameCountPanel(), nullptr);
        EXPECT_EQ(scene->getFrameCountPanel()->x, c.x);
        EXPECT_EQ(scene->getFrameCountPanel()->y, c.y);
        EXPECT_NE(dynamic_cast<ScenarioBenchmarkScene*>(framework->layerTopScene(0)), nullptr) << "the overlay lies above";
        framework->layerRequestPop(0);
        step();
    }
}

TEST_F(EnteredBattle3D, ABattleWhoseLogicThreadCannotStartIsReportedAndEnds) {
    mountOverlay(nullptr);
    framework->layerPushScene(0, new SinglePlayScene3D());  // bound to no session: no logic to start
    EXPECT_TRUE(reported("The battle's logic thread could not be started."));
    step();
    EXPECT_EQ(framework->layerTopScene(0), nullptr) << "the battle screen went";
}
