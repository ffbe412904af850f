/*
 * Turns the effects registered on one unit or platoon into HP and point changes, parameter sums
 * and flags. tick drives the list: queued removals leave first, then HP and points change, shuffle
 * timers run down and a self-destruct may fire. A sum runs from sumParameter through sumOwnTerms
 * to sumBase, over the list itself or, when effects are shared, over the lists of the friend
 * units. Effects with a special name are chosen by findByName, whose rule for the name decides how
 * many of them count. Changes to the list end in updateIndicators, so the visuals follow the sums.
 */
#include "game/cards/CardEffectObjectList.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/AbstractCommandCardJuggler.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/ICardEffectObject.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/cards/PilotTable.h"
#include "game/cards/SpecialProcess.h"
#include "game/units/ICommandUnit.h"
#include "game/units/PlatoonInfo.h"

#include <algorithm>
#include <optional>

namespace {

using Guard = QZCommonLib::CriticalSection::Guard;

// Card type whose point rate applyMpChange scales by the item boost.
constexpr int32_t kItemCard = 6;
// A target at exactly this distance is still within reach.
constexpr float kSelfDestructReach = 50;

bool running(const ICardEffectObject* effect) { return !effect->isFinished(); }

std::string specialName(const ICardEffectObject* effect) { return effect->getText(kSpecialProcessName); }

// The removal from a vector of every occurrence, keeping the order of the rest.
void eraseAll(std::vector<ICardEffectObject*>& effects, ICardEffectObject* effect) {
    // Pointers are only compared, not followed, and an effect that is absent leaves the vector as
    // it was.
    effects.erase(std::remove(effects.begin(), effects.end(), effect), effects.end());
}

// The step over which an effect changes HP or points: dt, or what is left of
// a timed effect that is not of item type 1 (never below 0; a permanent
// effect has no time left to clip to).
float changeStep(const ICardEffectObject& effect, float dt) {
    // With dt 0.1 and 0.04 left, a timed effect acts for 0.04; item type 1 gets the full 0.1.
    // std::clamp needs its lower bound not above the upper one, so dt must not be negative.
    if (effect.getInt(kItemType) == 1 || effect.getFloat(kEffectTime) < 0) return dt;
    return std::clamp(effect.getRemaining(), 0.0f, dt);
}

// The owner goes before the platoon; with neither set the result is null, and cardEffectLockOf
// then falls back to the global lock.
IGameInformation* gameOf(ICommandUnit* owner, PlatoonInfo* platoon) {
    if (owner != nullptr) return owner->getGameInformation();
    return platoon != nullptr ? platoon->getGameInformation() : nullptr;
}

bool windowClosing() {
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    return framework != nullptr && framework->isClosing();
}

}  // namespace

CardEffectObjectList::CardEffectObjectList() = default;
CardEffectObjectList::~CardEffectObjectList() = default;

// ------------------------------------------------------------ registration

namespace {

// The card-effect lock of the battle the list belongs to, else the global one.
QZCommonLib::CriticalSection* cardEffectLockOf(IGameInformation* game) {
    return game != nullptr ? game->getCardEffectLock() : getCardEffectLock();
}

}  // namespace

void CardEffectObjectList::add(ICardEffectObject* effect) {
    if (effect == nullptr) return;
    // The optional keeps the lock until add returns, so the sums behind updateIndicators are
    // covered too; without a lock it stays empty.
    std::optional<Guard> guard;
    if (QZCommonLib::CriticalSection* lock = cardEffectLockOf(gameOf(owner_, platoon_))) guard.emplace(*lock);
    // The size is tested under the lock. An effect turned away here also leaves the owner's
    // invincibility unextended, since that is read further down.
    if (static_cast<int32_t>(effects_.size()) >= kCapacity) return;
    effects_.push_back(effect);
    if (owner_ == nullptr) return;
    const float invincible = effect->getFloat(kInvincibleTime);
    if (invincible > 0) owner_->extendInvincible(invincible);
    updateIndicators();
}

