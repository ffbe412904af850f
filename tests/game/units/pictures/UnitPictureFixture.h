// The sample field through the scene viewer with shadows, for pictures of
// sample units: the preferences kept in the scratch folder, the viewer
// drawing the fixture's object list and shadow casters (no test box), the
// unit models' cache and the sample unit table. A test's units go in
// releaseUnits, after the list and the casters have let go of them and
// before the cache and the framework go.
#pragma once

#include "tests/support/ColourNear.h"
#include "tests/support/SampleUnitRecords.h"
#include "tests/support/SceneFixture.h"

#include <commonlib/3Denv/Draw3DEnvironment.h>
#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <game/app/Application.h>
#include <game/app/Preference.h>

#include <algorithm>
#include <memory>
#include <vector>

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

    // The pixels within half of where the point projects that differ from
    // the empty field's.
    int changedAround(const std::vector<D3DCOLOR>& pixels, const std::vector<D3DCOLOR>& empty,
                      const D3DXVECTOR3& point, int half) const {
        int x = 0, y = 0;
        if (!viewer->project(point, &x, &y)) return 0;
        int changed = 0;
        for (int py = std::max(y - half, 0); py < std::min(y + half, sceneviewer::SceneViewer::kHeight); ++py)
            for (int px = std::max(x - half, 0); px < std::min(x + half, sceneviewer::SceneViewer::kWidth); ++px) {
                const size_t i = static_cast<size_t>(py) * sceneviewer::SceneViewer::kWidth + px;
                changed += colourDifference(pixels[i], empty[i]) > 24;
            }
        return changed;
    }

    std::unique_ptr<Preference> preference;
    QZCommonLib::OndemandSceneCache cache;
    const SampleUnitRecords specs;
    QZCommonLib::AutonomousObjectList objects{16};
    QZCommonLib::Draw3DEnvironment::ShadowCasterSet casters;
};
