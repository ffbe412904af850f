// The battle unit's damage, destruction, revival and card picture.
#include "game/units/CommandUnit.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/textures/TextureManager.h"
#include "game/3DEffect/UnitExplosionEffectManager.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardEffectObjectVariable.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/cards/SpecialProcess.h"
#include "game/units/ActionCommand.h"
#include "game/units/PlatoonInfo.h"

#include <cp932.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

// The point filter of the card picture's copy.
constexpr DWORD kCardPictureFilter = 2;

// Gives null without a session, so a caller that gets an entry also knows that its session is set.
CardDeckEntry* deckEntryOf(IGameInformation* session, ICommandUnit* unit) {
    return session != nullptr ? session->getDeckOf(unit).getEntry(unit->getDeckIndex()) : nullptr;
}

int32_t formationCost(const ICardPropertyParams* card) { return card != nullptr ? card->getFormationCost() : 0; }

// The platoon points a unit's side earns or pays for a blow of amount on a
// unit of that maximum: the formation costs of its line's unit and pilot
// cards, in proportion. Nothing for a unit without a platoon or deck line.
void payForBlow(IGameInformation* session, ICommandUnit* unit, float amount, float scale) {
    // The session is used unchecked here, so callers test it first.
    PlatoonInfo* platoon = session->getPlatoonOf(unit);
    CardDeckEntry* entry = deckEntryOf(session, unit);
    const float maxHp = unit->getMaxHp();
    if (platoon == nullptr || entry == nullptr || maxHp <= 0) return;
    const float costs = static_cast<float>(formationCost(entry->getUnitCard()) + formationCost(entry->getPilotCard()));
    // With card costs of 300, a blow of 50 on a maximum of 200 and a scale of 0.02, the platoon's
    // points change by 1.5.
    platoon->addPoints(costs * amount / maxHp * scale);
}

}  // namespace

// Applies one blow and tells whether the unit's hit points are at zero afterwards. The hit points
// are settled first, then destruction or the passing of ability breaks, and the tallies come last,
// so the destroying blow is counted too.
bool CommandUnit::takeDamage(ICommandUnit* attacker, float amount, bool skipAbilityBreak, bool blast) {
    if (!isActive()) return false;
    // An amount that is not a number would turn into any integer at all.
    if (!std::isfinite(amount)) return hp_ == 0;
    // Hit points fall by whole numbers, 12.9 taking 12. The clamp comes before the cast because
    // converting a double outside int's range is undefined.
    const auto damage = static_cast<int32_t>(std::clamp<double>(std::trunc(amount), INT_MIN, INT_MAX));
    // A unit already at zero takes no further blow: nothing is counted and onDestroyed does not
    // run a second time.
    if (hp_ <= 0) return hp_ == 0;
    hp_ = std::max(hp_ - static_cast<float>(damage), 0.0f);
    if (isActive() && hp_ <= 0) onDestroyed(attacker);
    else if (!skipAbilityBreak) passAbilityBreaks(attacker);
    countBlow(attacker, damage, amount, skipAbilityBreak, blast);
    return hp_ == 0;
}

// Gives this unit a timed copy of each ability break running on the attacker. A copy that is
// already here is only restarted, so repeated blows do not stack it.
void CommandUnit::passAbilityBreaks(ICommandUnit* attacker) {
    CardEffectObjectList* breaks = attacker != nullptr ? attacker->getCardEffects() : nullptr;
    if (breaks == nullptr) return;
    const SpecialProcessNames& names = SpecialProcessNames::get();
    for (ICardEffectObject* source : runningEffectsNamed(*breaks, names.abilityBreak)) {
        // The copy is known by the attacker and the source effect's value: a
        // further blow from the same source restarts it rather than adding another.
        const ICardEffectObject::UnitReference reference{attacker->getUnitNumber(), source->getValue()};
        ICardEffectObject* copy = nullptr;
        if (cardEffects_ != nullptr)
            for (ICardEffectObject* effect : runningEffectsNamed(*cardEffects_, names.abilityBreakEffect))
                if (effect->getUnitReference() == reference) copy = effect;
        if (copy != nullptr) {
            copy->setElapsed(0);
            continue;
        }
        // Tested only now because restarting an existing copy needs no session, while a new one
        // must go into the session's effect list.
        if (session_ == nullptr) continue;
        auto* made = new CardEffectObjectVariable(this);
        made->setText(kCardName, names.abilityBreakEffect);
        made->setText(kSpecialProcessName, names.abilityBreakEffect);
        made->setInt(kEffectRangeType, 1);
        // The copy's running time comes from the source's special value, not from the source's own
        // effect time.
        made->setFloat(kEffectTime, source->getFloat(kSpecialValue));
        // Copies the whole span of keys by counting from kCcHit to kDefSuccess, so a key inserted
        // between the two in the enumeration is copied as well.
        for (int key = kCcHit; key <= kDefSuccess; ++key) made->setFloat(key, source->getFloat(key));
        // Set before the copy is attached, since the next blow finds it by this reference.
        made->setUnitReference(reference);
        session_->getLogicEffectList().push_back(made);
        made->resolveTargets();
        made->attachToTargets();
    }
}

