/*
 * Keeps the options in the inherited key store and reads them through getters, several of which
 * write a corrected value back. Battle mode acts as a master switch: mode 2 forces some getters to
 * 0 or false without touching what is stored, and a low-capability device forces the mode itself
 * to 0. The setters that go through storeIfChanged compare with the getter, so they see the
 * effective value, not the raw one. Compound operations nest the store's lock, so it has to be
 * re-enterable.
 */
#include "game/app/Preference.h"

#include "commonlib/base/FileUtil.h"
#include "commonlib/field/MapTextureCatalog.h"
#include "commonlib/models/Object3D.h"
#include "commonlib/textures/Texture.h"
#include "commonlib/textures/TextureManager.h"
#include "game/app/Application.h"

#include <bit>
#include <cstdint>

Preference::Preference(const std::string& baseDirectory) {
    // Inside a constructor the virtual call binds to this class's setDefaults, so a class derived
    // from this one could not add its own defaults here.
    setDefaults();
    open(QZCommonLib::joinPath(baseDirectory, "Option.ini"), "Tavrenok", false);
}

Preference::~Preference() = default;

void Preference::setDefaults() {
    setBool("IsFullScreen", false);
    setInt("LODMode", 1);
    setInt("RefrectLevel", 4);
    setInt("ShadowMapSize", 2048);
    setBool("ShadowMapEnable", true);
    setBool("DepthOfField", true);
    // Nothing in the benchmark logs in; the reserved domain makes no traffic.
    setString("LoginMasterServer", "master.corvantis.invalid");
    setInt("BGMVolume", 10);
    setInt("SEVolume", 10);
    setInt("TextureQuarity", 2);
    setInt("ParticleQuarity", 2);
    setInt("VTModelQuarity", 1);
    setBool("VSync", true);
    // 0 is not a mode getBeginCameraMode accepts, so unless the file gives another value the first
    // read turns it into 4.
    setInt("BeginCameraMode", 0);
    setInt("BattleMode", 1);
    setInt("AreaSelect", 0);
    setBool("IsEnemyAI", true);
    setInt("AutoMapLimit", 20);
    setBool("IsEliteMatchArea", false);
    // The main window's web button: the page about the benchmark laid out
    // beside the program, or an http, https or file address.
    setString("WebPage", "web\\benchmark.html");
}

std::string Preference::getWebPage() { return getString("WebPage"); }

int Preference::clamped(const char* key, unsigned max, int repair) {
    QZCommonLib::CriticalSection::Guard guard(lock());
    // The cast folds both range checks into one: -1 becomes 4294967295 and exceeds max. For
    // BattleMode, with max 2 and repair 1, a stored 3 is rewritten to 1 while 2 passes.
    if (static_cast<unsigned>(getInt(key)) > max) setInt(key, repair);
    return getInt(key);
}

// The getter may repair the store before the comparison, and it reports forced values: in battle
// mode 2 getParticleQuarity gives 0, so passing 0 leaves a stored 2 alone while passing 1 stores
// 1. The range of value is not checked here; a volume of 15 is stored and becomes 10 at the next
// read.
void Preference::storeIfChanged(const char* key, int value, int (Preference::*getter)()) {
    QZCommonLib::CriticalSection::Guard guard(lock());
    if (value != (this->*getter)()) setInt(key, value);
}

// ---------------------------------------------------------------- getters

bool Preference::isFullScreen() {
    return getBool("IsFullScreen");
}

int Preference::getLODMode() {
    QZCommonLib::CriticalSection::Guard guard(lock());
    if (getBattleMode() == 2) return 0;
    const int mode = getInt("LODMode");
    // Unlike the getters built on clamped, this one leaves an out-of-range value in the store and
    // corrects only the result.
    return mode >= 0 && mode <= 2 ? mode : 2;
}

int Preference::getRefrectLevel() {
    const int level = getInt("RefrectLevel");
    return level >= 0 && level <= 4 ? level : 4;
}

int Preference::getShadowMapSize() {
    QZCommonLib::CriticalSection::Guard guard(lock());
    const auto size = static_cast<uint32_t>(getInt("ShadowMapSize"));
    // The highest power of two not above size; 0 wraps to 2^31.
    const uint32_t power = 1u << ((std::bit_width(size) - 1) & 31);
    // For 1500 the width is 11 bits, so power is 1024 and replaces it; 100 gives 64 and becomes
    // 128; 3000 gives 2048, which differs from size and is stored. A negative setting has its top
    // bit set as unsigned and lands in the upper branch.
    if (power < 128)
        setInt("ShadowMapSize", 128);
    else if (power > 2048)
        setInt("ShadowMapSize", 2048);
    else if (power != size)
        setInt("ShadowMapSize", static_cast<int>(power));
    return getInt("ShadowMapSize");
}

