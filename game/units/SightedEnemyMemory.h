// The enemies a side has seen: up to 32 entries, each with a history of the
// last 32 periods of 0.15625 s (5 s) in which it was seen. The platoons'
// sightings of a tick are queued and applied at the next tick; target cards
// choose from the entries. One per side, owned by the battle session.
//
// Threads: the logic thread reports and ticks; cards and the battle screen
// read. Every operation holds the session's sight-memory lock, when it has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZCommonLib {
class CriticalSection;
}
class ICommandUnit;
class IGameInformation;
class IScoutScore;

class SightedEnemyMemory {
public:
    static constexpr int32_t kEntries = 32;
    static constexpr uint32_t kSeenNow = 0x80000000u;  // seen in the current period
    static constexpr float kPeriod = 0.15625f;

    struct Entry {
        ICommandUnit* unit = nullptr;  // null: a free entry
        int32_t group = 0;             // the group of the unit that saw it
        uint32_t history = 0;          // bit 31: seen in the current period
    };

    // session: its lock guards the memory; null for none.
    explicit SightedEnemyMemory(IGameInformation* session = nullptr) : session_(session) {}

    // The sighter sees the enemy: at once for an enemy the memory holds,
    // otherwise queued, the nearest sighter of each enemy winning.
    void addSighting(ICommandUnit* sighter, ICommandUnit* enemy);
    // Ages the histories by the whole periods passed (forgetting the enemies
    // not seen for 5 s and those no longer active), then applies the queue.
    void tick(float dt);
    // An entry holds a unit of the same unit number.
    bool contains(ICommandUnit* unit);
    // The active entry with the highest non-zero score, the first on ties;
    // null when none scores.
    ICommandUnit* findBestByCard(const IScoutScore* scorer, ICommandUnit* self, ICommandUnit* argument);
    // Empties the queue.
    void clear();

    Entry entry(int32_t index);
    size_t pendingCount();

private:
    struct Sighting {
        ICommandUnit* enemy;
        ICommandUnit* sighter;
        int32_t group;
    };
    class Hold;

    void insert(ICommandUnit* sighter, ICommandUnit* enemy);
    bool holds(ICommandUnit* enemy) const;
    void age(uint32_t periods);

    Entry entries_[kEntries];
    std::vector<Sighting> pending_;
    float periodTime_ = 0;
    IGameInformation* session_;
};
