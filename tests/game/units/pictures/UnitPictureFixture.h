// The sample field through the scene viewer with shadows, for pictures of
// sample units: the preferences kept in the scratch folder, the viewer
// drawing the fixture's object list and shadow casters (no test box), the
// unit models' cache and the sample unit table. A test's units go in
// releaseUnits, after the list and the casters have let go of them and
// before the cache and the framework go.
#pragma once

#include "tests/support/SampleUnitSpecs.h"
#include "tests/support/SceneFixture.h"

#include <commonlib/3Denv/Draw3DEnvironment.h>
#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <game/app/Application.h>
#include <game/app/Preference.h>

#include <memory>

class UnitPictureFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (HasFatalFailure()) return;
        preference = std::make_unique<Preference>(dir.path().string());
        Application::setPreference(preference.get());
        viewer = std::make_unique<sceneviewer::SceneViewer>(QZCommonLib::Draw3DEnvironment::Options{true, true, false});
        viewer->setBoxShown(false);
        viewer->environment().setDrawTargets(&objects, &casters);
    }
    void TearDown() override {
        objects.clear();
        casters.clear();
        releaseUnits();
        cache.clear();
        Application::setPreference(nullptr);
        SceneFixture::TearDown();
    }
    virtual void releaseUnits() = 0;

    std::unique_ptr<Preference> preference;
    QZCommonLib::OndemandSceneCache cache;
    const SampleUnitSpecs specs;
    QZCommonLib::AutonomousObjectList objects{16};
    QZCommonLib::Draw3DEnvironment::ShadowCasterSet casters;
};
