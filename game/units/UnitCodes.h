// The three-letter unit codes of the sample data set that the names of the
// sabre, slash and heat-rod effects carry. The fire-effect registry registers
// the names made from them, and the resource generator refuses a unit table
// that names a code not listed here, so the two cannot drift apart.
#pragma once

#include <array>
#include <string_view>

namespace unitcodes {

// SABER-<code>_FIRE
inline constexpr std::array<std::string_view, 2> kSaber = {"AVR", "KST"};
// SLASH-<code>_NOW
inline constexpr std::array<std::string_view, 8> kSlash = {"BRG", "DNV", "HLK", "MRT", "ORV", "PLS", "RKT", "TRN"};
// HEATROD-<code>_FIRE
inline constexpr std::array<std::string_view, 4> kHeatRod = {"GRM", "NKT", "VLD", "ZRK"};

}  // namespace unitcodes
