// The sample units' models (resgen's generateUnitModels) packed in a
// temporary folder that is the working directory while this lives, the packs
// mounted, and preferences of that folder installed as the application's
// (battle mode 1, model quality 1: two detail levels). Made after the
// framework, whose device the models' textures need; its users link the game
// and resgen libraries.
#pragma once

#include "tests/support/TempDir.h"

#include "commonlib/resources/PackFileSystem.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "tools/resgen/Generators.h"

#include <memory>

class SampleUnitPacks {
public:
    SampleUnitPacks() {
        resgen::ResourceOutput output;
        resgen::generateUnitModels({CORVANTIS_SAMPLE_DATA}, output);
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().unmountAll();
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        preference = std::make_unique<Preference>(dir.path().string());
        Application::setPreference(preference.get());
    }
    ~SampleUnitPacks() {
        Application::setPreference(nullptr);
        QZCommonLib::PackFileSystem::instance().unmountAll();
    }
    SampleUnitPacks(const SampleUnitPacks&) = delete;
    SampleUnitPacks& operator=(const SampleUnitPacks&) = delete;

    TempDir dir;
    std::unique_ptr<Preference> preference;
};
