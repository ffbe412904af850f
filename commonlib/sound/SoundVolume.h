// The volume rule of the music and the sound effects.
#pragma once

#include <windows.h>

namespace QZCommonLib {

// A percentage to hundredths of a decibel: 2000 x log10(p / 100), cut toward
// zero and held within -10000..0; 0 or less is -10000 (silence).
LONG volumeFromPercent(int percent);

}  // namespace QZCommonLib
