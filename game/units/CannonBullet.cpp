/*
 * Moves a falling shell step by step and draws it as additive quads and a flame. Each update
 * integrates the motion, ages the muzzle flash, adds smoke to the object list and then tests for a
 * unit or the ground; the first of these found deals the damage and ends the shell. onSnapshot
 * copies the changing values into drawn, and the drawing methods use that copy together with the
 * muzzle point and launch direction fixed in the constructor.
 */
#include "game/units/CannonBullet.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/AdditiveDraw.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/GeneralHitExplosion.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/WhiteMaterial.h"
#include "game/battle/IGameInformation.h"
#include "game/units/BulletBursts.h"
#include "game/units/IBulletFactory.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>

using namespace QZCommonLib;

namespace {

constexpr float kPuffInterval = 0.01f;
constexpr float kSteerTurn = 100;
// Multiplying by it gives degrees; drawFlash divides by it to get back to radians.
constexpr float kRadiansToDegrees = 57.29578f;

constexpr D3DCOLOR kOpaqueWhite = D3DCOLOR_ARGB(255, 255, 255, 255);

// A trail puff (its start size drawn each time) and the muzzle smoke, which
// rolls out forward and up, tinted sand.
constexpr BulletBurst kTrailPuff = {.count = 1, .speedMin = 1, .speedRange = 1, .alphaMin = 25, .alphaRange = 12.7f,
                                    .fadeMin = 12.5f, .fadeRange = 6.35f, .growMin = 2.5f, .growRange = 2.5f,
                                    .renderFlags = 6, .duration = 5, .steadyGrowth = true, .smokeMaterial = true,
                                    .spreadRadius = 75};
constexpr BulletBurst kMuzzleSmoke = {.count = 16, .speedMin = 10, .speedRange = 6, .alphaMin = 100, .alphaRange = 10,
                                      .fadeMin = 50, .fadeRange = 10, .startSize = 0.1f, .growMin = 5, .growRange = 20,
                                      .renderFlags = 6, .duration = 4, .steadyGrowth = true, .tinted = true,
                                      .tint = {0.94117653f, 0.8745099f, 0.56078434f, 0.2509804f}, .spreadRadius = 250,
                                      .spinMin = 10, .spinRange = 5, .spinRateRange = 7.5f};

D3DXVECTOR3 unit(D3DXVECTOR3 v) {
    normalizeSafe(&v);
    return v;
}

// Changes the positions alone, so texture coordinates set once in the constructor stay valid while
// the flash grows.
void setQuad(BillboardVertex* quad, const D3DXVECTOR3 (&corners)[4]) {
    for (int i = 0; i < 4; ++i) setVertexPosition(quad[i], corners[i]);
}

// The strip's triangles are corners 0, 1, 2 and 1, 2, 3, so corners must be given row by row, not
// round the edge.
void drawStrip(IDirect3DDevice9* device, const BillboardVertex* quad) {
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(BillboardVertex));
}

D3DXMATRIX translation(const D3DXVECTOR3& p) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, p.x, p.y, p.z);
    return m;
}

}  // namespace

