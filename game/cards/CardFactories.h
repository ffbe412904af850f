// The six card factories, each registered under the name the table's rows
// give in their factory column.
#pragma once

#include "game/cards/AbstractCardFactory.h"
#include "game/cards/ConditionCard.h"
#include "game/cards/FireingCard.h"
#include "game/cards/ItemCard.h"
#include "game/cards/PilotCard.h"
#include "game/cards/TargetCard.h"
#include "game/cards/VTCard.h"

class ConditionFactory : public CardKindFactory<ConditionCard> {
public:
    ConditionFactory() : CardKindFactory("ConditionFactory") {}
};

class FireFactory : public CardKindFactory<FireingCard> {
public:
    FireFactory() : CardKindFactory("FireFactory") {}
};

// The trailing 1 is part of the name the table gives.
class ItemFactory : public CardKindFactory<ItemCard> {
public:
    ItemFactory() : CardKindFactory("ItemFactory1") {}
};

class VTFactory : public CardKindFactory<VTCard> {
public:
    VTFactory() : CardKindFactory("VTFactory") {}
};

class PilotFactory : public CardKindFactory<PilotCard> {
public:
    PilotFactory() : CardKindFactory("PilotFactory") {}
};

class TargetFactory : public CardKindFactory<TargetCard> {
public:
    TargetFactory() : CardKindFactory("TargetFactory") {}
};
