/*
 * Drives the program's set-up and shutdown from two tables of named member-function steps, run in
 * order by one loop. Later steps rely on what earlier ones left in the members and in
 * Application's static pointers: settings first, then the application, then the window and device,
 * then whatever needs them. Start-up can end early, through a missing window or an exception, so
 * the teardown steps have to cope with objects that were not created. Static pointers are cleared
 * before the objects they point to are deleted.
 */
#include "game/app/StartUp.h"

#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/3Denv/Draw3DEnvironment.h"
#include "commonlib/3Denv/WaterPlane2.h"
#include "commonlib/base/FileUtil.h"
#include "commonlib/textures/CompressTexSupportChecker.h"
#include "commonlib/models/LODObject3D.h"
#include "commonlib/models/Object3D.h"
#include "commonlib/resources/PackArchive.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/render/RenderValues.h"
#include "commonlib/sound/SoundEffect.h"
#include "commonlib/gui/TextConsole.h"
#include "commonlib/textures/Texture.h"
#include "commonlib/textures/TextureManager.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/app/SharedCursorsAndFactories.h"
#include "game/battle/BenchmarkSettings.h"
#include "game/cards/CardTable.h"
#include "game/screens/MakerLogoWindow.h"
#include "game/screens/WindowFlow.h"
#include "game/units/BulletFactories.h"
#include "game/units/UnitTable.h"
#include "netlib/PortForward.h"

#include <cstdio>
#include <optional>
#include <set>

namespace {

// The packs of the set are numbered from 0 up. One missing below the highest
// there would leave the program on part of its resources, so it ends the
// start-up as a pack that cannot be read does. A folder without packs reads
// loose files only.
void requireEveryPack(const std::string& prefix) {
    // The sorted set gives the highest number through rbegin. With packs 0, 1 and 3 the loop tests
    // 0 to 2, finds 2 absent and opens Resource0002.pak, which throws. A pack missing above the
    // highest one present cannot be noticed this way.
    std::set<int> numbers;
    for (const std::string& path : QZCommonLib::listDirectory(".", prefix + "????.pak"))
        if (const std::optional<int> number = QZCommonLib::packNumberOfName(path)) numbers.insert(*number);
    // The empty test has to come first, because rbegin of an empty set must not be dereferenced.
    for (int number = 0; !numbers.empty() && number < *numbers.rbegin(); ++number) {
        if (numbers.count(number) != 0) continue;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d", number);
        // Throws that the file cannot be read, with its path.
        const QZCommonLib::PackArchive missing(QZCommonLib::joinPath(".", prefix + digits + ".pak"));
    }
}

}  // namespace

StartUp::StartUp(std::string baseDirectory) : baseDirectory_(std::move(baseDirectory)) {}

StartUp::~StartUp() {
    if (started_) tearDown();
}

// The order carries dependencies. The preferences must exist before the application that is built
// from them, and the steps that depend on the battle mode, such as texture quality and
// compression, must follow the device step, which sets the low-capability flag that forces the
// mode to 0.
const std::vector<StartUp::Step>& StartUp::startSteps() {
    static const std::vector<Step> steps = {
        {"mount the Resource packs", &StartUp::mountResourcePacks},
        {"read the preferences", &StartUp::readPreferences},
        {"hand the shadow-map size to the shadow-map renderer", &StartUp::handOnShadowMapSize},
        {"hand the reflection level to the scene renderer", &StartUp::handOnReflectionLevel},
        {"load the pilot table and hand it to the card modules", &StartUp::loadPilotTable},
        {"create the application", &StartUp::createApplication},
        {"set the presentation interval", &StartUp::setPresentationInterval},
        {"create the window, the device and layer 0", &StartUp::createWindowAndDevice},
        {"add layers 1 and 2", &StartUp::addScreenLayers},
        {"create the cursors, the shared bullet factories and the card-effect lock", &StartUp::createSharedObjects},
        {"create the depth texture", &StartUp::createDepthTexture},
        {"give the scene renderer the reflecting water surface", &StartUp::useReflectingWater},
        {"hand on the detail mode and the texture quality", &StartUp::handOnDetailAndTextureQuality},
        {"check compressed-texture support", &StartUp::checkCompressedTextures},
        {"publish texture compression", &StartUp::publishTextureCompression},
        {"publish the models' texture variant", &StartUp::publishTextureVariant},
        {"exclude the menu data from compression", &StartUp::excludeMenuDataFromCompression},
        {"register the fire-effect names with the bullet factories", &StartUp::registerFireEffectNames},
        {"load the unit table", &StartUp::loadUnitTable},
        {"load the bullet factories' sounds", &StartUp::loadBulletFactorySounds},
        {"set the sound-effect volume", &StartUp::setSoundEffectVolume},
        {"create the debug console", &StartUp::createDebugConsole},
        {"push the maker-logo window", &StartUp::pushMakerLogoWindow},
        {"build the port-mapping object", &StartUp::buildPortMapping},
    };
    return steps;
}

