// The battlefield's painted ground: one picture per terrain kind of the
// map-texture catalogue and the road's track (generateMapTextures writes
// them). The tests read the pictures here.
#pragma once

#include "tools/resgen/ImageWriter.h"
#include "tools/resgen/Painting.h"

#include <string>
#include <utility>
#include <vector>

namespace resgen {

// Side of the block textures at full size; the "M_" and "L_" files are a
// half and a quarter of it.
constexpr uint32_t kMapTextureSize = 512;

struct MapTexturePicture {
    std::string name;  // the catalogue's file name
    Picture picture;   // kMapTextureSize a side
};
// In catalogue order: the four the sample field's blocks name
// (SampleFieldTexture: grass, town, river, wood), then the other kinds.
// Painted once a process.
const std::vector<MapTexturePicture>& mapTexturePictures();

// The rock kind's texel at (u, v): the boulders and stone walls wear it too.
Colour rockTexel(float u, float v);

// The road's texture: u along the road (one repeat every 20 units), v
// across its width.
const Picture& roadPicture();

// The files generateMapTextures packs, by the names the program asks for:
// every kind at full size and as "M_" and "L_", DXT1 with whole mip chains,
// the catalogue, the untextured ground and the road. Made once a process.
const std::vector<std::pair<std::string, std::string>>& mapTextureFiles();

}  // namespace resgen
