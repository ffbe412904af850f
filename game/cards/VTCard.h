// A unit card: which unit kind a deck line fields.
#pragma once

#include "game/cards/AbstractCard.h"

class VTCard : public AbstractCard {
public:
    explicit VTCard(const CardRow& row);

    int getCardType() const override { return 4; }
    int getVTID() const override { return vtId_; }
    int getTechLevel() const override { return techLevel_; }
    const std::string& getSecondName() const override { return secondName_; }

private:
    int vtId_;
    int techLevel_;
    std::string secondName_;
};
