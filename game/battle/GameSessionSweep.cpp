// The session's sweep over the events of the scripts, once per tick, and the
// look-ups of an event by its numbers.
#include "game/battle/GameSession.h"

#include "game/cards/CardTable.h"
#include "game/units/ICommandUnit.h"

#include <cstdio>

namespace {

constexpr int32_t kTime = 1, kDestroy = 2;
// The card every scripted event names.
constexpr int kScriptEventCard = 7005;

}  // namespace

void GameSession::sweepEventRecords() {
    for (EventSceneData& e : events) {
        // Events of the card cut-in scripts carry their card's number.
        if (e.getSourceNumber() != 0 || e.isFired() || e.getTriggerTime() > elapsed.load()) continue;
        const int32_t kind = e.getTriggerKind();
        if (kind == kDestroy) {
            const UnitList& units = getSideUnits(e.getTriggerSide() == 0 ? playerSide : getEnemySide());
            const int32_t first = e.getTriggerId1() - 1, last = e.getTriggerId2() - 1;
            const int32_t count = static_cast<int32_t>(units.size());
            // A range that starts before the side's first unit never fires.
            if (first < 0) {
                if (badRangeEvents.insert(&e).second)
                    std::fprintf(stderr, "event %d: its DESTROY range starts at unit %d; it never fires\n",
                                 e.getSequenceNumber(), e.getTriggerId1());
                continue;
            }
            if (first >= count || last >= count) continue;  // looked at again next tick
            int32_t counted = 0, down = 0;
            for (int32_t i = first; i <= last; ++i) {
                ++counted;
                if (!units[static_cast<size_t>(i)]->isActive()) ++down;
            }
            if (counted == 0 || static_cast<float>(down) / static_cast<float>(counted) * 100.0f < e.getTriggerRatio())
                continue;
        } else if (kind != kTime) {
            continue;
        }
        postFiredEvent({2, findCard(kScriptEventCard), findUnit(1, 0), nullptr, 0, e.getSequenceNumber()});
        e.markFired();
    }
}

EventSceneData* GameSession::findEventBySource(int32_t number) {
    for (EventSceneData& e : events)
        if (e.getSourceNumber() == number) return &e;
    return nullptr;
}

EventSceneData* GameSession::findEventBySequence(int32_t number) {
    for (EventSceneData& e : events)
        if (e.getSequenceNumber() == number) return &e;
    return nullptr;
}
