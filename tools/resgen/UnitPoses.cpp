/*
 * Works out a sample unit's pose at a given frame and lists the frames that need keys. A frame is
 * split into the start of a motion block and an offset into that block; the offset picks an attack
 * of a weapon that uses the block, else one of the fixed motion ranges, else the standing pose.
 * Motions are made by blending poses with mix, the weight coming from progress and mostly eased by
 * smooth. Nothing is kept here between calls: a pose depends only on the unit and the frame.
 * unitPose and unitKeyFrames walk the same blocks and ranges, so a new motion has to be entered in
 * both.
 */
#include "tools/resgen/UnitPoses.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace resgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Both ends belong to the range, so {130, 160} holds 31 frames.
struct Range {
    int32_t first, last;
    bool holds(int32_t f) const { return f >= first && f <= last; }
};
// Offsets from the start of a motion block, not absolute frames. The ranges here and below do not
// overlap, so the order in which unitPose tests them does not matter.
constexpr Range kStanding{0, 1}, kWalkForward{2, 79}, kShieldBlock{130, 160}, kParry{241, 270},
    kWalkBackward{802, 879}, kUnderwater{901, 990};
// The scripted actors' motions: the backstep (turn 81-89, slide 90-99, end
// 100-129), the grenade throw (wind-up 300-315, throw 316-344; a hand
// weapon's attack frames there take precedence) and the jump (take-off
// 701-715, air 716-755, landing 756-799, which the hover plays too).
constexpr Range kBackstep{81, 129}, kGrenadeThrow{300, 344}, kJump{701, 799};
// The walk loops over 20 to 53; the underwater stroke over 940 to 950.
constexpr int32_t kWalkLoopStart = 20, kWalkLoopLength = 34, kStrokeStart = 940, kStrokeLength = 11;

// Eases in and out with zero slope at both ends. The clamp matters as much as the curve: callers
// pass progress values below 0 or above 1 and rely on getting the nearer end pose held.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How far f has come from first towards last, 0 to 1.
float progress(int32_t f, int32_t first, int32_t last) {
    // Not clamped: outside the range the result leaves 0 to 1, and smooth brings it back. An empty
    // range counts as finished, which also avoids a division by zero.
    return last > first ? static_cast<float>(f - first) / static_cast<float>(last - first) : 1.0f;
}

// Blends joint by joint, a at t = 0 and b at t = 1. The fields are listed by hand, so a field
// added to UnitPose must be added here too, or blended poses would keep its default instead of the
// value in a or b.
UnitPose mix(const UnitPose& a, const UnitPose& b, float t) {
    auto m = [t](float x, float y) { return x + (y - x) * t; };
    UnitPose p;
    p.pelvisHeight = m(a.pelvisHeight, b.pelvisHeight);
    p.pelvisYaw = m(a.pelvisYaw, b.pelvisYaw);
    for (int s = 0; s < 2; ++s) {
        p.hip[s] = m(a.hip[s], b.hip[s]);
        p.knee[s] = m(a.knee[s], b.knee[s]);
        p.ankle[s] = m(a.ankle[s], b.ankle[s]);
        p.shoulder[s] = m(a.shoulder[s], b.shoulder[s]);
        p.shoulderOut[s] = m(a.shoulderOut[s], b.shoulderOut[s]);
        p.elbow[s] = m(a.elbow[s], b.elbow[s]);
    }
    p.waistYaw = m(a.waistYaw, b.waistYaw);
    p.waistLean = m(a.waistLean, b.waistLean);
    p.neckYaw = m(a.neckYaw, b.neckYaw);
    p.neckPitch = m(a.neckPitch, b.neckPitch);
    p.cannonPitch = m(a.cannonPitch, b.cannonPitch);
    p.podOpen = m(a.podOpen, b.podOpen);
    return p;
}

// Standing: the right forearm forward with the weapon, the left relaxed.
UnitPose standing() {
    // Index 0 is the right side, which carries the weapon, and 1 the left. The other poses start
    // from this one and override some joints; motions also blend from it and back to it, so they
    // join without a jump.
    UnitPose p;
    p.shoulder[0] = 0.12f, p.shoulder[1] = 0.1f;
    p.shoulderOut[0] = p.shoulderOut[1] = 0.14f;
    p.elbow[0] = 1.3f, p.elbow[1] = 0.45f;
    return p;
}

// Keeps the foot near level under a swung leg.
void levelFeet(UnitPose& p) {
    // Reads the hip and knee, so it must run after both are set. In crouch, hip 0.6 and knee -1.1
    // give an ankle of 0.4.
    for (int s = 0; s < 2; ++s) p.ankle[s] = -0.8f * (p.hip[s] + p.knee[s]);
}

