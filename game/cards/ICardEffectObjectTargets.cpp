// How an effect finds its targets: the random pick of range types 28 to 31,
// and the units and platoons of range types 1 to 33.
#include "game/cards/ICardEffectObject.h"

#include "game/battle/IGameInformation.h"
#include "game/cards/AbstractCard.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/SpecialProcess.h"
#include "game/cards/TargetSelectors.h"
#include "game/units/ICommandUnit.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

using UnitList = std::vector<ICommandUnit*>;

// The null test comes first, so the tests that run behind valid() may dereference the unit. An
// active unit that isn't visible is no target here.
bool valid(ICommandUnit* unit) { return unit != nullptr && unit->isActive() && unit->isVisible(); }

// Appends the valid units of from that pass keep, in list order.
void appendValid(UnitList& to, const UnitList& from, const std::function<bool(ICommandUnit*)>& keep) {
    // Nothing is cleared and no duplicate is looked for, so one case can call this twice on the
    // same list, as range type 21 does.
    for (ICommandUnit* unit : from)
        if (valid(unit) && keep(unit)) to.push_back(unit);
}

// A null card counts as having no special process. With one of the three names, resolveTargets()
// works as range type 3, whatever type the effect stores.
bool usesEgoism(const AbstractCard* card) {
    if (card == nullptr) return false;
    const SpecialProcessNames& names = SpecialProcessNames::get();
    const std::string& name = card->getSpecialProcess();
    return name == names.egoism || name == names.egoismEvasion || name == names.egoismHit;
}

}  // namespace

