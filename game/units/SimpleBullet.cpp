/*
 * Flies a bullet in straight steps and draws its last step as a line. update moves the bullet and
 * settles its end, onSnapshot copies the step's two ends, and draw hands that copy to the one line
 * buffer shared by these bullets. A bullet ends once, by timeout, unit hit or terrain hit, and
 * finished keeps later updates from reporting again.
 */
#include "game/units/SimpleBullet.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/units/ICommandUnit.h"

#include <stdexcept>

using QZCommonLib::AbstractDX9Wrapper;

namespace {

struct LineVertex {
    float x, y, z;
    D3DCOLOR colour;
};
constexpr DWORD kLineFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr D3DCOLOR kYellow = D3DCOLOR_ARGB(255, 255, 255, 0);

}  // namespace

LinePart::LinePart() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (device == nullptr || FAILED(device->CreateVertexBuffer(2 * sizeof(LineVertex), D3DUSAGE_WRITEONLY, kLineFvf,
                                                               D3DPOOL_MANAGED, &buffer_, nullptr)))
        throw std::runtime_error("CreateVertexBuffer");
    // Yellow like the vertex colours, since fixed-function lighting can take its colour from the
    // material.
    material_.Diffuse = material_.Ambient = {1, 1, 0, 1};
}

LinePart::~LinePart() {
    if (buffer_ != nullptr) buffer_->Release();
}

void LinePart::draw(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    void* data = nullptr;
    // The shared buffer is rewritten for each line, so it must be drawn before the next bullet's
    // call.
    if (FAILED(buffer_->Lock(0, 0, &data, 0))) throw std::runtime_error("Lock");
    auto* vertices = static_cast<LineVertex*>(data);
    vertices[0] = {a.x, a.y, a.z, kYellow};
    vertices[1] = {b.x, b.y, b.z, kYellow};
    buffer_->Unlock();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetMaterial(&material_);
    device->SetStreamSource(0, buffer_, 0, sizeof(LineVertex));
    device->SetFVF(kLineFvf);
    device->DrawPrimitive(D3DPT_LINELIST, 0, 1);
}

// Both line ends begin at the start point, so a draw before the first snapshot has no length to
// show.
SimpleBullet::SimpleBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                           const D3DXVECTOR3& velocity, ICommandUnit* target)
    : AbstractTrackableBullet(shooter, weapon, start, velocity, target), drawnFrom(start), drawnTo(start) {}

void SimpleBullet::update(QZCommonLib::AutonomousObjectList&, float dt) {
    age += dt;
    // Tests the height reached by the previous step, before this one moves the bullet.
    if (position.y < 0) belowZero = true;
    if (finished) return;
    // The step starts where the last one ended, whether or not it was drawn.
    previousPosition = position;
    // Checked before the move, so the timed-out step covers no distance and cannot hit anything.
    // At an age of exactly 5 s the bullet still flies.
    if (age > kLifetime) {
        reportShot(kTimeout);
        finished = true;
        return;
    }
    position += velocity * dt;
    // Units are tested before the ground, so a step that meets both counts as a unit hit.
    if (ICommandUnit* unit = findHitTarget()) {
        strikeUnit(unit);
        finished = true;
    } else if (hitTerrain()) {
        reportShot(kTerrainHit);
        finished = true;
    }
}

void SimpleBullet::onSnapshot() {
    // Copied so that draw shows a matching pair of ends even if update has moved the bullet since.
    drawnFrom = previousPosition;
    drawnTo = position;
}

void SimpleBullet::draw() { LinePart::getInstance()->draw(drawnTo, drawnFrom); }