// Mid-stride at phase (radians); backward strides the other way round.
UnitPose stride(const SampleUnit& unit, float phase, bool backward) {
    UnitPose p = standing();
    const float direction = backward ? -1.0f : 1.0f;
    for (int s = 0; s < 2; ++s) {
        // The legs run half a cycle apart. Backward negates the phase, which reverses the hip's
        // sine but leaves the knee's cosine alone, so the knee still bends while its leg swings in
        // the direction of travel.
        const float legPhase = direction * (phase + static_cast<float>(s) * kPi);
        p.hip[s] = 0.45f * std::sin(legPhase);
        p.knee[s] = -(0.12f + 0.6f * std::max(0.0f, std::cos(legPhase)));
        // Arms swing against the legs; the weapon arm less.
        p.shoulder[1 - s] += (s == 0 ? 0.28f : 0.12f) * std::sin(legPhase);
    }
    levelFeet(p);
    // Uses twice the phase because the body dips once per step, two steps a cycle: lowest, at
    // -0.3, when the legs are furthest apart, and back at 0 when they pass.
    p.pelvisHeight = -0.3f * (0.5f - 0.5f * std::cos(2 * phase));
    p.pelvisYaw = 0.07f * std::sin(phase);
    p.waistYaw = -0.06f * std::sin(phase);
    if (unit.tracked) {
        // The hull only shudders over the tracks.
        UnitPose hull = standing();
        hull.pelvisHeight = 0.04f * std::sin(6 * phase);
        hull.waistYaw = p.waistYaw;
        hull.shoulder[1] = p.shoulder[1];
        // Hips, knees and ankles stay as in standing; only the height, the waist and the left arm
        // move.
        return hull;
    }
    return p;
}

// A walk over range: the stride grows over its first 18 frames, loops, and
// dies away over the last 26.
UnitPose walk(const SampleUnit& unit, int32_t f, const Range& range, bool backward) {
    // Moves the forward walk's loop to the same offset in this range: 20 for the forward walk, 802
    // + 18 = 820 for the backward one, whose loop then ends at 853.
    const int32_t loopStart = range.first + kWalkLoopStart - kWalkForward.first;
    const int32_t loopEnd = loopStart + kWalkLoopLength - 1;
    // One full cycle takes the loop's 34 frames, so the frame after the loop would repeat its
    // first and the loop closes without a seam. The phase also runs on before and after the loop,
    // so the legs keep striding while the amplitude grows or fades.
    const float phase = 2 * kPi * static_cast<float>(f - loopStart) / kWalkLoopLength;
    float amplitude = 1;
    if (f < loopStart) amplitude = smooth(progress(f, range.first, loopStart));
    if (f > loopEnd) amplitude = 1 - smooth(progress(f, loopEnd + 1, range.last));
    // At forward frame 11, progress is 9 / 18 = 0.5 and smooth keeps it at 0.5, giving half a
    // stride. The first and last frames of the range are exactly the standing pose.
    return mix(standing(), stride(unit, phase, backward), amplitude);
}

// The floating pose that stroke swings around and that the underwater motion settles into at its
// end.
UnitPose underwaterStill() {
    UnitPose p = standing();
    p.pelvisHeight = -1.2f;
    for (int s = 0; s < 2; ++s) {
        p.hip[s] = 0.35f;
        p.knee[s] = -0.65f;
        p.shoulder[s] = -0.3f;
        p.shoulderOut[s] = 0.4f;
        p.elbow[s] = 0.4f;
    }
    levelFeet(p);
    p.waistLean = 0.25f;
    p.neckPitch = -0.2f;
    return p;
}

// Legs and arms swing in opposite pairs around the still pose. The cycle is 11 frames, so frame
// 951 would match 940; frames outside the loop are valid too, and underwater uses them for its
// blends.
UnitPose stroke(int32_t f) {
    UnitPose p = underwaterStill();
    const float phase = 2 * kPi * static_cast<float>(f - kStrokeStart) / kStrokeLength;
    p.hip[0] += 0.15f * std::sin(phase);
    p.hip[1] -= 0.15f * std::sin(phase);
    p.shoulder[0] -= 0.12f * std::sin(phase);
    p.shoulder[1] += 0.12f * std::sin(phase);
    return p;
}

