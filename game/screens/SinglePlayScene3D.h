// The battle screen that shows the battle in 3D: the field with its units,
// bullets and effects drawn by the scene renderer through the unit camera,
// which follows one unit of the player's side and moves on to the next unit
// of that unit's group every 15 seconds. Over it lie the frame counter and
// the benchmark's quit overlay (ScenarioBenchmarkScene).
//
// It is where the benchmark is measured: every draw that finds the logic
// running counts one frame into benchmarkFrameCount (also after the END
// command, when nothing more is rendered), and every update but the first
// adds its dt to benchmarkElapsedSeconds (the first holds the set-up time).
//
// Life: built and bound by the main window, pushed as a new screen of layer 0
// (enter, entered); enter starts the battle music and the logic thread; the
// destructor stops and joins that thread under the session's runnable lock,
// then empties the battle and stops the music on the main thread. Main
// thread only.
#pragma once

#include "commonlib/3Denv/Draw3DEnvironment.h"
#include "game/screens/AbstractSinglePlayScene.h"

#include <cstdint>

namespace QZCommonLib {
class AbstractCamera;
class QZComponent;
class QZTextMenu;
struct ViewFrustum;
}  // namespace QZCommonLib

class SinglePlayScene3D : public AbstractSinglePlayScene {
public:
    static constexpr const char* kOverlayLayout = "BenchmarkBattle/benchmark_battle.map";
    static constexpr const char* kBattleMusic = "data/sound/BGM_Battle.wma";
    static constexpr float kCameraSwitchSeconds = 15.0f;
    // Nearer than this to the eye a unit in view is drawn in full detail.
    static constexpr float kNearDetailDistance = 200.0f;

    // The HUD action a component fired, by the panel it belongs to.
    enum class HudAction { none, cameraIcon, quitButton, unitWindow };

    SinglePlayScene3D();
    // See the file comment; the session no longer hands it fired events;
    // writes the shadow-map menu's choice back as "ShadowMapEnable".
    ~SinglePlayScene3D() override;

    // What the start button does with a session that is set up: a new
    // screen bound to it, made its fired-event handler and pushed as a new
    // screen of layer 0 (Window::battle), which enters it. The screen (the
    // layer's), or null without a layer 0 (the screen is then deleted).
    static SinglePlayScene3D* open(GameSession& session);

    // ------------------------------------------------------------ the scene

    // The battle view, the minimap's size, the battle music, the logic
    // thread (one that cannot start is reported and ends the run), the
    // gauges, the whole map and the hardware cursor.
    void enter() override;
    // The overlay, the frame counter at the overlay's "nb@00" (or at (0, 0)
    // when the group is missing or empty), the overlay added above the scene.
    void entered() override;
    void updateBattle(float dt) override;
    void draw() override;
    // The renderer's draw targets are the battle's again.
    void resume() override;
    void restoreBattleDrawTargets() override;

    // The camera icon, the HUD quit button and the unit window; any other
    // source does nothing.
    void actionPerformed(const QZCommonLib::QZActionEvent& event) override;
    // The camera follows the selected unit; the depth of field takes the
    // focus of its chosen camera mode.
    void onCameraIcon();
    // Keeps the chosen camera mode as "BeginCameraMode", marks the benchmark
    // stopped (state 2, no score) and ends the battle screen.
    void onQuitButton();
    // The player's unit of a column's unit button becomes the selected and
    // followed unit; its card buttons queue their card's use.
    void onUnitWindow();

    // ------------------------------------------------------------ the view

    // 0 outside the view volume, 2 in it within kNearDetailDistance of the
    // eye, 1 farther.
    static int32_t detailModeFor(const QZCommonLib::ViewFrustum& frustum, const D3DXVECTOR3& eye,
                                 const D3DXVECTOR3& centre, float radius);
    // Every unit's model gets its detail mode for the camera.
    void switchModelDetail(const QZCommonLib::AbstractCamera& camera);

    // The shadow-map menu's item (0 on, 1 on with the map shown, 2 off); 2
    // before the battle view is set up.
    int32_t getShadowMode() const;
    const QZCommonLib::Draw3DEnvironment::ShadowCasterSet& getShadowCasters() const { return shadowCasters_; }
    QZCommonLib::Draw3DEnvironment* getRenderer() const { return renderer_; }
    CNumberPanel* getFrameCountPanel() const { return frameCountPanel_; }

protected:
    // Entering, in order: the HUD, the shadow-map menu, the shadow casters,
    // the renderer with its depth of field and weather, and the selected
    // unit's camera work in the option's camera mode.
    void setUpBattle();
    void addShadowCasters();
    // The field through the unit camera; the renderer's call.
    virtual void renderField(int32_t shadowMode);
    // Every 15 seconds: the camera follows the next unit of its group.
    void followNextGroupUnit();

    // ------------------------------------------------------------ named steps of the head-up panels

    // The HUD panel that fired the action; none until the panels exist.
    virtual HudAction hudActionOf(const QZCommonLib::QZComponent* source);
    // The unit window's player column that last acted: its deck line and
    // selected slot (0 unit, 1 pilot card, 2 and 3 item cards); false for
    // none.
    virtual bool activePlayerColumn(int32_t& index, int32_t& slot);
    // The information console and the whole-battle map with dt, the unit
    // window with dt and the last mouse move.
    virtual void updateHeadUpPanels(float dt);
    // The chosen camera mode on the camera icon.
    virtual void showChosenCameraMode(int32_t mode);
    // The session's remaining seconds on the time panel.
    virtual void showRemainingTime(float seconds);
    // The minimap's map size (the field's width).
    virtual void setMiniMapSize(float size);
    // The whole-battle map bound to the session.
    virtual void bindWholeMap();
    // The whole-battle map renders its texture; the minimap gets it, with the
    // field's origin as its view centre.
    virtual void drawBattleMaps();
    // Every gauge added to the scene's components, own side first.
    virtual void addGauges();

private:
    // The destructor's steps: the panels taken out of the scene's
    // components; the gauges taken out of them and deleted (in that order:
    // a deleted gauge must not stay a component); the panels deleted.
    void removeHeadUpPanels();
    void removeAndDeleteGauges();
    void deleteHeadUpPanels();

    QZCommonLib::Draw3DEnvironment::ShadowCasterSet shadowCasters_;  // the units' shadow faces, borrowed
    QZCommonLib::QZTextMenu* shadowMapMenu_ = nullptr;               // owned
};
