/*
 * Keeps a side's sightings in two stages: a queue that holds one sighter for each new enemy, and a
 * fixed table of entries that age. addSighting fills the queue or refreshes the table directly,
 * and tick ages the table before it moves the queue in. Used entries stay packed at the front,
 * which insert relies on when it stops at the first free one. The public operations take the
 * session's lock through Hold, while the private helpers expect it to be held already.
 */
#include "game/units/SightedEnemyMemory.h"

#include "commonlib/base/CriticalSection.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/IScoutScore.h"
#include "game/units/AbstractBullet.h"
#include "game/units/ICommandUnit.h"

#include <cmath>
#include <optional>

// The session's sight-memory lock for one operation (re-entered by nested ones).
class SightedEnemyMemory::Hold {
public:
    explicit Hold(IGameInformation* session) {
        if (QZCommonLib::CriticalSection* lock = session != nullptr ? session->getSightMemoryLock() : nullptr)
            guard_.emplace(*lock);
    }

private:
    // Stays empty without a session or lock; the operation then runs unguarded.
    std::optional<QZCommonLib::CriticalSection::Guard> guard_;
};

bool SightedEnemyMemory::holds(ICommandUnit* enemy) const {
    for (const Entry& e : entries_)
        if (e.unit != nullptr && e.unit->getUnitNumber() == enemy->getUnitNumber()) return true;
    return false;
}

bool SightedEnemyMemory::contains(ICommandUnit* unit) {
    Hold hold(session_);
    return unit != nullptr && holds(unit);
}

void SightedEnemyMemory::addSighting(ICommandUnit* sighter, ICommandUnit* enemy) {
    if (sighter == nullptr || enemy == nullptr) return;
    Hold hold(session_);
    if (holds(enemy)) {
        insert(sighter, enemy);
        return;
    }
    // Queued sightings are told apart by the enemy's unit number: enemies of
    // two decks may share a deck index.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->enemy->getUnitNumber() != enemy->getUnitNumber()) continue;
        // Both distances are measured now, from the current positions, not from those at the time
        // of queueing.
        if (distanceBetween(sighter->position, enemy->position) <
            distanceBetween(it->sighter->position, it->enemy->position)) {
            // The erase invalidates the iterator, so the loop must not go on after the
            // replacement.
            pending_.erase(it);
            pending_.push_back({enemy, sighter, sighter->getGroup()});
        }
        return;
    }
    pending_.push_back({enemy, sighter, sighter->getGroup()});
}

// Entries are keyed by unit number and group together, so an enemy seen by two groups takes two
// entries.
void SightedEnemyMemory::insert(ICommandUnit* sighter, ICommandUnit* enemy) {
    const int32_t group = sighter->getGroup();
    Entry* oldest = nullptr;
    for (Entry& e : entries_) {
        if (e.unit == nullptr) {
            e = {enemy, group, kSeenNow};
            return;
        }
        if (e.unit->getUnitNumber() == enemy->getUnitNumber() && e.group == group) {
            e.history = kSeenNow;
            return;
        }
        // Only an entry not seen both now and in an earlier period may give
        // way; the later of equals does.
        if (e.history <= kSeenNow && (oldest == nullptr || e.history <= oldest->history)) oldest = &e;
    }
    if (oldest != nullptr) *oldest = {enemy, group, kSeenNow};
}

void SightedEnemyMemory::age(uint32_t periods) {
    int32_t kept = 0;
    for (Entry& e : entries_) {
        // A seen bit moves down one place per period: from bit 31 it reaches bit 0 after 31
        // periods and is gone after 32, which is 5 s. The test for 32 is needed because shifting a
        // 32-bit value by 32 is undefined.
        if (e.unit == nullptr) continue;
        // A stall of 32 periods or more forgets everything.
        const uint32_t history = periods >= 32 ? 0 : e.history >> periods;
        // Compacts in place: kept never runs ahead of the entry being read, so nothing unread is
        // overwritten.
        if (history != 0 && e.unit->isActive()) entries_[kept++] = {e.unit, e.group, history};
    }
    for (int32_t i = kept; i < kEntries; ++i) entries_[i] = Entry{};
}

void SightedEnemyMemory::tick(float dt) {
    Hold hold(session_);
    // A NaN or infinite dt would spoil the running sum for good, so it is left out.
    if (std::isfinite(dt) && dt > 0) periodTime_ += dt;
    const double periods = std::floor(static_cast<double>(periodTime_) * 6.4);
    if (periods >= 1) {
        // The remainder is carried over: 0.4 s is 2.56 periods, so the table ages by 2 and 0.0875
        // s stays.
        periodTime_ -= static_cast<float>(periods * kPeriod);
        age(periods >= 32 ? 32u : static_cast<uint32_t>(periods));
    }
    // Applied after the ageing, so a new sighting starts with its full 5 s.
    for (const Sighting& s : pending_) insert(s.sighter, s.enemy);
    pending_.clear();
}

ICommandUnit* SightedEnemyMemory::findBestByCard(const IScoutScore* scorer, ICommandUnit* self,
                                                  ICommandUnit* argument) {
    if (scorer == nullptr) return nullptr;
    Hold hold(session_);
    ICommandUnit* best = nullptr;
    int32_t bestScore = 0;
    for (const Entry& e : entries_) {
        if (e.unit == nullptr || !e.unit->isActive()) continue;
        const int32_t score = scorer->score(self, e.unit, argument);
        // A score of 0 rules an entry out, but a negative one can still win when nothing scores
        // higher.
        if (score != 0 && (best == nullptr || score > bestScore)) {
            best = e.unit;
            bestScore = score;
        }
    }
    return best;
}

void SightedEnemyMemory::clear() {
    Hold hold(session_);
    pending_.clear();
    pending_.shrink_to_fit();
}

SightedEnemyMemory::Entry SightedEnemyMemory::entry(int32_t index) {
    Hold hold(session_);
    // Returns a copy, which stays valid once the lock is released. The index must be 0 to 31.
    return entries_[index];
}

size_t SightedEnemyMemory::pendingCount() {
    Hold hold(session_);
    return pending_.size();
}
