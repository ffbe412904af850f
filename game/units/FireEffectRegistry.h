// The fire-effect registry: a weapon's muzzle-effect name to the bullet
// factory that fires it. Filled once at start-up on the main thread, before
// the unit table binds its effect names to it; read-only after.
#pragma once

#include <map>
#include <string>

class IBulletFactory;

using FireEffectRegistry = std::map<std::string, IBulletFactory*>;

FireEffectRegistry& fireEffectRegistry();

// Enters the name (cp932) with the factory; a name entered before keeps its
// one entry.
void registerFireEffectName(const std::string& name, IBulletFactory* factory);
