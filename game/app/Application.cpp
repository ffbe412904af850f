/*
 * Configures the framework base from the preferences, forwards the service getters to their own
 * singletons and passes control-colour requests on to the scenes. The three static pointers start
 * null and are only stored by their setters, so their objects' lifetime is the business of whoever
 * sets them.
 */
#include "game/app/Application.h"

#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/sound/BackgroundMusic.h"
#include "commonlib/textures/CompressTexSupportChecker.h"
#include "commonlib/textures/TextureManager.h"
#include "game/app/Preference.h"
#include "game/cards/PilotTable.h"

namespace {
constexpr int kIconId = 107;
constexpr int kAcceleratorId = 109;
constexpr int kNoMenu = 0;
constexpr int kToggleFullScreenCommand = 32771;
constexpr int kExitCommand = 105;
}  // namespace

Application* Application::instance_ = nullptr;
Preference* Application::preference_ = nullptr;
QZCommonLib::TextConsole* Application::debugConsole_ = nullptr;

Application::Application(Preference& preference)
    : AbstractDX9Wrapper("Corvantis", kIconId, kAcceleratorId, kNoMenu, kToggleFullScreenCommand, kExitCommand) {
    setWindowed(!preference.isFullScreen());
    // The preference is scaled by ten for the player: 7 becomes 70.
    getBGMPlayer()->setVolume(preference.getBGMVolume() * 10);
}

Application::~Application() = default;

QZCommonLib::TextureManager* Application::getTextureManager() { return QZCommonLib::TextureManager::getInstance(); }

QZCommonLib::DepthBufferTexManager* Application::getDepthBufferTexManager() {
    return QZCommonLib::DepthBufferTexManager::getInstance();
}

QZCommonLib::CompressTexSupportChecker* Application::getCompressTexSupportChecker() {
    return QZCommonLib::CompressTexSupportChecker::getInstance();
}

PilotSpecDB* Application::getPilotSpecDB() { return PilotSpecDB::getInstance(); }

void Application::onCtlColor(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Layers without a top scene are skipped. The scenes share one result, so a later layer that
    // writes it replaces an earlier answer.
    for (int index = 0; index < layerCount(); ++index)
        if (QZCommonLib::AbstractScene* top = layerTopScene(index)) top->onCtlColor(window, wParam, lParam, result);
}
