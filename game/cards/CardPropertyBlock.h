// The values every card stores, zero, false or empty until its kind fills
// what it reads from its row. Weapon-class triples are indexed by card group:
// 0 melee, 1 shooting, 2 artillery.
#pragma once

#include <string>

// The hit, dodge, attack and damage-taken adjustments of the three weapon
// classes: what action, target, pilot and item cards all read.
struct CombatAdjustments {
    float hit[3] = {};
    float dodge[3] = {};
    float atk[3] = {};
    float dmg[3] = {};
};

struct CardPropertyBlock {
    int id = 0;
    std::string name;
    std::string reading;
    std::string kindName;
    std::string rarity;

    CombatAdjustments combat;
    float spd[3] = {};  // attack speed
    float minRangeChange[3] = {};
    float maxRangeChange[3] = {};
    float optRangeChange[3] = {};
    float moveSpeedAdj = 0;
    float forwardSpeedAdj = 0;
    float backwardSpeedAdj = 0;
    float waterForwardSpeedAdj = 0;
    float waterBackwardSpeedAdj = 0;
    float defSuccessAdj = 0;
    float reactionAdj = 0;

    int itemType = 0;
    int formationCost = 0;
    int exclusiveNumber = 0;

    int mpCost = 0;
    int useCount = 0;        // 0 always on, -1 unlimited
    float chargeTime = 0;    // seconds
    float effectTime = 0;    // seconds; 0 instant, -1 permanent
    int reuseTime = 0;       // whole seconds

    int rangeType = 0;
    int displayRangeType = 0;
    float effectRadius = 0;  // metres
    float hpRate = 0;        // per second
    float mpRate = 0;        // per second
    float mpRatio = 0;       // percent
    bool mpGainBan = false;

    int jammingType = 0;     // 1 radar, 2 visual, 3 both
    bool commJamming = false;
    bool guidanceJamming = false;
    int banType = 0;         // 0 none, 1 pilot abilities, 2 items, 3 both

    std::string targetChangeName;
    int targetType = 0;
    int actionCardChange = 0;
    int conditionCardChange = 0;

    std::string specialProcess;
    float specialValue = 0;

    int chainCard1 = 0;
    int chainCard2 = 0;

    int useWeaponType = 0;
    int useOwnCountMin = 0;
    int useOwnCountMax = 0;
    int useEnemyCountMin = 0;
    int useEnemyCountMax = 0;
    int useJudgedSubject = 0;  // stored only: no getter, no key
    int useHpBelow = 0;
    int useHpAbove = 0;

    float itemBoost = 0;
    float invincibleTime = 0;  // seconds

    std::string activationLine;
    std::string abilityText;

    // The float field of a card property key, or null for a key of another
    // type: the one mapping from float keys to fields, for reading and writing.
    float* floatField(int key);
    const float* floatField(int key) const { return const_cast<CardPropertyBlock*>(this)->floatField(key); }
};
