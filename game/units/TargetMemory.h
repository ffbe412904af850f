// A unit's five remembered candidate targets with their priority bits. The
// per-tick update and the melee states add to it, the unit's update decays it
// once per logic tick, and every state, the unit and the cards ask it for the
// best target. Logic thread only.
#pragma once

#include <cstdint>

class ICommandUnit;

class TargetMemory {
public:
    static constexpr int32_t kEntries = 5;
    // Chosen by a card, a melee opponent, a parried or blocked attacker.
    static constexpr int32_t kChosen = 0x20000000;
    // The current card target kept in mind.
    static constexpr int32_t kKeptInMind = 0x10000;

    struct Entry {
        ICommandUnit* unit = nullptr;  // null: empty
        int32_t priority = 0;
    };

    // All entries empty and the owner stored (at unit construction).
    void clear(ICommandUnit* owner);
    // All entries empty (the unit is destroyed); the owner stays.
    void reset();
    // Into the first empty entry, or OR-ed into the entry of the same unit
    // number; with all five full the weakest entry (the first of equal ones)
    // is replaced only when its priority is below bits.
    void add(ICommandUnit* unit, int32_t bits);
    // Halves each priority (at least 1) while the owner's side still sees the
    // unit and it is active; empties the entry otherwise.
    void decay();
    // The unit of the highest priority, the earliest on ties; null when empty.
    ICommandUnit* getBestTarget() const;

    const Entry& entry(int32_t index) const { return entries_[index]; }

private:
    Entry entries_[kEntries];
    ICommandUnit* owner_ = nullptr;
};
