// One of each particle kind, ring and shell around a unit, with the unit
// effect pictures of the effect store: what a viewer or a test spawns to see
// them play. Each adds its effects to list and returns the first; effects
// that do not end by themselves are returned so the caller can stop or fade
// them.
#pragma once

#include <vector>

namespace QZCommonLib {
class AutonomousObject;
class AutonomousObjectList;
}  // namespace QZCommonLib
class ICommandUnit;
class ParticleEffect;
class RingEffect;
class SphereEffect;

// The particle kinds, each around (or, for the unit jet, behind) unit. They
// cycle until the caller stops them (ParticleEffect::stop), as their owners
// in the battle do.
ParticleEffect* spawnDiffuseParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);
ParticleEffect* spawnGatheringParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);
ParticleEffect* spawnUnitJetParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);
ParticleEffect* spawnSpiralParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);
ParticleEffect* spawnHitPerUpParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);
ParticleEffect* spawnHitPerDownParticles(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);

// A ring with the default parameter: it never fades, so the caller ends the
// list (or fades it with setFadeRate).
RingEffect* spawnDefaultRing(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);
// Six bands spinning at 90 degrees per second, fading over 4 seconds.
RingEffect* spawnSpinningFadingRing(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);
// Rings passing down over 12 units at 6 per second, and through a ball of
// half height 6, both with a fade rate of 1/6 per second. The passing ring's
// opacity follows its passes until its parameter's markFinished; the fade
// then ends it. The ball-shaped one fades out within 6 seconds.
RingEffect* spawnUpDownRing(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);
RingEffect* spawnSphereUpDownRing(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit);

// A light blue shell in pass 1 (secondPass false) or 2, pulsing once and
// fading out over 2 seconds.
SphereEffect* spawnPulsingFadingSphere(QZCommonLib::AutonomousObjectList& list, ICommandUnit& unit, bool secondPass);
