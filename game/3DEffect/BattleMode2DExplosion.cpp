/*
 * Plays a flip book on a square lying flat on the map and paints it through the fixed-function
 * pipeline. update moves the flip-book time and ends the effect, while onSnapshot copies the
 * current cell into frame_, u_, v_ and cell_. drawLate takes the cell from that copy, so the
 * picture changes only at a snapshot.
 */
#include "game/3DEffect/BattleMode2DExplosion.h"

#include "commonlib/framework/FrameworkDevice.h"
#include "game/3DEffect/PowderMagazine.h"

namespace {

constexpr int32_t kSheetCells = 64;
constexpr float kHalfSide = 64;

struct FlatVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
// The size doubles as the vertex stride and has to agree with kFlatFvf: 12 bytes of position, 4 of
// colour, 8 of texture coordinates.
static_assert(sizeof(FlatVertex) == 24);
constexpr DWORD kFlatFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

}  // namespace

BattleMode2DExplosion::BattleMode2DExplosion(const D3DXVECTOR3& position) : AbstractExplosionEffect(position) {
    animation_.addSheet(magazine->minibomTextures.texture(0), kSheetCells, false);
    animation_.setFrames(magazine->battleMode2dExpFrames);
}

void BattleMode2DExplosion::update(QZCommonLib::AutonomousObjectList&, float dt) {
    elapsed += dt;
    animation_.advance(dt);
    if (elapsed >= animation_.totalLength()) finished = true;
}

void BattleMode2DExplosion::onSnapshot() {
    float alpha = 0;
    // The call also reports an alpha, which is dropped: the quad is drawn with opaque white
    // vertices.
    frame_ = animation_.currentSquareCellUv(&u_, &v_, &cell_, &alpha);
}

void BattleMode2DExplosion::drawLate() {
    IDirect3DDevice9* device = QZCommonLib::frameworkDeviceOrNull();
    if (device == nullptr) return;
    D3DXMATRIX world;
    // Height is forced to 0, so an explosion at (10, 30, 20) is drawn at (10, 0, 20).
    D3DXMatrixTranslation(&world, position.x, 0, position.z);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Without the depth test, whatever is drawn later covers what came before.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, animation_.textureOf(frame_));
    const float u0 = u_, v0 = v_, u1 = u_ + cell_, v1 = v_ + cell_;
    // Strip order, two triangles from four corners; the +z edge takes v0, the upper edge of the
    // cell.
    const FlatVertex strip[4] = {{-kHalfSide, 0, kHalfSide, 0xFFFFFFFF, u0, v0},
                                 {kHalfSide, 0, kHalfSide, 0xFFFFFFFF, u1, v0},
                                 {-kHalfSide, 0, -kHalfSide, 0xFFFFFFFF, u0, v1},
                                 {kHalfSide, 0, -kHalfSide, 0xFFFFFFFF, u1, v1}};
    device->SetFVF(kFlatFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(FlatVertex));
    // These are fixed values, not saved ones; the blend factors and the linear filters stay as set
    // above.
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}
