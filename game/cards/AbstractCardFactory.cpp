/*
 * Enters and removes each factory by its own address, with name_ already set when the registry
 * first sees it.
 */
#include "game/cards/AbstractCardFactory.h"

#include "game/cards/CardFactoryRegistry.h"

AbstractCardFactory::AbstractCardFactory(std::string name) : name_(std::move(name)) {
    CardFactoryRegistry::instance().addFactory(this);
}

AbstractCardFactory::~AbstractCardFactory() { CardFactoryRegistry::instance().removeFactory(this); }
