/*
 * Converts a volume percentage to the attenuation scale: 50 gives 2000 x log10(0.5) = -602.06, cut
 * to -602.
 */
#include "commonlib/sound/SoundVolume.h"

#include <algorithm>
#include <cmath>

namespace QZCommonLib {

LONG volumeFromPercent(int percent) {
    // The logarithm is undefined here.
    if (percent <= 0) return -10000;
    const double hundredths = 100.0 * 20.0 * std::log10(percent * 0.01);
    return static_cast<LONG>(std::clamp(std::trunc(hundredths), -10000.0, 0.0));
}

}  // namespace QZCommonLib
