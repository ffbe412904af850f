// The sight circles of the player's units, drawn every frame into a 512 x 512
// picture of their own from straight above the field: black where no unit
// sees, the radar texture's passing texels where one does. Main thread.
#pragma once

#include "commonlib/3Denv/RenderTarget.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <d3d9.h>

class IGameInformation;

class WholeMapSightBuffer : public QZCommonLib::IUnManagedDeviceClient {
public:
    // The sight texture and its depth surface made; view size 10000.
    WholeMapSightBuffer();
    ~WholeMapSightBuffer() override;
    WholeMapSightBuffer(const WholeMapSightBuffer&) = delete;
    WholeMapSightBuffer& operator=(const WholeMapSightBuffer&) = delete;

    void onLostDevice() override;
    void onResetDevice() override;

    // The sight pass: clears the picture to opaque black and draws one circle
    // for each active unit of the player's side, at the unit for a unit of
    // the first special kind, else at its sight centre unless it is of the
    // second. The radar texture's texels with alpha below 32 pass. Nothing
    // without the sight texture.
    void render(IGameInformation& game, IDirect3DTexture9* radar);
    // One circle of the radius about (x, z), in the picture's pixels.
    void drawSightCircle(IDirect3DTexture9* texture, float x, float z, float radius);
    IDirect3DTexture9* getTexture() const { return target_.texture(); }
    // The side of the square of the field that the picture covers.
    void setViewSize(float size);
    float getViewSize() const { return viewSize_; }

private:
    QZCommonLib::RenderTarget target_;
    QZCommonLib::AbstractCamera camera_;
    float viewSize_ = 10000;
};
