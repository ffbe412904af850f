// The sample battlefield's files as resgen lays them out (field file,
// catalogues, map-object models, map, ground and road textures), written
// below a folder, for the tests and benchmarks that draw it.
#pragma once

#include "tools/resgen/Generators.h"

#include <filesystem>

inline void writeSampleBattlefieldFiles(const std::filesystem::path& folder) {
    resgen::ResourceOutput output;
    const resgen::GeneratorContext sources{CORVANTIS_SAMPLE_DATA};
    resgen::generateModels(sources, output);
    resgen::generateField(sources, output);
    resgen::generateMapObjectModels(sources, output);
    resgen::generateMapTextures(sources, output);
    output.write(folder);
}
