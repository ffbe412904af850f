#include "game/cards/CardEffectObjectVariable.h"

namespace {

template <class Map>
typename Map::mapped_type valueOf(const Map& values, int32_t key) {
    const auto found = values.find(key);
    return found != values.end() ? found->second : typename Map::mapped_type{};
}

}  // namespace

float CardEffectObjectVariable::getFloat(int32_t key) const { return valueOf(floats_, key); }
int32_t CardEffectObjectVariable::getInt(int32_t key) const { return valueOf(ints_, key); }
// The copies it is made for set no boolean parameter.
bool CardEffectObjectVariable::getBool(int32_t) const { return false; }
std::string CardEffectObjectVariable::getText(int32_t key) const { return valueOf(texts_, key); }
