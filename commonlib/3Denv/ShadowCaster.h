// An object that casts shadows (the battle units): where it is, how far it
// reaches, and a draw of its posed model into whichever shadow pass is
// installed as the effect hook.
#pragma once

namespace QZCommonLib {

class ShadowCaster {
public:
    virtual ~ShadowCaster() = default;
    // World position.
    virtual void position(float out[3]) const = 0;
    // Bounding radius round that position.
    virtual float radius() const = 0;
    // Draws the model through the ordinary drawing code; the installed hook
    // turns it into the pass's output.
    virtual void drawShadowVolume() = 0;
};

}  // namespace QZCommonLib
