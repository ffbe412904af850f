// The card factories by name and the loaded cards by kind name, in load
// order. Created on first use, which is the first factory's construction
// during static initialisation, so it outlives every factory.
#pragma once

#include "game/cards/CardRow.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AbstractCard;
class AbstractCardFactory;

class CardFactoryRegistry {
public:
    static CardFactoryRegistry& instance();

    void addFactory(AbstractCardFactory* factory);
    void removeFactory(AbstractCardFactory* factory);
    const AbstractCardFactory* findFactory(const std::string& name) const;

    // Null when no factory has that name; else the factory's new card,
    // appended to the kind's list (the caller owns it).
    std::unique_ptr<AbstractCard> createCard(const std::string& factoryName, const CardRow& row,
                                             const std::string& kindName);
    // The cards of a kind in load order; null for a kind without any.
    const std::vector<AbstractCard*>* cardsOfKind(const std::string& kindName) const;
    // Forgets every kind list (the cards are the table's).
    void clearKinds() { kinds_.clear(); }

private:
    CardFactoryRegistry() = default;

    std::map<std::string, AbstractCardFactory*> factories_;
    std::map<std::string, std::vector<AbstractCard*>> kinds_;
};
