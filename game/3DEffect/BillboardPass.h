// One blended draw of effect quads through the shared alpha-blend effect, in
// the sequence every blended part uses: on construction the effect pass, the
// blend, the scene's depth texture as "g_txDepth", "g_vAlpha" 1, the picture
// as "g_txScene" and the vertex format; per batch of quads "g_mWVP" (a world
// matrix times the framework's view-projection), commit and draw; on
// destruction the blend's end and the pass's end. Main thread only.
//
// Without the effect (it did not load) the pass draws nothing and touches no
// state.
#pragma once

#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/BillboardVertex.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>

namespace QZCommonLib {
class AlphaBlendFxManager;
}

class BillboardPass {
public:
    // pass 0 fades the quads where they near the scene behind them; pass 3
    // does not. additive is the blend's default.
    BillboardPass(AlphaBlendSetter& setter, UINT pass, bool additive, IDirect3DBaseTexture9* picture);
    ~BillboardPass();
    BillboardPass(const BillboardPass&) = delete;
    BillboardPass& operator=(const BillboardPass&) = delete;

    // Takes effect with the next setWorld or setViewProjection.
    void setPicture(IDirect3DBaseTexture9* picture);
    // "g_vAlpha" for what follows (1 unless set).
    void setAlpha(float alpha);
    // The destination factor of what follows (AlphaBlendSetter::setAdditive).
    void setAdditive(bool additive);
    // g_mWVP = world x the framework's view-projection; commits it with
    // every parameter set before.
    void setWorld(const D3DXMATRIX& world);
    // The same with the view-projection alone, for quads in world coordinates.
    void setViewProjection();
    // The indexed triangle list from user memory (16-bit indices), repeat
    // times over.
    void draw(const BillboardVertex* vertices, UINT vertexCount, const uint16_t* indices, UINT triangles,
              int repeat);
    // A triangle strip from user memory.
    void drawStrip(const BillboardVertex* vertices, UINT triangles);

private:
    void commit(const D3DXMATRIX& worldViewProjection);

    AlphaBlendSetter& setter_;
    QZCommonLib::AlphaBlendFxManager* manager_;
    ID3DXEffect* effect_;
};
