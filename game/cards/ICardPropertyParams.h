// A card's parameters as units, bullets, decks and card effects read them:
// one getter per parameter, plus get-by-key for each value type. The base
// answers from the parameter block; card kinds that keep a value of their own
// override its typed getter, but get-by-key always reads the block.
#pragma once

#include "game/cards/CardPropertyBlock.h"

#include <string>

class IScoutScore;

// Getters are virtual so that a card kind can replace single answers, while the rest come from
// block_. The class can't be instantiated itself, since getName() is pure and the constructor
// protected.
class ICardPropertyParams {
public:
    virtual int getId() const { return block_.id; }
    // The one getter without an answer here, so a concrete kind has to supply the name.
    virtual const std::string& getName() const = 0;
    // 0 here; 1 action, 2 target, 3 pilot, 4 unit, 5 condition, 6 item.
    virtual int getCardType() const { return 0; }
    // The text getters that return a reference point into block_: the reference must not outlive
    // the object, and it shows later changes to the block.
    virtual const std::string& getKindName() const { return block_.kindName; }
    virtual const std::string& getRarity() const { return block_.rarity; }

    // The block's value of a key of that type; a key of another type (or
    // none) answers 0.0, 0, true and an empty text.
    virtual float getFloat(int key) const;
    // Covers only the int fields that have a case in its switch. Others, such as the MP cost or
    // the use count, answer 0 here and must be read through their typed getters.
    virtual int getInt(int key) const;
    virtual bool getBool(int key) const;
    virtual std::string getText(int key) const;

    // These five are fixed answers, not block values. A kind that has ranges or a move AI must
    // override them, or its callers see 0.
    virtual float getRange() const { return 0; }
    virtual float getRangeMin() const { return 0; }
    virtual float getRangeMax() const { return 0; }
    virtual int getMoveAIType() const { return 0; }
    virtual int getReservedInt() const { return 0; }
    // The card's target selector; null for kinds without one.
    virtual const IScoutScore* getScoutScore() const { return nullptr; }
    virtual int getItemType() const { return block_.itemType; }

    // In the per-weapon arrays index 0 is melee (Cc), 1 shooting (Shot) and 2 artillery (Bomb).
    // floatField() relies on the same order when it turns a key into an index, so both must change
    // together.
    virtual float getCcHitAdj() const { return block_.combat.hit[0]; }
    virtual float getShotHitAdj() const { return block_.combat.hit[1]; }
    virtual float getBombHitAdj() const { return block_.combat.hit[2]; }
    virtual float getCcAtkAdj() const { return block_.combat.atk[0]; }
    virtual float getShotAtkAdj() const { return block_.combat.atk[1]; }
    virtual float getBombAtkAdj() const { return block_.combat.atk[2]; }
    virtual float getCcDodgeAdj() const { return block_.combat.dodge[0]; }
    virtual float getShotDodgeAdj() const { return block_.combat.dodge[1]; }
    virtual float getBombDodgeAdj() const { return block_.combat.dodge[2]; }
    virtual float getCcDmgAdj() const { return block_.combat.dmg[0]; }
    virtual float getShotDmgAdj() const { return block_.combat.dmg[1]; }
    virtual float getBombDmgAdj() const { return block_.combat.dmg[2]; }
    virtual float getCcSpdAdj() const { return block_.spd[0]; }
    virtual float getShotSpdAdj() const { return block_.spd[1]; }
    virtual float getBombSpdAdj() const { return block_.spd[2]; }
    // The range changes are stored by kind of limit first and weapon class second: the three melee
    // getters read index 0 of three different arrays.
    virtual float getCcMinRangeChange() const { return block_.minRangeChange[0]; }
    virtual float getCcMaxRangeChange() const { return block_.maxRangeChange[0]; }
    virtual float getCcOptRangeChange() const { return block_.optRangeChange[0]; }
    virtual float getShotMinRangeChange() const { return block_.minRangeChange[1]; }
    virtual float getShotMaxRangeChange() const { return block_.maxRangeChange[1]; }
    virtual float getShotOptRangeChange() const { return block_.optRangeChange[1]; }
    virtual float getBombMinRangeChange() const { return block_.minRangeChange[2]; }
    virtual float getBombMaxRangeChange() const { return block_.maxRangeChange[2]; }
    virtual float getBombOptRangeChange() const { return block_.optRangeChange[2]; }
    // No float key leads to this field, so this getter is the way to read it; getFloat() does
    // reach the four forward and backward speeds below.
    virtual float getMoveSpeedAdj() const { return block_.moveSpeedAdj; }
    virtual float getForwardSpeedAdj() const { return block_.forwardSpeedAdj; }
    virtual float getBackwardSpeedAdj() const { return block_.backwardSpeedAdj; }
    virtual float getWaterForwardSpeedAdj() const { return block_.waterForwardSpeedAdj; }
    virtual float getWaterBackwardSpeedAdj() const { return block_.waterBackwardSpeedAdj; }
    virtual float getDefSuccessAdj() const { return block_.defSuccessAdj; }
    virtual float getReactionAdj() const { return block_.reactionAdj; }

