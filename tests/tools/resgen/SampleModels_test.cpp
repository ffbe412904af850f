// The sample models as the program meets them: written into the packs by
// resgen and loaded through the pack file system and the model cache.
#include "tests/support/TempDir.h"

#include <commonlib/models/LODObject3D.h>
#include <commonlib/models/Object3D.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <commonlib/resources/PackFileSystem.h>
#include <tools/resgen/Generators.h>
#include <tools/resgen/SampleModels.h>

#include <gtest/gtest.h>

using namespace QZCommonLib;

TEST(SampleModels, LoadFromThePacksThroughTheCache) {
    TempDir dir;
    PackFileSystem::instance().unmountAll();
    resgen::ResourceOutput output;
    resgen::generateModels({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    {
        OndemandSceneCache cache;
        for (const char* name : {resgen::kSkyModelName, resgen::kHouseModelName, resgen::kFigureModelName}) {
            auto* model = dynamic_cast<Object3D*>(cache.get(name));
            ASSERT_NE(model, nullptr) << name;
            EXPECT_GT(model->nodeCount(), 0) << name;
            EXPECT_NE(model->material(0)->textureRecord(), nullptr) << name;
        }
        // The script's names are joined to its directory with one more
        // separator, which the pack look-up takes.
        setLODMode(2);
        auto* tree = dynamic_cast<LODObject3D*>(cache.get(resgen::kTreeLodName));
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->levelCount(), 3);
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(tree->threshold(level), resgen::treeLevelDistance(level + 1));
        EXPECT_EQ(static_cast<Object3D*>(tree->level(0))->nodeCount(), 3) << "the nearer levels are packed";
        EXPECT_EQ(static_cast<Object3D*>(tree->level(2))->nodeCount(), 4);
    }
    PackFileSystem::instance().unmountAll();
}
