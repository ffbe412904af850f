// The steps of using a card from a deck: begin when it is chosen, invoke when
// its charge time has run out, finish after; applyEffect on the logic thread
// when its apply request is taken.
#pragma once

class CardDeck;
struct CardUseRecord;
class ICommandUnit;
class IGameInformation;

class ICardExecuter {
public:
    virtual ~ICardExecuter() = default;

    virtual void begin(CardDeck& deck, CardUseRecord& record) = 0;
    virtual void invoke(CardDeck& deck, CardUseRecord& record) = 0;
    virtual void finish(CardDeck& deck, CardUseRecord& record) = 0;
    // slotValue: 0 for the pilot card and item slot 1, 1 for item slot 2.
    virtual void applyEffect(ICommandUnit* unit, ICommandUnit* target, IGameInformation* information,
                             int slotValue) = 0;
};
