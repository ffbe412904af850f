/*
 * Flies a machine-gun bullet, tests its hits and draws it as a tracer of crossed quads. The
 * constructor fixes the aimed direction and builds the tracer. Each update then steers, moves, and
 * tests units before terrain, adding the effects that go with the event to the object list.
 * Latches make the muzzle flash, cartridge and water splash happen once each. The tracer vertices
 * are stored in world space and are rebuilt only by the constructor and onSnapshot, so drawing
 * just sends them out.
 */
#include "game/units/MachineGunBullet2.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "game/3DEffect/AdditiveDraw.h"
#include "game/3DEffect/BulletHitFxManager.h"
#include "game/3DEffect/CartridgeEffect.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/MuzzleEffect.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/units/CommandUnit.h"

using QZCommonLib::AbstractDX9Wrapper;

namespace {

constexpr float kMuzzleLifetime = 0.1f;
constexpr size_t kTracerPicture = 6;  // of the fire pictures
constexpr float kTracerHalfWidth = 0.5f;
constexpr float kSixthOfATurn = 1.0471976f;

// One scatter draw: -5 to 4.995 units per second.
float scatter() { return static_cast<float>(effectRand() % 2000 - 1000) * 0.005f; }

// The alpha is fixed at 1 here.
void setColour(IgnitionParam& p, float r, float g, float b) {
    p.coloured = true;
    p.colour[0] = r;
    p.colour[1] = g;
    p.colour[2] = b;
    p.colour[3] = 1;
}

}  // namespace

MachineGunBullet2::MachineGunBullet2(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                     const D3DXVECTOR3& velocity, ICommandUnit* target)
    : AbstractTrackableBullet(shooter, weapon, start, velocity, target), weaponCopy(weapon), muzzlePoint(start),
      fireDirection(velocity), ejectPoint(start) {
    // Gives 20 to 25.999 units.
    tracerLength = 20 + static_cast<float>(effectRand() % 6000) * 0.001f;
    // The parameter hides the member of the same name, hence this->. Only the member is scattered;
    // fireDirection keeps the aimed direction for the tracer, muzzle flash and cartridge.
    this->velocity.x += scatter();
    this->velocity.y += scatter();
    this->velocity.z += scatter();
    // Must come before buildTracer, which multiplies this vector by the tracer length and needs it
    // at length 1.
    QZCommonLib::normalizeSafe(&fireDirection);
    // A null shooter or one of another class fails the cast, and the flag keeps its initial value.
    if (auto* unit = dynamic_cast<CommandUnit*>(shooter)) hasEjectPoint = unit->getCartridgeEjectPoint(&ejectPoint);
    dropSplash.setDefaults();
    spraySplash.setDefaults();
    rangeDrop.reset();
    buildTracer();
    setMapMarker(mapmarker::kMachineGun);
}

void MachineGunBullet2::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    velocity = guidance.steer(dt, velocity, position);
    const float y0 = position.y;
    // A copy for this tick: what rangeDrop does to it moves the bullet now but does not enter the
    // next steering.
    stepVelocity = velocity;
    // There is no return here, so the bullet still moves and is tested for hits in its last tick.
    if (rangeDrop.update(dt, stepVelocity, position, muzzlePoint, weaponCopy, shooter)) {
        finished = true;
        reportShot(kTimeout);
    }
    position += stepVelocity * dt;
    // Stays set once the surface has been crossed, whatever the height does later.
    if (!crossedSurface && crossesWaterSurface(y0, position.y)) crossedSurface = true;
    // Added in the first update because the constructor has no object list to add to.
    if (!muzzleDone) {
        list.add(new MuzzleEffect(shooter, &weaponCopy, muzzlePoint, fireDirection, kMuzzleLifetime));
        muzzleDone = true;
    }
    if (!cartridgeDone && hasEjectPoint) {
        list.add(new CartridgeEffect(shooter, &weaponCopy, ejectPoint, fireDirection));
        cartridgeDone = true;
    }
    // A unit hit wins over the ground when both would apply in one tick.
    if (ICommandUnit* unit = findHitTarget()) {
        strikeUnit(unit);
        list.add(new MachineGunHitFxManager(shooter, unit, &weaponCopy, position, stepVelocity));
        finished = true;
    } else if (hitTerrain()) {
        spawnGroundImpact(list, stepVelocity);
        reportShot(kTerrainHit);
        finished = true;
    }
    // Comes after the hit tests, so a bullet that ends in the tick of its crossing still splashes.
    if (crossedSurface && !splashDone) {
        splash(list);
        splashDone = true;
    }
    // Written last, so until here it holds the position at the end of the tick before.
    previousPosition = position;
}

