// The whole-battle map: a top-down picture of the field rendered once per
// battle (and again after a device reset), and the map texture composed from
// it every frame with a marker for each unit of the player's side and each
// enemy the player's side has sighted. It also keeps the screen centre and
// scale through which the battle scene turns a screen point into map
// coordinates. The battle scene owns it, drives it every frame and never
// places it on screen. Main thread.
#pragma once

#include "commonlib/3Denv/RenderTarget.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/gui/QZPanel.h"
#include "game/screens/TopDownPass.h"
#include "game/screens/WholeMapSightBuffer.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <optional>

namespace QZCommonLib {
class HeightMap;
}
class ICommandUnit;
class IGameInformation;

class WholeMap : public QZCommonLib::QZPanel, public QZCommonLib::IUnManagedDeviceClient {
public:
    static constexpr const char* kRadarTextureName = "Resource\\MenuData\\Combatting\\rador.dds";

    // One marker: the picture's rectangle in the HUD texture and where it
    // lands in the map texture, in pixels.
    struct Marker {
        int picture;
        MapRect at;
    };

    // hudTexture: the head-up texture the markers are cut from (not owned).
    // Loads the radar texture and makes the render targets.
    explicit WholeMap(IDirect3DTexture9* hudTexture);
    ~WholeMap() override;

    void onLostDevice() override;
    // The targets made again; the terrain picture rendered again when game
    // information is held.
    void onResetDevice() override;

    // Keeps the game information (not owned) and renders the terrain picture
    // of its height map; nothing when it is the one already held.
    void setGameInformation(IGameInformation* game);
    // Renders the field from straight above into the terrain picture, and
    // makes the view size 1.6 x the field's width.
    void renderTerrain(QZCommonLib::HeightMap& field);
    // Lays the quads out for the back buffer (every frame).
    void update(float dt);
    void layoutQuads();
    // The sight pass, then the map texture: the terrain picture with the
    // markers of the player's units and of the enemies its side's sight
    // memory holds.
    void composeMap();
    void drawUnitMarker(ICommandUnit& unit);
    // The marker the unit gets, or none (a deck index outside 0 to 3).
    std::optional<Marker> markerOf(ICommandUnit& unit);

    IDirect3DTexture9* getMapTexture() const { return map_.texture(); }
    IDirect3DTexture9* getTerrainTexture() const { return terrain_.texture(); }
    // (screen x, 0, screen y) of the map's centre.
    const D3DXVECTOR3& getMapCentre() const { return centre_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The side of the square of the field the pictures cover.
    float getViewSize() const { return viewSize_; }
    WholeMapSightBuffer& getSightBuffer() { return sight_; }

    // The marker pictures' rectangles in the HUD texture (u, v, width, height).
    static constexpr int kMarkerPictures[12][4] = {
        {102, 197, 18, 18}, {122, 197, 18, 18}, {142, 197, 18, 18}, {162, 197, 18, 18},
        {102, 217, 18, 18}, {122, 217, 18, 18}, {142, 217, 18, 18}, {162, 217, 18, 18},
        {104, 239, 14, 14}, {124, 240, 12, 12}, {144, 239, 14, 14}, {165, 240, 12, 12},
    };

private:
    // Whether the unit gets a marker this frame.
    bool shown(ICommandUnit& unit);
    // The terrain picture between a begin-scene and an end-scene.
    void renderTerrainInScene();

    IDirect3DTexture9* hudTexture_;
    QZCommonLib::RenderTarget terrain_;
    QZCommonLib::RenderTarget map_;
    IDirect3DTexture9* radar_ = nullptr;  // owned
    MapVertex fullQuad_[4] = {};
    QZCommonLib::AbstractCamera camera_;
    float viewSize_ = 10000;
    IGameInformation* game_ = nullptr;
    D3DXVECTOR3 centre_{0, 0, 0};
    float scaleX_ = 0;
    float scaleY_ = 0;
    WholeMapSightBuffer sight_;
};