void CommandUnit::countBlow(ICommandUnit* attacker, int32_t damage, float amount, bool skipAbilityBreak, bool blast) {
    // The unit's own tally and its effects' hit notice come before the attacker test, so a blow
    // without an attacker still counts here. damage is the full blow, not what was left: 12
    // against 5 hit points adds 12.
    damageTaken += damage;
    if (cardEffects_ != nullptr) cardEffects_->onHit();
    if (attacker == nullptr) return;
    if (session_ != nullptr) {
        payForBlow(session_, this, amount, 0.02f);
        // The attacker's payment is worked out from its own cards and its own maximum hit points,
        // not from those of the unit it struck.
        payForBlow(session_, attacker, amount, 0.008333334f);
    }
    const int32_t from = attacker->getUnitNumber();
    // damageFrom is indexed by unit number; a number outside 0 to 31 is left out of this tally but
    // still reaches the ones below.
    if (from >= 0 && from < 32) damageFrom[from] += damage;
    // Landed hits are credited only for direct blows on the other side; blasts and blows that skip
    // ability breaks leave the attacker's record alone.
    if (!skipAbilityBreak && !blast && attacker->getSide() != side) {
        attacker->hitsLanded += 1;
        attacker->damageDealt += damage;
    }
}

// Takes the unit out of the battle and returns whether it had a card effect list to clear.
bool CommandUnit::onDestroyed(ICommandUnit* killer) {
    hp_ = 0;
    setCommand(nullptr);
    if (session_ != nullptr) destroyedAt = session_->getElapsedTime();
    // Destroying oneself earns no kill; the side is not looked at here.
    if (killer != nullptr && killer != this) killer->kills += 1;
    deleteCommand();
    if (session_ != nullptr) {
        if (QZCommonLib::AutonomousObjectList* objects = session_->getObjectList())
            objects->add(new UnitExplosionEffectManager(position));
        // The logic thread posts: the console takes the line on the main thread.
        const std::string name = spec_.name != nullptr ? spec_.name : "";
        const std::string text = side == 0 ? platform::utf8ToCp932("Destroy 連邦軍: ") + name +
                                                 platform::utf8ToCp932("を撃破") + "\n"
                                           : platform::utf8ToCp932("Destroy ヴェスク軍: ") + name +
                                                 platform::utf8ToCp932(" を撃破") + "\n";
        session_->postInfo(text.c_str(), D3DCOLOR_ARGB(255, 0, 0, 0));
    }
    targetMemory_.reset();
    lifeState_ = 3;
    if (CardDeckEntry* entry = deckEntryOf(session_, this)) entry->countDestroyed();
    if (cardEffects_ == nullptr) return false;
    // The removal is only scheduled and cardEffects_ stays set, because countBlow still calls
    // onHit on it within the same blow.
    cardEffects_->scheduleRemoveAll();
    cardEffects_->dropIndicators();
    return true;
}

// Undoes onDestroyed: hit points, idle leg motion, life state 0 and a fresh command. The passive
// cards are used again because the destruction scheduled the removal of the unit's card effects.
void CommandUnit::revive(float value) {
    hp_ = value;
    channels[kLegsForward].setMotion(motion(UnitMotionSet::kIdle));
    lifeState_ = 0;
    CardDeckEntry* entry = deckEntryOf(session_, this);
    setCommand(new ActionCommand(this, session_ != nullptr ? session_->getPlatoonOf(this) : nullptr, entry));
    // The session needs no test of its own here: deckEntryOf returns an entry only when there is
    // one.
    if (entry != nullptr) session_->getDeckOf(this).usePassiveCards(entry);
}

// An empty name means there is no unit card, and both the load and the release take it as nothing
// to do.
std::string CommandUnit::cardPictureFile() {
    CardDeckEntry* entry = deckEntryOf(session_, this);
    const ICardPropertyParams* card = entry != nullptr ? entry->getUnitCard() : nullptr;
    if (card == nullptr) return {};
    return "Resource\\cardImage\\card_" + std::to_string(card->getId()) + ".bmp";
}

void CommandUnit::loadCardPicture() {
    if (cardPictureTried_) return;
    // Set before the attempt, so a unit without a card or with a failed load is not tried again on
    // later calls.
    cardPictureTried_ = true;
    cardPictureName_ = cardPictureFile();
    if (cardPictureName_.empty()) return;
    cardPicture_ = QZCommonLib::TextureManager::getInstance()->loadSizedCopy(
        cardPictureName_, QZCommonLib::AbstractDX9Wrapper::getDevice(), 40, 60, kCardPictureFilter);
}

void CommandUnit::releaseCardPicture() {
    // The load counted one user of the name, also when only the copy failed.
    if (!cardPictureName_.empty()) QZCommonLib::TextureManager::getInstance()->release(cardPictureName_);
    cardPicture_ = nullptr;
}
