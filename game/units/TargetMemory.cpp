/*
 * Ranks a unit's candidate targets by priorities that add raises and decay halves. A target that
 * is not added again sinks toward 1, and it is dropped once the side's sight memory no longer
 * holds it.
 */
#include "game/units/TargetMemory.h"

#include "game/battle/IGameInformation.h"
#include "game/units/ICommandUnit.h"
#include "game/units/SightedEnemyMemory.h"

void TargetMemory::clear(ICommandUnit* owner) {
    reset();
    owner_ = owner;
}

void TargetMemory::reset() {
    for (Entry& entry : entries_) entry = Entry{};
}

void TargetMemory::add(ICommandUnit* unit, int32_t bits) {
    if (unit == nullptr) return;
    for (Entry& entry : entries_) {
        if (entry.unit == nullptr) {
            entry = Entry{unit, bits};
            return;
        }
        if (entry.unit->getUnitNumber() == unit->getUnitNumber()) {
            // New bits join what decay has left: 0x20000000 halved once and added again makes
            // 0x30000000, which ranks above a target chosen only now.
            entry.priority |= bits;
            return;
        }
    }
    Entry* weakest = &entries_[0];
    for (Entry& entry : entries_)
        if (entry.priority < weakest->priority) weakest = &entry;
    // On equal priority the remembered unit keeps its place.
    if (weakest->priority < bits) *weakest = Entry{unit, bits};
}

void TargetMemory::decay() {
    IGameInformation* session = owner_ != nullptr ? owner_->getGameInformation() : nullptr;
    // Without an owner, session or sight memory, seen is null and the loop empties all the
    // entries.
    SightedEnemyMemory* seen = session != nullptr ? session->getOwnSightMemory(owner_) : nullptr;
    for (Entry& entry : entries_) {
        if (entry.unit == nullptr) continue;
        if (seen != nullptr && seen->contains(entry.unit) && entry.unit->isActive())
            entry.priority = entry.priority / 2 > 1 ? entry.priority / 2 : 1;
        else
            entry = Entry{};
    }
}

ICommandUnit* TargetMemory::getBestTarget() const {
    const Entry* best = nullptr;
    for (const Entry& entry : entries_)
        if (entry.unit != nullptr && (best == nullptr || entry.priority > best->priority)) best = &entry;
    return best != nullptr ? best->unit : nullptr;
}