// This is not the start order reversed. Scenes go first, while the application, the preferences
// and the shared objects still exist. The console is detached from the framework before it is
// deleted, and the application outlives both steps.
const std::vector<StartUp::Step>& StartUp::tearDownSteps() {
    static const std::vector<Step> steps = {
        {"delete every scene of layers 0, 1 and 2", &StartUp::deleteAllScenes},
        {"release the cursors, the shared bullet factories and the card-effect lock", &StartUp::releaseSharedObjects},
        {"remove the debug console from the framework", &StartUp::removeDebugConsole},
        {"delete the preferences", &StartUp::deletePreferences},
        {"delete the debug console", &StartUp::deleteDebugConsole},
        {"delete the application", &StartUp::deleteApplication},
        {"release the benchmark data set", &StartUp::releaseBenchmarkData},
        {"release the card table", &StartUp::releaseCardTable},
        {"destroy the port-mapping object", &StartUp::destroyPortMapping},
    };
    return steps;
}

bool StartUp::start() {
    // Set before the first step, so that if a step throws, the destructor still tears down what
    // the earlier ones built.
    started_ = true;
    runSteps(startSteps());
    return windowMade_;
}

// The null test covers a call before start has created the application or after tearDown has
// deleted it.
int StartUp::run() { return application_ != nullptr ? static_cast<int>(application_->run()) : 1; }

void StartUp::tearDown() {
    // Cleared first so the destructor does not run the steps a second time.
    started_ = false;
    runSteps(tearDownSteps());
}

// Serves both tables. The early return can only happen during start-up, since
// createWindowAndDevice is not a teardown step.
void StartUp::runSteps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        // Traced before the action runs, so after an exception the last name given is the step
        // that was under way.
        if (trace_ != nullptr) trace_(step.name);
        if (step.action != nullptr) (this->*step.action)();
        // Without a window nothing past the device can be set up.
        if (step.action == &StartUp::createWindowAndDevice && !windowMade_) return;
    }
}

// ---------------------------------------------------------------- start-up

void StartUp::mountResourcePacks() {
    requireEveryPack("Resource");
    QZCommonLib::PackFileSystem::instance().mount("Resource");
}

void StartUp::readPreferences() {
    preference_ = std::make_unique<Preference>(baseDirectory_);
    // The static pointer only lends access; preference_ keeps ownership until deletePreferences.
    Application::setPreference(preference_.get());
}

// This runs before the device exists, which does no harm: getShadowMapSize does not look at the
// battle mode, so the low-capability flag cannot change its result.
void StartUp::handOnShadowMapSize() { QZCommonLib::shadowMapSize = preference_->getShadowMapSize(); }

void StartUp::handOnReflectionLevel() { QZCommonLib::reflectionLevel = preference_->getRefrectLevel(); }

// The card modules reach the table through Application::getPilotSpecDB.
void StartUp::loadPilotTable() { Application::getPilotSpecDB(); }

void StartUp::createApplication() {
    application_ = std::make_unique<Application>(*preference_);
    Application::setInstance(application_.get());
}

void StartUp::setPresentationInterval() { application_->setVSync(preference_->isVSync()); }

void StartUp::createWindowAndDevice() {
    // A result of 0 counts as success. When windowMade_ stays false, runSteps stops after this
    // step and start returns false.
    windowMade_ = application_->create(nullptr) == 0;
    // From here the settings read as the device allows.
    if (windowMade_) preference_->setLowCapabilityDevice(application_->isLowCapability());
}

void StartUp::addScreenLayers() {
    // Layer 0 came with the window, so these two calls complete the three layers that
    // deleteAllScenes walks.
    application_->addScreenLayer();
    application_->addScreenLayer();
}

void StartUp::createSharedObjects() { createSharedCursorsAndFactories(); }

void StartUp::createDepthTexture() {
    // On a low-capability device this step makes no depth texture, so code that reads it has to
    // allow for its absence.
    if (!application_->isLowCapability()) Application::getDepthBufferTexManager()->create();
}

