// The minimap panel: a 200 x 200 window of the whole-battle map's texture
// round a field position, under the frame picture "map_bg_01" of the HUD
// texture. A click inside it becomes a field position, told to the panel's
// action listeners. The battle scene builds it and feeds it every frame but
// never places it on screen. Main thread.
#pragma once

#include "commonlib/gui/QZActionPerformable.h"
#include "commonlib/gui/QZComponent.h"
#include "commonlib/gui/QZImageLabel.h"

#include <d3d9.h>
#include <d3dx9math.h>

class SpriteRegionTable;

class MiniMap : public QZCommonLib::QZComponent, public QZCommonLib::QZActionPerformable {
public:
    static constexpr int kSize = 202;

    // hudTexture: not owned. At the frame sprite's screen position.
    MiniMap(IDirect3DTexture9* hudTexture, const SpriteRegionTable& table);

    // The map texture's window round the view centre, then the frame; only
    // the frame before a map texture is set.
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;
    // Takes the mouse capture.
    bool mousePressed(const QZCommonLib::QZMouseEvent* event) override;
    // Releases the capture; a release inside the panel (not on its left or
    // top border row) becomes the clicked point and is told to the listeners.
    bool mouseReleased(const QZCommonLib::QZMouseEvent* event) override;

    // Not owned; the 3D screen hands the whole map's texture every frame.
    void setMapTexture(IDirect3DTexture9* texture) { mapTexture_ = texture; }
    void setViewCentre(float x, float y, float z) { viewCentre_ = D3DXVECTOR3(x, y, z); }
    // The width of the field the map texture covers.
    void setMapSize(float size) { mapSize_ = size; }

    // The map texture's pixels shown: left, top, right, bottom.
    RECT sourceRect() const;
    const D3DXVECTOR3& getClickedPoint() const { return clickedPoint_; }

private:
    IDirect3DTexture9* mapTexture_ = nullptr;
    D3DXVECTOR3 viewCentre_{0, 0, 0};
    D3DXVECTOR3 clickedPoint_{0, 0, 0};
    QZCommonLib::QZImageLabel frame_;
    float mapSize_ = 10000;
};
