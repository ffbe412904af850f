// Packs of effect art in a fresh working directory, mounted for the test's
// life: the generated art as resgen writes it, or any entries a test makes.
#pragma once

#include "tests/support/TempDir.h"
#include "commonlib/resources/PackFileSystem.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/ResourceOutput.h"

#include <string>
#include <utility>
#include <vector>

using PackEntries = std::vector<std::pair<std::string, std::string>>;

class MountedPacks {
public:
    // The entries written as pack 0 of "Resource" and mounted.
    explicit MountedPacks(const PackEntries& entries) {
        resgen::ResourceOutput output;
        for (const auto& [name, bytes] : entries) output.packed(0, name, bytes);
        output.write(dir_.path());
        QZCommonLib::PackFileSystem::instance().unmountAll();
        QZCommonLib::PackFileSystem::instance().mount("Resource");
    }
    ~MountedPacks() { QZCommonLib::PackFileSystem::instance().unmountAll(); }

    // Every file of resgen's effect art generator: pictures, tables and
    // bullet models.
    static PackEntries generatedArt() { return resgen::effectArtFiles(); }

private:
    TempDir dir_;
};
