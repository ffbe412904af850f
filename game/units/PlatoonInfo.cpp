/*
 * Keeps one deck's platoon up to date on two paths that meet in the live count. updateCentroid
 * walks the member slots for centroid and count, then grades links and records sightings; tick
 * turns elapsed time into points through pointIncome, liveCountFactor and addPoints. The count
 * starts at 0, whose factor is 0, so time earns nothing until updateCentroid has found a live
 * member.
 */
#include "game/units/PlatoonInfo.h"

#include "commonlib/base/CriticalSection.h"
#include "commonlib/field/HeightMap.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/AbstractCommandCardJuggler.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/units/AbstractBullet.h"
#include "game/units/ICommandUnit.h"
#include "game/units/SightedEnemyMemory.h"
#include "game/units/UnitTable.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Indexed by the live count; larger counts earn at 1.
constexpr float kLiveCountFactors[] = {0.0f, 2.0f, 1.5f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f};

// The unit's reach of communication: a divisor of the link levels.
float linkReach(ICommandUnit* unit) {
    return (100 - unit->getRangePenalty() * 0.5f) * unit->getSpec().commRange * 0.01f;
}

}  // namespace

// links_ is sized from members_, which must stay declared before it in the class so that it is
// built first. A negative memberCount gives no slots.
PlatoonInfo::PlatoonInfo(IGameInformation* session, int32_t side, int32_t platoonNumber, int32_t memberCount)
    : members_(static_cast<size_t>(std::max(memberCount, 0)), nullptr),
      links_(members_.size() * members_.size(), 0),
      session_(session),
      platoonNumber_(platoonNumber),
      juggler_(session != nullptr ? session->createCardJuggler(side, memberCount) : nullptr),
      cardEffects_(std::make_unique<CardEffectObjectList>()),
      active_(session == nullptr || !session->isPointGainFrozen()),
      side_(side) {
    cardEffects_->setPlatoon(this);
}

PlatoonInfo::~PlatoonInfo() = default;

int32_t PlatoonInfo::setMember(ICommandUnit* unit) {
    const int32_t index = unit != nullptr ? unit->getDeckIndex() : -1;
    if (index < 0 || index >= getMemberCount()) return -1;
    members_[static_cast<size_t>(index)] = unit;
    return index;
}

void PlatoonInfo::setCardEffects(std::unique_ptr<CardEffectObjectList> list) {
    cardEffects_ = std::move(list);
    if (cardEffects_ != nullptr) cardEffects_->setPlatoon(this);
}

// Cumulative, and 0 at t = 0, since 500 * 500 * 0.00002 is 5; at 100 s it is 7.2 + 4 - 5 = 6.2,
// before the factors of tick and addPoints.
float PlatoonInfo::pointIncome(float t) { return (t + 500) * (t + 500) * 0.00002f + t * 0.04f - 5; }

float PlatoonInfo::liveCountFactor(int32_t liveCount) {
    if (liveCount < 0) return 0;
    return liveCount < 8 ? kLiveCountFactors[liveCount] : 1.0f;
}

void PlatoonInfo::tick(float dt) {
    std::optional<QZCommonLib::CriticalSection::Guard> guard;
    if (QZCommonLib::CriticalSection* lock = session_ != nullptr ? session_->getCardEffectLock() : nullptr)
        guard.emplace(*lock);
    // Income is the difference of two cumulative values. The clock moves on even when the platoon
    // is inactive or banned, so that time is not paid later.
    const float t0 = elapsed_;
    elapsed_ += dt;
    if (!active_) return;
    const bool banned = cardEffects_ != nullptr && cardEffects_->isMpGainBanned();
    if (!banned) addPoints((pointIncome(elapsed_) - pointIncome(t0)) * liveCountFactor(liveCount_));
    if (cardEffects_ != nullptr) cardEffects_->tick(dt);
}

bool PlatoonInfo::addPoints(float amount) {
    if (!active_) return false;
    const float rate = cardEffects_ != nullptr ? cardEffects_->sumParameter(kMpRatio, 1) : 0;
    // 180 is the base per cent: without card effects an amount of 1 changes the points by 1.8, and
    // a rate of 20 makes it 2.
    const float change = (rate + 180) * amount * 0.01f;
    // Just gains are blocked, so points can still be taken away under a ban; the answer is true
    // because the platoon is active.
    if (change > 0 && cardEffects_ != nullptr && cardEffects_->isMpGainBanned()) return true;
    setPoints(getPoints() + change);
    return true;
}