// The renderer draws the flat translucent quad unless it is told how to make
// the reflecting surface, which needs the device.
void StartUp::useReflectingWater() {
    QZCommonLib::Draw3DEnvironment::setWaterSurfaceMaker(QZCommonLib::WaterPlane2::make);
}

void StartUp::handOnDetailAndTextureQuality() {
    QZCommonLib::setLODMode(preference_->getLODMode());
    // The getter also sets the map textures' quality, so this line publishes both texture
    // qualities; passing the stored value directly would leave the map textures' one unset.
    QZCommonLib::setTextureSizeLevel(preference_->getTextureQuarity());
}

void StartUp::checkCompressedTextures() {
    Application::getCompressTexSupportChecker()->check(QZCommonLib::AbstractDX9Wrapper::getDevice());
}

void StartUp::publishTextureCompression() {
    // Preference::setBattleMode publishes the same state but returns early when the mode is
    // unchanged, so the starting mode has to be published here. The models' variant in the next
    // step must follow the same test.
    const bool compressed = preference_->getBattleMode() == 2;
    QZCommonLib::setTextureCompression(compressed);
    Application::getTextureManager()->setCompression(compressed);
}

void StartUp::publishTextureVariant() { QZCommonLib::setTextureVariant(preference_->getBattleMode() == 2); }

void StartUp::excludeMenuDataFromCompression() {
    Application::getTextureManager()->excludeFromCompression("Resource\\MenuData");
}

// The leading :: selects the free function; without it the member would call itself without end.
void StartUp::registerFireEffectNames() { ::registerFireEffectNames(); }

void StartUp::loadUnitTable() { loadVantorSpecs(kVantorSpecFile); }

void StartUp::loadBulletFactorySounds() { initBulletFactories(); }

void StartUp::setSoundEffectVolume() {
    // The getter keeps the setting within 0 to 10, so the volume handed on lies between 0 and 100;
    // a setting of 7 gives 70.
    application_->getSoundEffect()->setVolume(preference_->getSEVolume() * 10);
}

void StartUp::createDebugConsole() {
    debugConsole_ = std::make_unique<QZCommonLib::TextConsole>(0, 200, 480, 144, 100, 13, 0);
    debugConsole_->backgroundColor = 0x28141414;
    debugConsole_->focusable = false;
    debugConsole_->visible = false;
    debugConsole_->inputEnabled = false;
    // The framework gets a plain pointer while debugConsole_ keeps ownership, so the console must
    // be removed from the application before it is deleted.
    application_->addComponent(debugConsole_.get());
    Application::setDebugConsole(debugConsole_.get());
}

void StartUp::pushMakerLogoWindow() { openWindow(Window::makerLogo, new MakerLogoWindow()); }

void StartUp::buildPortMapping() { portForward_ = std::make_unique<QZNetLib::PortForward>("Corvantis"); }

// ---------------------------------------------------------------- teardown

void StartUp::deleteAllScenes() {
    // The application is missing when start-up ended before its step, for instance on a pack that
    // cannot be read.
    if (application_ == nullptr) return;
    for (int index = 0; index < 3; ++index) application_->layerDeleteAll(index);
}

void StartUp::releaseSharedObjects() { releaseSharedCursorsAndFactories(); }

void StartUp::removeDebugConsole() {
    // Either object may be missing: when no window could be made, the application exists but the
    // console does not.
    if (application_ != nullptr && debugConsole_ != nullptr) application_->removeComponent(debugConsole_.get());
}

void StartUp::deleteDebugConsole() {
    Application::setDebugConsole(nullptr);
    debugConsole_.reset();
}

void StartUp::deletePreferences() {
    // From here isBattleMap2D answers false instead of reaching a deleted object.
    Application::setPreference(nullptr);
    preference_.reset();
}

void StartUp::deleteApplication() {
    // Cleared before the destructor runs, so code reached from it cannot find the half-destroyed
    // application through the static pointer.
    Application::setInstance(nullptr);
    application_.reset();
}

// Its decks hold cards of the card table.
void StartUp::releaseBenchmarkData() { releaseBenchmarkSettings(); }

void StartUp::releaseCardTable() { releaseCardDB(); }

// Resetting an empty pointer does nothing, so this also holds when start-up stopped before the
// object was built.
void StartUp::destroyPortMapping() { portForward_.reset(); }
