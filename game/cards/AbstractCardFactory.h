// The maker of one card kind, entered in the factory registry under its name
// for as long as it lives; the table's rows name the factory of their card.
#pragma once

#include "game/cards/CardRow.h"

#include <string>

class AbstractCard;

class AbstractCardFactory {
public:
    // Enters the factory under name, replacing one of the same name.
    explicit AbstractCardFactory(std::string name);
    // Leaves the registry (unless another factory took its name since).
    virtual ~AbstractCardFactory();
    AbstractCardFactory(const AbstractCardFactory&) = delete;
    AbstractCardFactory& operator=(const AbstractCardFactory&) = delete;

    // A new card of the factory's kind, owned by the caller. Throws the column
    // error when the row's header lacks a column the kind reads.
    virtual AbstractCard* create(const CardRow& row) const = 0;

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// The factory of one card class.
template <class Card>
class CardKindFactory : public AbstractCardFactory {
public:
    using AbstractCardFactory::AbstractCardFactory;
    AbstractCard* create(const CardRow& row) const override { return new Card(row); }
};
