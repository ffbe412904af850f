/*
 * Keeps the factories by name and lists the cards they make by kind. A card comes from the factory
 * looked up by name and is then noted under its kind as a bare pointer, so the kind lists hold
 * good only while the caller keeps the cards alive.
 */
#include "game/cards/CardFactoryRegistry.h"

#include "game/cards/AbstractCard.h"
#include "game/cards/AbstractCardFactory.h"

CardFactoryRegistry& CardFactoryRegistry::instance() {
    static CardFactoryRegistry registry;
    return registry;
}

void CardFactoryRegistry::addFactory(AbstractCardFactory* factory) { factories_[factory->name()] = factory; }

void CardFactoryRegistry::removeFactory(AbstractCardFactory* factory) {
    const auto found = factories_.find(factory->name());
    // A later factory of the same name may have taken the entry over; comparing the pointers
    // leaves that one registered.
    if (found != factories_.end() && found->second == factory) factories_.erase(found);
}

const AbstractCardFactory* CardFactoryRegistry::findFactory(const std::string& name) const {
    const auto found = factories_.find(name);
    return found != factories_.end() ? found->second : nullptr;
}

std::unique_ptr<AbstractCard> CardFactoryRegistry::createCard(const std::string& factoryName, const CardRow& row,
                                                              const std::string& kindName) {
    const AbstractCardFactory* factory = findFactory(factoryName);
    if (factory == nullptr) return nullptr;
    std::unique_ptr<AbstractCard> card(factory->create(row));
    kinds_[kindName].push_back(card.get());
    return card;
}

const std::vector<AbstractCard*>* CardFactoryRegistry::cardsOfKind(const std::string& kindName) const {
    const auto found = kinds_.find(kindName);
    return found != kinds_.end() && !found->second.empty() ? &found->second : nullptr;
}