void PlatoonInfo::setPoints(float value) {
    // std::clamp would let a NaN through, and later sums built on it would stay NaN.
    if (std::isnan(value)) return;
    points_.store(std::clamp(value, 0.0f, kMaxPoints));
}

void PlatoonInfo::updateCentroid() {
    // Without member 0 the last centroid, count and links stay as they are; reportSightings relies
    // on this test when it reads members_[0].
    if (members_.empty() || members_[0] == nullptr) return;
    D3DXVECTOR3 sum(0, 0, 0);
    int32_t live = 0;
    for (ICommandUnit* member : members_) {
        if (member == nullptr || !member->isActive()) continue;
        sum += member->position;
        ++live;
    }
    centroid_ = live > 0 ? sum / static_cast<float>(live) : D3DXVECTOR3(0, 0, 0);
    liveCount_ = live;
    if (QZCommonLib::HeightMap* map = session_ != nullptr ? session_->getHeightMap() : nullptr)
        centroid_.y = map->getHeight(centroid_);
    updateLinks();
    reportSightings();
}

void PlatoonInfo::updateLinks() {
    const int32_t n = getMemberCount();
    std::vector<int32_t> best(members_.size(), 0);
    for (int32_t i = 0; i < n; ++i) {
        ICommandUnit* a = members_[static_cast<size_t>(i)];
        if (a == nullptr) continue;
        for (int32_t j = i + 1; j < n; ++j) {
            ICommandUnit* b = members_[static_cast<size_t>(j)];
            if (b == nullptr) continue;
            const float reachA = linkReach(a), reachB = linkReach(b);
            int32_t level = 0;
            // A member without reach links with no one.
            if (reachA > 0 && reachB > 0) {
                const float d = distanceBetween(a->position, b->position);
                // Distance is weighed by the other unit's penalty. With a reach of 500, no
                // penalties and d = 275, 10 - 5.5 = 4.5 floors to 4; nearer than half the reach
                // gives the top level 5.
                const float la = std::floor(10 - d * (100 - b->getRangePenalty()) * 0.01f / reachA * 10);
                const float lb = std::floor(10 - d * (100 - a->getRangePenalty()) * 0.01f / reachB * 10);
                // The better direction counts for both units; the low bound keeps the cast to an
                // integer in range.
                level = static_cast<int32_t>(std::clamp(std::max(la, lb), -1e6f, 5.0f));
            }
            links_[static_cast<size_t>(i * n + j)] = level;
            best[static_cast<size_t>(i)] = std::max(best[static_cast<size_t>(i)], level);
            best[static_cast<size_t>(j)] = std::max(best[static_cast<size_t>(j)], level);
        }
    }
    for (int32_t i = 0; i < n; ++i)
        if (ICommandUnit* member = members_[static_cast<size_t>(i)]) member->setLinkLevel(best[static_cast<size_t>(i)]);
}

void PlatoonInfo::reportSightings() {
    if (session_ == nullptr) return;
    ICommandUnit* first = members_[0];
    SightedEnemyMemory* memory = session_->getOwnSightMemory(first);
    if (memory == nullptr) return;
    for (ICommandUnit* member : members_) {
        if (member == nullptr) continue;
        const float radar = (100 - member->getRangePenalty()) * 0.01f * member->getSpec().radarRange;
        for (ICommandUnit* enemy : session_->getEnemyUnits(first)) {
            if (enemy == nullptr || !enemy->isActive()) continue;
            const float dx = enemy->position.x - member->position.x, dz = enemy->position.z - member->position.z;
            const float flat = std::sqrt(dx * dx + dz * dz);
            // Radar uses the flat distance, stretched by the enemy's penalty: at penalty 50 the
            // factor is 2, so radar 400 finds it only nearer than 200. Sight is a second, separate
            // test from the view point.
            if ((enemy->getRangePenalty() + 50) * 0.02f * flat < radar ||
                distanceBetween(member->getViewPoint(), enemy->position) < member->getViewDistance())
                memory->addSighting(member, enemy);
        }
    }
}