// Height is left out: units 3 apart in x and 4 apart in z are 5 apart, even when one is far above
// the other.
float horizontalDistance(const ICommandUnit& a, const ICommandUnit& b) {
    const float dx = a.position.x - b.position.x, dz = a.position.z - b.position.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Adds at most one unit to targets_, for the stored range types 28 to 31; other types return with
// nothing changed. resolveTargets() has no case for these four and clears nothing, so the pick
// made here stays in the list.
void ICardEffectObject::collectTargets() {
    IGameInformation* game = user_->getGameInformation();
    if (game == nullptr) return;
    const int32_t group = user_->getGroup();
    UnitList candidates;
    // valid() isn't used here because type 28 wants inactive units, which it would refuse.
    // Visibility plays no part in the four picks.
    const auto pick = [&](const UnitList& from, const std::function<bool(ICommandUnit*)>& keep) {
        for (ICommandUnit* unit : from)
            if (unit != nullptr && keep(unit)) candidates.push_back(unit);
    };
    switch (getInt(kEffectRangeType)) {
        case 28:
            pick(game->getFriendUnits(user_),
                 [&](ICommandUnit* u) { return u->getGroup() == group && !u->isActive() && u != user_; });
            break;
        case 29: pick(game->getFriendUnits(user_), [&](ICommandUnit* u) { return u->getGroup() == group && u->isActive(); }); break;
        case 30: {
            const int32_t opposing = game->getOpposingGroup(group);
            pick(game->getEnemyUnits(user_), [&](ICommandUnit* u) { return u->getGroup() == opposing && u->isActive(); });
            break;
        }
        case 31: pick(game->getAllUnits(), [](ICommandUnit* u) { return u->isActive(); }); break;
        default: return;
    }
    // An empty list would make the modulo below divide by zero.
    if (candidates.empty()) return;
    // With 3 candidates, a rand() of 7 gives index 1.
    targets_.push_back(candidates[static_cast<size_t>(std::rand()) % candidates.size()]);
}

// Appends to targets_ or targetPlatoons_ by range type, in the order of the game's lists. Without
// game information both stay as they are.
void ICardEffectObject::resolveTargets() {
    IGameInformation* game = user_->getGameInformation();
    if (game == nullptr) return;
    const int32_t type = usesEgoism(getSourceCard()) ? 3 : getInt(kEffectRangeType);
    const float r = itemScaled(getFloat(kEffectRadius));
    ICommandUnit* const user = user_;
    const int32_t group = user->getGroup(), opposing = game->getOpposingGroup(group);
    ICommandUnit* const best = user->getBestTarget();
    // Types 5, 32 and 33 need the best target only as the centre of an area, so it must be active
    // but may be invisible. Type 2 makes it the target itself and asks for both through valid().
    const bool bestActive = best != nullptr && best->isActive();
    const auto any = [](ICommandUnit*) { return true; };
    const auto ownGroup = [&](ICommandUnit* u) { return u->getGroup() == group; };
    const auto opposingGroup = [&](ICommandUnit* u) { return u->getGroup() == opposing; };
    // The inner lambda copies r and centre, because the parameter centre is gone once near
    // returns. A unit exactly r away still counts.
    const auto near = [r](ICommandUnit* centre) {
        return [r, centre](ICommandUnit* u) { return horizontalDistance(*u, *centre) <= r; };
    };
    const auto notUser = [&](ICommandUnit* u) { return u->getUnitNumber() != user->getUnitNumber(); };
    // Joins two tests into one; b runs only when a passes. Three tests need it nested, as in type
    // 27.
    const auto both = [](auto a, auto b) { return [a, b](ICommandUnit* u) { return a(u) && b(u); }; };
    UnitList& friends = game->getFriendUnits(user);
    UnitList& enemies = game->getEnemyUnits(user);
    UnitList& all = game->getAllUnits();
    UnitList& out = targets_;

    switch (type) {
        // The user is taken without valid(), so an invisible user still reaches itself.
        case 1: out.push_back(user); break;
        case 2:
            if (valid(best)) out.push_back(best);
            break;
        case 3: appendValid(out, friends, ownGroup); break;
        case 4: appendValid(out, enemies, opposingGroup); break;
        case 5:
            if (bestActive) appendValid(out, all, near(best));
            break;
        case 6: appendValid(out, all, near(user)); break;
        case 7: appendValid(out, all, any); break;
        case 8:
            // Enemies whose own best target is the user, matched by unit number; an enemy without
            // a best target drops out.
            appendValid(out, enemies, [&](ICommandUnit* u) {
                ICommandUnit* theirs = u->getBestTarget();
                return theirs != nullptr && theirs->getUnitNumber() == user->getUnitNumber();
            });
            break;
        case 9:
            // A non-null best target is enough here, as just its unit number is compared: friends
            // that share an inactive one still count.
            if (best != nullptr)
                appendValid(out, friends, [&](ICommandUnit* u) {
                    ICommandUnit* theirs = u->getBestTarget();
                    return theirs != nullptr && theirs->getUnitNumber() == best->getUnitNumber();
                });
            break;
        case 10:
        case 11:
        case 12:
        case 13:
            // Type 10 selects deck index 0 of the own group, type 13 deck index 3.
            appendValid(out, friends, both(ownGroup, [type](ICommandUnit* u) { return u->getDeckIndex() == type - 10; }));
            break;
        case 14: {
            UnitList mates;
            for (ICommandUnit* u : friends)
                if (u != nullptr && ownGroup(u)) mates.push_back(u);
            // The selector chooses from the own group's units, active or not. valid() then judges
            // that one result and also covers a null.
            ICommandUnit* weakest = findBestUnit(user, user, *effectSelectorTable[2], mates);
            if (valid(weakest)) out.push_back(weakest);
            break;
        }
        case 15:
        case 16:
        case 17:
            // Type 15 adds the user's platoon, 16 the enemy's and 17 both, own first. These cases
            // leave targets_ alone.
            if (type != 16)
                if (PlatoonInfo* own = game->getPlatoonOf(user)) targetPlatoons_.push_back(own);
            // With no enemy unit there is no enemy platoon to add.
            if (type != 15 && !enemies.empty() && enemies.front() != nullptr)
                if (PlatoonInfo* theirs = game->getPlatoonOf(enemies.front())) targetPlatoons_.push_back(theirs);
            break;
        case 18: appendValid(out, all, both(near(user), notUser)); break;
        case 19: appendValid(out, friends, both(ownGroup, [user](ICommandUnit* u) { return u != user; })); break;
        case 20: appendValid(out, friends, [user](ICommandUnit* u) { return u != user; }); break;
        case 21:
            // The rest of the own group goes in first, then the opposing group, so targets_ keeps
            // that order.
            appendValid(out, friends, both(ownGroup, [user](ICommandUnit* u) { return u != user; }));
            appendValid(out, enemies, opposingGroup);
            break;
        case 22: appendValid(out, all, [user](ICommandUnit* u) { return u != user; }); break;
        case 23: appendValid(out, friends, any); break;
        case 24: appendValid(out, enemies, any); break;
        case 25: appendValid(out, all, both(near(user), opposingGroup)); break;
        case 26: appendValid(out, all, both(near(user), ownGroup)); break;
        case 27: appendValid(out, all, both(both(near(user), ownGroup), [user](ICommandUnit* u) { return u != user; })); break;
        case 32:
            if (bestActive) appendValid(out, all, both(near(best), opposingGroup));
            break;
        case 33:
            // This leaves out the user, not the best target in the centre.
            if (bestActive) appendValid(out, all, both(near(best), notUser));
            break;
        default: break;  // 0, 28 to 31 (collected before) and unknown types
    }
}