// The muzzle point and flight direction keep their launch values while the velocity bends, which
// holds the flash at the barrel. The smoke drift is a third of the velocity after adding 100
// upward: (300, 50, 0) gives (100, 50, 0).
CannonBullet::CannonBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                           const D3DXVECTOR3& velocity, ICommandUnit* target)
    : AbstractTrackableBullet(shooter, weapon, start, velocity, target),
      smokeDrift(velocity.x / 3, (velocity.y + 100) / 3, velocity.z / 3),
      muzzlePoint(start),
      flightDirection(unit(velocity)) {
    smokeParam.setDefaults();
    trailPuff.setDefaults();
    rangeDrop.reset();
    // Three crossed squares of edge 2.5 about the origin: xy, xz and yz.
    constexpr float h = 1.25f;
    const D3DXVECTOR3 core[3][4] = {{{-h, h, 0}, {h, h, 0}, {-h, -h, 0}, {h, -h, 0}},
                                    {{-h, 0, h}, {h, 0, h}, {-h, 0, -h}, {h, 0, -h}},
                                    {{0, -h, h}, {0, h, h}, {0, -h, -h}, {0, h, -h}}};
    constexpr float kCoreUvs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int s = 0; s < 3; ++s) {
        BillboardVertex* quad = &coreVertices[static_cast<size_t>(s) * 4];
        setQuad(quad, core[s]);
        setQuadUvs(quad, kCoreUvs);
        setQuadColour(quad, kOpaqueWhite);
    }
    // Copies the xy square with its coordinates and colour. The world matrix turns it to the
    // viewer at each draw, so these vertices need no rebuilding.
    std::copy_n(coreVertices.begin(), 4, facingQuadVertices.begin());
    // The flash quads get just their texture coordinates here; drawFlash writes positions and
    // colours each time.
    setQuadUvs(flashVertices.data(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    setQuadUvs(sideFlashVertices.data(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Gives the flame an axis even if a draw comes before the first snapshot.
    drawn.velocity = velocity;
    setMapMarker(mapmarker::kShell);
}

// ---------------------------------------------------------------- the logic

void CannonBullet::trailPuffAt(AutonomousObjectList& list) {
    fillBulletBurst(trailPuff, kTrailPuff, *magazine);
    // Set after the fill, so that the random size is the one that counts: a remainder of 120 gives
    // 0.5 + 0.12 = 0.62.
    trailPuff.startSize = 0.5f + static_cast<float>(effectRand() % 250) * 0.001f;
    // The direction is the step just flown, so previousPosition must still hold the last update's
    // position.
    list.add(new Ignition(trailPuff, position, position - previousPosition, 3));
}

void CannonBullet::muzzleSmoke(AutonomousObjectList& list) {
    fillBulletBurst(smokeParam, kMuzzleSmoke, *magazine);
    list.add(new Ignition(smokeParam, muzzlePoint, -smokeDrift, Ignition::kWideConeBack));
}

// A direct hit passes the struck unit, which has already taken its damage and must not take the
// blast too; a ground hit passes null and spares nobody.
void CannonBullet::blast(ICommandUnit* spared) {
    IGameInformation* game = battle();
    if (game == nullptr) return;
    for (ICommandUnit* w : game->getAllUnits())
        if (w != spared && hitTest(w, kBlastRadius)) applyDamage(w, power, true);
}

void CannonBullet::update(AutonomousObjectList& list, float dt) {
    age += dt;
    // The velocity changes before the position, so the step already uses the lowered speed: from
    // rest with dt 0.1, y velocity becomes -49 and the shell drops 4.9.
    velocity.y -= kGravity * dt;
    position += velocity * dt;
    // Steering comes after the move, so the new velocity first shows in the next step.
    if (guidance.enabled && velocity.y < 0) velocity = guidance.steer(dt, velocity, position, kSteerTurn);
    // The range only ends the shell: gravity does its falling.
    D3DXVECTOR3 scratch(0, 0, 0);
    if (rangeDrop.update(dt, scratch, position, muzzlePoint, *weapon, shooter)) {
        finished = true;
        reportShot(kTimeout);
    }
    // The alpha shrinks by a share of itself while the sizes grow evenly: with dt 0.05, alpha goes
    // 1, 0.9, 0.81 and flashSize 5, 10, 15.
    if (age <= flashTime && flashAlpha >= 0) {
        flashAlpha -= 2 * flashAlpha * dt;
        flashSize += 100 * dt;
        sideFlashHalfWidth += 10 * dt;
        sideFlashLength += 10 * dt;
    }
    // The time is set to the current age, not moved on by one interval, so a long step of 0.03 s
    // leaves one puff, not three. puffDue starts true, which gives the first update a puff
    // whatever its length.
    if (age > lastPuffTime + kPuffInterval) {
        lastPuffTime = age;
        puffDue = true;
    }
    if (puffDue) {
        trailPuffAt(list);
        puffDue = false;
    }
    // The flag keeps this to one cloud, and >= still catches the moment when a long step jumps
    // past it.
    if (age >= flashTime - 0.05f && !smokeDone) {
        muzzleSmoke(list);
        smokeDone = true;
    }
    // A unit is tested before the terrain, so a shell that meets both in one step counts as a hit
    // on the unit.
    if (ICommandUnit* u = findHitTarget()) {
        applyDamage(u, power, false);
        reportHit(u);
        blast(u);
        list.add(new GeneralHitExplosion(shooter, weapon, position, velocity));
        if (factory != nullptr) factory->playHitSound(position);
        finished = true;
    } else if (hitTerrain()) {
        blast(nullptr);
        spawnGroundImpact(list, velocity);
        list.add(new GeneralHitExplosion(shooter, weapon, position, velocity));
        reportShot(kTerrainHit);
        finished = true;
    }
    // Stands after all the places that set finished, so one call covers timeout, unit hit and
    // ground hit.
    if (finished && shooter != nullptr) shooter->releaseLiveBullet(this);
    previousPosition = position;
}

// ---------------------------------------------------------------- the drawing

void CannonBullet::onSnapshot() {
    AbstractBullet::onSnapshot();
    // The values must follow the order of Drawn's members.
    drawn = {velocity, age, flashSize, flashAlpha, sideFlashHalfWidth, sideFlashLength};
}

void CannonBullet::extra() { setMapMarker(mapmarker::kShell); }

void CannonBullet::drawFlash(IDirect3DDevice9* device) {
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    const D3DCOLOR colour = billboardColour(1, 1, 1, drawn.flashAlpha);
    const float h = drawn.flashSize / 2;
    setQuad(flashVertices.data(), {{-h, h, 0}, {h, h, 0}, {-h, -h, 0}, {h, -h, 0}});
    setQuadColour(flashVertices.data(), colour);
    const D3DXVECTOR3 s = muzzlePoint, e = s + drawn.sideFlashLength * flightDirection;
    const D3DXVECTOR3 t = directionFromEye(s);
    D3DXVECTOR3 side;
    // The cross product lies across both the barrel and the line of sight, so the strip turns its
    // broad side to the viewer. It is not made unit, so the strip narrows as the view nears the
    // barrel's line.
    vec3Cross(&side, flightDirection, t);
    side *= drawn.sideFlashHalfWidth;
    setQuad(sideFlashVertices.data(), {e - side, e + side, s - side, s + side});
    setQuadColour(sideFlashVertices.data(), colour);

    if (Material* front = magazine->fireTextures.at(0)) {
        front->apply(D3DTOP_MODULATE);
        // Along the barrel; seen almost edge-on (80 to 100 degrees) it leans
        // up to 10 degrees toward the viewer.
        D3DXMATRIX r1 = facingRotation(D3DXVECTOR3(0, 0, -1), flightDirection);
        const D3DXVECTOR3 toMuzzle = directionFromEye(muzzlePoint);
        // Rounding can push the dot product just past 1, where acos would give NaN; hence the
        // clamp.
        const float a = std::acos(std::clamp(vec3Dot(flightDirection, toMuzzle), -1.f, 1.f)) * kRadiansToDegrees;
        // An angle of 85 gives a tilt of 5, 95 gives -5, and anything outside 80 to 100 gives 0.
        const float tilt = a >= 80 && a < 90 ? a - 80 : a >= 90 && a <= 100 ? a - 100 : 0;
        if (tilt != 0) {
            D3DXVECTOR3 axis;
            vec3Cross(&axis, flightDirection, toMuzzle);
            r1 = r1 * axisRotation(axis, tilt / kRadiansToDegrees);
        }
        framework->setWorldMatrix(r1 * translation(muzzlePoint));
        // The square can be seen from behind, so culling is off for this one draw and then put
        // back. The starting value serves if the query fails.
        DWORD cull = D3DCULL_CCW;
        device->GetRenderState(D3DRS_CULLMODE, &cull);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        drawStrip(device, flashVertices.data());
        device->SetRenderState(D3DRS_CULLMODE, cull);
    }
    if (Material* sideMaterial = magazine->fireTextures.at(1)) {
        sideMaterial->apply(D3DTOP_MODULATE);
        D3DXMATRIX identity;
        // The side strip's corners are already world positions, unlike the front square's.
        framework->setWorldMatrix(*D3DXMatrixIdentity(&identity));
        drawStrip(device, sideFlashVertices.data());
    }
}

void CannonBullet::drawFlame(IDirect3DDevice9* device) {
    // Back toward the muzzle, no longer than the flight so far; the tail
    // apex in the flame's colour, fading to the head.
    const float length = std::min(distanceBetween(drawnPosition, muzzlePoint), flameMaxLength);
    // Times flameUnit, these give radii from 0.025 to 0.3.
    constexpr std::array<float, CapsuleMesh::kSegments> kFactors = {0.5f, 1, 1.2f, 1.5f, 2, 2.5f, 3, 4, 5, 6};
    flameMesh.build(drawnPosition, drawn.velocity, length, flameUnit, kFactors,
                    {flameColour, withAlpha(flameColour, 31.f / 255), withAlpha(flameColour, 63.f / 255),
                     withAlpha(flameColour, 127.f / 255)});
    applyWhiteMaterial();
    D3DXMATRIX identity;
    AbstractDX9Wrapper::instance()->setWorldMatrix(*D3DXMatrixIdentity(&identity));
    flameMesh.draw(device);
}

void CannonBullet::drawTranslucent() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    beginAdditiveDraw(true);
    framework->loadIdentity();
    framework->applyWorldMatrix();
    framework->pushMatrix();
    // Serves all the textured quads. The flame mesh sets its own vertex format, so it is drawn
    // after them.
    device->SetFVF(kBillboardFvf);
    if (Material* core = magazine->fireTextures.at(2)) {
        core->apply(D3DTOP_MODULATE2X);
        framework->setWorldMatrix(translation(drawnPosition));
        for (size_t s = 0; s < 3; ++s) drawStrip(device, &coreVertices[s * 4]);
        // The square turned from -z toward the viewer (a half turn when the
        // view looks along -z).
        framework->setWorldMatrix(facingRotation(D3DXVECTOR3(0, 0, -1), towardsViewer()) *
                                  translation(drawnPosition));
        drawStrip(device, facingQuadVertices.data());
    }
    if (drawsFlash()) drawFlash(device);
    drawFlame(device);
    framework->popMatrix();
    endAdditiveDraw(true);
}
