// Layout maps (".map") of the sample data set with their atlases, written
// from a text description (sample-data/Resource/MenuData/**/*.layout):
//
//   # comment
//   atlas <file name> <width> <height>
//   paint <x> <y> <width> <height> <AARRGGBB>           fills an atlas rectangle
//   gradient <x> <y> <width> <height> <top AARRGGBB> <bottom AARRGGBB>
//                                                        fills it from the top colour
//                                                        to the bottom one
//   picture <x> <y> <width> <height> <name>             paints the named picture
//                                                        (layoutPicture) into an
//                                                        atlas rectangle
//   text <x> <y> <width> <L|C|R> <size> <AARRGGBB> <text...>
//                                                        draws the rest of the line
//                                                        into the atlas, over what
//                                                        is there
//   animation <name> <loop 0|1> <frame count>
//   element <x> <y> <width> <height> [<name> <second name> <state step>
//           <state count> <sound number> <id>]           of the last animation
//   place <frame or first-last> <x> <y> [<layer> <rotation> <scale x>
//         <scale y> <colour factor> <alpha factor> <blend mode>]
//                                                        of the last element
//   fade <first>-<last> <x> <y> <alpha from> <alpha to>  one placement a frame,
//                                                        the alpha factor going
//                                                        in even steps from
//                                                        `from` (the frame before
//                                                        first) to `to` (at last)
//
// Missing trailing fields take the values a new frame object has. Names are
// UTF-8 here and cp932 in the file.
#pragma once

#include "tools/resgen/ImageWriter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace resgen {

struct LayoutPlacement {
    int frame = 1, x = 0, y = 0, layer = 0;
    float rotation = 0, scaleX = 1, scaleY = 1, colourFactor = 1, alphaFactor = 1;
    int blendMode = 0;
};

struct LayoutElement {
    int x = 0, y = 0, width = 0, height = 0;
    std::string name = "-", secondName = "-";
    int stateStep = 0, stateCount = 0, soundNumber = 0, id = -1;
    std::vector<LayoutPlacement> placements;
};

struct LayoutAnimation {
    std::string name;
    bool loop = false;
    int frameCount = 0;
    std::vector<LayoutElement> elements;
};

struct Layout {
    std::string atlasName;  // relative to the .map file's folder
    Picture atlas;
    std::vector<LayoutAnimation> animations;
};

// Throws std::runtime_error naming the line of a malformed description.
Layout parseLayout(std::string_view text);

// The pictures a layout's picture record names, width x height texels
// (LogoArt.cpp); an unknown name throws std::runtime_error.
Picture layoutPicture(const std::string& name, uint32_t width, uint32_t height);

// The ".map" file of the layout (the atlas is written apart).
std::string mapFile(const Layout& layout);

// The atlas file: A8R8G8B8 DDS for a ".dds" name, which keeps the atlas's
// alpha; otherwise a 32-bit BMP, which the texture loader reads opaque.
std::string atlasFile(const Layout& layout);

}  // namespace resgen