// The window and battle state are tested before the refresh because updateIndicators can create
// new visuals. States 0 and 1 still refresh.
void CardEffectObjectList::remove(ICardEffectObject* effect) {
    eraseAll(effects_, effect);
    {
        // A deleted effect must not wait among the pending removals.
        const Guard guard(pendingLock_);
        eraseAll(pendingRemovals_, effect);
    }
    if (owner_ == nullptr || windowClosing()) return;
    IGameInformation* game = owner_->getGameInformation();
    if (game != nullptr && game->getState() <= 1) updateIndicators();
}

// Only queues: until the next tick the effect stays in the list and goes on counting. It must not
// be null, because takePendingRemovals calls removeTarget through it.
void CardEffectObjectList::scheduleRemoval(ICardEffectObject* effect) {
    const Guard guard(pendingLock_);
    pendingRemovals_.push_back(effect);
}

void CardEffectObjectList::scheduleRemoveAll() {
    const Guard guard(pendingLock_);
    pendingRemovals_.insert(pendingRemovals_.end(), effects_.begin(), effects_.end());
}

ICardEffectObject* CardEffectObjectList::getEffect(int32_t n) {
    return n >= 0 && n < static_cast<int32_t>(effects_.size()) ? effects_[static_cast<size_t>(n)] : nullptr;
}

CardEffectObjectList::Status CardEffectObjectList::readStatus() {
    std::optional<Guard> guard;
    // One lock spans all the reads, so they describe the same moment. The ban type comes from
    // running effects only, while the count and both flags include finished ones.
    if (QZCommonLib::CriticalSection* lock = cardEffectLockOf(gameOf(owner_, platoon_))) guard.emplace(*lock);
    Status status;
    status.effectCount = static_cast<int32_t>(effects_.size());
    status.banType = getBanType();
    status.useBanned = isUseBanned();
    status.inspiration = hasInspiration();
    return status;
}

// ------------------------------------------------------------ driving the effects

void CardEffectObjectList::tick(float dt) {
    // Removals come first so that a queued effect does not change HP or points once more in this
    // tick.
    takePendingRemovals();
    applyHpChange(dt);
    applyMpChange(dt);
    // The low-HP bonus depends on the HP ratio, which moves without any change to the list, so the
    // visuals need a refresh in each tick while such an effect runs.
    if (!findByName(SpecialProcessNames::get().lowHpAttackUp).empty()) updateIndicators();
    for (int32_t i = 0; i < kKindTimers; ++i) {
        float& timer = kindTimers_[static_cast<size_t>(i)];
        // A timer at 0 is idle. One at 0.05 with dt 0.1 falls to -0.05, is set to 0 and resets its
        // row once; the next tick skips it here.
        if (timer <= 0) continue;
        timer -= dt;
        if (timer > 0) continue;
        timer = 0;
        IGameInformation* game = gameOf(owner_, platoon_);
        // A unit's list has to ask the battle for the platoon of its owner, while a platoon's list
        // uses its own.
        PlatoonInfo* platoon = owner_ != nullptr ? (game != nullptr ? game->getPlatoonOf(owner_) : nullptr) : platoon_;
        if (AbstractCommandCardJuggler* juggler = platoon != nullptr ? platoon->getJuggler() : nullptr)
            juggler->resetRow(i);
    }
    // Runs last so that the damage is taken from the HP left after applyHpChange.
    selfDestruct();
}

void CardEffectObjectList::takePendingRemovals() {
    const Guard guard(pendingLock_);
    if (pendingRemovals_.empty()) return;
    std::vector<ICardEffectObject*> pending;
    // The swap empties the queue and lets the loop run on a local copy, out of reach of remove and
    // the scheduling methods, which change pendingRemovals_. The guard is held until the method
    // returns, so another thread that schedules a removal waits.
    pending.swap(pendingRemovals_);
    for (ICardEffectObject* effect : pending) {
        eraseAll(effects_, effect);
        effect->removeTarget(owner_);
    }
    updateIndicators();
}

