/*
 * Places a flat picture in screen pixels and draws it as one textured quad through Direct3D 9's
 * fixed-function pipeline. Control runs in three stages: update advances the placement's clock and
 * the animation, onSnapshot asks the placement for size, centre and scale and freezes them with
 * the current frame in placed_, and drawOptional turns that record into four vertices. The
 * placements differ in how they find their centre and size: by projecting a unit's position,
 * sliding onto a fixed target, or taking the middle of the viewport. When there is no device,
 * projection reports failure and drawing does nothing.
 */
#include "game/3DEffect/ScreenMarkerFx.h"

#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/render/RenderValues.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/UvAnimation.h"
#include "game/units/ICommandUnit.h"

#include <cmath>
#include <stdexcept>

namespace {

// How far the brackets start from their target, in pixels.
constexpr float kSlideDistance = 250;

// A time through a span; a span of 0 or less counts as complete.
float through(float t, float span) { return span > 0 ? t / span : 1.f; }

// The member order is the one Direct3D expects for kScreenFvf: position with rhw, then diffuse
// colour, then one pair of texture coordinates. Reordering the members would make the device
// misread the vertices.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
// Four floats, a 4-byte colour and two floats make 16 + 4 + 8 = 28 bytes, so this also catches
// padding.
static_assert(sizeof(ScreenVertex) == 28, "the marker's vertex stride");

// XYZRHW marks the positions as already transformed, so the device takes x and y as pixels and
// applies no matrices.
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The framework's device, or null while there is no framework or device
// (getDevice throws then).
IDirect3DDevice9* deviceIfAny() {
    if (QZCommonLib::AbstractDX9Wrapper::instance() == nullptr) return nullptr;
    try {
        return QZCommonLib::AbstractDX9Wrapper::getDevice();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}  // namespace

// Transforms the point to clip space, divides by w and maps the result from -1..1 onto the
// viewport rectangle. A false return leaves out as it was, which DecoyMarkerInfo::place relies on.
bool projectToScreen(const D3DXVECTOR3& point, D3DXVECTOR2& out) {
    IDirect3DDevice9* device = deviceIfAny();
    const QZCommonLib::AbstractCamera* camera = QZCommonLib::currentRenderCamera;
    if (device == nullptr || camera == nullptr) return false;
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    // Identity world: the point is in world coordinates.
    const D3DXMATRIX viewProjection = camera->getViewMatrix() * camera->getProjectionMatrix();
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &point, &viewProjection);
    // Guards the two divisions by w below.
    if (clip.w == 0) return false;
    out.x = static_cast<float>(viewport.X) + (clip.x / clip.w + 1) * 0.5f * static_cast<float>(viewport.Width);
    // Clip space has y pointing up and the screen has it pointing down, hence 1 - y. In a 1024 x
    // 768 viewport at the origin, clip.x / clip.w = 0.5 gives x = 768, and clip.y / clip.w = 0.5
    // gives y = 192.
    out.y = static_cast<float>(viewport.Y) + (1 - clip.y / clip.w) * 0.5f * static_cast<float>(viewport.Height);
    return true;
}

// ------------------------------------------------------------ placements

void DecoyMarkerInfo::place(D3DXVECTOR2& outSize, D3DXVECTOR2& outCentre, D3DXVECTOR2& outScale) {
    // The result is ignored on purpose of the member centre: if projection fails, the marker stays
    // at its last centre, (0, 0) before the first success.
    if (unit_ != nullptr) projectToScreen(unit_->drawnPosition + D3DXVECTOR3(0, 12, 0), centre);
    outSize = size;
    outCentre = centre;
    outScale = {1, 1};
}

D3DXVECTOR2 SnipeLeftMarkerInfo::slide(float startX) const {
    // Only x moves; y is the target's from the start. With slideTime_ 0.5 and elapsed 0.25, the
    // fraction handed to the interpolation is 0.5.
    if (elapsed <= slideTime_ && slideTime_ > 0)
        return {clampedLerp(startX, target_.x, through(elapsed, slideTime_)), target_.y};
    return target_;
}

void SnipeLeftMarkerInfo::place(D3DXVECTOR2& outSize, D3DXVECTOR2& outCentre, D3DXVECTOR2& outScale) {
    centre = slide(target_.x - kSlideDistance);
    outSize = size;
    outCentre = centre;
    outScale = {1, 1};
}

void SnipeRightMarkerInfo::place(D3DXVECTOR2& outSize, D3DXVECTOR2& outCentre, D3DXVECTOR2& outScale) {
    centre = slide(target_.x + kSlideDistance);
    // The fraction is measured from the marker's start, not from the end of the slide: with
    // slideTime_ 0.5 and totalTime_ 2, growth begins at fraction 0.25. Until then scale_ stays at
    // 1.
    if (elapsed >= slideTime_) lerpVec2(&scale_, {1, 1}, {1.5f, 1.5f}, through(elapsed, totalTime_));
    outSize = size;
    outCentre = centre;
    outScale = scale_;
}

void StunGrenadeMarkerInfo::update(float dt) {
    // Runs first so that the burst test below sees the elapsed time of this step.
    AbstractMarkerInfo::update(dt);
    flickerTimer_ += dt;
    // The threshold is drawn anew at every update.
    if (flickerTimer_ < (randomUnitFine() + 1) * 0.025f) return;
    flickerTimer_ = 0;
    // A draw of 0.5 gives a side of 2048 during the burst and 768 after it.
    const float side = elapsed < burstTime_ ? randomUnitFine() * 2048 + 1024 : (randomUnitFine() + 1) * 512;
    size = {side, side};
}

void StunGrenadeMarkerInfo::place(D3DXVECTOR2& outSize, D3DXVECTOR2& outCentre, D3DXVECTOR2& outScale) {
    // Without a device the centre keeps its previous value.
    if (IDirect3DDevice9* device = deviceIfAny()) {
        D3DVIEWPORT9 viewport{};
        device->GetViewport(&viewport);
        centre = {static_cast<float>(viewport.Width) / 2, static_cast<float>(viewport.Height) / 2};
    }
    outSize = size;
    outCentre = centre;
    outScale = {1, 1};
}

// ------------------------------------------------------------ the marker

ScreenMarkerFx::ScreenMarkerFx(AbstractMarkerInfo* placement, UvAnimation* animation) : placement_(placement) {
    // The base class holds the animation; update and onSnapshot reach it as animations.front(), so
    // the list must not be empty when they run.
    own(animation);
    drawFlags |= kDrawOptional;
}

void ScreenMarkerFx::update(QZCommonLib::AutonomousObjectList&, float dt) {
    elapsed += dt;
    if (placement_ != nullptr) placement_->update(dt);
    UvAnimation& animation = *animations.front();
    animation.advance(dt);
    // The marker's own clock decides the end, so the animation is not repeated after its total
    // length.
    if (elapsed >= animation.totalLength()) finish();
}

void ScreenMarkerFx::onSnapshot() {
    // Cleared before the early return, so a marker without a placement or picture draws nothing
    // rather than its previous quad.
    placed_.snapped = false;
    if (placement_ == nullptr || pictureMissing) return;
    D3DXVECTOR2 size(0, 0), centre(0, 0), scale(1, 1);
    placement_->place(size, centre, scale);
    const UvAnimation& animation = *animations.front();
    float u = 0, v = 0, cell = 1, alpha = -1;
    const int32_t frame = animation.currentSquareCellUv(&u, &v, &cell, &alpha);
    // A negative alpha, the value set before the call, means fully opaque, as does 1 or more.
    // Values between are rounded: 0.5 becomes floor(128) = 128.
    const DWORD alphaByte = alpha < 0 || alpha >= 1 ? 255u : static_cast<DWORD>(std::floor(alpha * 255 + 0.5f));
    // The values are matched to the members of Placed by position, so a change in that struct's
    // order must be repeated here. The final true releases the quad for drawing.
    placed_ = {centre, size.x * scale.x, size.y * scale.y, u, v, cell,
               D3DCOLOR_ARGB(alphaByte, 255, 255, 255), animation.textureOf(frame), placement_->isAdditive(), true};
}

void ScreenMarkerFx::drawOptional() {
    IDirect3DDevice9* device = deviceIfAny();
    if (!placed_.snapped || device == nullptr) return;
    const Placed& p = placed_;
    const float left = p.centre.x - p.width / 2, top = p.centre.y - p.height / 2;
    const float right = left + p.width, bottom = top + p.height;
    // Corners run top left, top right, bottom left, bottom right, the order in which a strip of
    // two triangles covers the rectangle.
    const ScreenVertex quad[4] = {{left, top, 0, 1, p.colour, p.u, p.v},
                                  {right, top, 0, 1, p.colour, p.u + p.cell, p.v},
                                  {left, bottom, 0, 1, p.colour, p.u, p.v + p.cell},
                                  {right, bottom, 0, 1, p.colour, p.u + p.cell, p.v + p.cell}};
    // With no shaders bound, the texture stage settings below take effect: texture times vertex
    // colour, for both colour and alpha, so the snapshot's alpha fades the picture.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Together with the reference of 1, this drops pixels whose alpha is 0.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, p.additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, p.texture);
    device->SetFVF(kScreenFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
    // These are fixed values, not the ones found on entry, so a caller that needs other settings
    // must set them again.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // The blend factors go back to the defaults the other effects leave, so
    // an additive marker does not make the next blended draw additive.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
