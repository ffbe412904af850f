#include "game/3DEffect/ParticleEffect.h"

#include "commonlib/models/Material.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/BillboardPass.h"
#include "game/units/ICommandUnit.h"

namespace {

constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 3, 2, 1};
constexpr float kQuadUvs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

IDirect3DBaseTexture9* textureOf(const QZCommonLib::Material* material) {
    const QZCommonLib::Texture* texture = material != nullptr ? material->texture() : nullptr;
    return texture != nullptr ? texture->texture() : nullptr;
}

D3DXMATRIX translation(const D3DXVECTOR3& v) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, v.x, v.y, v.z);
    return m;
}

}  // namespace

ParticleEffect::ParticleEffect(BasicParticleParam* param, const std::vector<D3DXVECTOR3>& points) : param_(param) {
    param_->initParticles(points);
    vertices_.assign(static_cast<size_t>(param_->getCount()) * 4, BillboardVertex{});
    fillVertices(param_->origin);
}

ParticleEffect::ParticleEffect(BasicParticleParam* param, const std::vector<D3DXVECTOR3>& points, float magnitude)
    : ParticleEffect(param, points) {
    setMagnitude(magnitude);
}

ParticleEffect::~ParticleEffect() = default;

void ParticleEffect::stop() {
    stopRequested_ = true;
    param_->stopEmission();
}

void ParticleEffect::stopAfter(float seconds) {
    param_->stopTime = seconds;
    param_->autoStop = true;
    stopRequested_ = true;
}

void ParticleEffect::setMagnitude(float percent) { param_->setMagnitude(percent); }

void ParticleEffect::update(QZCommonLib::AutonomousObjectList&, float dt) {
    clock_ += dt;
    param_->updateParticles(dt);
    if (stopRequested_ && !param_->hasLiveParticles()) {
        finished_ = true;
        liveness_.end();
    }
}

void ParticleEffect::fillVertices(const D3DXVECTOR3& followed) {
    const BasicParticleParam& p = *param_;
    drawn_.resize(p.particles.size());
    for (size_t i = 0; i < p.particles.size(); ++i) {
        const ParticleRecord& particle = p.particles[i];
        drawn_[i] = {particle.position, p.followOrigin ? followed : particle.birthOrigin, textureOf(particle.texture),
                     particle.enabled && particle.texture != nullptr};
        if (!particle.enabled) continue;
        BillboardVertex* q = &vertices_[i * 4];
        setHorizontalSquare(q, particle.position, particle.size);
        setQuadUvs(q, kQuadUvs);
        const float alpha = particle.delay > 0 ? 0.f : particle.life;
        setQuadColour(q, billboardColour(p.colour[0], p.colour[1], p.colour[2], alpha));
    }
    drawnAlpha_ = p.colour[3];
}

void ParticleEffect::onSnapshot() {
    // The particles that follow the origin are drawn around the unit's drawn
    // position (the main thread's copy, written at the same snapshot).
    fillVertices(param_->unit != nullptr ? param_->unit->drawnPosition : param_->origin);
}

void ParticleEffect::drawTranslucent() {
    BillboardPass pass(*this, 0, param_->getDestBlend() == D3DBLEND_ONE, nullptr);
    pass.setAlpha(drawnAlpha_);
    const D3DXMATRIX facing = facingRotation(D3DXVECTOR3(0, 1, 0), towardsViewer());
    for (size_t i = 0; i < drawn_.size(); ++i) {
        const Drawn& d = drawn_[i];
        if (!d.shown) continue;
        pass.setPicture(d.texture);
        pass.setWorld(translation(-d.position) * facing * translation(d.position) * translation(d.origin));
        pass.draw(&vertices_[i * 4], 4, kQuadIndices, 2, 1);
    }
}
