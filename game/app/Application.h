// The program's one framework object and the process-wide services that other
// code reaches through it. Built on the main thread during start-up, after the
// preferences.
#pragma once

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/base/QZAnyEventNotifire.h"
#include "game/battle/GameOverEvent.h"

namespace QZCommonLib {
class CompressTexSupportChecker;
class DepthBufferTexManager;
class TextConsole;
class TextureManager;
}  // namespace QZCommonLib

class PilotSpecDB;
class Preference;

class Application : public QZCommonLib::AbstractDX9Wrapper, public QZCommonLib::IQZAnyEventListener<GameOverEvent> {
public:
    // The window "Corvantis" with its resources, windowed unless the
    // preferences ask for full screen, the music at their volume.
    explicit Application(Preference& preference);
    ~Application() override;

    // The process-wide application, or null.
    static Application* getInstance() { return instance_; }
    static void setInstance(Application* application) { instance_ = application; }
    // The process-wide preferences, or null.
    static Preference* getPreference() { return preference_; }
    static void setPreference(Preference* preference) { preference_ = preference; }

    // The process-wide debug console (hidden and disabled), or null.
    static QZCommonLib::TextConsole* getDebugConsole() { return debugConsole_; }
    static void setDebugConsole(QZCommonLib::TextConsole* console) { debugConsole_ = console; }

    // Made on first call and the same object after; the exit sweep frees
    // them. Not locked: first called on the main thread during start-up.
    static QZCommonLib::TextureManager* getTextureManager();
    static QZCommonLib::DepthBufferTexManager* getDepthBufferTexManager();
    static QZCommonLib::CompressTexSupportChecker* getCompressTexSupportChecker();
    // The pilot table, read on the first call (start-up makes it before the
    // application); throws the table's errors.
    static PilotSpecDB* getPilotSpecDB();

    // Game over changes nothing here.
    void onEvent(const GameOverEvent&) override {}

protected:
    // Hands the request to the top scene of every layer, in index order.
    void onCtlColor(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static Application* instance_;
    static Preference* preference_;
    static QZCommonLib::TextConsole* debugConsole_;
};
