/*
 * Draws a translucent coloured shell around a unit, with an opacity that can fade out or flash
 * briefly. The logic side changes the opacity in update; onSnapshot copies position, opacity and
 * pulse state into one record, and drawTranslucent reads that record instead of the live unit. The
 * sphere mesh is built on the first draw that follows a snapshot and is reused until the effect is
 * destroyed. Draws are skipped as long as there is no snapshot, mesh or effect.
 */
#include "game/3DEffect/SphereEffect.h"

#include "commonlib/3Denv/AlphaBlendFxManager.h"
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/3Denv/Draw3DEnvironment.h"
#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/render/RenderValues.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>

using namespace QZCommonLib;

namespace {

// This tessellation gives 2 + 20 * 19 = 382 vertices and 2 * 20 * 19 = 760 triangles.
constexpr UINT kSlices = 20, kStacks = 20;
constexpr DWORD kStride = 28;

// The offsets must match ShellVertex field by field: position at 0, normal at 12, colour at 24, 28
// bytes in total. The assertion below checks only the total, not the order.
constexpr D3DVERTEXELEMENT9 kShellDeclaration[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END()};

struct ShellVertex {
    float position[3];
    float normal[3];
    D3DCOLOR colour;
};
static_assert(sizeof(ShellVertex) == kStride, "the shell's vertex stride");

}  // namespace

SphereEffect::SphereEffect(ICommandUnit* unit, float alpha, D3DCOLOR colour, bool secondPass, float extraRadius)
    : unit_(unit), alpha_(alpha), secondPass_(secondPass) {
    // Red, green, blue, alpha from the bytes at 16, 8, 0 and 24.
    const int shifts[4] = {16, 8, 0, 24};
    // The shift binds tighter than the mask. 0x80FF4000 gives red 1.0, green 0.251, blue 0 and
    // alpha 0.502. The shell's opacity starts from the alpha argument, not from this fourth value.
    for (int i = 0; i < 4; ++i) colour_[i] = static_cast<float>(colour >> shifts[i] & 0xFF) / 255.f;
    unitRadius_ = unit_ != nullptr ? unit_->getShadowFace().radius() : 0.f;
    // The extra radius enlarges only the shell. The unit's own radius is kept separately because
    // onSnapshot uses it to lift the centre.
    radius_ = unitRadius_ + extraRadius;
    recolour(0);
}

SphereEffect::~SphereEffect() { releaseMesh(); }

void SphereEffect::releaseMesh() {
    releaseResource(mesh_);
    releaseResource(declaration_);
}

// The rate is opacity lost per second: from 0.5 at a rate of 0.25 the shell is gone after 2 s.
void SphereEffect::startFadeOut(float rate) {
    fadingOut_ = true;
    fadeRate_ = rate;
}

void SphereEffect::pulse() {
    pulsing_ = true;
    pulseAlpha_ = pulseRate_ = std::min(alpha_ + 0.2f, 1.f);
}

// Only one of the two opacities moves at a time. While a pulse runs alpha_ stands still, so a
// fade-out makes no progress until the pulse is over.
D3DCOLOR SphereEffect::nextColour(float dt) {
    float opacity;
    if (pulsing_) {
        pulseAlpha_ -= dt * pulseRate_;
        opacity = pulseAlpha_;
    } else {
        alpha_ -= dt * fadeRate_;
        opacity = alpha_;
    }
    return billboardColour(colour_[0], colour_[1], colour_[2], opacity);
}

void SphereEffect::update(AutonomousObjectList&, float dt) {
    if (fadingOut_) {
        recolour(dt);
        finished_ = alpha_ <= 0;
        if (finished_) liveness_.end();
    }
    if (pulsing_) {
        // Tested before the recolouring, so the update that ends the pulse already takes its
        // colour from alpha_ and no leftover pulse opacity stays on the shell.
        if (pulseAlpha_ <= alpha_) pulsing_ = false;
        recolour(dt);
    }
}

void SphereEffect::onSnapshot() {
    const D3DXVECTOR3 at = unit_ != nullptr ? unit_->drawnPosition : D3DXVECTOR3(0, 0, 0);
    // The centre is raised by the unit's radius, not the shell's: with radius 5 and 1 extra it
    // sits 5 above the unit's position and the shell reaches 1 below it. The opacity is read back
    // from the top byte of the packed colour, and the final true lets drawTranslucent run.
    drawn_ = {{at.x, at.y + unitRadius_, at.z}, static_cast<float>(current_ >> 24) / 255.f, pulsing_, true};
}

