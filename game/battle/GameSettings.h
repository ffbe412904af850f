// The one data set of the benchmark (IGameSettings): filled from its files
// by loadBenchmarkSettings, read by the session's set-up.
#pragma once

#include "game/battle/IGameSettings.h"

#include <array>

class GameSettings : public IGameSettings {
public:
    GameSettings();
    ~GameSettings() override;

    void clear() override;
    CardDeck& getDeck(int32_t side, size_t index) override;
    const std::vector<CardDeck>& getDecks(int32_t side) const override;
    const std::vector<int32_t>& getGroups(int32_t side) const override;
    const std::vector<DropPoint>& getDropPoints(int32_t side) const override;
    std::vector<EventSceneData>& getEvents() override;
    const std::string& getMapName() const override;
    const std::string& getSkyObjectName() const override;
    int32_t getGroundHitEffect() const override;
    D3DXVECTOR3 getEventHomePosition() const override;
    float getTimeLimit() const override;

    void addGroup(int32_t side, int32_t group);
    // Keeps a copy of the deck.
    void addDeck(int32_t side, const CardDeck& deck);
    void addDropPoint(int32_t side, const DropPoint& point);
    void setMapName(const std::string& name);

    // The map-settings file: key=value lines read through iweakstream. The
    // sky, ground effect, home position and time limit are set to their
    // defaults first; with an empty name nothing more happens. Then every
    // fog and light value is taken from the file or put back to its default,
    // and the weather, sky, ground effect, home position and time limit are
    // taken where the file has them.
    void readMapSettings(const std::string& path);

    // The map values; the session reads the light position and the weather
    // directly. Colours are 0x00RRGGBB.
    float fogStartHeight = 0.0f;
    float fogEndHeight = 100.0f;
    uint32_t fogColour = 0;
    float lightPower = 1.0f;
    float shadowPower = 0.0f;
    D3DXVECTOR3 lightPosition{300.0f, 200.0f, 0.0f};
    uint32_t lightDiffuseColour = 0xFCFCFC;
    uint32_t lightSpecularColour = 0xFFFFFF;
    uint32_t globalAmbientColour = 0x4D4D4D;
    uint32_t waterSpecularColour = 0xFFF7ED;
    float waterSpecularPower = 12.0f;
    int32_t weatherKind = 0;  // 0 none, 1 rain, 2 sand, 3 snow
    float weatherStrength = 0.0f;

private:
    std::array<std::vector<CardDeck>, 2> decks_;
    std::vector<EventSceneData> events_;
    std::array<std::vector<DropPoint>, 2> dropPoints_;
    std::array<std::vector<int32_t>, 2> groups_;
    std::string mapName_;
    std::string skyObjectName_ = "sora.gdt";
    int32_t groundHitEffect_ = 0;
    D3DXVECTOR3 eventHomePosition_{0.0f, 0.0f, 0.0f};
    float timeLimit_ = 500.0f;
};

// Three channels 0..1 as 0x00RRGGBB: 1 or more gives 255, 0 or less (and a
// value that is no number) 0, else value x 255 rounded half up.
uint32_t packColour(const float rgb[3]);
