// The offscreen framework with a scratch working directory for effect files.
#pragma once

#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"

#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/render/RenderValues.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace effecttest {

class FrameworkFixture : public OffscreenFramework {
protected:
    // Copies an effect of sample-data/Resource/effect/fx into the scratch folder.
    void installSampleEffect(const std::string& name) {
        std::ifstream in(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/effect/fx/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        dir.write("Resource/effect/fx/" + name,
                  std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

    // The camera at the origin looking at target (fov 60, near 1, far 101: a
    // depth range of 100), made the current render camera and the framework's
    // view and projection. The test clears currentRenderCamera at its end.
    void useCamera(QZCommonLib::AbstractCamera& camera, const D3DXVECTOR3& target) {
        camera.setPerspective(60.f, 4.f / 3.f, 1.f, 101.f);
        camera.setLookAt(target, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
        camera.updateView();
        QZCommonLib::currentRenderCamera = &camera;
        framework->setViewProjection(camera.getViewMatrix(), camera.getProjectionMatrix());
    }

    TempDir dir;
};

}  // namespace effecttest
