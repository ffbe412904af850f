// The ten status visuals of a unit's card effect list.
#include "game/cards/CardEffectObjectList.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/AbstractUnitEffect.h"
#include "game/3DEffect/UnitEffectParticles.h"
#include "game/3DEffect/UnitEffectShapes.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardPropertyKey.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>

namespace {

// Slots of the visuals: the up and the down visual of each pair, except the
// defence pair, whose first visual (more damage taken) is defence down.
enum Slot : int32_t {
    // The order is binding: steerPair takes slots pair * 2 and pair * 2 + 1, and updateIndicators
    // passes the pair numbers 0 to 4 in this same sequence.
    kHitUp, kHitDown, kAttackUp, kAttackDown, kAvoidUp, kAvoidDown,
    kDefenseDown, kDefenseUp, kSpeedUp, kSpeedDown,
};
constexpr int32_t kDefencePair = 3;

bool shownIn3D() {
    // Without a preference object the visuals count as shown; only battle mode 2 turns them off.
    Preference* preference = Application::getPreference();
    return preference == nullptr || preference->getBattleMode() != 2;
}

}  // namespace

// Needs an owner, its battle and that battle's object list, which updateIndicators checks
// beforehand. The new visual belongs to nobody until the caller adds it to the object list.
AbstractUnitEffect* CardEffectObjectList::makeVisual(int32_t slot, float magnitude) {
    QZCommonLib::AutonomousObjectList& list = *owner_->getGameInformation()->getObjectList();
    ICommandUnit* unit = owner_;
    switch (slot) {
        case kHitUp: return new UnitEffect_HitPerUp(unit, list, magnitude);
        case kHitDown: return new UnitEffect_HitPerDown(unit, list, magnitude);
        case kAttackUp: return new UnitEffect_AttackUp(unit, list, magnitude);
        case kAttackDown: return new UnitEffect_AttackDown(unit, list, magnitude);
        case kAvoidUp: return new UnitEffect_AvoidUp(unit, list, magnitude);
        case kAvoidDown: return new UnitEffect_AvoidDown(unit, list, magnitude);
        case kDefenseDown: return new UnitEffect_DefenseDown(unit, list, magnitude);
        case kDefenseUp: return new UnitEffect_DefenseUp(unit, list, magnitude, new DefenseUpColCreator);
        case kSpeedUp: return new UnitEffect_SpeedUp(unit, list, magnitude);
        default: return new UnitEffect_SpeedDown(unit, list, magnitude);
    }
}

void CardEffectObjectList::steerPair(int32_t pair, float m) {
    const int32_t first = pair * 2, second = first + 1;
    // The defence pair is driven by damage taken, so its sign is turned: a mean of 20 shows
    // defence down at -20, and a mean of -20 shows defence up at 20.
    const float sign = pair == kDefencePair ? -1.0f : 1.0f;
    const auto finish = [this](int32_t slot) {
        if (const std::shared_ptr<AbstractUnitEffect> visual = visuals_[static_cast<size_t>(slot)].lock())
            visual->fadeOut();
        // Forgetting the handle lets the visual fade out by itself, and a later show then makes a
        // new one instead of resizing the fading one.
        visuals_[static_cast<size_t>(slot)].reset();
    };
    const auto show = [this](int32_t slot, float magnitude) {
        if (const std::shared_ptr<AbstractUnitEffect> visual = visuals_[static_cast<size_t>(slot)].lock()) {
            // An unchanged magnitude is left alone, which matters because tick can refresh the
            // visuals again and again.
            if (visual->getMagnitude() != magnitude) visual->resize(magnitude);
            return;
        }
        AbstractUnitEffect* made = makeVisual(slot, magnitude);
        // The handle is taken before the object list receives the visual, so the raw pointer is
        // not used after that.
        visuals_[static_cast<size_t>(slot)] = made->handle();
        owner_->getGameInformation()->getObjectList()->add(made);
    };
    if (m > 0) {
        // The opposite visual goes first, so a pair keeps at most one handle. A magnitude of 140
        // is shown as 100.
        finish(second);
        show(first, sign * std::min(m, 100.0f));
    } else if (m < 0) {
        finish(first);
        show(second, sign * std::max(m, -100.0f));
    } else {
        finish(first);
        finish(second);
    }
}

void CardEffectObjectList::updateIndicators() {
    if (owner_ == nullptr || !shownIn3D()) return;
    IGameInformation* game = owner_->getGameInformation();
    if (game == nullptr || game->getObjectList() == nullptr) return;
    const auto sum = [this](int32_t from, int32_t to) {
        float total = 0;
        // Both ends of the key range are included, and the 0 leaves the cards out.
        for (int32_t key = from; key <= to; ++key) total += sumParameter(key, 0);
        return total;
    };
    // The factors scale a group's total down: a hit total of 30 steers with 10, and so does a
    // speed total of 40.
    steerPair(0, sum(kCcHit, kBombHit) * 0.33333334f);
    steerPair(1, sum(kCcAtk, kBombAtk) * 0.33333334f);
    steerPair(2, sum(kCcDodge, kBombDodge) * 0.33333334f);
    steerPair(kDefencePair, sum(kCcDmg, kBombDmg) * 0.33333334f);
    steerPair(4, sum(kForwardSpeed, kWaterBackwardSpeed) * 0.25f);
}

// Uses only the handles, so it also works without an owner or a battle.
void CardEffectObjectList::dropIndicators() {
    for (std::weak_ptr<AbstractUnitEffect>& handle : visuals_) {
        if (const std::shared_ptr<AbstractUnitEffect> visual = handle.lock()) visual->fadeOut();
        handle.reset();
    }
}

void CardEffectObjectList::onHit() {
    // At most one of the two is live after steerPair; an empty or expired handle is passed over.
    for (int32_t slot : {kDefenseUp, kDefenseDown})
        if (const std::shared_ptr<AbstractUnitEffect> visual = visuals_[static_cast<size_t>(slot)].lock())
            visual->restart();
}
