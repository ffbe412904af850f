// The broad heat hawk: a wider, heavier edge whose sides bend back along the
// blade, its base lower and its tip pulled further down and back.
#pragma once

#include "game/units/CHeatHawk.h"

class CLargeHeatHawk : public CHeatHawk {
public:
    CLargeHeatHawk(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal);

protected:
    void buildShell(const CentreLine& centre, std::vector<BladeVertex>* shell) override;
};
