// The models of the battlefield's map objects, each in its detail levels
// (level 1 the nearest and finest, 3 the farthest): trees of three kinds and
// bushes with alpha-tested foliage cards, houses in their four damage stages,
// boulders, a wooden fence and a field-stone wall. One textured material a
// model (the program applies a model's first material to all of it), its
// texture an atlas painted for it. generateMapObjectModels writes them; the
// broadleaf tree comes with the sample models (SampleModels.h).
#pragma once

#include "tools/resgen/ModelWriter.h"

namespace resgen {

enum class TreeKind { broadleaf, conifer, birch };
// Standing on the origin, one cell (20 units) round.
ModelFile treeModel(TreeKind kind, int level);
ModelFile bushModel(int level);

// Filling its 2 x 2 cells from the origin towards +x and +z; stage 0 whole
// to 3 a heap of rubble.
ModelFile houseModel(int stage, int level);

// A boulder with stones round it, shape 0, 1 or 2, on a cell's middle.
ModelFile rockModel(int shape);

// Along x across one cell, in the middle of it.
ModelFile fenceModel(int level);
ModelFile wallModel(int level);

}  // namespace resgen
