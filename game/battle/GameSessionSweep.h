// The session's sweep over the events of the script, once per tick: a due
// TIME event, or a DESTROY event once its share of a side's units is down,
// is posted to the battle scene as a scripted event and marked fired. Over
// any event type with the script event's accessors (isFired, markFired,
// getTriggerKind, getTriggerTime, getTriggerSide, getTriggerId1,
// getTriggerId2, getTriggerRatio, getSourceNumber, getSequenceNumber).
#pragma once

#include "game/battle/GameSession.h"
#include "game/cards/CardTable.h"
#include "game/units/ICommandUnit.h"

#include <cstdio>

template <class Event>
void GameSession::sweepEvents(std::vector<Event>& events) {
    constexpr int32_t kTime = 1, kDestroy = 2;
    // The card every scripted event names.
    constexpr int kScriptEventCard = 7005;
    for (Event& e : events) {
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
