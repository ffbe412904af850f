#include "game/cards/CardEffectObjectVariable.h"

namespace {

template <class Map>
typename Map::mapped_type valueOf(const Map& values, int key) {
    const auto found = values.find(key);
    return found != values.end() ? found->second : typename Map::mapped_type{};
}

}  // namespace

float CardEffectObjectVariable::getFloat(int key) const { return valueOf(floats_, key); }
int CardEffectObjectVariable::getInt(int key) const { return valueOf(ints_, key); }
bool CardEffectObjectVariable::getBool(int key) const { return valueOf(bools_, key); }
std::string CardEffectObjectVariable::getText(int key) const { return valueOf(texts_, key); }
