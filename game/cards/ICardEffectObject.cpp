/*
 * Runs a card effect tick by tick and keeps it registered with its targets. tickLogicEffects
 * drives each effect's tick, which advances the elapsed time, runs the named special process until
 * it has run once, and marks the effect finished when its time is up; finished effects are then
 * deleted. attachToTargets enters the effect in the lists of its recorded targets, and the
 * destructor uses the same records to take it out again.
 */
#include "game/cards/ICardEffectObject.h"

#include "game/battle/IGameInformation.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardEffectObjectVariable.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/IScoutScore.h"
#include "game/cards/SpecialProcess.h"
#include "game/units/ICommandUnit.h"
#include "game/units/PlatoonInfo.h"

#include <algorithm>

namespace {

constexpr int32_t kItemCard = 6;

}  // namespace

// ------------------------------------------------------------ targets and special processes

ICommandUnit* ICardEffectObject::findBestUnit(ICommandUnit* self, ICommandUnit* argument, const IScoutScore& scorer,
                                              const std::vector<ICommandUnit*>& candidates) {
    ICommandUnit* best = nullptr;
    int32_t bestScore = 0;
    for (ICommandUnit* candidate : candidates) {
        if (candidate == nullptr || !candidate->isActive()) continue;
        const int32_t score = scorer.score(self, candidate, argument);
        if (score == 0) continue;
        // The null test lets a negative first score in, since bestScore starts at 0. Scores of 0,
        // -5, 3 and 3 skip the first candidate, take the second, then the third, and the fourth
        // does not replace it.
        if (best == nullptr || score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

bool ICardEffectObject::runSpecialProcess(int32_t context) {
    const std::string name = getText(kSpecialProcessName);
    const auto& processes = SpecialProcessNames::get().processes;
    const auto found = std::find(processes.begin(), processes.end(), name);
    if (found == processes.end()) return false;
    // The case numbers are positions in the processes list, so the two must keep the same order.
    switch (found - processes.begin()) {
        case 0: copyPilotSkill(context); break;
        case 1: clearJamming(); break;
        case 2: clearEffects(); break;
        case 3: clearEnhancements(); break;
        case 4: breakAway(); break;
        case 5: rally(); break;
        case 6: retreat(); break;
        case 7: chargeAttack(); break;
        case 8: resupplyItems(); break;
        case 9: discardItems(context); break;
        case 10: selfDestruct(); break;
        case 11: layMines(); break;
        case 12: copyParameters(); break;
        case 13: markAbilityBreak(); break;
        case 14: shuffleTargetCards(); break;
        case 15: shuffleActionCards(); break;
        case 16: shuffleConditionCards(); break;
        case 17: resetCommandCards(); break;
        default: seeThrough(); break;
    }
    // Also true when the step's body is empty; this is what stops tick from running it again.
    return true;
}

void ICardEffectObject::applyRebound(int32_t) {
    IGameInformation* game = user_ != nullptr ? user_->getGameInformation() : nullptr;
    // Without a battle nothing would own the rebound.
    if (game == nullptr) return;
    auto* rebound = new CardEffectObjectVariable(user_);
    rebound->setText(kCardName, SpecialProcessNames::get().reboundPrefix + getText(kCardName));
    rebound->setFloat(kEffectTime, -1);
    const float v = getFloat(kSpecialValue);
    // Walks the keys by number, so everything from hit to reaction must stay contiguous in
    // CardPropertyKey. With a special value of -0.5 a hit adjustment of 10 becomes -5.
    for (int32_t key = kCcHit; key <= kReaction; ++key) rebound->setFloat(key, getFloat(key) * v);
    game->getLogicEffectList().push_back(rebound);
    // Recorded as the rebound's own targets, so that its deletion leaves
    // their lists again.
    rebound->getTargets() = targets_;
    rebound->attachToTargets();
}

ICardEffectObject::~ICardEffectObject() {
    // Each recorded pointer is followed here, so a unit that goes away earlier must first be taken
    // out with removeTarget.
    for (ICommandUnit* unit : targets_)
        if (CardEffectObjectList* list = unit->getCardEffects()) list->remove(this);
    for (PlatoonInfo* platoon : targetPlatoons_)
        if (CardEffectObjectList* list = platoon->getCardEffects()) list->remove(this);
}

// ------------------------------------------------------------ running

void ICardEffectObject::finish() {
    elapsed_ = 0;
    finished_ = true;
}

void ICardEffectObject::tick(int32_t context, float dt) {
    if (finished_) return;
    const float time = itemScaled(getFloat(kEffectTime));
    // The last step is cut to the time left: with a time of 1.0, 0.9 elapsed and a dt of 0.3 it is
    // about 0.1. The max keeps it from turning negative when the item scaling has dropped the time
    // below what has already elapsed.
    const float step = time > 0 && time < dt + elapsed_ ? std::max(time - elapsed_, 0.0f) : dt;
    elapsed_ += step;
    if (!specialProcessDone_ && runSpecialProcess(context)) specialProcessDone_ = true;
    const SpecialProcessNames& names = SpecialProcessNames::get();
    const std::string name = getText(kSpecialProcessName);
    if (name == names.bombardment) fireBombardment(step);
    else if (name == names.airRaid) fireAirRaid(step);
    // A step above may have called finish; the effect then ends without the expiry below and
    // leaves no rebound.
    if (finished_) return;
    if (time >= 0 && time <= elapsed_) {
        if (name == names.rebound) applyRebound(context);
        finished_ = true;
    }
}

void ICardEffectObject::attachToTargets() {
    // By index: a list's add may lead to further targets being recorded.
    for (size_t i = 0; i < targets_.size(); ++i)
        if (CardEffectObjectList* list = targets_[i]->getCardEffects()) list->add(this);
    for (size_t i = 0; i < targetPlatoons_.size(); ++i)
        if (CardEffectObjectList* list = targetPlatoons_[i]->getCardEffects()) list->add(this);
}

// Not held at zero: a permanent effect, with a time of -1, gives -6 after 5 seconds.
float ICardEffectObject::getRemaining() const { return getFloat(kEffectTime) - elapsed_; }

void ICardEffectObject::removeTarget(ICommandUnit* unit) {
    targets_.erase(std::remove(targets_.begin(), targets_.end(), unit), targets_.end());
    if (targets_.empty()) finished_ = true;
}

float ICardEffectObject::itemScaled(float value) const {
    if (getCardType() != kItemCard || user_ == nullptr) return value;
    CardEffectObjectList* list = user_->getCardEffects();
    const float s = list != nullptr ? list->sumItemEnhancement() : 0;
    // The sum is a percentage on top of 100: a sum of 20 turns 10 into 12.
    return s != 0 ? (s + 100) * value * 0.01f : value;
}

void tickLogicEffects(std::vector<ICardEffectObject*>& effects, float dt) {
    // Walked by index because a tick can append effects, as applyRebound does, and a growing
    // vector would invalidate iterators.
    for (size_t i = 0; i < effects.size(); ++i) effects[i]->tick(0, dt);
    std::vector<ICardEffectObject*> finished;
    // The predicate also collects what it removes, since erasing drops only the pointers and the
    // effects still have to be deleted.
    std::erase_if(effects, [&finished](ICardEffectObject* effect) {
        if (!effect->isFinished()) return false;
        finished.push_back(effect);
        return true;
    });
    // Deleted once out of the vector: a deletion leaves its targets' lists.
    for (ICardEffectObject* effect : finished) delete effect;
}
