/*
 * Binds the shared effect store to each effect under construction.
 */
#include "game/3DEffect/EffectToolBox.h"

#include "game/3DEffect/PowderMagazine.h"

EffectToolBox::EffectToolBox() : magazine(PowderMagazine::getInstance()) {}