void CardEffectObjectList::applyHpChange(float dt) {
    if (owner_ == nullptr) return;
    const std::string& revival = SpecialProcessNames::get().revival;
    // The size is read anew on each pass, and HP is reread for each effect because the one before
    // may have changed it.
    for (size_t i = 0; i < effects_.size(); ++i) {
        ICardEffectObject* effect = effects_[i];
        float c = effect->getFloat(kHpRate);
        if (c == 0) continue;
        // Invincibility stops a loss unless the effect's user has the owner's own unit number, so
        // a unit can still pay HP for its own effect. A loss without a user is stopped.
        if (c < 0 && owner_->isInvincible()) {
            ICommandUnit* user = effect->getUser();
            if (user == nullptr || user->getUnitNumber() != owner_->getUnitNumber()) continue;
        }
        const bool revive = specialName(effect) == revival;
        const float hp = owner_->getHp();
        // A destroyed unit only comes back by a revival's healing.
        if (hp <= 0 && (!revive || c < 0)) continue;
        const float step = changeStep(*effect, dt);
        c = effect->itemScaled(c);
        // With HP 95, maximum 100, a step of 0.5 and a rate of 20, the result is 105, capped to
        // 100.
        const float value = std::min(step * c + hp, owner_->getMaxHp());
        // With HP 3, a step of 0.5 and a rate of -10, the value is -2 and the unit is destroyed.
        // The return leaves later effects unapplied, so a heal further down the list does not save
        // it.
        if (value <= 0 && c < 0) {
            owner_->onDestroyed(owner_);
            return;
        }
        // HP of 0 gets this far only with a revival effect, as the test above skipped the others.
        if (hp == 0 && c > 0) owner_->revive(value);
        else owner_->setHp(value);
    }
}

void CardEffectObjectList::applyMpChange(float dt) {
    if (platoon_ == nullptr) return;
    // Read once before the loop, so every item effect in this call is scaled by the same boost.
    const float s = sumParameter(kItemBoost, 1);
    for (size_t i = 0; i < effects_.size(); ++i) {
        ICardEffectObject* effect = effects_[i];
        float a = effect->getFloat(kMpRate);
        if (a == 0) continue;
        const float step = changeStep(*effect, dt);
        // A boost of 50 turns a rate of 2 into 2 * 150 * 0.01 = 3.
        if (effect->getCardType() == kItemCard && s != 0) a = a * (s + 100) * 0.01f;
        // The floor applies after each effect, so order matters: from 1 point, changes of -3 and
        // then +2 give 0 and then 2.
        platoon_->setPoints(std::max(platoon_->getPoints() + step * a, 0.0f));
    }
}

void CardEffectObjectList::selfDestruct() {
    if (owner_ == nullptr) return;
    // findByName gives at most one effect for this name, the one of the largest value.
    const std::vector<ICardEffectObject*> found = findByName(SpecialProcessNames::get().selfDestruct);
    if (found.empty()) return;
    const float v = found.front()->getFloat(kSpecialValue);
    ICommandUnit* target = owner_->getBestTarget();
    // Without a target in reach nothing is used up, and the next tick tries again.
    if (target == nullptr || horizontalDistance(*owner_, *target) > kSelfDestructReach) return;
    // The target must be hit first, while the owner still has the HP the damage is computed from:
    // HP 40 and value 1.5 give 60. The owner then takes damage equal to its whole HP.
    target->takeDamage(owner_, owner_->getHp() * v, true, false);
    owner_->takeDamage(owner_, owner_->getHp(), true, false);
}

// ------------------------------------------------------------ sums

