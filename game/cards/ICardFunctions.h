// The condition test of a card: whether its condition holds for a unit.
#pragma once

class ICommandUnit;

class ICardFunctions {
public:
    virtual bool check(ICommandUnit* unit) const = 0;

protected:
    ~ICardFunctions() = default;
};
