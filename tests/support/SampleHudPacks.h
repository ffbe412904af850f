// The sample data's head-up art (resgen's menu texts with the HUD sprite
// table, the HUD and digit textures, the card pictures) packed in a
// temporary folder that is the working directory while this lives, the packs
// mounted in place of what was mounted before. Its users link the resgen
// library.
#pragma once

#include "tests/support/TempDir.h"

#include "commonlib/resources/PackFileSystem.h"
#include "tools/resgen/Generators.h"

class SampleHudPacks {
public:
    SampleHudPacks() {
        resgen::ResourceOutput output;
        const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
        resgen::generateMenuTexts(context, output);
        resgen::generateHudArt(context, output);
        resgen::generateCardPictures(context, output);
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().unmountAll();
        QZCommonLib::PackFileSystem::instance().mount("Resource");
    }
    ~SampleHudPacks() { QZCommonLib::PackFileSystem::instance().unmountAll(); }
    SampleHudPacks(const SampleHudPacks&) = delete;
    SampleHudPacks& operator=(const SampleHudPacks&) = delete;

    TempDir dir;
};