bool Preference::isShadowMapEnable() {
    QZCommonLib::CriticalSection::Guard guard(lock());
    // The stored switch is left alone, so it counts again once the mode leaves 2.
    return getBattleMode() != 2 && getBool("ShadowMapEnable");
}

bool Preference::isDepthOfField() {
    QZCommonLib::CriticalSection::Guard guard(lock());
    return getBattleMode() != 2 && getBool("DepthOfField");
}

int Preference::getBGMVolume() {
    return clamped("BGMVolume", 10, 10);
}

int Preference::getSEVolume() {
    return clamped("SEVolume", 10, 10);
}

int Preference::getTextureQuarity() {
    QZCommonLib::CriticalSection::Guard guard(lock());
    if (getBattleMode() == 2) {
        // This getter changes state outside the settings, so even a call whose result is ignored
        // has an effect.
        QZCommonLib::setMapTextureQuality(0);
        return 0;
    }
    QZCommonLib::setMapTextureQuality(getInt("TextureQuarity"));
    return clamped("TextureQuarity", 2, 2);
}

int Preference::getParticleQuarity() {
    QZCommonLib::CriticalSection::Guard guard(lock());
    return getBattleMode() == 2 ? 0 : clamped("ParticleQuarity", 2, 2);
}

int Preference::getVTModelQuarity() {
    QZCommonLib::CriticalSection::Guard guard(lock());
    return getBattleMode() == 2 ? 0 : clamped("VTModelQuarity", 2, 1);
}

bool Preference::isVSync() {
    return getBool("VSync");
}

int Preference::getBeginCameraMode() {
    QZCommonLib::CriticalSection::Guard guard(lock());
    const int mode = getInt("BeginCameraMode");
    if (mode != 4 && mode != 6 && mode != 7 && mode != 8) setInt("BeginCameraMode", 4);
    return getInt("BeginCameraMode");
}

int Preference::getBattleMode() {
    // With 0 forced here, the overrides for mode 2 do not apply on such a device, and the stored
    // mode is neither read nor repaired.
    if (lowCapability_) return 0;
    return clamped("BattleMode", 2, 1);
}

int Preference::getAutoMapLimit() {
    return getInt("AutoMapLimit");
}

// ---------------------------------------------------------------- setters

void Preference::setFullScreen(bool value) {
    QZCommonLib::CriticalSection::Guard guard(lock());
    if (value != isFullScreen()) setBool("IsFullScreen", value);
}

void Preference::setBGMVolume(int value) {
    storeIfChanged("BGMVolume", value, &Preference::getBGMVolume);
}

void Preference::setSEVolume(int value) {
    storeIfChanged("SEVolume", value, &Preference::getSEVolume);
}

void Preference::setBeginCameraMode(int value) {
    storeIfChanged("BeginCameraMode", value, &Preference::getBeginCameraMode);
}

void Preference::setParticleQuarity(int value) {
    storeIfChanged("ParticleQuarity", value, &Preference::getParticleQuarity);
}

void Preference::setVTModelQuarity(int value) {
    storeIfChanged("VTModelQuarity", value, &Preference::getVTModelQuarity);
}

void Preference::setLODMode(int value) {
    // Written without a comparison, so a value set during battle mode 2 is kept and shows once the
    // mode changes.
    setInt("LODMode", value);
}

void Preference::setShadowMapEnable(bool value) {
    setBool("ShadowMapEnable", lowCapability_ ? false : value);
}

void Preference::setBattleMode(int value) {
    QZCommonLib::CriticalSection::Guard guard(lock());
    // The comparison precedes the low-capability override: on such a device 0 returns at once,
    // while 2 passes, is turned into 0, stored and published as uncompressed.
    if (value == getBattleMode()) return;
    if (lowCapability_) value = 0;
    setInt("BattleMode", value);
    const bool compressed = value == 2;
    QZCommonLib::setTextureCompression(compressed);
    Application::getTextureManager()->setCompression(compressed);
    QZCommonLib::setTextureVariant(compressed);
}

void Preference::setTextureQuarity(int value) {
    QZCommonLib::CriticalSection::Guard guard(lock());
    if (getBattleMode() == 2) {
        publishTextureQuality(0);
        return;
    }
    setInt("TextureQuarity", value);
    publishTextureQuality(value);
}

void Preference::publishTextureQuality(int quality) {
    QZCommonLib::setMapTextureQuality(quality);
    QZCommonLib::setTextureSizeLevel(quality);
}

bool isBattleMap2D() {
    // The pointer is null before the start-up reads the preferences and after the teardown deletes
    // them. A low-capability device reports mode 0 and so gets the 2D map whatever the file says.
    Preference* preference = Application::getPreference();
    return preference != nullptr && preference->getBattleMode() == 0;
}
