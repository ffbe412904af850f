// A battle's data set as the session reads it at set-up: the battlefield's
// file, per side (0 and 1) the decks, groups and drop points, the script's
// events and the map values.
#pragma once

#include "game/battle/EventSceneData.h"
#include "game/cards/CardDeck.h"
#include "game/units/DropPoint.h"

#include <d3dx9math.h>

#include <cstdint>
#include <string>
#include <vector>

class IGameSettings {
public:
    virtual ~IGameSettings() = default;

    // Empties the decks, events, drop points and groups; the map values stay.
    virtual void clear() = 0;
    // A side's deck; std::out_of_range when the side has no deck of that index.
    virtual CardDeck& getDeck(int32_t side, size_t index) = 0;
    virtual const std::vector<CardDeck>& getDecks(int32_t side) const = 0;
    // The distinct groups of the side's drop points, ascending.
    virtual const std::vector<int32_t>& getGroups(int32_t side) const = 0;
    // In file order.
    virtual const std::vector<DropPoint>& getDropPoints(int32_t side) const = 0;
    virtual std::vector<EventSceneData>& getEvents() = 0;
    virtual const std::string& getMapName() const = 0;
    virtual const std::string& getSkyObjectName() const = 0;
    // 0 none, 1 soil, 2 snow, 3 sand.
    virtual int32_t getGroundHitEffect() const = 0;
    // The origin of every script position.
    virtual D3DXVECTOR3 getEventHomePosition() const = 0;
    // Seconds.
    virtual float getTimeLimit() const = 0;
};
