/*
 * Lays out the billboards of every fire line in the constructor; update then only ignites, ages,
 * grows and moves them. particles_ and ignited_ share one index, line times perLine_ plus the
 * place in the line, so both must keep that order. onSnapshot copies the particles into drawn_,
 * and drawTranslucent reads that copy instead of the list update changes.
 */
#include "game/3DEffect/FireLine.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/FireParam.h"

#include <algorithm>
#include <cmath>

namespace {

// The random turn of a line within a fifth of the angle step.
constexpr float kAngleJitter = 0.2f;
// Drawn once per line, so all billboards of a line wait equally long after the front has reached
// them.
constexpr float kMaxDelay = 0.5f;

// v normalised (a length of 1e-6 or less counts as 1) and scaled.
D3DXVECTOR3 scaledTo(const D3DXVECTOR3& v, float length) {
    const float own = D3DXVec3Length(&v);
    return (own <= 1e-6f ? v : v / own) * length;
}

// The size is drawn before the sign in a statement of its own, which fixes the order of the two
// draws.
float jittered(float bound) {
    const float unit = randomUnit();
    return unit * randomSign() * bound;
}

}  // namespace

RadialFireLine::RadialFireLine(const D3DXVECTOR3& position, const AbstractFireParam& p,
                               const UvAnimation& animation)
    : AbstractExplosionEffect(position), perLine_(std::max(p.particlesPerLine, 0)), animation_(animation) {
    lines_ = std::max(p.minLines + static_cast<int>(randomUnit() * static_cast<float>(p.extraLines)), 0);
    const float step = 360.f / static_cast<float>(std::max(lines_, 1));
    // A fraction of the line's length, which is also the front's travel time in seconds. In the
    // radial set with 12 lines and a draw of 0.5 it is 13.5 / 200 / 12 = 0.005625, so the 50th
    // billboard starts about 55 units out.
    spacing_ = (randomUnit() * p.spacingRange + p.spacingMin) / p.lineLength / static_cast<float>(std::max(lines_, 1));
    for (int m = 0; m < lines_; ++m) {
        const float angle = static_cast<float>(m) * step;
        // The cosine and the sine get separate turns, so the pair is not exactly on the unit
        // circle; scaledTo brings the vector back to the line length.
        const float cosTurn = D3DXToRadian(randomUnit() * step * kAngleJitter + angle);
        const float rise = p.lineRise();
        const float sinTurn = D3DXToRadian(randomUnit() * step * kAngleJitter + angle);
        const D3DXVECTOR3 w = scaledTo({std::cos(cosTurn), rise, std::sin(sinTurn)}, p.lineLength);
        directions_.push_back(w);
        const float delay = randomUnit() * kMaxDelay;
        float t = 0;
        for (int i = 0; i < perLine_; ++i) {
            BillboardParticle particle;
            const float jx = jittered(p.jitter.x);
            const float jy = jittered(p.jitter.y);
            const float jz = jittered(p.jitter.z);
            particle.position = w * t + D3DXVECTOR3(jx, jy, jz);
            particle.position.y -= fallDistance(t) * p.droop;
            particle.start = particle.position;
            t += spacing_;
            // Tapers the line: with 50 billboards the share falls from 1 at the emitter to 0.02 at
            // the tip.
            const float share = static_cast<float>(perLine_ - i) / static_cast<float>(perLine_);
            particle.size = (randomUnit() * p.sizeRange + p.sizeMin) * share * 1.1f;
            particle.direction = randomCubeVector() * 0.5f + D3DXVECTOR3(0, 0.5f, 0);
            particle.speed = (randomUnit() + 1) * 2.5f;
            particle.growRate = randomUnit() * p.growRange + p.growMin;
            // The age starts below zero and only runs after ignition, so reaching 0 marks the end
            // of the delay.
            particle.age = -delay;
            particle.visible = false;  // until its front and its delay have passed
            particles_.push_back(particle);
        }
    }
    ignited_.assign(particles_.size(), 0);
    billboards_ = std::make_unique<BasicBillboardEffect>(static_cast<int>(particles_.size()));
    // Points at this object's own member, which has to stay at the same address while billboards_
    // uses it.
    billboards_->setAnimation(&animation_);
}

void RadialFireLine::update(QZCommonLib::AutonomousObjectList&, float dt) {
    elapsed += dt;
    animation_.advance(dt);
    bool alive = false;
    for (int m = 0; m < lines_; ++m) {
        const D3DXVECTOR3 frontVector = directions_[static_cast<size_t>(m)] * elapsed;
        const float front = D3DXVec3Length(&frontVector);
        for (int i = 0; i < perLine_; ++i) {
            const size_t k = static_cast<size_t>(m) * static_cast<size_t>(perLine_) + static_cast<size_t>(i);
            BillboardParticle& particle = particles_[k];
            if (particle.finished) continue;
            // Latched, because a burning billboard moves and its distance no longer tells whether
            // the front has passed.
            if (!ignited_[k] && D3DXVec3Length(&particle.position) <= front) ignited_[k] = 1;
            if (ignited_[k]) {
                particle.age += dt;
                particle.size += dt * particle.growRate;
                particle.position += particle.direction * (dt * particle.speed);
                particle.visible = particle.age >= 0;
                if (particle.age >= animation_.totalLength()) particle.finished = true;
            }
            if (!particle.finished) alive = true;
        }
    }
    // With no lines or no billboards nothing is alive, so the first update finishes the effect.
    finished = !alive;
}

void RadialFireLine::onSnapshot() {
    drawn_ = particles_;
    billboards_->assignFrames(drawn_, true);
}

void RadialFireLine::drawTranslucent() { billboards_->draw(drawn_, position, 0, false, 1, true); }
