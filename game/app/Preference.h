// The program's settings: section "Tavrenok" of "Option.ini" in the base
// directory, with the defaults of every key and getters that repair or clamp
// what the file holds. Changes stay in memory for the run.
#pragma once

#include "commonlib/resources/PrivateOptionIniFile.h"

#include <atomic>
#include <string>

// Getters and setters may be called from any thread: each holds the store's
// lock for its whole read-repair-read.
class Preference : public QZCommonLib::PrivateOptionIniFile {
public:
    // Registers the defaults, then reads baseDirectory\Option.ini over them.
    explicit Preference(const std::string& baseDirectory);
    ~Preference() override;

    // Whether the device is of low capability: the start-up sets it from the
    // framework once the device exists (so a test may build the settings as
    // on such a device). Until then every device counts as capable.
    void setLowCapabilityDevice(bool low) { lowCapability_ = low; }

    bool isFullScreen();
    // 0 in battle mode 2; else 0, 1 or 2, anything else reads 2.
    int getLODMode();
    // 0 to 4; anything else reads 4.
    int getRefrectLevel();
    // A power of two from 128 to 2048; other values are repaired to the
    // largest power of two not above them, within those bounds (0 and
    // negative values to 2048).
    int getShadowMapSize();
    bool isShadowMapEnable();  // false in battle mode 2
    bool isDepthOfField();     // false in battle mode 2
    // Volumes 0 to 10; others are repaired to 10.
    int getBGMVolume();
    int getSEVolume();
    // 0 in battle mode 2; else 0 to 2, others repaired to 2 (to 1 for the
    // model quality). The texture quality also publishes the map textures'
    // quality: 0 in battle mode 2, else the value stored before the repair.
    int getTextureQuarity();
    int getParticleQuarity();
    int getVTModelQuarity();
    bool isVSync();
    // 4, 6, 7 or 8; others are repaired to 4.
    int getBeginCameraMode();
    // 0 on a device of low capability; else 0 to 2, others repaired to 1.
    int getBattleMode();
    int getAutoMapLimit();
    // The address of the product's web page, as the file holds it.
    std::string getWebPage();

    // These store only a value that differs from what the getter reads now.
    void setFullScreen(bool value);
    void setBGMVolume(int value);
    void setSEVolume(int value);
    void setBeginCameraMode(int value);
    void setParticleQuarity(int value);
    void setVTModelQuarity(int value);
    void setLODMode(int value);
    // False on a device of low capability.
    void setShadowMapEnable(bool value);
    // 0 on a device of low capability. A change publishes whether the mode is
    // 2 to the texture loaders (compression and its size threshold), the
    // texture manager and the model loader, so the next load follows it.
    void setBattleMode(int value);
    // In battle mode 2 the store stays and both published qualities (the
    // texture size level and the map textures' quality) become 0; else the
    // value is stored and both become it.
    void setTextureQuarity(int value);

protected:
    void setDefaults() override;

private:
    // value when it lies in 0..max (negatives count as too large), else the
    // store is rewritten with repair and that is read back.
    int clamped(const char* key, unsigned max, int repair);
    // Stores value unless it equals what the getter reads now.
    void storeIfChanged(const char* key, int value, int (Preference::*getter)());
    // Hands both texture qualities to the loaders.
    static void publishTextureQuality(int quality);

    std::atomic<bool> lowCapability_{false};
};

// The battle is shown on the 2D battle map (battle mode 0); false without
// preferences.
bool isBattleMap2D();
