#include "game/cards/VTCard.h"

VTCard::VTCard(const CardRow& row) : AbstractCard(row) {
    block_.formationCost = row.intOf("編制コスト");
    vtId_ = row.intOf("VT　ID");
    techLevel_ = row.intOf("技術レベル");
    secondName_ = row.textOf("第２名称");
}