    // Fixed defaults again: a kind with a condition type, VTID or tech level has to override its
    // getter.
    virtual int getConditionType() const { return 0; }
    virtual float getReservedFloat() const { return 0; }
    virtual int getVTID() const { return 0; }
    virtual int getTechLevel() const { return 0; }
    // Refers to one empty string shared by the objects that don't override it.
    virtual const std::string& getSecondName() const;
    // 0 means no pilot. The pilot table skips records with id 0, so looking up this value gives
    // its default record.
    virtual int getPilotId() const { return 0; }
    virtual const std::string& getActivationLine() const { return block_.activationLine; }
    virtual const std::string& getAbilityText() const { return block_.abilityText; }
    virtual int getFormationCost() const { return block_.formationCost; }
    // The base just hands out the block's number; a pilot card's constructor fills it from its own
    // column.
    virtual int getExclusiveNumber() const { return block_.exclusiveNumber; }

    virtual int getMpCost() const { return block_.mpCost; }
    virtual int getUseCount() const { return block_.useCount; }
    // Has no float key, unlike the effect time: getFloat() finds no field for the charge time and
    // would give 0.0.
    virtual float getChargeTime() const { return block_.chargeTime; }
    virtual float getEffectTime() const { return block_.effectTime; }
    virtual int getReuseTime() const { return block_.reuseTime; }
    // The same field as getInt(kEffectRangeType), the key by which card effects choose their
    // targets. The display range type below is a separate field without a key, so changing one
    // leaves the other as it was.
    virtual int getRangeType() const { return block_.rangeType; }
    virtual int getDisplayRangeType() const { return block_.displayRangeType; }
    virtual float getEffectRadius() const { return block_.effectRadius; }
    virtual float getHpRate() const { return block_.hpRate; }
    // The MP rate and the MP ratio are two fields with a key each, kMpRate and kMpRatio; one can't
    // stand in for the other.
    virtual float getMpRate() const { return block_.mpRate; }
    virtual float getMpRatio() const { return block_.mpRatio; }
    virtual bool getMpGainBan() const { return block_.mpGainBan; }
    virtual int getJammingType() const { return block_.jammingType; }
    virtual bool getCommJamming() const { return block_.commJamming; }
    virtual bool getGuidanceJamming() const { return block_.guidanceJamming; }
    virtual int getBanType() const { return block_.banType; }
    virtual const std::string& getTargetChangeName() const { return block_.targetChangeName; }
    // Item and pilot cards pass this to targetSelectorFor() to get their selector. By key it is
    // kTargetChangeId.
    virtual int getTargetType() const { return block_.targetType; }
    virtual int getActionCardChange() const { return block_.actionCardChange; }
    virtual int getConditionCardChange() const { return block_.conditionCardChange; }
    // Effects compare this name with the known special processes. An egoism name makes target
    // resolution ignore the stored range type.
    virtual const std::string& getSpecialProcess() const { return block_.specialProcess; }
    virtual float getSpecialValue() const { return block_.specialValue; }
    // The getters from here to getUseHpAbove() have no key: getInt() would answer 0 for these
    // values.
    virtual int getChainCard1() const { return block_.chainCard1; }
    virtual int getChainCard2() const { return block_.chainCard2; }
    virtual int getUseWeaponType() const { return block_.useWeaponType; }
    virtual int getUseOwnCountMin() const { return block_.useOwnCountMin; }
    virtual int getUseOwnCountMax() const { return block_.useOwnCountMax; }
    virtual int getUseEnemyCountMin() const { return block_.useEnemyCountMin; }
    virtual int getUseEnemyCountMax() const { return block_.useEnemyCountMax; }
    virtual int getUseHpBelow() const { return block_.useHpBelow; }
    virtual int getUseHpAbove() const { return block_.useHpAbove; }
    virtual float getItemBoost() const { return block_.itemBoost; }
    virtual float getInvincibleTime() const { return block_.invincibleTime; }

protected:
    // Construction is left to derived classes, which then fill block_ in their own constructors.
    ICardPropertyParams() = default;
    // Not deleted through this face: cards and effects have owners of their own.
    ~ICardPropertyParams() = default;
    // Protected copying lets derived classes copy themselves but stops outside code from slicing a
    // card through this base. As the copy operations are declared, there is no implicit move:
    // moving a derived object still copies the block with its strings.
    ICardPropertyParams(const ICardPropertyParams&) = default;
    ICardPropertyParams& operator=(const ICardPropertyParams&) = default;

    // Item and pilot cards write to this directly while they are built. The getters read it on
    // each call and cache nothing, so a later change shows at once.
    CardPropertyBlock block_;
};
