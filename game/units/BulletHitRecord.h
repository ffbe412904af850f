// One hit as the damage rule works it out: who struck whom with what, every
// term of the rule and the damage done. Handed to the struck unit's battle log.
#pragma once

#include <cstdint>
#include <string>

struct BulletHitRecord {
    float timeLeft = 0;  // the battle's remaining seconds
    int32_t targetNumber = 0;
    std::string targetName;
    int32_t shooterNumber = 0;
    std::string shooterName;
    std::string weaponName;
    std::string kindText;  // "NONE", "MG", "MIS", "BZ" or "BEAM"
    float power = 0;
    float armour = 0;
    float defenceTerm = 0;
    float beamFactor = 0;
    float baseFactor = 0;  // always 10
    float distanceFactor = 0;
    float powerTerm = 0;
    float powerFloor = 0;
    float pilotFactor = 0;
    float blastFactor = 0;
    float blastDistance = 0;
    float attackBonusEffects = 0;
    float damageBonusEffects = 0;
    float attackBonusTargetCard = 0;
    float damageBonusTargetCard = 0;
    float attackBonusActionCard = 0;
    float damageBonusActionCard = 0;
    float bonusFactor = 0;
    float damage = 0;
    std::string resultText;  // cp932: the shield block, the one-hit kill or a counter
};