float CardEffectObjectList::sumBase(int32_t key) {
    const SpecialProcessNames& n = SpecialProcessNames::get();
    float sum = 0;
    for (size_t i = 0; i < effects_.size(); ++i) {
        const ICardEffectObject* effect = effects_[i];
        if (!running(effect)) continue;
        const std::string name = specialName(effect);
        // The three egoism names are left out because sumOwnTerms adds them with their own sign
        // and weight. The other three add nothing to sumParameter.
        if (name == n.rebound || name == n.abilityBreak || name == n.itemDiscard || name == n.egoism ||
            name == n.egoismEvasion || name == n.egoismHit)
            continue;
        sum += effect->getFloat(key);
    }
    return sum;
}

// In shared mode the user must be the very same unit object; otherwise side, group and deck index
// decide, so another unit object of the same deck line also matches. The reference must not be
// null outside shared mode.
bool CardEffectObjectList::isUserOf(const ICardEffectObject& effect, ICommandUnit* reference, bool shared) const {
    ICommandUnit* user = effect.getUser();
    if (shared) return user == reference;
    return user != nullptr && user->getSide() == reference->getSide() && user->getGroup() == reference->getGroup() &&
           user->getDeckIndex() == reference->getDeckIndex();
}

float CardEffectObjectList::sumOwnTerms(int32_t key, ICommandUnit* reference, bool shared) {
    float sum = sumBase(key);
    if (owner_ == nullptr) return sum;
    const SpecialProcessNames& n = SpecialProcessNames::get();
    IGameInformation* game = owner_->getGameInformation();
    // In shared mode owner_ is the mate whose list is being summed, so its own lost group mates
    // are counted, not those of the reference.
    const float mates = game != nullptr ? static_cast<float>(game->countDestroyedGroupMates(owner_)) : 0;
    const bool hitKey = key >= kCcHit && key <= kBombHit, dodgeKey = key >= kCcDodge && key <= kBombDodge;
    // The hit key of a dodge key and the dodge key of a hit key.
    constexpr int32_t kDodgeFromHit = kCcDodge - kCcHit;

    // The bonus grows with the square of the lost HP percentage. For a special value of 50 it is
    // 1500 / 100 = 15 at full HP, 40 at half HP and 115 at zero.
    if (key >= kCcAtk && key <= kBombAtk) {
        const float h = owner_->getHpRatio();
        for (ICardEffectObject* e : findByName(n.lowHpAttackUp))
            sum += ((100 - 100 * h) * (100 - 100 * h) + 1500) / (e->getFloat(kSpecialValue) + 50);
    }
    // sumBase has already counted the key once, so a value of 10 with two mates lost comes to 10 +
    // 20 = 30.
    for (ICardEffectObject* e : findByName(n.revenge)) sum += e->getFloat(key) * mates;
    // With a value of 10 and one mate lost the user gains 20 and anyone else loses 10; with three
    // lost the user's gain is 0.
    for (ICardEffectObject* e : findByName(n.egoism))
        sum += isUserOf(*e, reference, shared) ? (3 - mates) * e->getFloat(key) : -e->getFloat(key);
    // The user gains dodge, weighted by the mates left. For anyone else, outside shared mode, the
    // dodge value is taken off the matching hit key: a dodge of 12 costs 12 hit. Shared mode adds
    // the effect's own hit value instead.
    for (ICardEffectObject* e : findByName(n.egoismEvasion)) {
        const bool user = isUserOf(*e, reference, shared);
        if (hitKey && !user) sum += shared ? e->getFloat(key) : -e->getFloat(key + kDodgeFromHit);
        if (dodgeKey && user) sum += e->getFloat(key) * (3 - mates);
    }
    // The mirror of the evasion case: the user gains hit, and others lose the hit value from the
    // matching dodge key.
    for (ICardEffectObject* e : findByName(n.egoismHit)) {
        const bool user = isUserOf(*e, reference, shared);
        if (hitKey && user) sum += e->getFloat(key) * (3 - mates);
        if (dodgeKey && !user) sum += shared ? e->getFloat(key) : -e->getFloat(key - kDodgeFromHit);
    }
    return sum;
}

