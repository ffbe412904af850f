// The sample models, built by the modeller: a sky dome, a tree in three
// detail levels, a house and an animated test figure with a walking motion.
// generateModels (Generators.h) writes them into the packs; the tests read
// them back against these sources.
#pragma once

#include "tools/resgen/ModelWriter.h"

#include <cstdint>
#include <string>

namespace resgen {

// Pack names of the files.
extern const char* const kSkyModelName;     // "Resource\SkyObject\sora.gdt"
extern const char* const kTreeLodName;      // the tree's detail-level script
extern const char* const kHouseModelName;
extern const char* const kFigureModelName;

// The figure's walking motion: one loop over key frames 0..kWalkLength
// (32 animation frames of 160 units).
constexpr uint32_t kWalkLength = 32 * 160;

ModelFile skyDome();
// level 1 (nearest, finest) to 3.
ModelFile tree(int level);
// Directory-relative file name of a tree level ("tree01_1.gdt").
std::string treeLevelFile(int level);
// The distance up to which a tree level is drawn.
float treeLevelDistance(int level);
ModelFile house();
// Torso, head, and legs and arms hanging from hip and shoulder nodes whose
// rotation tracks swing them in opposite phase about the x axis.
ModelFile testFigure();

}  // namespace resgen