// The stroke already runs while the unit sinks from standing into it, and runs on while it fades
// out, so neither edge of the loop shows a jump. The motion ends in the still pose at 990, not in
// standing.
UnitPose underwater(int32_t f) {
    if (f < kStrokeStart) return mix(standing(), stroke(f), smooth(progress(f, kUnderwater.first, kStrokeStart)));
    if (f < kStrokeStart + kStrokeLength) return stroke(f);
    return mix(stroke(f), underwaterStill(), smooth(progress(f, kStrokeStart + kStrokeLength, kUnderwater.last)));
}

// Raised over the first part of a range, held, lowered over the last part.
UnitPose held(const UnitPose& target, int32_t f, const Range& range, int32_t raised, int32_t lowered) {
    // The target is held in full from raised to lowered, both included. For the shield block that
    // means rising over 130 to 140, held to 150, and standing again at 160.
    float t = 1;
    if (f < raised) t = smooth(progress(f, range.first, raised));
    if (f > lowered) t = 1 - smooth(progress(f, lowered, range.last));
    return mix(standing(), target, t);
}

// The left arm, which bears the shield, is brought up and across the body.
UnitPose shieldGuard() {
    UnitPose p = standing();
    p.shoulder[1] = 1.25f;
    p.shoulderOut[1] = -0.45f;
    p.elbow[1] = 1.35f;
    p.waistYaw = 0.15f;
    p.pelvisHeight = -0.3f;
    for (int s = 0; s < 2; ++s) p.hip[s] = 0.12f, p.knee[s] = -0.25f;
    levelFeet(p);
    return p;
}

// The right arm swings outwards while the waist turns.
UnitPose parrySweep() {
    UnitPose p = standing();
    p.shoulder[0] = 1.1f;
    p.shoulderOut[0] = 0.6f;
    p.elbow[0] = 0.5f;
    p.waistYaw = -0.35f;
    return p;
}

// ---------------------------------------------------------------- attacks

UnitPose aim(WeaponShape shape) {
    UnitPose p = standing();
    p.shoulder[0] = 1.4f;
    p.shoulderOut[0] = 0.08f;
    p.elbow[0] = 0.15f;
    p.waistYaw = -0.15f;
    p.neckYaw = -0.1f;
    if (shape == WeaponShape::beamRifle || shape == WeaponShape::bazooka) {
        // Two hands on the weapon.
        p.shoulder[1] = 1.15f;
        p.shoulderOut[1] = -0.5f;
        p.elbow[1] = 0.7f;
        p.waistYaw = -0.25f;
    }
    return p;
}

// For weapons built into the body: the unit settles on bent knees and the arms stay as in
// standing. Only the cannon and the missile pods move a part of their own.
UnitPose brace(WeaponShape shape) {
    UnitPose p = standing();
    for (int s = 0; s < 2; ++s) p.hip[s] = 0.15f, p.knee[s] = -0.3f;
    levelFeet(p);
    p.pelvisHeight = -0.5f;
    p.waistLean = 0.06f;
    if (shape == WeaponShape::cannon) p.cannonPitch = -0.35f;
    if (shape == WeaponShape::missilePods) p.podOpen = 1;
    return p;
}

// HAND_CC_S starts with the arm out to the side for a sweep across; other keys start with it
// overhead for a downward blow. The key is made a std::string so that its text is compared, not
// its address.
UnitPose swingRaised(const char* key) {
    UnitPose p = standing();
    if (std::string(key) == "HAND_CC_S") {
        p.shoulder[0] = 1.3f, p.shoulderOut[0] = 1.1f, p.elbow[0] = 0.7f, p.waistYaw = 0.55f;
    } else {
        p.shoulder[0] = 2.7f, p.shoulderOut[0] = 0.15f, p.elbow[0] = 0.6f;
        p.waistYaw = 0.3f, p.waistLean = -0.12f;
    }
    return p;
}

// Must branch on the same key as swingRaised, since attack blends from one to the other. For
// HAND_CC_S the waist turns from 0.55 to -0.55 and the arm crosses from 1.1 to -0.5.
UnitPose swingStruck(const char* key) {
    UnitPose p = standing();
    if (std::string(key) == "HAND_CC_S") {
        p.shoulder[0] = 1.3f, p.shoulderOut[0] = -0.5f, p.elbow[0] = 0.2f;
        p.waistYaw = -0.55f, p.waistLean = 0.1f;
    } else {
        p.shoulder[0] = 0.55f, p.elbow[0] = 0.1f, p.waistYaw = -0.3f, p.waistLean = 0.18f;
    }
    // A step into the blow.
    p.hip[1] = 0.35f, p.knee[1] = -0.35f, p.pelvisHeight = -0.4f;
    levelFeet(p);
    return p;
}

