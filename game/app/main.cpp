// Entry of corvantis-bench: the background worker, the guarded start-up, run
// loop and teardown, then the exit sweep of the singletons.
#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/FileUtil.h"
#include "commonlib/base/HeavyTaskQueue.h"
#include "game/app/FatalGuard.h"
#include "game/app/StartUp.h"
#include "game/units/MapPathFindProvider.h"
#include "game/units/UnitTable.h"

#include <string>

namespace {

// The working directory without trailing separators; the full name of "."
// when it cannot be read.
std::string baseDirectory() {
    std::string directory = QZCommonLib::currentDirectory();
    if (directory.empty()) directory = QZCommonLib::fullPath(".");
    return QZCommonLib::withoutTrailingSeparators(directory);
}

}  // namespace

int main() {
    const std::string base = baseDirectory();
    QZCommonLib::HeavyTaskQueue& worker = QZCommonLib::HeavyTaskQueue::processWide();
    worker.start(&MapPathFindProvider::processWide());

    int exitCode = 0;
    runGuarded([&] {
        StartUp startUp(base);
        // Without a window the run loop ends at once; that is a failed run.
        if (!startUp.start()) exitCode = 1;
        startUp.run();
        startUp.tearDown();
    });
    clearVantorSpecs();

    // The worker goes before the singletons it may use.
    worker.stop();
    QZCommonLib::autoTerminationSweep();
    return exitCode;
}
