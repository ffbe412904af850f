/*
 * One function-local map, built on its first use, serves lookups and registrations alike.
 */
#include "game/units/FireEffectRegistry.h"

FireEffectRegistry& fireEffectRegistry() {
    static FireEffectRegistry registry;
    return registry;
}

void registerFireEffectName(const std::string& name, IBulletFactory* factory) {
    fireEffectRegistry().emplace(name, factory);
}
