// A gauge set by a fraction, 0 to 1.
#pragma once

namespace QZCommonLib {

class ISlider {
public:
    virtual ~ISlider() = default;
    virtual void setValue(float fraction) = 0;
};

}  // namespace QZCommonLib
