// One blade of a beam naginata: a curved beam edge of diamond section with
// its emitter glow (CBeamJet). A pair makes the weapon: the blade with end
// flag 1 on the hilt's points, the one with end flag 0 on the same points
// mirrored through the hilt's origin (the grip), so the two stand at the two
// ends of the staff and curve to opposite sides.
#pragma once

#include "game/units/CBeamJet.h"
#include "game/units/CHeatHawk.h"

class CBeamNaginata : public CHeatHawk {
public:
    CBeamNaginata(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal, int32_t endFlag);

    // The blade's own strips, then its emitter glow.
    void draw() override;
    void update() override;

    int32_t endFlag() const { return endFlag_; }
    const CBeamJet& jet() const { return jet_; }

protected:
    void buildShell(const CentreLine& centre, std::vector<BladeVertex>* shell) override;

private:
    int32_t endFlag_;
    CBeamJet jet_;
};
