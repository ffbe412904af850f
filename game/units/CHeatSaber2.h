// The heat sabre: a slim round edge, a hexagonal ring at each point, drawn
// without culling, its tip closed to a point beyond the goal.
#pragma once

#include "game/units/CHeatHawk.h"

class CHeatSaber2 : public CHeatHawk {
public:
    static constexpr float kLayerSpread = 0.05f;

    CHeatSaber2(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal);

protected:
    void buildShell(const CentreLine& centre, std::vector<BladeVertex>* shell) override;
};
