// The mix-in of every effect and bullet that draws effect art: it hands its
// owner the effect resource store. The store is only looked up here, never
// loaded (the battle session loads and releases it).
#pragma once

class PowderMagazine;

class EffectToolBox {
public:
    // Looks up the store, creating it empty on first use.
    EffectToolBox();
    virtual ~EffectToolBox() = default;

protected:
    // Not owned; the store lives until the exit sweep.
    PowderMagazine* magazine;
};