// The spray flat on the water, then the column rising from below it.
void MachineGunBullet2::splash(QZCommonLib::AutonomousObjectList& list) {
    QZCommonLib::Material* smoke = magazine->smokeTextures.at(0);
    // Works on a member that the constructor set to defaults; settings not written here, such as
    // gravity for the spray, keep those values. The same goes for the column.
    IgnitionParam& spray = spraySplash;
    spray.speedMin = 1;
    spray.speedRange = 0;
    spray.alphaMin = 30;
    spray.alphaRange = 10;
    spray.fadeMin = 30;
    spray.fadeRange = 7.5f;
    spray.startSize = 2;
    spray.growMin = 7.5f;
    spray.growRange = 2.25f;
    spray.growthBrake = 0;
    spray.renderFlags = 10;
    spray.count = 5;
    setColour(spray, 0.9215687f, 0.9215687f, 0.9215687f);
    spray.timed = true;
    spray.duration = 6;
    spray.damping = 1;
    spray.useMaterial = true;
    spray.material = smoke;
    spray.spread = true;
    spray.spreadRadius = 50;
    spray.spin = true;
    spray.spinMin = 10;
    spray.spinRange = 5;
    spray.spinRateRange = 15;

    IgnitionParam& column = dropSplash;
    column.speedMin = static_cast<float>(18 + effectRand() % 5);
    // Four fifths of the minimum, cut to a whole number: a minimum of 18 gives 14.
    column.speedRange = static_cast<int32_t>(column.speedMin * 0.8f);
    column.alphaMin = 75;
    column.alphaRange = 18.75f;
    column.fadeMin = 75;
    column.fadeRange = 14.0625f;
    column.startSize = 0.3f;
    column.growMin = 0.1f;
    column.growRange = 0.1f;
    column.growthBrake = 0;
    column.renderFlags = 10;
    column.count = 250;
    setColour(column, 1, 1, 1);
    column.timed = true;
    column.duration = 6;
    column.damping = 1;
    column.useMaterial = true;
    column.material = smoke;
    column.spin = true;
    column.spinMin = 10;
    column.spinRange = 5;
    column.spinRateRange = 10;
    column.gravity = true;

    // Takes the bullet's x and z at the end of the tick but fixed heights, since the bullet itself
    // may already be well away from the surface.
    list.add(new Ignition(spray, {position.x, 0, position.z}, {0, -0.1f, 0}, Ignition::kAllAround));
    list.add(new Ignition(column, {position.x, -2, position.z}, {0, -1, 0}, Ignition::kNarrowConeBack));
}

void MachineGunBullet2::onSnapshot() {
    // The base goes first so that the tracer is built from the position as it stands afterwards.
    AbstractBullet::onSnapshot();
    buildTracer();
}

// Six quads of width 1 about the flight line, a sixth of a turn apart, from
// the bullet forward by the tracer length.
void MachineGunBullet2::buildTracer() {
    const D3DXVECTOR3 head = position + tracerLength * fireDirection;
    const D3DXVECTOR3 back = tracerLength * fireDirection;
    D3DXVECTOR3 side;
    QZCommonLib::vec3Cross(&side, D3DXVECTOR3(0, 1, 0), fireDirection);
    QZCommonLib::normalizeSafe(&side);
    // Each quad is centred on the flight line, so numbers 0 and 3, half a turn apart, cover the
    // same area, as do 1 and 4, and 2 and 5. Drawn additively, each plane counts twice, and
    // another quad count would change the brightness too.
    for (int i = 0; i < kTracerQuads; ++i) {
        QZCommonLib::Quaternion turn;
        QZCommonLib::quaternionFromAxisAngle(&turn, kSixthOfATurn * static_cast<float>(i), fireDirection);
        D3DXVECTOR3 h;
        QZCommonLib::quaternionRotate(turn, &h, side);
        QZCommonLib::normalizeSafe(&h);
        h *= kTracerHalfWidth;
        BillboardVertex* quad = &tracerVertices[static_cast<size_t>(4 * i)];
        // Left and right at the head, then left and right at the bullet: the order a strip of two
        // triangles needs. Quad 5 fills vertices 20 to 23.
        setVertexPosition(quad[0], head - h);
        setVertexPosition(quad[1], head + h);
        setVertexPosition(quad[2], head - h - back);
        setVertexPosition(quad[3], head + h - back);
        setQuadUv(quad, 0, 0, 1, 1);
        setQuadColour(quad, 0xFFFFFFFF);
    }
}

void MachineGunBullet2::drawTranslucent() {
    QZCommonLib::Material* picture = magazine->fireTextures.at(kTracerPicture);
    // Leaves before any device state is changed, so there is nothing to restore.
    if (picture == nullptr) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    DWORD cullMode = D3DCULL_CCW;
    // Read before the additive setup and written back after its end, so the caller's culling
    // survives whatever those two calls do to it.
    device->GetRenderState(D3DRS_CULLMODE, &cullMode);
    beginAdditiveDraw(true);
    // The quads have to show from both sides.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    // The vertices are already in world space; any other world matrix would move the tracer a
    // second time.
    framework->loadIdentity();
    framework->applyWorldMatrix();
    device->SetFVF(kBillboardFvf);
    picture->apply(D3DTOP_MODULATE2X);
    for (int i = 0; i < kTracerQuads; ++i)
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &tracerVertices[static_cast<size_t>(4 * i)],
                                sizeof(BillboardVertex));
    framework->popMatrix();
    endAdditiveDraw(true);
    device->SetRenderState(D3DRS_CULLMODE, cullMode);
}

// Sets the same marker as the constructor.
void MachineGunBullet2::extra() { setMapMarker(mapmarker::kMachineGun); }