float CardEffectObjectList::cardTerms(int32_t key, int32_t withCards) {
    // Only the exact value 1 asks for the cards; a unit not bound to a deck, or without an entry
    // there, adds 0.
    if (withCards != 1 || owner_ == nullptr || !owner_->isDeckBound()) return 0;
    IGameInformation* game = owner_->getGameInformation();
    CardDeckEntry* entry = game != nullptr ? game->getDeckOf(owner_).getEntry(owner_->getDeckIndex()) : nullptr;
    if (entry == nullptr) return 0;
    float sum = 0;
    if (const ICardPropertyParams* target = entry->getTargetCard()) sum += target->getFloat(key);
    if (const ICardPropertyParams* action = entry->getActionCard(owner_)) sum += action->getFloat(key);
    return sum;
}

float CardEffectObjectList::sumParameter(int32_t key, int32_t withCards) {
    IGameInformation* game = owner_ != nullptr ? owner_->getGameInformation() : nullptr;
    float sum = 0;
    // The test for an empty friend list also keeps the mean below from dividing by zero.
    if (game != nullptr && isEffectShared() && !game->getFriendUnits(owner_).empty()) {
        const IGameInformation::UnitList& friends = game->getFriendUnits(owner_);
        float total = 0;
        for (ICommandUnit* mate : friends)
            if (CardEffectObjectList* list = mate != nullptr ? mate->getCardEffects() : nullptr)
                total += list->sumOwnTerms(key, owner_, true);
        // Null mates and mates without a list still count in the divisor: sums of 30 and 0 plus
        // one null entry give 10.
        sum = total / static_cast<float>(friends.size());
    } else {
        sum = sumOwnTerms(key, owner_, false);
    }
    // The card terms join after the mean, so the owner's own cards count in full even when effects
    // are shared.
    return sum + cardTerms(key, withCards);
}

float CardEffectObjectList::sumItemEnhancement() {
    float sum = 0;
    for (size_t i = 0; i < effects_.size(); ++i) sum += effects_[i]->getFloat(kItemBoost);
    return sum;
}

// ------------------------------------------------------------ queries

std::vector<ICardEffectObject*> CardEffectObjectList::findByName(const std::string& name) {
    const SpecialProcessNames& n = SpecialProcessNames::get();
    std::vector<ICardEffectObject*> found = runningEffectsNamed(*this, name);
    if (found.empty()) return found;

    if (name == n.oneHitKill || name == n.backAttackImmunity || name == n.selfDestruct) {
        const bool latest = name == n.selfDestruct;
        ICardEffectObject* best = found.front();
        for (ICardEffectObject* e : found) {
            // With values 5, 8 and 8 the strict comparison keeps the first 8, while self-destruct
            // moves on to the second.
            const float v = e->getFloat(kSpecialValue), b = best->getFloat(kSpecialValue);
            if (v > b || (latest && v == b)) best = e;
        }
        return {best};
    }
    if (name == n.parameterCopyEffect || name == n.revival) return {found.back()};
    // A name missing from these rules gives an empty result even when effects of that name run, so
    // a new special name needs an entry here before findByName can return it.
    for (const std::string* all : {&n.revenge, &n.damageToPoints, &n.counter, &n.egoism, &n.egoismEvasion, &n.egoismHit,
                                   &n.lowHpAttackUp, &n.bombardment, &n.airRaid})
        if (name == *all) return found;
    return {};
}

const PilotSpec& CardEffectObjectList::getPilotRecord() {
    const std::vector<ICardEffectObject*> copies = findByName(SpecialProcessNames::get().parameterCopyEffect);
    if (!copies.empty()) return copies.back()->getPilotRecord();
    IGameInformation* game = owner_ != nullptr ? owner_->getGameInformation() : nullptr;
    // Actors outside the decks (group 0) have no deck line: the default pilot.
    CardDeckEntry* entry = game != nullptr ? game->getDeckOf(owner_).getEntry(owner_->getDeckIndex()) : nullptr;
    const ICardPropertyParams* pilot = entry != nullptr ? entry->getPilotCard() : nullptr;
    return pilot != nullptr ? PilotSpecDB::getInstance()->find(pilot->getPilotId()) : PilotSpecDB::defaultRecord();
}

