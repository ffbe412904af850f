/*
 * Moves, measures and draws the rifle beam. Each update settles the strike and the range end,
 * steps the head and tail, and derives the beam's length from the result. The snapshot then builds
 * the capsule and copies the sparkles, and drawing uses only what the snapshot left. The muzzle
 * effect's name picks the size once, in the constructor.
 */
#include "game/units/BeamRifleBullet2.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/AdditiveDraw.h"
#include "game/3DEffect/WhiteMaterial.h"

#include <algorithm>
#include <cstring>

using QZCommonLib::AbstractDX9Wrapper;

namespace {

constexpr Bulge::Swell kGlow = {75, 75, 12, 15};
constexpr std::array<float, CapsuleMesh::kSegments> kRadii = {1, 2, 2.5f, 2.8f, 3, 3.5f, 4, 4.5f, 5, 6};
constexpr D3DCOLOR kMeshAlpha = 22u << 24;

struct BeamSize {
    const char* yellow;
    const char* pink;
    float width, length;
};
constexpr BeamSize kSizes[] = {{"BEAM-YEL_FIRE", "BEAM-PIN_FIRE", 0.13f, 120},
                               {"L-BEAM-YEL_FIRE", "L-BEAM-PIN_FIRE", 0.16f, 180},
                               {"LL-BEAM-YEL_FIRE", "LL-BEAM-PIN_FIRE", 0.2f, 240}};

// Falls back to an empty string so that strcmp is never handed a null pointer.
const char* muzzleName(const WeaponSpec& weapon) {
    return weapon.muzzleEffect != nullptr && weapon.muzzleEffect->name != nullptr ? weapon.muzzleEffect->name : "";
}

}  // namespace

BeamRifleBullet2::BeamRifleBullet2(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                   const D3DXVECTOR3& velocity, ICommandUnit* target)
    : AbstractBeamBullet(shooter, weapon, start, velocity, target), sparkles(shooter, target, start, velocity) {
    const char* name = muzzleName(weapon);
    // A name that matches no row keeps the member defaults, width 0.1 and length 100.
    for (const BeamSize& size : kSizes)
        if (std::strcmp(name, size.yellow) == 0 || std::strcmp(name, size.pink) == 0) {
            beamWidth = size.width;
            maxLength = size.length;
        }
    extra();
}

void BeamRifleBullet2::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    beginUpdate(list, dt, 0, kGlow);
    // Taken before the strike, since the strike may set the flag in this very update.
    const bool struckBefore = struck;
    strike(list);
    if (rangeEnd(dt)) finish();
    moveHead(dt);
    // Set after the head has moved, so that points released in this update start round its new
    // place.
    sparkles.setHead(position);
    sparkles.update(dt, velocity);
    moveTail(dt);
    // The update of the strike still lays the beam up to the point struck,
    // so that it is drawn there at least once; the shrink starts after it.
    if (!struckBefore) {
        beamLength = std::min(distanceBetween(position, muzzlePoint), maxLength);
    } else {
        // At speed 400 and dt 0.0625 each update takes 50: a beam of 120 goes to 70, 20 and then
        // -30, which finishes it.
        beamLength -= 2 * D3DXVec3Length(&velocity) * dt;
        if (beamLength <= 0) finish();
    }
}

void BeamRifleBullet2::onSnapshot() {
    AbstractBullet::onSnapshot();
    const D3DCOLOR c = (colour & 0x00FFFFFF) | kMeshAlpha;
    // The length can be below 0 after the last shrink, so it is held at 0 for the mesh. The
    // colour's own alpha gives way to the fixed one.
    beamMesh.build(position, velocity, std::max(beamLength, 0.f), beamWidth, kRadii, {c, c, c, c});
    sparkles.onSnapshot();
}

void BeamRifleBullet2::drawTranslucent() {
    sparkles.drawTranslucent();
    applyWhiteMaterial();
    beginAdditiveDraw(false);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    // The capsule is built from world positions, so the world matrix has to be identity.
    framework->loadIdentity();
    framework->applyWorldMatrix();
    beamMesh.draw(AbstractDX9Wrapper::getDevice());
    framework->popMatrix();
    endAdditiveDraw(false);
}
