#include "game/cards/CardDeck.h"

#include <cstddef>

int32_t CardDeck::addEntry(const CardDeckEntry& entry) {
    entries_.push_back(entry);
    return size() - 1;
}

CardDeckEntry* CardDeck::getEntry(int32_t index) {
    if (index < 0 || index >= size()) return nullptr;
    return &entries_[static_cast<size_t>(index)];
}