namespace {

// The last running effect with a non-zero int key, or null.
ICardEffectObject* lastWithInt(const std::vector<ICardEffectObject*>& effects, int32_t key) {
    // Counting down with the test before the decrement keeps the unsigned index from wrapping,
    // also for an empty list.
    for (size_t i = effects.size(); i-- > 0;)
        if (running(effects[i]) && effects[i]->getInt(key) != 0) return effects[i];
    return nullptr;
}

// The int key of the first running effect where it is non-zero, else 0.
int32_t firstInt(const std::vector<ICardEffectObject*>& effects, int32_t key) {
    // Values are not combined: with ban types 2 and then 3 registered, the result is 2.
    for (size_t i = 0; i < effects.size(); ++i)
        if (running(effects[i]) && effects[i]->getInt(key) != 0) return effects[i]->getInt(key);
    return 0;
}

bool anyBool(const std::vector<ICardEffectObject*>& effects, int32_t key) {
    for (size_t i = 0; i < effects.size(); ++i)
        if (running(effects[i]) && effects[i]->getBool(key)) return true;
    return false;
}

}  // namespace

ICardEffectObject* CardEffectObjectList::findTargetChangeEffect() { return lastWithInt(effects_, kTargetChangeId); }
ICardEffectObject* CardEffectObjectList::findActionChangeEffect() { return lastWithInt(effects_, kTargetChangeTarget); }
ICardEffectObject* CardEffectObjectList::findConditionChangeEffect() {
    return lastWithInt(effects_, kTargetChangeCondition);
}
int32_t CardEffectObjectList::getTargetChangeId() {
    const ICardEffectObject* effect = findTargetChangeEffect();
    return effect != nullptr ? effect->getInt(kTargetChangeId) : 0;
}
bool CardEffectObjectList::isMpGainBanned() { return anyBool(effects_, kMpGainBan); }
int32_t CardEffectObjectList::getJammingType() { return firstInt(effects_, kJammingType); }
bool CardEffectObjectList::isCommunicationJammed() { return anyBool(effects_, kCommJamming); }
bool CardEffectObjectList::isGuidanceJammed() { return anyBool(effects_, kGuidanceJamming); }
int32_t CardEffectObjectList::getBanType() { return firstInt(effects_, kBanType); }

// There is no running test, so such a flag holds until the effect leaves the list, not just until
// it finishes.
bool CardEffectObjectList::hasNamed(const std::string& name) const {
    for (size_t i = 0; i < effects_.size(); ++i)
        if (specialName(effects_[i]) == name) return true;
    return false;
}

bool CardEffectObjectList::hasInspiration() { return hasNamed(SpecialProcessNames::get().inspiration); }
bool CardEffectObjectList::isAttackBanned() { return hasNamed(SpecialProcessNames::get().attackBan); }
bool CardEffectObjectList::isEffectShared() { return hasNamed(SpecialProcessNames::get().effectShare); }
bool CardEffectObjectList::isUseBanned() { return hasNamed(SpecialProcessNames::get().useBan); }

float CardEffectObjectList::getKindTimer(int32_t i) const {
    return i >= 0 && i < kKindTimers ? kindTimers_[static_cast<size_t>(i)] : 0;
}

// Setting 0 or less stops a timer without resetting its juggler row, since tick skips it. An index
// out of range is ignored.
void CardEffectObjectList::setKindTimer(int32_t i, float seconds) {
    if (i >= 0 && i < kKindTimers) kindTimers_[static_cast<size_t>(i)] = seconds;
}
