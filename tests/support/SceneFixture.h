// The framework with the scene viewer's files (sceneviewer::writeSceneFiles)
// laid out in a temporary folder that is the working directory, the packs
// mounted and the view-depth texture made, for the tests that draw through
// the scene viewer (their target links scene_viewer_lib). The viewer a test
// makes goes before the framework.
#pragma once

#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"
#include "SceneViewer.h"

#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/resources/PackFileSystem.h"

#include <memory>

class SceneFixture : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        if (HasFatalFailure()) return;
        sceneviewer::writeSceneFiles(dir.path());
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        QZCommonLib::DepthBufferTexManager::getInstance()->create();
    }
    void TearDown() override {
        viewer.reset();
        QZCommonLib::autoTerminationSweep();
        QZCommonLib::PackFileSystem::instance().unmountAll();
        OffscreenFramework::TearDown();
    }

    TempDir dir;
    std::unique_ptr<sceneviewer::SceneViewer> viewer;
};