// The whip hangs from the right hand along the hand's -y: with the arm raised
// overhead that points to the front, where the whip lies at full reach; the
// lash brings the arm down to the front.
UnitPose whipRaised() {
    UnitPose p = standing();
    p.shoulder[0] = 2.85f, p.shoulderOut[0] = 0.05f, p.elbow[0] = 0.1f, p.waistYaw = -0.2f;
    return p;
}

UnitPose whipLashed() {
    UnitPose p = standing();
    p.shoulder[0] = 1.7f, p.shoulderOut[0] = 0.05f, p.elbow[0] = 0.15f, p.waistYaw = 0.2f;
    return p;
}

// Knees bent deep, as before a jump and after a landing.
UnitPose crouch() {
    UnitPose p = standing();
    for (int s = 0; s < 2; ++s) p.hip[s] = 0.6f, p.knee[s] = -1.1f;
    levelFeet(p);
    p.pelvisHeight = -1.6f;
    p.waistLean = 0.15f;
    return p;
}

// In the air: one knee drawn up, the arms spread for balance.
UnitPose airborne() {
    UnitPose p = standing();
    p.hip[0] = 0.7f, p.knee[0] = -0.9f;
    p.hip[1] = 0.25f, p.knee[1] = -0.45f;
    for (int s = 0; s < 2; ++s) p.ankle[s] = 0.3f, p.shoulderOut[s] = 0.5f;
    return p;
}

// Each part starts from the pose the one before ended in, so the joins at 716, 756 and 771 do not
// jump. The rise into the air is over at 726; from there to 755 progress passes 1 and smooth holds
// the airborne pose.
UnitPose jump(int32_t f) {
    if (f <= 715) return mix(standing(), crouch(), smooth(progress(f, 701, 715)));
    if (f <= 755) return mix(crouch(), airborne(), smooth(progress(f, 716, 726)));
    if (f <= 770) return mix(airborne(), crouch(), smooth(progress(f, 756, 770)));
    return mix(crouch(), standing(), smooth(progress(f, 771, 799)));
}

// Leaning back on bent knees while sliding backwards.
UnitPose backstep(int32_t f) {
    UnitPose slide = standing();
    for (int s = 0; s < 2; ++s) slide.hip[s] = 0.3f, slide.knee[s] = -0.5f;
    levelFeet(slide);
    slide.pelvisHeight = -0.6f;
    slide.waistLean = -0.15f;
    slide.waistYaw = 0.2f;
    // Frames 89 to 100 all show the full slide: the first blend reaches it at 89 and the last
    // starts from it at 100.
    if (f <= 89) return mix(standing(), slide, smooth(progress(f, 81, 89)));
    if (f <= 99) return slide;
    return mix(slide, standing(), smooth(progress(f, 100, 129)));
}

// The right arm drawn back over the wind-up, thrown forward over the throw.
UnitPose grenadeThrow(int32_t f) {
    UnitPose back = standing();
    back.shoulder[0] = -0.9f, back.elbow[0] = 1.7f, back.waistYaw = 0.45f, back.waistLean = -0.1f;
    UnitPose through = standing();
    through.shoulder[0] = 2.1f, through.elbow[0] = 0.2f, through.waistYaw = -0.4f, through.waistLean = 0.15f;
    if (f <= 315) return mix(standing(), back, smooth(progress(f, 300, 315)));
    // The throw itself takes only ten frames; the rest of the range, from 326, brings the arm back
    // to standing.
    if (f <= 325) return mix(back, through, smooth(progress(f, 316, 325)));
    return mix(through, standing(), smooth(progress(f, 326, 344)));
}

// A kick that dies away over the frames after the shot.
float recoil(int32_t sinceFire) {
    // Zero at the shot itself, so the raised pose runs into the firing pose without a jump. It
    // peaks soon after, at about 0.61 one frame on, then bounces with falling strength.
    return std::exp(-0.25f * static_cast<float>(sinceFire)) * std::fabs(std::sin(0.9f * static_cast<float>(sinceFire)));
}

