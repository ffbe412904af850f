/*
 * Fills both parameter sets through one shared constructor, which also fixes growMin and growRange
 * at 2 for either kind of line.
 */
#include "game/3DEffect/FireParam.h"

#include "game/3DEffect/EffectRandom.h"

AbstractFireParam::AbstractFireParam(float lineLength, int32_t particlesPerLine, int32_t minLines,
                                     int32_t extraLines, float sizeMin, float sizeRange, const D3DXVECTOR3& jitter,
                                     float spacingMin, float spacingRange, float droop)
    : lineLength(lineLength),
      particlesPerLine(particlesPerLine),
      minLines(minLines),
      extraLines(extraLines),
      growMin(2),
      growRange(2),
      sizeMin(sizeMin),
      sizeRange(sizeRange),
      jitter(jitter),
      spacingMin(spacingMin),
      spacingRange(spacingRange),
      droop(droop) {}

// The arguments run: line length, billboards per line, fewest lines, extra lines, size and its
// range, jitter, spacing and its range, droop.
RadialFireParam::RadialFireParam() : AbstractFireParam(200, 50, 10, 5, 5, 3, {3, 0, 3}, 10, 7, 8) {}

float RadialFireParam::lineRise() const { return randomUnit() + 0.3f; }

CrawlFireParam::CrawlFireParam() : AbstractFireParam(200, 32, 6, 2, 5, 3, {1, 5, 1}, 8, 6, 2) {}

// Size first, sign second, in separate statements to fix the draw order.
float CrawlFireParam::lineRise() const {
    const float unit = randomUnit();
    return unit * randomSign() * 0.3f;
}
