// The drop-point list of a battle map ("DropPoint1.csv"): per side, where
// its units are put down. Lines of "id,x,z,heading,group" follow a side
// word: FEDERAL for side 1, VESK for side 0; '#' starts a comment.
#pragma once

#include "game/units/DropPoint.h"

#include <array>
#include <cstdint>
#include <istream>
#include <vector>

// Both sides' points in file order, side 0 first. A record before any side
// word is ignored, as is a line that begins with any other word. A missing
// ',' throws std::runtime_error "カンマが無い", a missing number the
// scanner's "数詞を期待したが裏切られた" (both cp932).
std::array<std::vector<DropPoint>, 2> readDropPoints(std::istream& in);

// The distinct groups of the points, ascending.
std::vector<int32_t> groupsOf(const std::vector<DropPoint>& points);
