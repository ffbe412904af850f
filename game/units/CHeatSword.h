// The heat sword: a long edge whose last points narrow and whose tip curls
// up and back, its innermost shell invisible (alpha 0).
#pragma once

#include "game/units/CHeatHawk.h"

class CHeatSword : public CHeatHawk {
public:
    CHeatSword(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal);

protected:
    void buildShell(const CentreLine& centre, std::vector<BladeVertex>* shell) override;
};
