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
// In catalogue order, as SampleFieldTexture names them. Painted once a
// process.
const std::vector<MapTexturePicture>& mapTexturePictures();

// The rock kind's texel at (u, v): the boulders and stone walls wear it too.
Colour rockTexel(float u, float v);

class SampleGround;
// The painted ground of landscape block (bx, bz), both 0..7, at full size:
// the kinds' pictures blended by the sample field's ground cover. Laid out
// for the block's rotation 0: columns along z, rows along x.
Picture landscapeGroundPicture(const SampleGround& ground, uint32_t bx, uint32_t bz);
// The catalogue's file name of that block's ground.
std::string landscapeGroundName(uint32_t bx, uint32_t bz);

// The road's texture: u along the road (one repeat every 20 units), v
// across its width.
const Picture& roadPicture();

// The files generateMapTextures packs, by the names the program asks for:
// every kind and every landscape block's ground at full size and as "M_" and
// "L_", DXT1 with whole mip chains, the catalogue (the kinds, then the
// blocks' grounds in index order), the untextured ground and the road. Made
// once a process.
const std::vector<std::pair<std::string, std::string>>& mapTextureFiles();

}  // namespace resgen
