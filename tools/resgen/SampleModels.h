// The sample models, built by the modeller: a sky dome, a tree in three
// detail levels, a house, an animated test figure with a walking motion and
// the thrown grenade.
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
extern const char* const kGrenadeModelName;  // "Resource\Bullet\grenade01.gdt"

// The grenade's tumble: one turn over key frames kGrenadeFirstKey to
// kGrenadeLastKey (keys 101 to 130 of 160 units).
constexpr uint32_t kGrenadeFirstKey = 101 * 160;
constexpr uint32_t kGrenadeLastKey = 130 * 160;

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
// A hand grenade about 3 units long, olive with a dark fuse cap, whose body
// node tumbles once about x over the grenade's keys.
ModelFile grenade();

}  // namespace resgen
