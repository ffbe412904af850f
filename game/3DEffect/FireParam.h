// The parameter sets of a unit explosion's fire lines: how many lines, how
// many billboards on each, how big, how far apart and how they droop.
#pragma once

#include <d3dx9math.h>

#include <cstdint>

class AbstractFireParam {
public:
    virtual ~AbstractFireParam() = default;
    // The y of a line's direction before it is normalised (draws from the
    // calling thread's sequence).
    virtual float lineRise() const = 0;

    float lineLength;  // length of a line's direction vector
    int32_t particlesPerLine;
    int32_t minLines;
    int32_t extraLines;  // lines = minLines + integer part of randomUnit x extraLines
    float growMin, growRange;
    float sizeMin, sizeRange;
    D3DXVECTOR3 jitter;  // per-axis random offset bound
    float spacingMin, spacingRange;
    float droop;  // how strongly a line falls away

protected:
    AbstractFireParam(float lineLength, int32_t particlesPerLine, int32_t minLines, int32_t extraLines,
                      float sizeMin, float sizeRange, const D3DXVECTOR3& jitter, float spacingMin,
                      float spacingRange, float droop);
};

// Ten to fifteen flat lines thrown outwards and upwards: rise randomUnit + 0.3.
class RadialFireParam : public AbstractFireParam {
public:
    RadialFireParam();
    float lineRise() const override;
};

// Six to eight shorter lines rising or falling a little: rise
// randomUnit x randomSign x 0.3.
class CrawlFireParam : public AbstractFireParam {
public:
    CrawlFireParam();
    float lineRise() const override;
};
