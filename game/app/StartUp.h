// The program's start-up and teardown: every process-wide service built in a
// fixed order on the main thread before the run loop, and taken down in a fixed
// order after it. Each step has a name; a step whose action is null belongs to
// a subsystem that is not built yet and does nothing but keep its place.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Application;
class Preference;
namespace QZCommonLib {
class TextConsole;
}
namespace QZNetLib {
class PortForward;
}

class StartUp {
public:
    struct Step {
        const char* name;
        void (StartUp::*action)();  // null: not built yet
    };

    // The base directory holds "Option.ini"; the packs are mounted from the
    // working directory.
    explicit StartUp(std::string baseDirectory);
    // Runs the teardown when start ran and the teardown did not.
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // The start-up steps in order, up to the run loop. False when the
    // framework made no window: the remaining steps are skipped.
    bool start();
    // The application's run loop; its exit code (1 without a window).
    int run();
    // The teardown steps in order; every pointer of the start-up is null after.
    void tearDown();

    static const std::vector<Step>& startSteps();
    static const std::vector<Step>& tearDownSteps();

    // Called with each step's name as it is reached, also for one not built
    // yet (tests follow the order with it).
    void setTrace(void (*trace)(const char* step)) { trace_ = trace; }

private:
    void runSteps(const std::vector<Step>& steps);

    // Start-up.
    void mountResourcePacks();
    void readPreferences();
    void handOnShadowMapSize();
    void handOnReflectionLevel();
    void loadPilotTable();
    void createApplication();
    void setPresentationInterval();
    void createWindowAndDevice();
    void addScreenLayers();
    void createSharedObjects();
    void createDepthTexture();
    void useReflectingWater();
    void handOnDetailAndTextureQuality();
    void checkCompressedTextures();
    void publishTextureCompression();
    void publishTextureVariant();
    void excludeMenuDataFromCompression();
    void registerFireEffectNames();
    void loadUnitTable();
    void loadBulletFactorySounds();
    void setSoundEffectVolume();
    void createDebugConsole();
    void pushMakerLogoWindow();
    void buildPortMapping();

    // Teardown.
    void deleteAllScenes();
    void releaseSharedObjects();
    void removeDebugConsole();
    void deleteDebugConsole();
    void deletePreferences();
    void deleteApplication();
    void releaseBenchmarkData();
    void releaseCardTable();
    void destroyPortMapping();

    std::string baseDirectory_;
    std::unique_ptr<Preference> preference_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<QZCommonLib::TextConsole> debugConsole_;
    std::unique_ptr<QZNetLib::PortForward> portForward_;
    bool windowMade_ = false;
    bool started_ = false;
    void (*trace_)(const char*) = nullptr;
};
