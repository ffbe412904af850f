// The offscreen framework with a scratch working directory for effect files.
#pragma once

#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"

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

    TempDir dir;
};

}  // namespace effecttest