bool SphereEffect::createMesh() {
    // Set before anything can fail, so a failed build is not repeated on every draw; the shell
    // then simply stays undrawn.
    meshTried_ = true;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (device == nullptr) return false;
    // The layer reports no N-patch support, so the shell is drawn as built.
    ID3DXMesh* sphere = nullptr;
    // The radius is built into the vertices, so the draw needs a translation but no scaling.
    if (FAILED(D3DXCreateSphere(device, radius_, kSlices, kStacks, &sphere, nullptr))) return false;
    // The created sphere has positions and normals only; cloning to this declaration makes room
    // for the colour. The managed pool lets the mesh survive a device reset.
    const HRESULT cloned = sphere->CloneMesh(D3DXMESH_MANAGED, kShellDeclaration, device, &mesh_);
    sphere->Release();
    // The declaration is attempted only after a successful clone. If it fails, the finished mesh
    // is released as well, so mesh_ is never left without its declaration.
    if (FAILED(cloned) || FAILED(device->CreateVertexDeclaration(kShellDeclaration, &declaration_))) {
        releaseMesh();
        return false;
    }
    // Every vertex the shell's colour, fully opaque: the opacity is g_vAlpha.
    void* data = nullptr;
    if (SUCCEEDED(mesh_->LockVertexBuffer(0, &data))) {
        const D3DCOLOR colour = billboardColour(colour_[0], colour_[1], colour_[2], 1);
        ShellVertex* vertices = static_cast<ShellVertex*>(data);
        for (DWORD i = 0; i < mesh_->GetNumVertices(); ++i) vertices[i].colour = colour;
        mesh_->UnlockVertexBuffer();
    }
    return true;
}

void SphereEffect::drawTranslucent() {
    if (!drawn_.snapped) return;
    if (!meshTried_) createMesh();
    AlphaBlendFxManager* manager = AlphaBlendFxManager::getInstance();
    ID3DXEffect* effect = manager->getEffect();
    // A mesh exists only if createMesh had a device, which is why the device is not tested again
    // below.
    if (mesh_ == nullptr || effect == nullptr) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    // The initial value is what gets restored at the end if the query fails.
    DWORD cull = D3DCULL_CCW;
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    beginEffectPass(effect, manager, secondPass_ ? 2 : 1);
    beginBlend(drawn_.pulsing);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);

    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, drawn_.centre.x, drawn_.centre.y, drawn_.centre.z);
    // Direct3D multiplies row vectors, so the world matrix comes first.
    const D3DXMATRIX wvp = world * AbstractDX9Wrapper::instance()->getViewProjectionMatrix();
    effect->SetMatrix(manager->getWorldViewProjection(), &wvp);
    effect->SetFloat(manager->getAlpha(), drawn_.opacity);
    float light[3];
    usableLightPosition(globalLightPosition, light);
    D3DXVECTOR3 direction(light[0], light[1], light[2]);
    normalizeSafe(&direction);
    // The w of 0 marks a direction, not a position.
    const D3DXVECTOR4 lightDirection(direction.x, direction.y, direction.z, 0);
    effect->SetVector(manager->getLightDirection(), &lightDirection);
    effect->SetTexture(manager->getDepth(), DepthBufferTexManager::getInstance()->getTexture());
    // Parameters changed inside an active pass reach the device only through this call; without it
    // the draw would use the old ones.
    effect->CommitChanges();

    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    // Both getters add a reference, which the releases after the draw give back. The buffers are
    // unbound from the device first.
    mesh_->GetVertexBuffer(&vertices);
    mesh_->GetIndexBuffer(&indices);
    device->SetVertexDeclaration(declaration_);
    device->SetStreamSource(0, vertices, 0, kStride);
    device->SetIndices(indices);
    device->SetNPatchMode(0);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh_->GetNumVertices(), 0, mesh_->GetNumFaces());
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    vertices->Release();
    indices->Release();

    endBlend();
    endEffectPass(effect);
    // Culling returns to the value found on entry, whereas fog and lighting are switched on
    // regardless of their earlier state.
    device->SetRenderState(D3DRS_CULLMODE, cull);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
}
