/*
 * Keeps the data a battle is set up from: decks, groups and drop points per side, the scripted
 * events and the map values. The add calls fill the lists in order, and that order counts, since
 * the session matches groups with decks and decks with drop points by position. readMapSettings
 * fills the map values from a file through small helpers that pair each key with its default. The
 * side is used directly as an array index and must be 0 or 1. clear() empties the lists but leaves
 * the map values alone.
 */
#include "game/battle/GameSettings.h"

#include "commonlib/resources/TextParamReader.h"
#include "game/cards/CardDeck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

uint8_t channel(float value) {
    if (value >= 1.0f) return 255;
    // Written as a negation because every comparison with NaN is false; this way NaN gives 0 and
    // never reaches the cast.
    if (!(value > 0.0f)) return 0;
    // Adding 0.5 before the cast cuts off the fraction rounds to nearest: 0.5 becomes 127.5 + 0.5
    // = 128.
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

// A float key, or its default when the file lacks it.
float floatOr(const QZCommonLib::TextParamReader& file, const char* key, float fallback) {
    // fallback is a local copy that the reader overwrites when it has the key, so one variable
    // serves for both outcomes.
    file.getFloat(key, fallback);
    return fallback;
}

D3DXVECTOR3 float3Or(const QZCommonLib::TextParamReader& file, const char* key, const D3DXVECTOR3& fallback) {
    float values[3] = {fallback.x, fallback.y, fallback.z};
    file.getFloat3(key, values);
    return D3DXVECTOR3(values[0], values[1], values[2]);
}

uint32_t colourOr(const QZCommonLib::TextParamReader& file, const char* key, uint32_t fallback) {
    float rgb[3];
    // rgb has no initial value, so it is used only when the reader reports that it filled it.
    return file.getFloat3(key, rgb) ? packColour(rgb) : fallback;
}

// "KIND,N": the texts before and after the first ',', whole. A line without
// ',' gives nothing.
bool splitPair(const std::string& line, std::string& first, std::string& second) {
    // Splits at the first comma alone: "RAIN,5" gives "RAIN" and "5", while "a,b,c" gives "a" and
    // "b,c".
    const size_t comma = line.find(',');
    if (comma == std::string::npos) return false;
    first = line.substr(0, comma);
    second = line.substr(comma + 1);
    return true;
}

// The leading integer of a text as atoi reads it, held within int32.
float integerOf(const std::string& text) {
    // Text without leading digits gives 0, and "12.7" gives 12.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<float>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Positions count from 1 so that 0 can mean no match. The result depends on the list's order:
// "SNOW" is 2 among the ground effects but 3 among the weather kinds.
int32_t indexOf(const std::string& word, std::initializer_list<const char*> words) {
    int32_t index = 1;
    for (const char* w : words) {
        if (word == w) return index;
        ++index;
    }
    return 0;
}

}  // namespace

uint32_t packColour(const float rgb[3]) {
    // Red goes to the highest of the three bytes: {1, 0.5, 0} gives 0xFF8000.
    return static_cast<uint32_t>(channel(rgb[0])) << 16 | static_cast<uint32_t>(channel(rgb[1])) << 8 | channel(rgb[2]);
}

GameSettings::GameSettings() = default;
GameSettings::~GameSettings() = default;

void GameSettings::clear() {
    for (int side = 0; side < 2; ++side) {
        decks_[side].clear();
        dropPoints_[side].clear();
        groups_[side].clear();
    }
    events_.clear();
}

CardDeck& GameSettings::getDeck(int32_t side, size_t index) {
    if (index >= decks_[side].size()) throw std::out_of_range("invalid vector<T> subscript");
    return decks_[side][index];
}

const std::vector<CardDeck>& GameSettings::getDecks(int32_t side) const { return decks_[side]; }
const std::vector<int32_t>& GameSettings::getGroups(int32_t side) const { return groups_[side]; }
const std::vector<DropPoint>& GameSettings::getDropPoints(int32_t side) const { return dropPoints_[side]; }
std::vector<EventSceneData>& GameSettings::getEvents() { return events_; }
const std::string& GameSettings::getMapName() const { return mapName_; }
const std::string& GameSettings::getSkyObjectName() const { return skyObjectName_; }
int32_t GameSettings::getGroundHitEffect() const { return groundHitEffect_; }
D3DXVECTOR3 GameSettings::getEventHomePosition() const { return eventHomePosition_; }
float GameSettings::getTimeLimit() const { return timeLimit_; }

void GameSettings::addGroup(int32_t side, int32_t group) { groups_[side].push_back(group); }
void GameSettings::addDeck(int32_t side, const CardDeck& deck) { decks_[side].push_back(deck); }
void GameSettings::addDropPoint(int32_t side, const DropPoint& point) { dropPoints_[side].push_back(point); }
void GameSettings::setMapName(const std::string& name) { mapName_ = name; }

void GameSettings::readMapSettings(const std::string& path) {
    // These four are set before reading because the lines further down overwrite them just where
    // the file has the key.
    skyObjectName_ = "sora.gdt";
    eventHomePosition_ = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    groundHitEffect_ = 0;
    timeLimit_ = 500.0f;
    if (path.empty()) return;
    const QZCommonLib::TextParamReader file(path);

    fogStartHeight = floatOr(file, "fogstart_height", 0.0f);
    fogEndHeight = floatOr(file, "fogend_height", 100.0f);
    fogColour = colourOr(file, "fogcolor", 0);
    lightPower = floatOr(file, "light_pow", 1.0f);
    shadowPower = floatOr(file, "shadow_pow", 0.0f);
    lightPosition = float3Or(file, "light_pos", D3DXVECTOR3(300.0f, 200.0f, 0.0f));
    lightDiffuseColour = colourOr(file, "light_diff_col", 0xFCFCFC);
    lightSpecularColour = colourOr(file, "light_spec_col", 0xFFFFFF);
    globalAmbientColour = colourOr(file, "global_amb_col", 0x4D4D4D);
    waterSpecularColour = colourOr(file, "water_spec_col", 0xFFF7ED);
    waterSpecularPower = floatOr(file, "water_spec_pow", 12.0f);

    file.getLineString("sky_object", skyObjectName_);
    std::string line, first, second;
    if (file.getLineString("ground_hit_effect", line)) groundHitEffect_ = indexOf(line, {"SOIL", "SNOW", "SAND"});
    // Reset first, so that reading a file without weather does not keep the weather of an earlier
    // one.
    weatherKind = 0;
    weatherStrength = 0.0f;
    if (file.getLineString("weather", line) && splitPair(line, first, second)) {
        // An unknown word gives kind 0, yet the strength after the comma is still stored.
        weatherKind = indexOf(first, {"RAIN", "SAND", "SNOW"});
        weatherStrength = integerOf(second);
    }
    // The two numbers are x and z: "120,-40" gives (120, 0, -40). Without a comma the default
    // stays.
    if (file.getLineString("event_home_position", line) && splitPair(line, first, second))
        eventHomePosition_ = D3DXVECTOR3(integerOf(first), 0.0f,
                                         integerOf(second));
    // The limit is read as a whole number and then stored as float.
    int limit = 0;
    if (file.getInt("limit_time", limit)) timeLimit_ = static_cast<float>(limit);
}
