// Text and coverage painted over pictures: the layout atlases' texts and
// the HUD's labels and digits share it.
#pragma once

#include "tools/resgen/ImageWriter.h"
#include "tools/resgen/PictureShapes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

// Puts colour (ARGB) over the texel with coverage (0 to 255) scaling its alpha.
void blendOver(uint32_t& texel, uint32_t colour, unsigned coverage);

enum class TextAlign { left, centre, right };

// The cp932 line in the proportional Japanese gothic face, size pixels high,
// its cell top at y, aligned in width from x. Throws std::runtime_error when
// there is no such face or a glyph falls outside the picture ("text outside the atlas").
void paintText(Picture& picture, int x, int y, int width, TextAlign align, int size, uint32_t colour,
               const std::string& cp932Line);

// The largest size up to maxSize at which the ink of every one of the cp932
// texts fits width x height (with a texel to spare on each side for an
// outline); throws std::runtime_error when there is no such face or size.
int fittingSize(const std::vector<std::string>& cp932Texts, int width, int height, int maxSize, bool outline);

// The cp932 text at size, centred on its ink in the box; with an outline
// colour (alpha above 0) the ink grown by one texel goes under it first.
void paintTextCentred(Picture& picture, const Box& box, int size, uint32_t colour, uint32_t outline,
                      const std::string& cp932Text);
// The same at the largest size up to maxSize that fits the box.
void paintFittedText(Picture& picture, const Box& box, int maxSize, uint32_t colour, uint32_t outline,
                     const std::string& cp932Text);

}  // namespace resgen
