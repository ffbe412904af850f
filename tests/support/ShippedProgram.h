// The program as it stands at its main window on the shipped data set: every
// generator's files in a scratch folder that is the working directory, the
// route searches' worker and the start-up run up to the run loop (window,
// device, preferences, shared bullet factories, unit table, bullet sounds)
// on the calling thread as the main thread, as main runs them, and the card
// table read. Message boxes are recorded.
// A case may lay packed files over the shipped ones before it loads the
// data set. One per process (the start-up's services are process-wide); its
// users link the game and resgen libraries.
#pragma once

#include "tests/support/GlDriverPin.h"
#include "tests/support/TempDir.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/HeavyTaskQueue.h"

#include "commonlib/resources/PackFileSystem.h"
#include "game/app/StartUp.h"
#include "game/cards/CardTable.h"
#include "game/units/MapPathFindProvider.h"
#include "game/units/UnitTable.h"
#include "tools/resgen/Generators.h"

#include <messagebox.h>

#include <string>
#include <utility>
#include <vector>

class ShippedProgram {
public:
    ShippedProgram() {
        pinGlDriver();
        platform::setMainThread();
        platform::installMessageBoxRecorder();
        const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
        resgen::ResourceOutput output;
        for (const resgen::Generator& generator : resgen::generators()) generator.run(context, output);
        output.write(dir.path());
        QZCommonLib::HeavyTaskQueue::processWide().start(&MapPathFindProvider::processWide());
        started_ = startUp.start();
        if (started_) loadCardDB();
    }
    ~ShippedProgram() {
        startUp.tearDown();
        clearVantorSpecs();
        // The worker goes before the singletons it may use.
        QZCommonLib::HeavyTaskQueue::processWide().stop();
        QZCommonLib::autoTerminationSweep();
        platform::uninstallMessageBoxRecorder();
        QZCommonLib::PackFileSystem::instance().unmountAll();
    }
    ShippedProgram(const ShippedProgram&) = delete;
    ShippedProgram& operator=(const ShippedProgram&) = delete;

    // False when the start-up made no window (nothing else was set up).
    bool started() const { return started_; }

    // The files (name as the program asks for it, bytes) are found before
    // the shipped ones from now on, in place of those of an earlier call.
    // Between battles only: no stream may be reading from a pack.
    void layOver(const std::vector<std::pair<std::string, std::string>>& files) {
        const std::string folder = "overlay" + std::to_string(++overlays_);
        resgen::ResourceOutput output;
        for (const auto& [name, bytes] : files) output.packed(0, name, bytes);
        output.write(dir.path() / folder);
        QZCommonLib::PackFileSystem& packs = QZCommonLib::PackFileSystem::instance();
        packs.unmountAll();
        packs.mount(folder + "/Resource");
        packs.mount("Resource");
    }

    TempDir dir;
    StartUp startUp{dir.path().string()};

private:
    bool started_ = false;
    int overlays_ = 0;
};