UnitPose attack(const SampleWeapon& weapon, int32_t f) {
    const AttackFrames& frames = attackFrames(weapon.attackMotion);
    const std::string key = frames.key;
    // An attack has three parts: raising before fire, firing from fire up to but not including
    // back, and lowering from back to last.
    const bool raising = f < frames.fire, firing = f >= frames.fire && f < frames.back;
    const float up = smooth(progress(f, frames.first, frames.fire));
    const float down = smooth(progress(f, frames.back, frames.last));
    if (key == "HAND_FIRE" || key == "FIX_A" || key == "FIX_B") {
        UnitPose target = key == "HAND_FIRE" ? aim(weapon.shape) : brace(weapon.shape);
        if (firing) {
            const float kick = recoil(f - frames.fire);
            // Changes a local copy, so kicks do not add up from frame to frame.
            target.shoulder[0] -= 0.12f * kick;
            target.waistLean -= 0.08f * kick;
            target.cannonPitch += 0.15f * kick;
            return target;
        }
        return raising ? mix(standing(), target, up) : mix(target, standing(), down);
    }
    if (key == "HAND_WHIP") {
        if (raising) return mix(standing(), whipRaised(), up);
        // The factor of 5 with smooth's clamp finishes the lash in the first fifth of the fire
        // frames; the arm then stays down for the rest.
        if (firing) return mix(whipRaised(), whipLashed(), smooth(5 * progress(f, frames.fire, frames.back)));
        return mix(whipLashed(), standing(), down);
    }
    // The melee swings: raised over the wind-up, struck over the fire frames.
    if (raising) return mix(standing(), swingRaised(frames.key), up);
    // Linear, and counted from 1 so the blow lands in full on the last fire frame: with four fire
    // frames the weights are 0.25, 0.5, 0.75 and 1. The divisor cannot be zero, because firing
    // holds only when back is after fire.
    if (firing)
        return mix(swingRaised(frames.key), swingStruck(frames.key),
                   static_cast<float>(f - frames.fire + 1) / static_cast<float>(frames.back - frames.fire));
    return mix(swingStruck(frames.key), standing(), down);
}

// The last block starting at or before the frame wins, which relies on the starts being in
// ascending order. With blocks at 0 and 1000, frame 1020 belongs to 1000 and is offset 20, the
// start of the walk loop.
int32_t blockOf(const SampleUnit& unit, int32_t frame) {
    int32_t block = 0;
    for (int32_t b : unitMotionBlocks(unit))
        if (b <= frame) block = b;
    return block;
}

}  // namespace

// Block 0 is there even for a unit without weapons. The set merges weapons that share a block and
// gives the ascending order blockOf needs.
std::vector<int32_t> unitMotionBlocks(const SampleUnit& unit) {
    std::set<int32_t> blocks = {0};
    for (const SampleWeapon& weapon : unit.weapons) blocks.insert(weapon.motion);
    return {blocks.begin(), blocks.end()};
}

UnitPose unitPose(const SampleUnit& unit, int32_t frame) {
    const int32_t block = blockOf(unit, frame);
    const int32_t f = frame - block;
    // Attacks are tested before the fixed ranges so that they replace the motion they overlap. If
    // two weapons of one block cover the same frame, the first in the unit's list is used.
    for (const SampleWeapon& weapon : unit.weapons) {
        const AttackFrames& frames = attackFrames(weapon.attackMotion);
        if (weapon.motion == block && f >= frames.first && f <= frames.last) return attack(weapon, f);
    }
    if (kWalkForward.holds(f)) return walk(unit, f, kWalkForward, false);
    if (kWalkBackward.holds(f)) return walk(unit, f, kWalkBackward, true);
    if (kUnderwater.holds(f)) return underwater(f);
    if (kShieldBlock.holds(f)) return held(shieldGuard(), f, kShieldBlock, 140, 150);
    if (kParry.holds(f)) return held(parrySweep(), f, kParry, 252, 258);
    if (kBackstep.holds(f)) return backstep(f);
    if (kGrenadeThrow.holds(f)) return grenadeThrow(f);
    if (kJump.holds(f)) return jump(f);
    // Covers the standing range, which has no test of its own, and the gaps between ranges, such
    // as offset 80.
    return standing();
}

// Gives the frames in ascending order without repeats, even where an attack overlaps a fixed
// range. Each block gets the full set of fixed motions, plus the attacks of the weapons that use
// it.
std::vector<int32_t> unitKeyFrames(const SampleUnit& unit) {
    std::set<int32_t> frames;
    auto add = [&](int32_t block, int32_t first, int32_t last) {
        for (int32_t f = first; f <= last; ++f) frames.insert(block + f);
    };
    for (int32_t block : unitMotionBlocks(unit)) {
        for (const Range& range :
             {kStanding, kWalkForward, kBackstep, kShieldBlock, kParry, kGrenadeThrow, kJump, kWalkBackward, kUnderwater})
            add(block, range.first, range.last);
        for (const SampleWeapon& weapon : unit.weapons) {
            const AttackFrames& attackRange = attackFrames(weapon.attackMotion);
            if (weapon.motion == block) add(block, attackRange.first, attackRange.last);
        }
    }
    return {frames.begin(), frames.end()};
}

}  // namespace resgen
